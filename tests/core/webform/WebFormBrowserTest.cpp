// Generated entry forms in headless Chromium: an entrant picks a bracket by
// clicking and submits it, to our server's database, through the Advanced
// method's PHP mail script and through the shared form the Simple method's
// link opens on our server; the stored bracket and the mail come back into the
// pool through the web-entry import with exactly the teams clicked. Every
// layout fits a phone's screen. One browser serves the whole suite; each test
// sends it one job, within a time of its own.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/exchange/RecordLabelCases.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/mail/EmailAddress.h"
#include "core/platform/Http.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"
#include "core/webform/EmailAddressCases.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "core/webform/WebFormFiles.h"
#include "server/ServerFixtures.h"
#include "support/FormBrowser.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPaths.h"

namespace {

std::string s(const QString &text) {
    return text.toStdString();
}

void writeFile(const QString &path, const QString &text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The one bracket row of the server's database.
QString storedBracket(const QString &dataDir) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import sqlite3, sys\n"
                      "rows = sqlite3.connect(sys.argv[1]).execute('SELECT data FROM brackets').fetchall()\n"
                      "print(rows[0][0] if len(rows) == 1 else '', end='')\n"),
                  dataDir + QStringLiteral("/tallyhouse.sqlite")});
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput());
}

QString picksOf(const EntryClass &entry) {
    QStringList out;
    for (int g = 1; g <= 67; ++g)
        out << QString::number(entry.picks(g));
    return out.join(u',');
}

QString text(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString();
}

const QString kManager = QStringLiteral("boss@example.org");
const QString kCode = QStringLiteral("security-code-2014");
// What a test gives its browser job, the browser's start included: less than
// CTest gives a test (300 s), so a slow run fails with the browser's log
// instead of being stopped without a word.
constexpr int kTestSeconds = 270;

class WebFormBrowserTest : public OurServerSuite {
protected:
    static void SetUpTestSuite() {
        OurServerSuite::SetUpTestSuite();
        ASSERT_TRUE(server->isRunning()) << s(server->error());
        managerId = ServerFixtures::account(*server, kManager, kCode);
        site = std::make_unique<QTemporaryDir>();
        own = std::make_unique<PhpServer>(QMap<QString, QString>{}, site->path());
        browser = std::make_unique<FormBrowser>();
    }
    static void TearDownTestSuite() {
        browser.reset();
        own.reset();
        site.reset();
        OurServerSuite::TearDownTestSuite();
    }

    void SetUp() override {
        budget = QDeadlineTimer(kTestSeconds * 1000);
        OurServerSuite::SetUp();
        ASSERT_FALSE(managerId.isEmpty());
        ASSERT_TRUE(own->isRunning()) << s(own->error());
    }

    // A pool of the team list with the manager's database account, the
    // server's root as the page after sending, and a tiebreaker.
    std::unique_ptr<PoolDocument> pool(const QString &teams = QStringLiteral("Teams_2014_Men_FF")) {
        auto doc = std::make_unique<PoolDocument>(prompter);
        doc->OpenNewFile(PoolFixtures::teamsText(teams));
        doc->changeSettings([&](FileClass &fc) {
            fc.SetString(QStringLiteral("DB poolMgrKey"), kManager);
            fc.SetString(QStringLiteral("DB poolMgrID"), managerId);
            fc.SetString(QStringLiteral("DB poolFileID"), QStringLiteral("1"));
            fc.SetString(QStringLiteral("WebEntry Redirect URL"), server->baseUrl());
            fc.SetInteger(QStringLiteral("Tiebreaker"), 2);
        });
        return doc;
    }

    // The form of the pool as the wizard makes it, written into a file.
    QString writeForm(const PoolDocument &doc, const WebEntryForm &form, const QString &name) {
        const QString path = folder.filePath(name);
        writeFile(path, WebFormBuilder::WebEntryFormContents(doc, form, 0));
        return QUrl::fromLocalFile(path).toString();
    }

    static QJsonObject job(const QString &url, const QMap<QString, QString> &fields) {
        QJsonObject values;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            values.insert(it.key(), it.value());
        return {{QStringLiteral("url"), url}, {QStringLiteral("fields"), values}};
    }

    // The checks every filled form passes: it loaded and ran without a script
    // error, showed the whole bracket and was picked in full.
    static void expectFilled(const QJsonObject &r, int games) {
        ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "url")) << "\n"
                                                            << s(text(r, "failure"));
        EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
            << s(QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("errors")).toArray()).toJson()))
            << s(browser->log());
        EXPECT_EQ(r.value(QStringLiteral("gamesShown")).toInt(), games);
        EXPECT_FALSE(text(r, "picks").split(u',').mid(0, games).contains(QStringLiteral("0")))
            << s(text(r, "picks"));
    }

    // The test's one browser job.
    QJsonObject run(const QJsonObject &job) { return browser->run(job, budget); }

    ScriptedPrompter prompter;
    QTemporaryDir folder;
    QDeadlineTimer budget;
    static inline QString managerId;
    static inline std::unique_ptr<QTemporaryDir> site;
    static inline std::unique_ptr<PhpServer> own;
    static inline std::unique_ptr<FormBrowser> browser;
};

TEST_F(WebFormBrowserTest, DatabaseFormStoresTheBracketAsClicked) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(1);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    QJsonObject request = job(writeForm(*doc, form, QStringLiteral("WebEntry_Form.htm")),
                              {{QStringLiteral("field0"), QStringLiteral("Ann O'Neil")},
                               {QStringLiteral("field1"), QStringLiteral("ann@example.org")},
                               {QStringLiteral("tiebreaker"), QStringLiteral("141")}});
    request.insert(QStringLiteral("changeEarlyPick"), true);
    request.insert(QStringLiteral("submit"), true);
    const QJsonObject r = run(request);
    expectFilled(r, 67);
    // The page's own checks stop an empty form, the e-mail check first.
    EXPECT_EQ(s(text(r, "emptyAlert")), "Please enter a valid email address.");
    EXPECT_NE(text(r, "changedFrom"), text(r, "changedTo"));
    for (const QJsonValue &cleared : r.value(QStringLiteral("clearedLater")).toArray())
        EXPECT_EQ(s(cleared.toString()), "0");
    EXPECT_TRUE(text(r, "after").startsWith(server->baseUrl())) << s(text(r, "after"));

    // The database road: the stored bracket imports with exactly the clicked teams.
    const QString stored = storedBracket(server->dataDir());
    ASSERT_TRUE(WebEntryText::Valid_Pool_File(stored)) << s(stored) << s(server->log());
    WebEntryText::Reader reader(int(doc->teams().size()));
    reader.Import_Java_File(stored);
    const qsizetype before = doc->entries().size();
    EntryImports::commitWebEntries(*doc, reader.take());
    ASSERT_EQ(doc->entries().size(), before + 1);
    EXPECT_EQ(s(doc->entries().last().name), "Ann O'Neil");
    EXPECT_EQ(s(picksOf(doc->entries().last())), s(text(r, "clicks")));
}

TEST_F(WebFormBrowserTest, AdvancedPhpFormMailsTheBracketAsClicked) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(0);
    form.selectMethod(2);
    form.selectScriptType(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::ConfirmEmail, true);
    form.setChecked(WebEntryForm::Box::Horizontal, true);
    writeFile(site->filePath(QStringLiteral("WebEntry_Form.htm")),
              WebFormBuilder::WebEntryFormContents(*doc, form, 0));
    writeFile(site->filePath(QStringLiteral("SendMail_WebEntry.php")),
              WebFormFiles::PHPscript(kManager, WebFormBuilder::redirectUrl(doc->store())));
    const QString hostile = QStringLiteral("<b>Eve</b> \"x\" & 'y' </script>");
    QJsonObject request = job(own->baseUrl() + QStringLiteral("WebEntry_Form.htm"),
                              {{QStringLiteral("field0"), hostile},
                               {QStringLiteral("field1"), QStringLiteral("eve@example.org")},
                               {QStringLiteral("confirmEmail"), QStringLiteral("eve@example.org")}});
    request.insert(QStringLiteral("submit"), true);
    const QJsonObject r = run(request);
    expectFilled(r, 67);
    EXPECT_TRUE(text(r, "after").startsWith(server->baseUrl())) << s(text(r, "after"));

    // One message to the manager, a copy to the entrant only.
    const QStringList mail = own->sentMail();
    ASSERT_EQ(mail.size(), 2) << s(own->log());
    EXPECT_TRUE(mail.at(0).contains(QStringLiteral("To: boss@example.org")));
    EXPECT_TRUE(mail.at(1).contains(QStringLiteral("To: eve@example.org")));
    WebEntryText::Reader reader(int(doc->teams().size()));
    ASSERT_TRUE(WebEntryMail::importPasted(mail.at(0), reader));
    const qsizetype before = doc->entries().size();
    EntryImports::commitWebEntries(*doc, reader.take());
    ASSERT_EQ(doc->entries().size(), before + 1);
    EXPECT_EQ(s(doc->entries().last().name), s(hostile));
    EXPECT_EQ(s(picksOf(doc->entries().last())), s(text(r, "clicks")));
}

TEST_F(WebFormBrowserTest, JustTheFormGeneratesTheCodeOfTheClicks) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(0);
    form.selectMethod(3);
    form.setChecked(WebEntryForm::Box::ConfirmEmail, true);
    QJsonObject request = job(writeForm(*doc, form, QStringLiteral("NoSubmit.htm")),
                              {{QStringLiteral("field0"), QStringLiteral("Cody")},
                               {QStringLiteral("field1"), QStringLiteral("cody@example.org")},
                               {QStringLiteral("confirmEmail"), QStringLiteral("cody@example.org")}});
    request.insert(QStringLiteral("generate"), true);
    const QJsonObject r = run(request);
    expectFilled(r, 67);
    const QString code = text(r, "code");
    EXPECT_TRUE(code.contains(QStringLiteral("JavaName:Cody:END"))) << s(code);
    EXPECT_TRUE(code.contains(QStringLiteral("JavaData:") + text(r, "clicks") + QStringLiteral(":END")))
        << s(code);
}

TEST_F(WebFormBrowserTest, LateStartFormFixesTheResultsAndLimitsThePicks) {
    auto doc = pool();
    doc->SetPick(0, 1, 1);
    WebEntryForm form;
    form.Initialize(*doc);
    form.selectDatabase(0);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::FillForm, true);
    form.setText(WebEntryForm::Text::LimitGames, QStringLiteral("48 (first and second round)"));
    QJsonObject request = job(writeForm(*doc, form, QStringLiteral("Limited.htm")), {});
    request.insert(QStringLiteral("changeEarlyPick"), true);
    const QJsonObject r = run(request);
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    EXPECT_EQ(s(text(r, "changedTo")), "1"); // game 1 is fixed
    // What the page sends: The Results' game 1, the clicked games up to 48 and the
    // First Four, nothing after game 48.
    QStringList expected = text(r, "clicks").split(u',');
    ASSERT_EQ(expected.size(), 67);
    expected[0] = QStringLiteral("1");
    EXPECT_EQ(s(expected.at(1)), "3") << "game 2 was clicked";
    for (int g = 49; g <= 63; ++g)
        EXPECT_EQ(s(expected.at(g - 1)), "0") << "game " << g << " was clickable";
    EXPECT_EQ(s(text(r, "picks")), s(expected.join(u',')));
}

// A record label or value end typed into any field of a form, in any letter
// case, is refused by the page itself in our server's words, before a
// bracket code is made or a bracket is sent: by the vertical and horizontal
// forms posting to the Advanced method's PHP script, and by Just the Form.
enum class Sending { Vertical, Horizontal, Code };
class WebFormLabelTest : public WebFormBrowserTest, public ::testing::WithParamInterface<Sending> {};

TEST_P(WebFormLabelTest, ARecordLabelInAnyFieldIsRefusedBeforeSending) {
    const Sending kind = GetParam();
    auto doc = pool();
    doc->changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Entry Field Mult Lines 6"), true); });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(0);
    form.selectMethod(kind == Sending::Code ? 3 : 2);
    form.selectScriptType(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::ConfirmEmail, true);
    for (int i = 2; i <= 6; ++i)
        form.setChecked(WebEntryForm::Box::Include, true, i);
    form.setChecked(WebEntryForm::Box::ShowSubmit1, true);
    form.setChecked(WebEntryForm::Box::Horizontal, kind == Sending::Horizontal);
    const QString page = QStringLiteral("Labels%1.htm").arg(int(kind));
    writeFile(site->filePath(page), WebFormBuilder::WebEntryFormContents(*doc, form, 0));
    writeFile(site->filePath(QStringLiteral("SendMail_WebEntry.php")),
              WebFormFiles::PHPscript(kManager, WebFormBuilder::redirectUrl(doc->store())));
    const qsizetype mailBefore = own->sentMailCount();
    const struct {
        const char *field;
        const char *value;
        const char *message;
        const char *codeMessage = nullptr; // Just the Form's, when it differs
        const char *code = nullptr;        // what its code then holds, when it makes one
    } rows[] = {
        {"field0", "Tom JavaName:X:END JavaData:1,2,3:END", "Name cannot hold the text \"JavaName:\"."},
        {"field1", "javaemail:hal@example.org", "E-mail cannot hold the text \"javaemail:\"."},
        {"confirmEmail", "hal@example.org:end", "Confirm Email cannot hold the text \":end\"."},
        {"field2", "JavaInfo1:x", "Info 1 cannot hold the text \"JavaInfo1:\"."},
        {"field3", "see JAVADATA:1,2", "Info 2 cannot hold the text \"JAVADATA:\"."},
        {"field4", "JavaTiebreaker:5", "Info 3 cannot hold the text \"JavaTiebreaker:\"."},
        {"field5", "a JavaInfo5: b", "Info 4 cannot hold the text \"JavaInfo5:\"."},
        {"field6", "Go team\nJavaName:Injected:END\nJavaEmail:inj@example.org:END\nJavaData:1,2,3:END",
         "Info 5 cannot hold the text \"JavaName:\"."},
        {"tiebreaker", "14:END", "Tiebreaker cannot hold the text \":END\"."},
        // As the record holds the text and the pool's import reads it: blanks out of
        // the tiebreaker and the e-mail, lines joined, "=" dropped, the closing :END.
        {"tiebreaker", "1:E NDJava Name:Evil", "Tiebreaker cannot hold the text \":END\"."},
        {"field1", "eve@a.Java Data", "E-mail cannot hold the text \"JavaData:\"."},
        {"field0", "Fan of JavaData", "Name cannot hold the text \"JavaData:\"."},
        // The name as the server and the mail scripts keep it, without blanks around
        // it; Just the Form's code holds the blank, so its code is harmless and made.
        {"field0", "Fan of JavaData ", "Name cannot hold the text \"JavaData:\".", "",
         "JavaName:Fan of JavaData :END"},
        {"field5", "Java=Name:Evil", "Info 4 cannot hold the text \"JavaName:\"."},
        {"field4", "Java\u2028Name:Evil", "Info 3 cannot hold the text \"JavaName:\"."},
    };
    QJsonArray refuse;
    for (const auto &row : rows)
        refuse.append(QJsonArray{QLatin1String(row.field), QString::fromUtf8(row.value)});
    QJsonObject request =
        job(own->baseUrl() + page, {{QStringLiteral("field0"), QStringLiteral("Honest Hal")},
                                    {QStringLiteral("field1"), QStringLiteral("hal@example.org")},
                                    {QStringLiteral("confirmEmail"), QStringLiteral("hal@example.org")},
                                    {QStringLiteral("tiebreaker"), QStringLiteral("141")}});
    request.insert(QStringLiteral("refuse"), refuse);
    request.insert(QStringLiteral("button"),
                   kind == Sending::Code ? QStringLiteral("generate") : QStringLiteral("submit1"));
    const QJsonObject r = run(request);
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
        << s(QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("errors")).toArray()).toJson()));
    const QJsonArray answers = r.value(QStringLiteral("refusals")).toArray();
    EXPECT_EQ(answers.size(), std::size(rows)) << "the page was left";
    for (qsizetype i = 0; i < answers.size() && i < qsizetype(std::size(rows)); ++i) {
        const QJsonObject answer = answers.at(i).toObject();
        const std::string message =
            kind == Sending::Code && rows[i].codeMessage ? rows[i].codeMessage : rows[i].message;
        EXPECT_EQ(s(text(answer, "alert")), message) << rows[i].field;
        EXPECT_FALSE(answer.value(QStringLiteral("left")).toBool()) << rows[i].field;
        if (message.empty())
            EXPECT_TRUE(text(answer, "code").contains(QLatin1String(rows[i].code)))
                << rows[i].field << " " << s(text(answer, "code"));
        else
            EXPECT_EQ(s(text(answer, "code")), "") << rows[i].field;
    }
    EXPECT_EQ(own->sentMailCount(), mailBefore) << s(own->log());
}

// Texts that only look like labels (blanks inside, the Kelvin sign for a K,
// colons, a label's word broken by line breaks, which become blanks) are sent by
// every form and come back through the pasted and the mail file roads as one
// entry with the clicked picks.
TEST_P(WebFormLabelTest, ALookAlikeOfALabelIsSentAndImportedAsOneEntry) {
    const Sending kind = GetParam();
    auto doc = pool();
    doc->changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Entry Field Mult Lines 6"), true); });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(0);
    form.selectMethod(kind == Sending::Code ? 3 : 2);
    form.selectScriptType(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::Include, true, 2);
    form.setChecked(WebEntryForm::Box::Include, true, 6);
    form.setChecked(WebEntryForm::Box::Horizontal, kind == Sending::Horizontal);
    const QString page = QStringLiteral("LookAlike%1.htm").arg(int(kind));
    writeFile(site->filePath(page), WebFormBuilder::WebEntryFormContents(*doc, form, 0));
    writeFile(site->filePath(QStringLiteral("SendMail_WebEntry.php")),
              WebFormFiles::PHPscript(kManager, WebFormBuilder::redirectUrl(doc->store())));
    const QString name = QStringLiteral("Java Name: JavaTiebrea\u212Aer: fan");
    const QString info = QStringLiteral("Dr: Who at 10:30, Java Data");
    QJsonObject request =
        job(own->baseUrl() + page, {{QStringLiteral("field0"), name},
                                    {QStringLiteral("field1"), QStringLiteral("kay@example.org")},
                                    {QStringLiteral("field2"), info},
                                    {QStringLiteral("field6"), QStringLiteral("Go\nJava\nName:Evil")},
                                    {QStringLiteral("tiebreaker"), QStringLiteral("141")}});
    request.insert(kind == Sending::Code ? QStringLiteral("generate") : QStringLiteral("submit"), true);
    const qsizetype mailBefore = own->sentMailCount();
    const QJsonObject r = run(request);
    expectFilled(r, 67);
    QString sent = kind == Sending::Code ? text(r, "code") : QString();
    if (kind != Sending::Code) {
        const QStringList mail = own->sentMail();
        ASSERT_EQ(mail.size(), mailBefore + 2) << s(own->log()); // the manager's and the entrant's copy
        sent = mail.at(mailBefore);
    }
    ASSERT_FALSE(sent.isEmpty());
    const QString saved = folder.filePath(QStringLiteral("entry.eml"));
    writeFile(saved, sent);
    for (const char *road : {"pasted", "mail file"}) {
        WebEntryText::Reader reader(int(doc->teams().size()));
        if (road == std::string("pasted"))
            ASSERT_TRUE(WebEntryMail::importPasted(sent, reader)) << road;
        else
            ASSERT_EQ(WebEntryMail::importMailFile(saved, reader).validTexts, 1) << road;
        const qsizetype before = doc->entries().size();
        const EntryImports::Report report = EntryImports::commitWebEntries(*doc, reader.take());
        EXPECT_EQ(s(report.message), "") << road;
        ASSERT_EQ(doc->entries().size(), before + 1) << road << "\n" << s(sent);
        EXPECT_EQ(s(doc->entries().last().name), s(name)) << road;
        EXPECT_EQ(s(doc->entries().last().info.at(0)), s(info)) << road;
        EXPECT_EQ(s(doc->entries().last().info.at(4)), "Go Java Name:Evil") << road;
        EXPECT_EQ(s(picksOf(doc->entries().last())), s(text(r, "clicks"))) << road;
    }
}

std::string sendingName(const ::testing::TestParamInfo<Sending> &info) {
    static const char *const names[] = {"Vertical", "Horizontal", "Code"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, WebFormLabelTest,
                         ::testing::Values(Sending::Vertical, Sending::Horizontal, Sending::Code),
                         sendingName);

// Pools of the First Four list that play some of its play-in games: the
// setting and the slot each play-in game 64-67 is played for (0: not played).
struct PlayInPool {
    const char *what;
    const char *setting;
    QList<int> targets;
};
const PlayInPool kPlayInPools[] = {{"OneGame", ",20,,", {0, 20, 0, 0}},
                                   {"TwoGames", "6,,34,", {6, 0, 34, 0}},
                                   {"FourGames", "18,34,38,42", {18, 34, 38, 42}}};

class WebFormPlayInTest : public WebFormBrowserTest, public ::testing::WithParamInterface<PlayInPool> {};

// The form shows the play-in games the pool plays, each between the team of its
// slot and its extra team, and posts the field that names them: our server
// stores the bracket, which comes back through the import as clicked.
TEST_P(WebFormPlayInTest, FormOfAPoolWithSomePlayInGamesIsStoredAndImported) {
    const PlayInPool &row = GetParam();
    const int played = int(row.targets.size() - row.targets.count(0));
    const int file = 10 + played; // a pool file of its own in the account
    auto doc = pool();
    doc->changeSettings([&](FileClass &fc) {
        fc.SetString(QStringLiteral("First Four Next Team Indexes"), QLatin1String(row.setting));
        fc.SetString(QStringLiteral("DB poolFileID"), QString::number(file));
    });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(1);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    QJsonObject request = job(writeForm(*doc, form, QStringLiteral("PlayIn.htm")),
                              {{QStringLiteral("field0"), QStringLiteral("Pat")},
                               {QStringLiteral("field1"), QStringLiteral("pat@example.org")},
                               {QStringLiteral("tiebreaker"), QStringLiteral("133")}});
    request.insert(QStringLiteral("submit"), true);
    const QJsonObject r = run(request);
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
        << s(QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("errors")).toArray()).toJson()));
    EXPECT_EQ(r.value(QStringLiteral("gamesShown")).toInt(), 63 + played);
    const QStringList clicks = text(r, "clicks").split(u',');
    ASSERT_EQ(clicks.size(), 67);
    for (int g = 1; g <= 63; ++g)
        EXPECT_NE(s(clicks.at(g - 1)), "0") << "game " << g;
    // A play-in game's upper team is the team of its slot.
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(s(clicks.at(63 + j)), s(QString::number(row.targets.at(j)))) << "game " << 64 + j;
    EXPECT_EQ(s(text(r, "picks")), s(text(r, "clicks")));
    const QJsonObject posts = r.value(QStringLiteral("posts")).toObject();
    EXPECT_EQ(
        s(posts.value(QStringLiteral("fieldTeams")).toObject().value(QStringLiteral("value")).toString()),
        s(WebFormBuilder::fieldTeams(*doc, true)));
    EXPECT_TRUE(text(r, "after").startsWith(server->baseUrl())) << s(text(r, "afterText"));

    const Http::Result query =
        ServerFixtures::post(*server, OnlineDatabase::kQueryScript,
                             ServerFixtures::dbFields(managerId, QString::number(file), kCode, kManager));
    const OnlineDatabase::QueryReply stored =
        OnlineDatabase::judgeQueryReply(query.text(), QString::number(file));
    ASSERT_EQ(stored.rows.size(), 1) << s(query.text()) << s(server->log());
    WebEntryText::Reader reader(int(doc->teams().size()));
    reader.Import_Java_File(stored.rows.first().at(OnlineDatabase::kDataColumn));
    const qsizetype before = doc->entries().size();
    const EntryImports::Report report = EntryImports::commitWebEntries(*doc, reader.take());
    ASSERT_EQ(doc->entries().size(), before + 1) << s(report.message);
    EXPECT_EQ(s(picksOf(doc->entries().last())), s(text(r, "clicks")));
}

INSTANTIATE_TEST_SUITE_P(PlayInPools, WebFormPlayInTest, ::testing::ValuesIn(kPlayInPools),
                         [](const ::testing::TestParamInfo<PlayInPool> &info) {
                             return std::string(info.param.what);
                         });

// The team lists of a test that runs once with each: the field, whether it
// has the First Four, the field in slot order as the form posts it (each
// play-in team after the team of its slot) and the games its form shows.
struct TeamList {
    const char *teams;
    bool firstFour;
    const char *field;
    int games;
};
const TeamList kTeamLists[] = {
    {"Teams_2014_Men_FF", true,
     "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,65,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,66,35,"
     "36,37,38,67,39,40,41,42,68,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64",
     67},
    {"Teams_2014_Men", false,
     "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,"
     "38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64",
     63}};

class WebFormTeamListTest : public WebFormBrowserTest, public ::testing::WithParamInterface<TeamList> {};

TEST_P(WebFormTeamListTest, FormPostsItsFieldAndKeepsToTheLengthsTheServerStores) {
    const TeamList &row = GetParam();
    auto doc = pool(QLatin1String(row.teams));
    doc->changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Entry Field Mult Lines 3"), true); });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(0);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::ConfirmEmail, true);
    form.setChecked(WebEntryForm::Box::Include, true, 2);
    form.setChecked(WebEntryForm::Box::Include, true, 3);
    // Nothing clicked or sent: the page only tells what it would post.
    const QJsonObject r =
        run(job(writeForm(*doc, form, QLatin1String(row.teams) + QStringLiteral(".htm")), {}));
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    const QJsonObject posts = r.value(QStringLiteral("posts")).toObject();
    auto field = [&](const char *name) { return posts.value(QLatin1String(name)).toObject(); };
    EXPECT_EQ(s(text(field("fieldTeams"), "value")), row.field);
    EXPECT_EQ(s(text(field("firstFour"), "value")), row.firstFour ? "1" : "0");
    const struct {
        const char *name;
        int maxLength;
    } lengths[] = {{"field0", 100},  {"field1", 254},  {"confirmEmail", 254},
                   {"field2", 1000}, {"field3", 1000}, {"tiebreaker", 20}};
    for (const auto &length : lengths)
        EXPECT_EQ(field(length.name).value(QStringLiteral("maxLength")).toInt(), length.maxLength)
            << length.name;
    EXPECT_EQ(s(text(field("field3"), "type")), "textarea");
}

TEST_P(WebFormTeamListTest, SimpleLinkOpensAWorkingFormOnOurServer) {
    const TeamList &row = GetParam();
    auto doc = pool(QLatin1String(row.teams));
    WebEntryForm form;
    form.Initialize(*doc);
    WebFormControls simple = form.controls();
    simple.simpleTitle = QStringLiteral("Mom & Pop's <Pool>");
    simple.simpleEmail = kManager;
    const QString link = WebFormBuilder::Get_Simple_URL(simple, doc->store(), row.firstFour, 2, prompter);
    ASSERT_TRUE(link.startsWith(server->baseUrl() + QStringLiteral("TournamentTeams/WebFormFiles/")))
        << s(link);
    QJsonObject request = job(link, {{QStringLiteral("field0"), QStringLiteral("Sam")},
                                     {QStringLiteral("field1"), QStringLiteral("sam@example.org")},
                                     {QStringLiteral("tiebreaker"), QStringLiteral("150")}});
    request.insert(QStringLiteral("submit"), true);
    const QJsonObject r = run(request);
    expectFilled(r, row.games);
    EXPECT_EQ(s(text(r, "title")), "Mom & Pop's <Pool>");
    EXPECT_EQ(
        s(text(r.value(QStringLiteral("posts")).toObject().value(QStringLiteral("recipient")).toObject(),
               "value")),
        s(kManager));
    // Our server took the bracket (it holds it until the pool's address is confirmed).
    EXPECT_TRUE(text(r, "afterText").contains(QStringLiteral("Bracket received"))) << s(text(r, "afterText"));
}

INSTANTIATE_TEST_SUITE_P(TeamLists, WebFormTeamListTest, ::testing::ValuesIn(kTeamLists),
                         [](const ::testing::TestParamInfo<TeamList> &info) {
                             return std::string(info.param.teams);
                         });

// Each layout of the form at each phone width: the vertical and horizontal
// forms, the form without submit, and our server's shared form.
enum class Layout { Vertical, Horizontal, Code, Shared };
class WebFormFitTest : public WebFormBrowserTest,
                       public ::testing::WithParamInterface<std::tuple<Layout, int>> {};

TEST_P(WebFormFitTest, EveryLayoutFitsAPhoneScreen) {
    const auto [layout, width] = GetParam();
    auto doc = pool();
    doc->changeSettings([](FileClass &fc) {
        fc.SetString(
            QStringLiteral("WebEntry Title"),
            QStringLiteral("The Longest Pool Title Of The Office Pool Committee Of Twenty Fourteen"));
        fc.SetBoolean(QStringLiteral("Entry Field Mult Lines 3"), true);
        fc.SetString(QStringLiteral("Entry Field Name 4"),
                     QStringLiteral("Your favourite team and the reason why you think it will win"));
    });
    WebEntryForm form;
    form.Initialize(*doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(0);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::ConfirmEmail, true);
    for (int i = 2; i <= 6; ++i)
        form.setChecked(WebEntryForm::Box::Include, true, i);
    form.setChecked(WebEntryForm::Box::ShowSubmit1, true);
    form.setChecked(WebEntryForm::Box::ShowFavorites, true);
    // The shared form's link is made, as the form without submit is, by method 3.
    form.selectMethod(layout == Layout::Code || layout == Layout::Shared ? 3 : 1);
    if (layout != Layout::Vertical)
        doc->changeSettings(
            [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Web Entry Form Template Horizontal"), true); });
    QString url;
    if (layout == Layout::Shared) {
        WebFormControls simple = form.controls();
        simple.simpleTitle = QStringLiteral("Mom & Pop");
        url = WebFormBuilder::Get_Simple_URL(simple, doc->store(), true, 2, prompter);
    } else {
        url = writeForm(*doc, form, QStringLiteral("Form.htm"));
    }
    const QJsonObject r = run({{QStringLiteral("fit"), width}, {QStringLiteral("url"), url}});
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    EXPECT_EQ(r.value(QStringLiteral("innerWidth")).toInt(), width);
    EXPECT_LE(r.value(QStringLiteral("pageWidth")).toInt(), width) << s(url);
    EXPECT_TRUE(r.value(QStringLiteral("overflowing")).toArray().isEmpty())
        << s(url) << " at " << width << ": "
        << s(QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("overflowing")).toArray()).toJson()));
}

// Test names: the layout and the width.
std::string layoutAndWidth(const ::testing::TestParamInfo<std::tuple<Layout, int>> &info) {
    static const char *const names[] = {"Vertical", "Horizontal", "Code", "Shared"};
    return std::string(names[int(std::get<0>(info.param))]) + "_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Layouts, WebFormFitTest,
                         ::testing::Combine(::testing::Values(Layout::Vertical, Layout::Horizontal,
                                                              Layout::Code, Layout::Shared),
                                            ::testing::Values(360, 390)),
                         layoutAndWidth);

// The page's own check of the e-mail field takes what the program's rule takes.
TEST_F(WebFormBrowserTest, TheFormsAddressCheckFollowsTheProgramsRule) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    form.selectDatabase(0);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    const QList<QString> cases = emailAddressCases();
    QJsonArray addresses;
    for (const QString &address : cases)
        addresses.append(address);
    const QJsonObject r =
        run({{QStringLiteral("url"), writeForm(*doc, form, QStringLiteral("Addresses.htm"))},
             {QStringLiteral("addresses"), addresses}});
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    const QJsonArray valid = r.value(QStringLiteral("valid")).toArray();
    ASSERT_EQ(valid.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(valid.at(i).toBool(), EmailAddress::isValid(cases.at(i))) << s(cases.at(i));
}

// The page's own label check, filled in by the form builder, finds in each text
// the label the program's import reads there.
TEST_F(WebFormBrowserTest, TheFormsLabelCheckReadsLabelsAsTheProgramDoes) {
    auto doc = pool();
    WebEntryForm form;
    form.Initialize(*doc);
    form.selectDatabase(0);
    form.selectMethod(3);
    const QList<RecordLabelCase> cases = recordLabelCases();
    QJsonArray values;
    for (const RecordLabelCase &c : cases)
        values.append(c.value);
    const QJsonObject r = run({{QStringLiteral("url"), writeForm(*doc, form, QStringLiteral("Labels.htm"))},
                               {QStringLiteral("labels"), values}});
    ASSERT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
    EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty());
    const QJsonArray found = r.value(QStringLiteral("found")).toArray();
    ASSERT_EQ(found.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(s(found.at(i).toString()), s(cases.at(i).label)) << cases.at(i).what;
}

// Every team list our server offers has the shared form its link names.
TEST_F(WebFormBrowserTest, EveryServedTeamListHasItsSharedForm) {
    QFile index(TestPaths::sourceDir() + QStringLiteral("/server/TournamentTeams/Pool_Team_Files.txt"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    int lists = 0;
    for (const QString &line : QString::fromUtf8(index.readAll()).split(u'\n')) {
        const QStringList parts = line.split(u',');
        if (parts.size() < 2 || !parts.at(1).endsWith(QStringLiteral(".tms")))
            continue;
        QFile list(TestPaths::sourceDir() + QStringLiteral("/server/TournamentTeams/") +
                   parts.at(1).trimmed());
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << s(parts.at(1));
        PoolDocument doc(prompter);
        doc.OpenNewFile(QString::fromUtf8(list.readAll()));
        WebEntryForm form;
        form.Initialize(doc);
        WebFormControls simple = form.controls();
        simple.simpleTitle = QStringLiteral("Pool");
        simple.simpleEmail = kManager;
        const QString link =
            WebFormBuilder::Get_Simple_URL(simple, doc.store(), form.FirstFourGameFlag(), 2, prompter);
        const Http::Result reply = Http::perform(Http::Request::get(link));
        EXPECT_EQ(reply.status, 200) << s(parts.at(1)) << " " << s(link);
        EXPECT_TRUE(reply.text().contains(QStringLiteral("<form name=\"Web_Entry\""))) << s(link);
        ++lists;
    }
    EXPECT_GE(lists, 20);
}

TEST_F(WebFormBrowserTest, SharedFormTreatsArrayQueryParametersAsAbsent) {
    const QString form =
        server->baseUrl() + QStringLiteral("TournamentTeams/WebFormFiles/WebEntryForm_2014_Men.php");
    const struct {
        const char *query;
        const char *shows; // what the form shows when the parameter is absent
        const char *hides; // what the parameter held
    } rows[] = {
        {"?title[]=Mine&email=boss@example.org", "Tallyhouse", "Mine"},
        {"?title=Mine&email[]=boss@example.org", "name='recipient' size='30'", "boss@example.org"},
        {"?title=Mine&email=boss@example.org&url[x]=http://evil.example/", "name='redirect' value='http",
         "evil.example"},
        {"?title=Mine&email=boss@example.org&key[]=secret", "name='poolMgrKey' value=''", "secret"},
        {"?title=Mine&email=boss@example.org&tie[]=2", "<!-- no tiebreaker -->", "name='tiebreaker'"},
    };
    for (const auto &row : rows) {
        const Http::Result reply = Http::perform(Http::Request::get(form + QLatin1String(row.query)));
        EXPECT_EQ(reply.status, 200) << row.query << "\n" << s(reply.text().left(400));
        EXPECT_TRUE(reply.text().contains(QLatin1String(row.shows))) << row.query;
        EXPECT_FALSE(reply.text().contains(QLatin1String(row.hides))) << row.query;
        EXPECT_TRUE(reply.text().contains(QStringLiteral("<form name=\"Web_Entry\""))) << row.query;
    }
}

} // namespace
