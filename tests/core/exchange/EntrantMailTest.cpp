// What an entrant types is never read as mail: brackets whose info fields
// hold text that looks like mail structure (a "From " line after an empty
// line, headers, a quoted-printable body) or run past the length of a mail
// line, in ASCII or in characters of several bytes, are entered in headless
// Chromium on the vertical and horizontal forms and posted to our server (the
// database with a mail to the manager, and the mail alone). The server's mail
// comes back through "Import Emails..." on a folder and on a mailbox file,
// through the pasted record, as a mail program passes it on and as a relay
// re-encodes it, each time as the one entry of the entrant, with the name and
// the fields typed and the picks clicked. Each typed text is a case of its
// own: one browser and one server serve the suite, and a case is one bracket.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/FormMailFixtures.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/FileClass.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "support/MailRelay.h"

using namespace FormMailFixtures;

namespace {

const QString kManager = QStringLiteral("entrants@example.org");

const QString kEvil = QStringLiteral("=4Aava=4Eame:Evil=3A=45ND=4Aava=45mail:e@x.org=3A=45ND=4Aava");
// Info 5's line is 1,000 bytes: the ":END" that closes it stands across byte 998.
const QString kLongInfo = QString(980, u'L') + QStringLiteral("987654");

// Info 5's line is 1,013 bytes: a two-byte character stands across byte 998.
const QString kWideInfo = QStringLiteral("x") + QString(499, QChar(0xE9));

// What an entrant types: the name (empty: "Ann Entrant" and the case's
// number), Info 1 (field2), Info 4 (field5, several lines) and Info 5 (field6).
struct Typed {
    const char *what;
    QString name;
    QString info1;
    QString info4;
    QString info5;
};
const Typed kTexts[] = {
    {"FromLine", {}, {}, QStringLiteral("Good luck everyone!\n\nFrom the Smiths"), QStringLiteral("Go")},
    {"QuotedPrintableMessage",
     {},
     {},
     QStringLiteral(
         "x\n\nFrom a\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n") +
         kEvil,
     QStringLiteral("Go")},
    {"Headers",
     {},
     {},
     QStringLiteral("x\nMIME-Version: 1.0\nContent-Transfer-Encoding: quoted-printable\n\n") + kEvil,
     QStringLiteral("Go")},
    {"LongLine", {}, {}, QStringLiteral("x"), kLongInfo},
    {"LongMultiByteLine", QStringLiteral("Ren\u00e9e L\u00e9v\u00eaque"), QStringLiteral("\u00c9quipe: Lyon"),
     QStringLiteral("x"), kWideInfo},
};

enum class Layout { Vertical, Horizontal };
enum class Road { DatabaseAndMail, Mail };

class EntrantMailTest : public Suite<std::tuple<Layout, Road, int>> {
protected:
    static void SetUpTestSuite() { startSuite(kManager); }

    // Another entrant's mail, which shares the folder and the mailbox.
    QByteArray otherMail(const PoolDocument &doc) const {
        return ("From: entries@example.org\r\nTo: " + kManager +
                "\r\nSubject: Tallyhouse Web Entry: Office\r\nMIME-Version: 1.0\r\n"
                "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                "JavaName:Bo Other:END\nJavaEmail:bo@example.org:END\nJavaData:" +
                ExchangeFixtures::soundPicksText(doc, 5) + ":END\n")
            .toUtf8();
    }

    static inline int nextFile = 100;
};

TEST_P(EntrantMailTest, EveryImportRoadGivesTheEntrantsOneEntry) {
    const auto [layout, road, which] = GetParam();
    const Typed &typed = kTexts[which];
    const QString file = QString::number(++nextFile);
    PoolDocument doc(prompter);
    openPool(doc, QStringLiteral("Teams_2014_Men_FF"), file);
    doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Entry Field Mult Lines 5"), true); });
    WebEntryForm form;
    form.Initialize(doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(road == Road::DatabaseAndMail ? 2 : 0);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    for (int field : {2, 5, 6})
        form.setChecked(WebEntryForm::Box::Include, true, field);
    form.setChecked(WebEntryForm::Box::Horizontal, layout == Layout::Horizontal);
    const QString name = typed.name.isEmpty() ? QStringLiteral("Ann Entrant %1").arg(file) : typed.name;
    const QString email = QStringLiteral("ann%1@example.org").arg(file);
    const QJsonObject r = submit(doc, form,
                                 {{QStringLiteral("field0"), name},
                                  {QStringLiteral("field1"), email},
                                  {QStringLiteral("field2"), typed.info1},
                                  {QStringLiteral("field5"), typed.info4},
                                  {QStringLiteral("field6"), typed.info5},
                                  {QStringLiteral("tiebreaker"), QStringLiteral("141")}});
    ASSERT_FALSE(r.contains(QStringLiteral("failure")));
    // Received: the server sends the browser on to the page after sending.
    ASSERT_TRUE(text(r, "after").startsWith(server->baseUrl()))
        << s(text(r, "after")) << s(text(r, "afterText")) << s(server->log());
    const QString clicks = text(r, "clicks");

    // The mail as the server sent it: no line longer than mail allows, every
    // line text of its own.
    const QByteArray mail = mailWithRecord(QStringLiteral("JavaEmail:") + email + QStringLiteral(":END"));
    ASSERT_FALSE(mail.isEmpty()) << s(server->log());
    ASSERT_TRUE(mail.contains((QStringLiteral("JavaName:") + name).toUtf8())) << mail.toStdString();
    for (QByteArray line : mail.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        EXPECT_LE(line.size(), 998) << line.left(60).toStdString();
        QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        EXPECT_FALSE(utf8.hasError()) << decoded.left(60).toStdString();
    }

    // Each road adds one entry of the entrant's, with the fields typed and the
    // picks clicked, and the other entrant's where its mail stands beside it.
    const auto expectAdded = [&](const char *how, const EntryImports::Report &report, int others) {
        EXPECT_EQ(s(report.message), "") << how;
        ASSERT_EQ(doc.entries().size(), 2 + others) << how << "\n" << mail.toStdString();
        const EntryClass &e = doc.entries().last();
        EXPECT_EQ(s(e.name), s(name)) << how;
        EXPECT_EQ(s(e.email), s(email)) << how;
        EXPECT_EQ(s(picksOf(e)), s(clicks)) << how;
        EXPECT_EQ(s(e.tie), "141") << how;
        EXPECT_EQ(s(e.info.at(0)), s(typed.info1)) << how;
        EXPECT_EQ(s(e.info.at(4)), s(typed.info5)) << how;
        QList<int> added;
        for (int i = 1; i < int(doc.entries().size()); ++i)
            added << i;
        doc.DeleteEntries(added);
    };

    QTemporaryDir mails;
    const QDir dir(mails.path());
    ASSERT_TRUE(ExchangeFixtures::writeFile(dir.filePath(QStringLiteral("1 other.eml")), otherMail(doc)));
    ASSERT_TRUE(ExchangeFixtures::writeFile(dir.filePath(QStringLiteral("2 entry.eml")), mail));
    WebEntryText::Reader fromFolder(int(doc.teams().size()));
    EXPECT_EQ(WebEntryMail::importFolder(mails.path(), fromFolder).validTexts, 2);
    expectAdded("folder", EntryImports::commitWebEntries(doc, fromFolder.take()), 1);

    const QString mailbox = folder.filePath(QStringLiteral("Inbox"));
    ASSERT_TRUE(ExchangeFixtures::writeFile(
        mailbox, "From other@example.org Mon Mar 17 10:00:00 2014\n" + otherMail(doc) +
                     "\nFrom entries@example.org Mon Mar 17 10:05:00 2014\n" + mail + "\n"));
    WebEntryText::Reader fromMailbox(int(doc.teams().size()));
    EXPECT_EQ(WebEntryMail::importMailFile(mailbox, fromMailbox).validTexts, 2);
    expectAdded("mailbox", EntryImports::commitWebEntries(doc, fromMailbox.take()), 1);

    WebEntryText::Reader pasted(int(doc.teams().size()));
    ASSERT_TRUE(WebEntryMail::importPasted(QString::fromUtf8(mail.mid(mail.indexOf("JavaName:"))), pasted));
    expectAdded("pasted record", EntryImports::commitWebEntries(doc, pasted.take()), 0);

    // A mail program that breaks lines longer than 990 bytes with "!", and
    // relays that re-encode the text.
    const struct {
        const char *how;
        QByteArray bytes;
    } passedOn[] = {
        {"passed on", ExchangeFixtures::wrapped(mail, ExchangeFixtures::Wrap::Bang)},
        {"re-encoded quoted-printable", MailRelay::reencoded(mail, QStringLiteral("quoted-printable"))},
        {"re-encoded base64", MailRelay::reencoded(mail, QStringLiteral("base64"))},
    };
    for (const auto &copy : passedOn) {
        ASSERT_FALSE(copy.bytes.isEmpty()) << copy.how;
        const QString path = folder.filePath(QStringLiteral("passed on.eml"));
        ASSERT_TRUE(ExchangeFixtures::writeFile(path, copy.bytes));
        WebEntryText::Reader fromFile(int(doc.teams().size()));
        EXPECT_EQ(WebEntryMail::importMailFile(path, fromFile).validTexts, 1) << copy.how;
        expectAdded(copy.how, EntryImports::commitWebEntries(doc, fromFile.take()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, EntrantMailTest,
                         ::testing::Combine(::testing::Values(Layout::Vertical, Layout::Horizontal),
                                            ::testing::Values(Road::DatabaseAndMail, Road::Mail),
                                            ::testing::Range(0, int(std::size(kTexts)))),
                         [](const ::testing::TestParamInfo<std::tuple<Layout, Road, int>> &info) {
                             return std::string(std::get<0>(info.param) == Layout::Vertical ? "Vertical"
                                                                                            : "Horizontal") +
                                    (std::get<1>(info.param) == Road::Mail ? "_Mail_" : "_DatabaseAndMail_") +
                                    kTexts[std::get<2>(info.param)].what;
                         });

} // namespace
