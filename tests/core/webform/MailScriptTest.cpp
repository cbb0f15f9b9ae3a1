// The Advanced method's PHP mail script as the manager's own server runs it
// (php -S on a folder of our own, mail caught by the stand-in for sendmail):
// it mails the manager at the address fixed in it, sends the entrant only a
// short copy of fixed words, counts posts and copies, and sends the browser
// only to the page fixed when the script was made.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/mail/EmailAddress.h"
#include "core/platform/Http.h"
#include "core/webform/EmailAddressCases.h"
#include "core/webform/WebFormFiles.h"
#include "server/ServerFixtures.h"
#include "support/MailRelay.h"
#include "support/PhpServer.h"

namespace {

std::string s(const QString &text) {
    return text.toStdString();
}

const QString kManager = QStringLiteral("boss@example.org");

class MailScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site = new QTemporaryDir;
        ASSERT_TRUE(QDir().mkpath(site->filePath(QStringLiteral("php/database"))));
        for (const char *page : {"fixed", "evil"}) {
            QFile file(site->filePath(QLatin1String(page) + QStringLiteral(".html")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(page).toUpper() + " PAGE");
        }
        server =
            new PhpServer({{QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("8")}}, site->path());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        delete site;
        site = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << s(server->error()); }

    // Writes a script made for the manager with this fixed page; each test has its
    // own script, and with it its own counts.
    static void makeScript(const QString &name, const QString &redirect) {
        QFile file(site->filePath(QStringLiteral("php/database/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WebFormFiles::PHPscript(kManager, redirect).toUtf8());
    }

    // A post of the form as a poster may shape it.
    static ServerFixtures::Form post(const QString &email, const QString &redirect) {
        return {{QStringLiteral("field0"), QStringLiteral("Visit spam.example now")},
                {QStringLiteral("field1"), email},
                {QStringLiteral("field2"), QString(1000, u'Z')},
                {QStringLiteral("pool_title"), QStringLiteral("CHEAP PILLS ") + QString(180, u'Y')},
                {QStringLiteral("redirect"), redirect},
                {QStringLiteral("picks"), ServerFixtures::bracketPicks()}};
    }

    static inline QTemporaryDir *site = nullptr;
    static inline PhpServer *server = nullptr;
};

TEST_F(MailScriptTest, ParallelPostsCannotTurnTheScriptIntoARelay) {
    makeScript(QStringLiteral("Relay.php"), server->baseUrl() + QStringLiteral("fixed.html"));
    const QString victim = QStringLiteral("victim@example.net");
    QList<ServerFixtures::Form> forms;
    for (int i = 0; i < 60; ++i)
        forms << post(victim, server->baseUrl() + QStringLiteral("evil.html"));
    const QList<Http::Result> replies =
        ServerFixtures::postInParallel(*server, QStringLiteral("Relay.php"), forms, 8);

    // One client address: 30 brackets in the window, the rest refused.
    EXPECT_EQ(ServerFixtures::countStatus(replies, 303), 30) << s(server->log());
    EXPECT_EQ(ServerFixtures::countStatus(replies, 429), 30);
    const QStringList toManager = ServerFixtures::mailWith(*server, QStringLiteral("To: ") + kManager);
    EXPECT_EQ(toManager.size(), 30);
    // The entrant's address gets five copies a day, of fixed words and the picks only.
    const QStringList copies = ServerFixtures::mailWith(*server, QStringLiteral("To: ") + victim);
    ASSERT_EQ(copies.size(), 5);
    for (const QString &copy : copies) {
        EXPECT_TRUE(copy.contains(QStringLiteral("Subject: Your Tallyhouse bracket was received")));
        for (const char *typed : {"spam.example", "ZZZZ", "CHEAP", "YYYY"})
            EXPECT_FALSE(copy.contains(QLatin1String(typed))) << typed << "\n" << s(copy);
        EXPECT_TRUE(copy.contains(ServerFixtures::bracketPicks()));
    }
    EXPECT_EQ(server->sentMail().size(), 35);
}

TEST_F(MailScriptTest, TheBrowserGoesOnlyToThePageFixedWhenTheScriptWasMade) {
    const QString fixed = server->baseUrl() + QStringLiteral("fixed.html");
    const QString evil = server->baseUrl() + QStringLiteral("evil.html");
    const struct {
        const char *script;
        QString madeWith;
        QString posted;
        const char *reached;
    } rows[] = {
        {"Fixed.php", fixed, evil, "FIXED PAGE"},
        {"FixedAgain.php", fixed, QString(), "FIXED PAGE"},
        // No page fit for a script line: the script's own page, whatever is posted.
        {"NoPage.php", QStringLiteral("javascript:alert(1)"), evil, "Bracket received"},
        {"Quote.php", fixed + QStringLiteral("';echo 1;'"), evil, "Bracket received"},
        {"Empty.php", QString(), evil, "Bracket received"},
    };
    for (const auto &row : rows) {
        makeScript(QLatin1String(row.script), row.madeWith);
        Http::Request request = Http::Request::post(server->baseUrl() + QStringLiteral("php/database/") +
                                                        QLatin1String(row.script),
                                                    post(QStringLiteral("ann@example.org"), row.posted));
        request.followRedirects = true;
        const Http::Result reply = Http::perform(request);
        EXPECT_EQ(reply.status, 200) << row.script << s(reply.error);
        EXPECT_TRUE(reply.text().contains(QLatin1String(row.reached))) << row.script << "\n"
                                                                       << s(reply.text());
        EXPECT_FALSE(reply.text().contains(QStringLiteral("EVIL"))) << row.script;
    }
}

// The script takes an entrant's address, and mails it a copy, exactly when the
// program's rule takes it; any other address is refused with the bracket.
TEST_F(MailScriptTest, TheEntrantsAddressFollowsTheProgramsRule) {
    makeScript(QStringLiteral("Addresses.php"), QString());
    const QList<QString> addresses = emailAddressCases();
    ASSERT_LT(addresses.size(), 30) << "more posts than the script takes from one client";
    for (const QString &address : addresses) {
        const bool valid = EmailAddress::isValid(address);
        const qsizetype before = server->sentMailCount();
        const QString to = QStringLiteral("To: ") + address;
        const qsizetype copiesBefore = ServerFixtures::mailWith(*server, to).size();
        const Http::Result reply =
            ServerFixtures::post(*server, QStringLiteral("Addresses.php"), post(address, QString()));
        EXPECT_EQ(reply.status, valid ? 200 : 400) << s(address) << "\n" << s(reply.text());
        // The manager's message and, for a valid address, the entrant's copy.
        EXPECT_EQ(server->sentMailCount() - before, valid ? 2 : 0) << s(address);
        if (valid) {
            EXPECT_EQ(ServerFixtures::mailWith(*server, to).size(), copiesBefore + 1) << s(address);
        } else {
            EXPECT_TRUE(reply.text().contains(QStringLiteral("Please enter a valid e-mail address.")))
                << s(address);
        }
    }
}

// A manager's address with an apostrophe is one by the rule; the script holds it
// as its own string and mails there.
TEST_F(MailScriptTest, AManagersAddressWithAnApostropheIsMailed) {
    const QString manager = QStringLiteral("o'neil@example.org");
    QFile file(site->filePath(QStringLiteral("php/database/Apostrophe.php")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WebFormFiles::PHPscript(manager, QString()).toUtf8());
    file.close();
    const Http::Result reply =
        ServerFixtures::post(*server, QStringLiteral("Apostrophe.php"), post(QString(), QString()));
    EXPECT_EQ(reply.status, 200) << s(reply.text()) << s(server->log());
    EXPECT_EQ(ServerFixtures::mailWith(*server, QStringLiteral("To: ") + manager).size(), 1);
}

// A field whose text, as the script writes it into the record (blanks out of the
// e-mail and the tiebreaker, line breaks made blanks) and the pool's import reads
// it, holds a record label or value end is refused with our server's words and
// nothing is mailed; a text that only looks like one is mailed and imported as
// one entry with its picks.
TEST_F(MailScriptTest, AFieldThatWouldCarryALabelIsRefusedBeforeAnyMail) {
    makeScript(QStringLiteral("Labels.php"), QString());
    const struct {
        const char *field;
        QString value;
        const char *message;
    } refused[] = {
        {"field0", QStringLiteral("Fan of JavaData"), "Name cannot hold the text &quot;JavaData:&quot;."},
        {"field0", QStringLiteral("Tom JavaName:X"), "Name cannot hold the text &quot;JavaName:&quot;."},
        {"field1", QStringLiteral("eve@a.Java Data"), "E-mail cannot hold the text &quot;JavaData:&quot;."},
        {"field2", QStringLiteral("Java=Name:Evil"), "Info 1 cannot hold the text &quot;JavaName:&quot;."},
        {"field5", QStringLiteral("Java\u2028Name:Evil"),
         "Info 4 cannot hold the text &quot;JavaName:&quot;."},
        {"field6", QStringLiteral("a=3AEND"), "Info 5 cannot hold the text &quot;:END&quot;."},
        {"tiebreaker", QStringLiteral("1:E NDJava Name:Evil"),
         "Tiebreaker cannot hold the text &quot;:END&quot;."},
    };
    for (const auto &row : refused) {
        ServerFixtures::Form form = post(QStringLiteral("ann@example.org"), QString());
        ServerFixtures::setField(form, QLatin1String(row.field), row.value);
        const qsizetype before = server->sentMailCount();
        const Http::Result reply = ServerFixtures::post(*server, QStringLiteral("Labels.php"), form);
        EXPECT_EQ(reply.status, 400) << row.field << " " << s(row.value);
        EXPECT_TRUE(reply.text().contains(QLatin1String(row.message))) << row.field << "\n"
                                                                       << s(reply.text());
        EXPECT_EQ(server->sentMailCount(), before) << row.field;
    }

    const QString name = QStringLiteral("Java Name: JavaTiebrea\u212Aer: fan");
    ServerFixtures::Form form = post(QString(), QString());
    ServerFixtures::setField(form, QStringLiteral("field0"), name);
    ServerFixtures::setField(form, QStringLiteral("field2"), QStringLiteral("Dr: Who at 10:30"));
    const qsizetype before = server->sentMailCount();
    const Http::Result reply = ServerFixtures::post(*server, QStringLiteral("Labels.php"), form);
    EXPECT_EQ(reply.status, 200) << s(reply.text());
    const QStringList mail = server->sentMail();
    ASSERT_EQ(mail.size(), before + 1) << s(server->log());
    WebEntryText::Reader reader(69);
    ASSERT_TRUE(WebEntryMail::importPasted(mail.last(), reader));
    const WebEntryText::Staged staged = reader.take();
    ASSERT_EQ(staged.entries.size(), 1);
    EXPECT_TRUE(staged.refused.isEmpty());
    EXPECT_EQ(s(staged.entries.first().name), s(name));
    EXPECT_EQ(s(staged.entries.first().info.at(0)), "Dr: Who at 10:30");
    QStringList picks;
    for (int g = 1; g <= 67; ++g)
        picks << QString::number(staged.entries.first().picksArray.at(g));
    EXPECT_EQ(s(picks.join(u',')), s(ServerFixtures::bracketPicks()));
}

// The script's mail holds no line longer than mail allows (998 bytes): a record
// line of a long info field goes on after a blank, as mail programs break it, and
// the import reads it whole, on the mail file road and the pasted road.
TEST_F(MailScriptTest, NoLineOfTheMailIsLongerThanMailAllows) {
    makeScript(QStringLiteral("Long.php"), QString());
    const QString longInfo = QString(980, u'L') + QStringLiteral("987654");
    ServerFixtures::Form form = post(QString(), QString());
    ServerFixtures::setField(form, QStringLiteral("field0"), QStringLiteral("Lou Long"));
    ServerFixtures::setField(form, QStringLiteral("field6"), longInfo);
    const qsizetype before = server->sentMailCount();
    const Http::Result reply = ServerFixtures::post(*server, QStringLiteral("Long.php"), form);
    EXPECT_EQ(reply.status, 200) << s(reply.text());
    const QStringList mail = server->sentMail();
    ASSERT_EQ(mail.size(), before + 1) << s(server->log());
    for (QByteArray line : mail.last().toUtf8().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        EXPECT_LE(line.size(), 998) << line.left(60).toStdString();
    }
    QTemporaryDir dir;
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("entry.eml"));
    {
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail.last().toUtf8());
    }
    for (const char *road : {"pasted", "mail file"}) {
        WebEntryText::Reader reader(69);
        if (road == std::string("pasted"))
            ASSERT_TRUE(WebEntryMail::importPasted(mail.last(), reader)) << road;
        else
            ASSERT_EQ(WebEntryMail::importMailFile(saved, reader).validTexts, 1) << road;
        const WebEntryText::Staged staged = reader.take();
        ASSERT_EQ(staged.entries.size(), 1) << road;
        EXPECT_TRUE(staged.refused.isEmpty()) << road;
        EXPECT_EQ(s(staged.entries.first().name), "Lou Long") << road;
        EXPECT_EQ(s(staged.entries.first().info.at(0)), std::string(1000, 'Z')) << road;
        EXPECT_EQ(s(staged.entries.first().info.at(4)), s(longInfo)) << road;
    }
}

// A long info field of characters of several bytes: the script breaks its line
// before the character that would cross byte 998, whatever its size, so that
// every line of the mail is text of its own, and the mail imports as typed as
// sent and after a relay re-encoded it quoted-printable or base64.
TEST_F(MailScriptTest, ALongLineIsBrokenBetweenCharactersAndImportsAsTypedAfterARelay) {
    makeScript(QStringLiteral("Wide.php"), QString());
    const QString name = QStringLiteral("Ren\u00e9e L\u00e9v\u00eaque");
    const QString info1 = QStringLiteral("\u00c9quipe: Lyon");
    const QStringList infos = MailRelay::longInfosOfWideCharacters();
    QTemporaryDir dir;
    for (const QString &info5 : infos) {
        const std::string what = info5.right(1).toStdString();
        ServerFixtures::Form form = post(QString(), QString());
        ServerFixtures::setField(form, QStringLiteral("field0"), name);
        ServerFixtures::setField(form, QStringLiteral("field2"), info1);
        ServerFixtures::setField(form, QStringLiteral("field6"), info5);
        const qsizetype before = server->sentMailCount();
        const Http::Result reply = ServerFixtures::post(*server, QStringLiteral("Wide.php"), form);
        EXPECT_EQ(reply.status, 200) << what << s(reply.text());
        const QList<QByteArray> sent = server->sentMailBytes();
        ASSERT_EQ(sent.size(), before + 1) << what << s(server->log());
        const QByteArray mail = sent.last();
        EXPECT_EQ(MailRelay::lineFaults(mail), QStringList()) << what;
        for (const char *encoding : {"8bit", "quoted-printable", "base64"}) {
            const QByteArray copy =
                encoding == std::string("8bit") ? mail : MailRelay::reencoded(mail, QLatin1String(encoding));
            ASSERT_FALSE(copy.isEmpty()) << encoding;
            const QString saved = QDir(dir.path()).filePath(QLatin1String(encoding) + QStringLiteral(".eml"));
            {
                QFile file(saved);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(copy);
            }
            WebEntryText::Reader reader(69);
            ASSERT_EQ(WebEntryMail::importMailFile(saved, reader).validTexts, 1) << what << " " << encoding;
            const WebEntryText::Staged staged = reader.take();
            ASSERT_EQ(staged.entries.size(), 1) << what << " " << encoding;
            EXPECT_TRUE(staged.refused.isEmpty()) << what << " " << encoding;
            EXPECT_EQ(s(staged.entries.first().name), s(name)) << what << " " << encoding;
            EXPECT_EQ(s(staged.entries.first().info.at(0)), s(info1)) << what << " " << encoding;
            EXPECT_EQ(s(staged.entries.first().info.at(4)), s(info5)) << what << " " << encoding;
        }
    }
}

} // namespace
