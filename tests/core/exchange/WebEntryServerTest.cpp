// A bracket posted to our web server the way a generated entry form posts
// it, mailed by the server to the manager, and imported from that mail.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/mainwindow/EntryImports.h"
#include "core/platform/Http.h"
#include "core/store/TallyhouseGlobals.h"
#include "support/PhpServer.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

using Form = QList<QPair<QString, QString>>;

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

    // Posts the form to the script and returns the one mail the server sent
    // for it, as the manager's mail program would save it. Everything that
    // depends on who may receive the mail is here.
    static QString mailOfPostedBracket(const QString &script, Form form) {
        form.append({QStringLiteral("recipient"), QStringLiteral("manager@example.org")});
        form.append({QStringLiteral("pool_title"), QStringLiteral("Office Pool")});
        const qsizetype before = server->sentMail().size();
        const Http::Result reply = post(script, form);
        EXPECT_EQ(reply.status, 200) << reply.text().toStdString();
        const QStringList mail = server->sentMail();
        EXPECT_EQ(mail.size(), before + 1);
        return mail.size() == before + 1 ? mail.last() : QString();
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
    EntryImports::Report importMail(const QString &mail) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("entry.eml"));
        EXPECT_TRUE(writeFile(path, mail.toUtf8()));
        WebEntryText::Reader reader(int(doc->poolTeams.size()));
        const WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(path, reader);
        EXPECT_EQ(outcome.validTexts, 1);
        return EntryImports::commitWebEntries(*doc, reader.take());
    }

    static QList<qint32> somePicks(int seed) {
        QList<qint32> picks;
        for (int g = 1; g <= 67; ++g)
            picks << (g * seed) % 69; // every team 0 to 68
        return picks;
    }

    static inline std::unique_ptr<PhpServer> server;
    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(WebEntryServerTest, TheMailedBracketImportsWithItsPicks) {
    const QList<qint32> picks = somePicks(7);
    const QString mail = mailOfPostedBracket(
        QStringLiteral("SendMail_WebEntry_Secure.php"),
        entryForm(QStringLiteral("Zo\u00eb O'Neil"), QStringLiteral("zoe@example.org"), picks));
    ASSERT_FALSE(mail.isEmpty());
    const EntryImports::Report report = importMail(mail);
    ASSERT_EQ(report.added, QList<int>({1}));
    const EntryClass &e = doc->poolEntries.at(1);
    EXPECT_EQ(e.picksArray.mid(1), picks);
    EXPECT_EQ(e.name, "Zo\u00eb O'Neil");
    EXPECT_EQ(e.email, "zoe@example.org");
    EXPECT_EQ(e.info, QStringList({"Accounting", "", "Caf\u00e9 & <Bar>", "", ""}));
    EXPECT_EQ(e.tie, "141");
}

TEST_F(WebEntryServerTest, TheDatabaseAndMailOptionMailsTheSameBracket) {
    const Http::Result account = post(QStringLiteral("setPoolMgrPassword.php"),
                                      {{QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")},
                                       {QStringLiteral("password"), QStringLiteral("pw-1234")}});
    const QString id = TallyhouseGlobals::GetTagValue(account.text(), QStringLiteral("Pool Manager ID"), 1);
    ASSERT_FALSE(id.isEmpty()) << account.text().toStdString();
    const QList<qint32> picks = somePicks(11);
    Form form = entryForm(QStringLiteral("Bo"), QString(), picks);
    form << QPair<QString, QString>{QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")}
         << QPair<QString, QString>{QStringLiteral("poolMgrID"), id}
         << QPair<QString, QString>{QStringLiteral("poolFileID"), QStringLiteral("3")}
         << QPair<QString, QString>{QStringLiteral("scriptURL"), QStringLiteral("Send Email")};
    const QString mail = mailOfPostedBracket(QStringLiteral("insertBracketIntoDB.php"), form);
    ASSERT_FALSE(mail.isEmpty());
    importMail(mail);
    ASSERT_EQ(doc->poolEntries.size(), 2);
    EXPECT_EQ(doc->poolEntries.at(1).picksArray.mid(1), picks);
    EXPECT_EQ(doc->poolEntries.at(1).name, "Bo");
}

} // namespace
