// Generated entry forms in headless Chromium: an entrant picks a bracket by
// clicking and submits it, to our server's database and through the
// Advanced method's PHP mail script; the stored bracket and the mail come
// back into the pool through the web-entry import.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/mainwindow/EntryImports.h"
#include "core/mainwindow/PoolDocument.h"
#include "core/mainwindow/PoolFixtures.h"
#include "core/store/FileClass.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "core/webform/WebFormFiles.h"
#include "server/ServerFixtures.h"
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

// Runs the jobs in one browser session (tests/support/form_browser.py).
QJsonArray runBrowser(const QJsonArray &jobs, QString *problem) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {TestPaths::sourceDir() + QStringLiteral("/tests/support/form_browser.py")});
    if (!python.waitForStarted(10000)) {
        *problem = python.errorString();
        return {};
    }
    python.write(QJsonDocument(jobs).toJson());
    python.closeWriteChannel();
    if (!python.waitForFinished(240000) || python.exitCode() != 0) {
        *problem = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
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

class WebFormBrowserTest : public OurServerSuite {};

TEST_F(WebFormBrowserTest, EntrantsPickSubmitAndTheBracketsImport) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF")));
    const QString key = QStringLiteral("boss@example.org");
    const QString id = ServerFixtures::account(*server, key, QStringLiteral("security-code-2014"));
    ASSERT_FALSE(id.isEmpty());
    doc.changeSettings([&](FileClass &fc) {
        fc.SetString(QStringLiteral("DB poolMgrKey"), key);
        fc.SetString(QStringLiteral("DB poolMgrID"), id);
        fc.SetString(QStringLiteral("DB poolFileID"), QStringLiteral("1"));
        fc.SetString(QStringLiteral("WebEntry Redirect URL"), server->baseUrl());
        fc.SetInteger(QStringLiteral("Tiebreaker"), 2);
    });
    QTemporaryDir folder;

    // Moderate with the database only: the form posts to insertBracketIntoDB.php.
    WebEntryForm form;
    form.Initialize(doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(1);
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, key);
    const QString dbForm = folder.filePath(QStringLiteral("WebEntry_Form.htm"));
    writeFile(dbForm, WebFormBuilder::WebEntryFormContents(doc, form, 0));

    // Advanced with PHP: form and mail script on the manager's own server.
    QTemporaryDir site;
    form.selectDatabase(0);
    form.selectMethod(2);
    form.selectScriptType(1);
    form.setChecked(WebEntryForm::Box::ConfirmEmail, true);
    form.setChecked(WebEntryForm::Box::Horizontal, true);
    writeFile(site.filePath(QStringLiteral("WebEntry_Form.htm")),
              WebFormBuilder::WebEntryFormContents(doc, form, 0));
    writeFile(site.filePath(QStringLiteral("SendMail_WebEntry.php")), WebFormFiles::PHPscript(key));
    PhpServer own({}, site.path());
    ASSERT_TRUE(own.isRunning()) << s(own.error());

    const QString hostile = QStringLiteral("<b>Eve</b> \"x\" & 'y' </script>");
    QJsonObject dbFields;
    dbFields.insert(QStringLiteral("field0"), QStringLiteral("Ann O'Neil"));
    dbFields.insert(QStringLiteral("field1"), QStringLiteral("ann@example.org"));
    dbFields.insert(QStringLiteral("tiebreaker"), QStringLiteral("141"));
    QJsonObject dbJob;
    dbJob.insert(QStringLiteral("url"), QUrl::fromLocalFile(dbForm).toString());
    dbJob.insert(QStringLiteral("fields"), dbFields);
    dbJob.insert(QStringLiteral("changeEarlyPick"), true);
    dbJob.insert(QStringLiteral("submit"), true);
    QJsonObject mailFields;
    mailFields.insert(QStringLiteral("field0"), hostile);
    mailFields.insert(QStringLiteral("field1"), QStringLiteral("eve@example.org"));
    mailFields.insert(QStringLiteral("confirmEmail"), QStringLiteral("eve@example.org"));
    QJsonObject mailJob;
    mailJob.insert(QStringLiteral("url"), QString(own.baseUrl() + QStringLiteral("WebEntry_Form.htm")));
    mailJob.insert(QStringLiteral("fields"), mailFields);
    mailJob.insert(QStringLiteral("submit"), true);
    // Just the Form: the entrant generates the code and sends it by hand.
    form.selectMethod(3);
    const QString codeForm = folder.filePath(QStringLiteral("NoSubmit.htm"));
    writeFile(codeForm, WebFormBuilder::WebEntryFormContents(doc, form, 0));
    QJsonObject codeFields;
    codeFields.insert(QStringLiteral("field0"), QStringLiteral("Cody"));
    codeFields.insert(QStringLiteral("field1"), QStringLiteral("cody@example.org"));
    codeFields.insert(QStringLiteral("confirmEmail"), QStringLiteral("cody@example.org"));
    QJsonObject codeJob;
    codeJob.insert(QStringLiteral("url"), QUrl::fromLocalFile(codeForm).toString());
    codeJob.insert(QStringLiteral("fields"), codeFields);
    codeJob.insert(QStringLiteral("generate"), true);

    // Simple: the shared form on the maker's server, reached by the share link.
    QTemporaryDir makerRoot;
    const QString source = TestPaths::sourceDir() + QStringLiteral("/server/");
    for (const char *name : {"php", "index.html", "sent_picks.html"})
        ASSERT_TRUE(QFile::link(source + QLatin1String(name), makerRoot.filePath(QLatin1String(name))));
    const QString sharedFolder = makerRoot.filePath(QStringLiteral("TournamentTeams/WebFormFiles"));
    ASSERT_TRUE(QDir().mkpath(sharedFolder));
    PhpServer maker({}, makerRoot.path());
    ASSERT_TRUE(maker.isRunning()) << s(maker.error());
    ASSERT_TRUE(MakerServer::setBaseUrl(maker.baseUrl()));
    const WebFormFiles::SharedResult shared =
        WebFormFiles::GeneratePHPWebEntryFiles(doc, form, sharedFolder, [] { return true; });
    ASSERT_TRUE(shared.error.isEmpty()) << s(shared.error);
    WebFormControls simple = form.controls();
    simple.simpleTitle = QStringLiteral("Mom & Pop's <Pool>");
    simple.simpleEmail = key;
    const QString link = WebFormBuilder::Get_Simple_URL(simple, doc.store(), true, 2, prompter);
    ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
    QJsonObject simpleFields;
    simpleFields.insert(QStringLiteral("field0"), QStringLiteral("Sam"));
    simpleFields.insert(QStringLiteral("field1"), QStringLiteral("sam@example.org"));
    simpleFields.insert(QStringLiteral("confirmEmail"), QStringLiteral("sam@example.org"));
    simpleFields.insert(QStringLiteral("tiebreaker"), QStringLiteral("150"));
    QJsonObject simpleJob;
    simpleJob.insert(QStringLiteral("url"), link);
    simpleJob.insert(QStringLiteral("fields"), simpleFields);
    simpleJob.insert(QStringLiteral("submit"), true);

    // A pool that starts late: the form opens with The Results' games filled
    // in and fixed, and nothing after game 48 can be picked.
    doc.SetPick(0, 1, 1);
    form.selectMethod(1);
    form.setChecked(WebEntryForm::Box::FillForm, true);
    form.setText(WebEntryForm::Text::LimitGames, QStringLiteral("48 (first and second round)"));
    const QString limitedForm = folder.filePath(QStringLiteral("Limited.htm"));
    writeFile(limitedForm, WebFormBuilder::WebEntryFormContents(doc, form, 0));
    QJsonObject limitedJob;
    limitedJob.insert(QStringLiteral("url"), QUrl::fromLocalFile(limitedForm).toString());
    limitedJob.insert(QStringLiteral("changeEarlyPick"), true);

    const QJsonArray jobs{dbJob, mailJob, codeJob, simpleJob, limitedJob};
    QString problem;
    const QJsonArray results = runBrowser(jobs, &problem);
    ASSERT_EQ(results.size(), 5) << s(problem);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject r = results.at(i).toObject();
        ASSERT_FALSE(r.contains(QStringLiteral("failure")))
            << s(r.value(QStringLiteral("url")).toString())
            << s(r.value(QStringLiteral("failure")).toString());
        EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
            << s(QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("errors")).toArray()).toJson()));
        // The four First Four games and the 63 games of the bracket.
        EXPECT_EQ(r.value(QStringLiteral("gamesShown")).toInt(), 67);
        // The page's own checks stop an empty form, the e-mail check first.
        if (r.contains(QStringLiteral("emptyAlert"))) {
            EXPECT_EQ(s(r.value(QStringLiteral("emptyAlert")).toString()),
                      "Please enter a valid email address.");
        }
        EXPECT_FALSE(r.value(QStringLiteral("picks")).toString().split(u',').contains(QStringLiteral("0")));
    }
    const QJsonObject dbRun = results.at(0).toObject();
    EXPECT_NE(dbRun.value(QStringLiteral("changedFrom")), dbRun.value(QStringLiteral("changedTo")));
    for (const QJsonValue &cleared : dbRun.value(QStringLiteral("clearedLater")).toArray())
        EXPECT_EQ(s(cleared.toString()), "0");
    EXPECT_TRUE(dbRun.value(QStringLiteral("after")).toString().startsWith(server->baseUrl()));

    const QJsonObject limited = results.at(4).toObject();
    ASSERT_FALSE(limited.contains(QStringLiteral("failure")))
        << s(limited.value(QStringLiteral("failure")).toString());
    const QStringList limitedPicks = limited.value(QStringLiteral("picks")).toString().split(u',');
    ASSERT_EQ(limitedPicks.size(), 67);
    EXPECT_EQ(s(limited.value(QStringLiteral("changedTo")).toString()), "1"); // game 1 is fixed
    for (int g = 1; g <= 67; ++g)
        EXPECT_EQ(limitedPicks.at(g - 1) == QStringLiteral("0"), g > 48 && g < 64) << "game " << g;

    // The database road: the stored bracket imports with exactly the clicked picks.
    const QString stored = storedBracket(server->dataDir());
    ASSERT_TRUE(WebEntryText::Valid_Pool_File(stored)) << s(stored) << s(server->log());
    WebEntryText::Reader reader(int(doc.teams().size()));
    reader.Import_Java_File(stored);
    const int before = int(doc.entries().size());
    EntryImports::commitWebEntries(doc, reader.take());
    ASSERT_EQ(doc.entries().size(), before + 1);
    EXPECT_EQ(s(doc.entries().last().name), "Ann O'Neil");
    EXPECT_EQ(s(picksOf(doc.entries().last())), s(dbRun.value(QStringLiteral("picks")).toString()));

    // The mail road: one message to the manager, a copy to the entrant only.
    const QStringList mail = own.sentMail();
    ASSERT_EQ(mail.size(), 2) << s(own.log());
    EXPECT_TRUE(mail.at(0).contains(QStringLiteral("To: boss@example.org")));
    EXPECT_TRUE(mail.at(1).contains(QStringLiteral("To: eve@example.org")));
    WebEntryText::Reader mailReader(int(doc.teams().size()));
    ASSERT_TRUE(WebEntryMail::importPasted(mail.at(0), mailReader));
    EntryImports::commitWebEntries(doc, mailReader.take());
    ASSERT_EQ(doc.entries().size(), before + 2);
    EXPECT_EQ(s(doc.entries().last().name), s(hostile));
    EXPECT_EQ(s(picksOf(doc.entries().last())),
              s(results.at(1).toObject().value(QStringLiteral("picks")).toString()));
}

} // namespace
