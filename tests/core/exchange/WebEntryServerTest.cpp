// A bracket posted to our web server the way a generated entry form posts
// it, mailed by the server to the manager, and imported from that mail. The
// server mails brackets only to a pool address that has confirmed it, so the
// manager's address is confirmed as a manager would confirm it.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/platform/Http.h"
#include "core/pool/EntryImports.h"
#include "core/store/TallyhouseGlobals.h"
#include "server/ServerFixtures.h"
#include "support/MailRelay.h"
#include "support/PhpServer.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

using Form = QList<QPair<QString, QString>>;

const QString kManager = QStringLiteral("manager@example.org");

class WebEntryServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PhpServer>(
            QMap<QString, QString>{{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")}});
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << server->error().toStdString();
        doc = pool(prompter);
    }

    static Http::Result post(const QString &script, const Form &form) {
        return Http::perform(
            Http::Request::post(server->baseUrl() + QStringLiteral("php/database/") + script, form));
    }

    // The web-entry mail the manager has been sent so far (not the requests
    // to confirm the address, nor the entrants' copies), byte for byte.
    static QList<QByteArray> entryMail() {
        const QByteArray to = "To: " + kManager.toUtf8();
        QList<QByteArray> mail;
        for (const QByteArray &message : server->sentMailBytes()) {
            QByteArray text = message;
            text.replace('\r', QByteArray());
            if (text.left(text.indexOf("\n\n")).split('\n').contains(to) &&
                message.contains("Subject: Tallyhouse Web Entry: "))
                mail << message;
        }
        return mail;
    }

    // Posts the form to the script and returns the one mail the server sent
    // the manager for it, byte for byte as the manager's mail program would
    // save it. The first bracket for the address is held until the manager
    // confirms it, and mailed then. Everything that depends on who may receive
    // the mail is here.
    static QByteArray mailBytesOfPostedBracket(const QString &script, Form form) {
        form.append({QStringLiteral("recipient"), kManager});
        form.append({QStringLiteral("pool_title"), QStringLiteral("Office Pool")});
        const qsizetype before = entryMail().size();
        const Http::Result reply = post(script, form);
        EXPECT_EQ(reply.status, 200) << reply.text().toStdString();
        if (entryMail().size() == before) {
            const Http::Result confirmed = ServerFixtures::confirmAddress(*server, kManager);
            EXPECT_EQ(confirmed.status, 200) << confirmed.text().toStdString();
        }
        const QList<QByteArray> mail = entryMail();
        EXPECT_EQ(mail.size(), before + 1) << server->log().toStdString();
        return mail.size() == before + 1 ? mail.last() : QByteArray();
    }
    static QString mailOfPostedBracket(const QString &script, const Form &form) {
        return QString::fromUtf8(mailBytesOfPostedBracket(script, form));
    }

    // The fields of a generated entry form.
    static Form entryForm(const QString &name, const QString &email, const QList<qint32> &picks) {
        QStringList items;
        for (qint32 p : picks)
            items << QString::number(p);
        return {{QStringLiteral("redirect"), QString()},
                {QStringLiteral("field0"), name},
                {QStringLiteral("field1"), email},
                {QStringLiteral("field2"), QStringLiteral("Accounting")},
                {QStringLiteral("field4"), QStringLiteral("Caf\u00e9 & <Bar>")},
                {QStringLiteral("tiebreaker"), QStringLiteral("141")},
                {QStringLiteral("picks"), items.join(u',')}};
    }

    // Imports a saved mail through the single-file road.
    EntryImports::Report importMail(const QString &mail) { return importMail(mail.toUtf8()); }
    EntryImports::Report importMail(const QByteArray &mail) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("entry.eml"));
        EXPECT_TRUE(writeFile(path, mail));
        WebEntryText::Reader reader(int(doc->teams().size()));
        const WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(path, reader);
        EXPECT_EQ(outcome.validTexts, 1);
        return EntryImports::commitWebEntries(*doc, reader.take());
    }

    // The picks of a whole consistent bracket of the pool's field (the server
    // takes no other): games 1-63 chosen by the bits of variant, each play-in
    // game won by the team whose first-round place it decides.
    QList<qint32> somePicks(quint32 variant) const {
        QList<qint32> picks;
        for (const QString &pick : ServerFixtures::bracketPicks(variant).split(u','))
            picks << pick.toInt();
        const QList<qint32> targets = doc->topology().firstFourTargets();
        for (int k = 0; k < 4; ++k)
            picks[63 + k] = targets.at(k);
        return picks;
    }

    static inline std::unique_ptr<PhpServer> server;
    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(WebEntryServerTest, TheMailedBracketImportsWithItsPicks) {
    const QList<qint32> picks = somePicks(0x5a5a5a5au);
    ASSERT_EQ(picks.size(), 67);
    const QString mail = mailOfPostedBracket(
        QStringLiteral("SendMail_WebEntry_Secure.php"),
        entryForm(QStringLiteral("Zo\u00eb O'Neil"), QStringLiteral("zoe@example.org"), picks));
    ASSERT_FALSE(mail.isEmpty());
    const EntryImports::Report report = importMail(mail);
    ASSERT_EQ(report.added, QList<int>({1}));
    const EntryClass &e = doc->entries().at(1);
    EXPECT_EQ(e.picksArray.mid(1), picks);
    EXPECT_EQ(e.name, "Zo\u00eb O'Neil");
    EXPECT_EQ(e.email, "zoe@example.org");
    EXPECT_EQ(e.info, QStringList({"Accounting", "", "Caf\u00e9 & <Bar>", "", ""}));
    EXPECT_EQ(e.tie, "141");
}

TEST_F(WebEntryServerTest, TheDatabaseAndMailOptionMailsTheSameBracket) {
    const Http::Result account = post(QStringLiteral("setPoolMgrPassword.php"),
                                      {{QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")},
                                       {QStringLiteral("password"), QStringLiteral("pw-12345")}});
    const QString id = TallyhouseGlobals::GetTagValue(account.text(), QStringLiteral("Pool Manager ID"), 1);
    ASSERT_FALSE(id.isEmpty()) << account.text().toStdString();
    const QList<qint32> picks = somePicks(0x0f0f3c3cu);
    Form form = entryForm(QStringLiteral("Bo"), QString(), picks);
    form << QPair<QString, QString>{QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")}
         << QPair<QString, QString>{QStringLiteral("poolMgrID"), id}
         << QPair<QString, QString>{QStringLiteral("poolFileID"), QStringLiteral("3")}
         << QPair<QString, QString>{QStringLiteral("scriptURL"), QStringLiteral("Send Email")};
    const QString mail = mailOfPostedBracket(QStringLiteral("insertBracketIntoDB.php"), form);
    ASSERT_FALSE(mail.isEmpty());
    importMail(mail);
    ASSERT_EQ(doc->entries().size(), 2);
    EXPECT_EQ(doc->entries().at(1).picksArray.mid(1), picks);
    EXPECT_EQ(doc->entries().at(1).name, "Bo");
}

// A field whose text, as our server writes it into the record and the pool's
// import reads it, holds a record label or value end is refused with the
// server's words before the bracket is kept or mailed; a text that only looks
// like one (a label's word with the Kelvin sign for its K, blanks in a label, a
// label's word broken by line breaks, which become blanks) is mailed and
// imported as one entry with its picks, on the mail file road and the pasted road.
TEST_F(WebEntryServerTest, AFieldThatWouldCarryALabelIsRefusedAndALookAlikeImportsWhole) {
    const QList<qint32> picks = somePicks(0x33cc33ccu);
    const struct {
        const char *field;
        QString value;
        const char *message;
    } refused[] = {
        {"field0", QStringLiteral("Fan of JavaData"), "Name cannot hold the text &quot;JavaData:&quot;."},
        {"field1", QStringLiteral("eve@a.Java Data"), "E-mail cannot hold the text &quot;JavaData:&quot;."},
        {"field2", QStringLiteral("Java=Email:x"), "Info 1 cannot hold the text &quot;JavaEmail:&quot;."},
        {"field6", QStringLiteral("Java\u2028Name:Evil"),
         "Info 5 cannot hold the text &quot;JavaName:&quot;."},
        {"tiebreaker", QStringLiteral("1:ENDJavaName:E"),
         "Tiebreaker cannot hold the text &quot;:END&quot;."},
    };
    for (const char *script : {"SendMail_WebEntry_Secure.php"}) {
        for (const auto &row : refused) {
            Form form = entryForm(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), picks);
            form.append({QStringLiteral("recipient"), kManager});
            ServerFixtures::setField(form, QLatin1String(row.field), row.value);
            const qsizetype before = server->sentMailCount();
            const Http::Result reply = post(QLatin1String(script), form);
            EXPECT_EQ(reply.status, 400) << script << " " << row.field << " " << row.value.toStdString();
            EXPECT_TRUE(reply.text().contains(QLatin1String(row.message)))
                << script << " " << row.field << ": " << reply.text().toStdString();
            EXPECT_EQ(server->sentMailCount(), before) << script << " " << row.field;
        }
    }

    const QString name = QStringLiteral("Java Name: JavaTiebrea\u212Aer: fan");
    Form form = entryForm(name, QStringLiteral("kay@example.org"), picks);
    ServerFixtures::setField(form, QStringLiteral("tiebreaker"), QStringLiteral("JavaDat\u0430:"));
    ServerFixtures::setField(form, QStringLiteral("field5"), QStringLiteral("Go\nJava\r\nName:Evil"));
    const QString mail = mailOfPostedBracket(QStringLiteral("SendMail_WebEntry_Secure.php"), form);
    ASSERT_FALSE(mail.isEmpty());
    const EntryImports::Report report = importMail(mail);
    EXPECT_EQ(report.message, QString());
    ASSERT_EQ(report.added, QList<int>({1}));
    EXPECT_EQ(doc->entries().at(1).name, name);
    EXPECT_EQ(doc->entries().at(1).tie, QStringLiteral("JavaDat\u0430:"));
    EXPECT_EQ(doc->entries().at(1).info.at(3), QStringLiteral("Go Java Name:Evil"));
    EXPECT_EQ(doc->entries().at(1).picksArray.mid(1), picks);
    WebEntryText::Reader reader(int(doc->teams().size()));
    ASSERT_TRUE(WebEntryMail::importPasted(mail, reader));
    EXPECT_EQ(EntryImports::commitWebEntries(*doc, reader.take()).added, QList<int>({2}));
    EXPECT_EQ(doc->entries().at(2).name, name);
    EXPECT_EQ(doc->entries().at(2).picksArray.mid(1), picks);
}

// A long info field of characters of several bytes: the server breaks its
// record line before the character that would cross byte 998, whatever its
// size, so that every line of the mail is text of its own; the bracket imports
// as typed from the mail as sent and after a relay re-encoded it.
TEST_F(WebEntryServerTest, ALongLineIsBrokenBetweenCharactersAndImportsAsTypedAfterARelay) {
    const QString name = QStringLiteral("Ren\u00e9e L\u00e9v\u00eaque");
    const QString info1 = QStringLiteral("\u00c9quipe: Lyon");
    const QStringList infos = MailRelay::longInfosOfWideCharacters();
    const QList<qint32> picks = somePicks(0x2468aceu);
    for (const QString &info5 : infos) {
        const std::string what = info5.right(1).toStdString();
        Form form = entryForm(name, QStringLiteral("renee@example.org"), picks);
        ServerFixtures::setField(form, QStringLiteral("field2"), info1);
        form.append({QStringLiteral("field6"), info5});
        const QByteArray mail =
            mailBytesOfPostedBracket(QStringLiteral("SendMail_WebEntry_Secure.php"), form);
        ASSERT_TRUE(mail.contains("JavaInfo5:")) << what << mail.toStdString();
        EXPECT_EQ(MailRelay::lineFaults(mail), QStringList()) << what;
        for (const char *encoding : {"8bit", "quoted-printable", "base64"}) {
            const QByteArray copy =
                encoding == std::string("8bit") ? mail : MailRelay::reencoded(mail, QLatin1String(encoding));
            ASSERT_FALSE(copy.isEmpty()) << encoding;
            doc = pool(prompter);
            const EntryImports::Report report = importMail(copy);
            EXPECT_EQ(report.message, QString()) << what << " " << encoding;
            ASSERT_EQ(doc->entries().size(), 2) << what << " " << encoding;
            const EntryClass &e = doc->entries().at(1);
            EXPECT_EQ(e.name, name) << what << " " << encoding;
            EXPECT_EQ(e.info.at(0), info1) << what << " " << encoding;
            EXPECT_EQ(e.info.at(4), info5) << what << " " << encoding;
            EXPECT_EQ(e.picksArray.mid(1), picks) << what << " " << encoding;
        }
    }
}

} // namespace
