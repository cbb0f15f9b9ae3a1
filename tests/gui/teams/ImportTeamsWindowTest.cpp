// The team import window against our web server: the list of team files, a
// chosen file imported, refused lists and files, and an unreachable server.
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/ftp/FtpSession.h"
#include "core/platform/BusyGate.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/session/PoolSession.h"
#include "core/teams/TeamFiles.h"
#include "core/webdb/ServerRequest.h"
#include "gui/app/MenuCommands.h"
#include "gui/ftp/HeldUpload.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "gui/teams/wImportTeams.h"
#include "support/FtpServer.h"
#include "support/LocalSockets.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/WithFtpServer.h"

namespace {

template <typename T> T *child(QWidget &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

bool writeFile(const QString &path, const QString &text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

class ImportTeamsWindowTest : public OurServerSuite {
protected:
    // A second server of files of the test's own: a list without " Women's
    // Bracket" and a list naming a team file of 76 lines.
    static void SetUpTestSuite() {
        OurServerSuite::SetUpTestSuite();
        other = std::make_unique<QTemporaryDir>();
        const QString root = other->path();
        QString text = PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men"));
        writeFile(root + "/bad/TournamentTeams/Teams_76.tms", text + "\nextra");
        writeFile(root + "/bad/TournamentTeams/Pool_Team_Files.txt",
                  "2014 Men's Bracket,Teams_76.tms,\n2014 Women's Bracket,Teams_76.tms\n");
        writeFile(root + "/menonly/TournamentTeams/Pool_Team_Files.txt",
                  "2014 Men's Bracket,Teams_2014_Men.tms\n");
        otherServer = std::make_unique<PhpServer>(QMap<QString, QString>{}, root);
    }
    static void TearDownTestSuite() {
        otherServer.reset();
        other.reset();
        OurServerSuite::TearDownTestSuite();
    }

    void SetUp() override {
        OurServerSuite::SetUp();
        doc = std::make_unique<PoolDocument>(prompter);
        doc->OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2013_Men")));
        doc->AddEntry(QStringLiteral("Ann"));
        doc->SetPick(0, 1, 1);
        doc->SetPick(1, 1, 2);
        doc->changeSettings([](FileClass &s) { s.SetInteger(QStringLiteral("Proxy Connection Type"), 0); });
        doc->SetSaved(true);
        window = std::make_unique<wImportTeams>(*doc, [] { return true; });
        window->show();
    }

    // Presses a request button and waits for the reply.
    void press(const char *button) {
        child<QPushButton>(*window, button)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->requestRunning(), 20000);
    }
    QString status() { return child<QLabel>(*window, "stStatus")->text(); }
    QTreeWidget *list() { return child<QTreeWidget>(*window, "lbFilesAvailable"); }
    void expectPoolUnchanged() {
        EXPECT_TRUE(doc->isSaved());
        EXPECT_EQ(doc->entries().at(0).picks(1), 1);
        EXPECT_EQ(doc->store().GetString(QStringLiteral("Pool Teams File Year"), QString()), "2013");
        EXPECT_NE(window->result(), wImportTeams::Imported);
    }

    static inline std::unique_ptr<QTemporaryDir> other;
    static inline std::unique_ptr<PhpServer> otherServer;
    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
    std::unique_ptr<wImportTeams> window;
};

// The caption a button shows: "&&" draws one "&", a lone "&" marks a mnemonic and is not drawn.
QString shownCaption(const QString &text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

TEST_F(ImportTeamsWindowTest, ButtonsShowTheirCaptionsWithoutAStrayMnemonic) {
    const struct {
        const char *button;
        const char *caption;
    } cases[] = {
        {"bCheckForFiles", "Check For Files..."},
        {"bDownload", "Download & Import"},
        {"bImportFromFile", "Import From File..."},
        {"bClose", "Close"},
    };
    for (const auto &c : cases) {
        const QString text = child<QPushButton>(*window, c.button)->text();
        EXPECT_EQ(shownCaption(text), QLatin1String(c.caption)) << c.button;
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << c.button;
    }
}

TEST_F(ImportTeamsWindowTest, TheListAndAChosenFileImported) {
    EXPECT_EQ(status(), TeamFiles::kWelcome);
    EXPECT_FALSE(child<QPushButton>(*window, "bDownload")->isEnabled());
    press("bCheckForFiles");
    EXPECT_EQ(status(), TeamFiles::kListReceived);
    EXPECT_FALSE(child<QProgressBar>(*window, "ProgressBar1")->isVisible());
    ASSERT_EQ(list()->topLevelItemCount(), 21);
    QTreeWidgetItem *chosen = nullptr;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        if (list()->topLevelItem(i)->text(0) == QStringLiteral("2014 Men's Bracket (with First Four)"))
            chosen = list()->topLevelItem(i);
    ASSERT_NE(chosen, nullptr);
    chosen->setSelected(true);
    EXPECT_TRUE(child<QPushButton>(*window, "bDownload")->isEnabled());
    press("bDownload");
    EXPECT_EQ(window->result(), wImportTeams::Imported);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(doc->store().GetString(QStringLiteral("First Four Next Team Indexes"), QString()),
              "18,34,38,42");
    EXPECT_EQ(doc->teams().at(68).name, "Tennessee");
    EXPECT_EQ(doc->entries().at(0).picks(1), 0); // The Results starts anew
    EXPECT_EQ(doc->entries().at(1).picks(1), 2);
    EXPECT_FALSE(doc->isSaved());

    // Check For Files empties the list again.
    window->show();
    chosen = nullptr;
    press("bCheckForFiles");
    EXPECT_EQ(list()->selectedItems().size(), 0);
    EXPECT_FALSE(child<QPushButton>(*window, "bDownload")->isEnabled());
}

TEST_F(ImportTeamsWindowTest, RefusedListsAndFilesLeaveThePoolAlone) {
    // A list without " Women's Bracket".
    ASSERT_TRUE(MakerServer::setBaseUrl(otherServer->baseUrl() + "menonly/"));
    press("bCheckForFiles");
    EXPECT_EQ(status(), TeamFiles::kListRefused);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QProgressBar>(*window, "ProgressBar1")->isVisible());

    // An error page (404) is no list either.
    ASSERT_TRUE(MakerServer::setBaseUrl(otherServer->baseUrl() + "nothing/"));
    press("bCheckForFiles");
    EXPECT_EQ(status(), TeamFiles::kListRefused);

    // A team file of 76 lines: refused, the window stays open with its list.
    ASSERT_TRUE(MakerServer::setBaseUrl(otherServer->baseUrl() + "bad/"));
    press("bCheckForFiles");
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    list()->topLevelItem(0)->setSelected(true);
    press("bDownload");
    EXPECT_EQ(status(), TeamFiles::kFileRefused);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    expectPoolUnchanged();
}

TEST_F(ImportTeamsWindowTest, AnUnreachableServer) {
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    press("bCheckForFiles");
    EXPECT_EQ(status(), TeamFiles::kNoConnection);
    EXPECT_FALSE(child<QProgressBar>(*window, "ProgressBar1")->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    expectPoolUnchanged();
}

TEST_F(ImportTeamsWindowTest, ImportFromFileAndCloseStoreTheBounds) {
    child<QPushButton>(*window, "bImportFromFile")->click();
    EXPECT_EQ(window->result(), wImportTeams::ImportFromFile);
    EXPECT_FALSE(doc->store().GetString(QStringLiteral("Import Teams Window"), QString()).isEmpty());
}

// The window as the main window opens it, with our web server, and our FTP
// server for the uploads.
class ImportTeamsWindowSession : public WithFtpServer<OurServerSuite> {
protected:
    void TearDown() override {
        wImportTeams::showHook() = [](wImportTeams &w) { return w.exec(); };
        OurServerSuite::TearDown();
    }

    // Lists the files of our server and chooses the 2014 field.
    static bool chooseField(wImportTeams &w) {
        child<QPushButton>(w, "bCheckForFiles")->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.requestRunning(); }, 20000));
        const QList<QTreeWidgetItem *> found =
            child<QTreeWidget>(w, "lbFilesAvailable")
                ->findItems(QStringLiteral("2014 Men's Bracket (with First Four)"), Qt::MatchExactly);
        if (found.size() != 1)
            return false;
        found.first()->setSelected(true);
        return true;
    }
    static QString status(wImportTeams &w) { return child<QLabel>(w, "stStatus")->text(); }
    // Whatever waited for the gate before now has run.
    static bool waitedHaveRun(BusyGate &gate) {
        QObject last;
        bool ran = false;
        gate.enter(&last, [&ran] { ran = true; });
        return QTest::qWaitFor([&ran] { return ran; }, 20000);
    }

    // The main window on a new pool of the 2013 field, its internet settings chosen.
    static std::unique_ptr<wMainWin> openWindow(ScriptedPrompter &prompter) {
        std::unique_ptr<wMainWin> main(
            MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2013_Men")));
        if (main)
            main->document().rememberSettings(
                [](FileClass &s) { s.SetInteger(QStringLiteral("Proxy Connection Type"), 0); });
        return main;
    }
};

// A downloaded field that arrives while a long task of the session holds its
// gate (an upload lets events through) waits for the task: the pool keeps its
// field and the window says what it waits for. Left open, the window imports
// the field once the task ends, once, and ends as Imported; closed meanwhile
// (Close, Escape, its close) it closes at once and the field never goes in.
TEST_F(ImportTeamsWindowSession, ADownloadedFieldWaitsForTheSessionsLongTask) {
    const struct {
        const char *what;
        std::function<void(wImportTeams &)> close; // none: left open
    } cases[] = {
        {"left open", {}},
        {"Close", [](wImportTeams &w) { child<QPushButton>(w, "bClose")->click(); }},
        {"Escape", [](wImportTeams &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"the window's close", [](wImportTeams &w) { w.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter mainPrompter;
        const std::unique_ptr<wMainWin> main = openWindow(mainPrompter);
        ASSERT_TRUE(main);
        PoolDocument &pool = main->document();
        BusyGate &gate = main->session().busyGate();
        QSignalSpy fieldChanged(&pool, &PoolDocument::resultsChanged);
        std::optional<BusyGate::Hold> task;
        wImportTeams::showHook() = [&](wImportTeams &w) {
            w.show();
            if (!chooseField(w)) {
                ADD_FAILURE() << "no such file listed";
                return w.result();
            }
            task.emplace(gate.hold(QStringLiteral("the build of the web site")));
            QSignalSpy replied(w.findChild<ServerRequest *>(), &ServerRequest::finished);
            child<QPushButton>(w, "bDownload")->click();
            if (!replied.wait(20000)) {
                ADD_FAILURE() << "no reply";
                return w.result();
            }
            EXPECT_TRUE(gate.waits(&w));
            EXPECT_TRUE(w.requestRunning());
            EXPECT_EQ(status(w), "Waiting for the build of the web site to end...");
            EXPECT_FALSE(child<QPushButton>(w, "bDownload")->isEnabled());
            EXPECT_EQ(pool.store().GetString(QStringLiteral("Pool Teams File Year"), QString()), "2013");
            EXPECT_EQ(fieldChanged.count(), 0);
            if (c.close) {
                c.close(w);
                EXPECT_FALSE(w.isVisible());
                EXPECT_EQ(w.result(), wImportTeams::Closed);
                return w.result();
            }
            task.reset();
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.result() == wImportTeams::Imported; }, 20000));
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(fieldChanged.count(), 1);
            return w.result();
        };
        EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("FileGetTournamentTeams")));
        task.reset();
        ASSERT_TRUE(waitedHaveRun(gate));
        EXPECT_EQ(pool.store().GetString(QStringLiteral("Pool Teams File Year"), QString()),
                  c.close ? "2013" : "2014");
        EXPECT_EQ(fieldChanged.count(), c.close ? 0 : 1);
        if (!c.close) {
            EXPECT_EQ(pool.teams().at(68).name, "Tennessee");
        }
        pool.SetSaved(true);
    }
}

// Download & Import while the manager's Upload Reports sends the site to our
// FTP server (held still meanwhile): the window says that it waits for the
// upload, and Close closes it at once. Once the upload has ended, the pool
// still has its field and The Results.
TEST_F(ImportTeamsWindowSession, ClosedDuringAnUploadTheWindowChangesNothing) {
    ScriptedPrompter mainPrompter;
    const std::unique_ptr<wMainWin> main = openWindow(mainPrompter);
    ASSERT_TRUE(main);
    PoolDocument &pool = main->document();
    pool.SetPick(0, 1, 1);
    pool.SetPick(0, 2, 4);
    const QList<qint32> results = pool.entries().at(0).picksArray;
    const QString lastTeam = pool.teams().at(68).name;
    HeldUpload upload(*main, *ftp, QStringLiteral("teams"));
    wImportTeams::showHook() = [&](wImportTeams &w) {
        w.show();
        if (!chooseField(w)) {
            ADD_FAILURE() << "no such file listed";
            return w.result();
        }
        if (!upload.start()) {
            ADD_FAILURE() << "the upload was not sending";
            return w.result();
        }
        child<QPushButton>(w, "bDownload")->click();
        // Our web server answers; the upload is still sending.
        const bool said = QTest::qWaitFor(
            [&w] { return status(w) == "Waiting for the upload of the web site to end..."; }, 20000);
        EXPECT_TRUE(said) << status(w).toStdString();
        child<QPushButton>(w, "bClose")->click();
        EXPECT_FALSE(w.isVisible());
        return w.result();
    };
    EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("FileGetTournamentTeams")));
    EXPECT_TRUE(main->session().ftpSession().uploadRunning());
    ASSERT_TRUE(upload.finish());
    ASSERT_TRUE(waitedHaveRun(main->session().busyGate()));
    EXPECT_EQ(pool.store().GetString(QStringLiteral("Pool Teams File Year"), QString()), "2013");
    EXPECT_EQ(pool.teams().at(68).name, lastTeam);
    EXPECT_EQ(pool.entries().at(0).picksArray, results);
    EXPECT_TRUE(mainPrompter.shown().isEmpty()) << mainPrompter.lastMessage().toStdString();
    pool.SetSaved(true);
}

} // namespace

namespace {

// File > Get Tournament Teams... opens the window for the main window's pool;
// Import From File closes it and goes on with the file import.
TEST(ImportTeamsWindowRoad, TheMenuCommandOpensTheWindow) {
    ScriptedPrompter prompter;
    wMainWin *window = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2013_Men"));
    ASSERT_NE(window, nullptr);
    PoolDocument &doc = window->document();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("field.tms"));
    ASSERT_TRUE(writeFile(file, PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men"))));
    FileDialogs::ScopedAnswerer answers([&file](const FileDialogs::Request &) { return file; });
    int shown = 0;
    wImportTeams::showHook() = [&shown](wImportTeams &w) {
        ++shown;
        child<QPushButton>(w, "bImportFromFile")->click();
        return w.result();
    };
    EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("FileGetTournamentTeams")));
    wImportTeams::showHook() = [](wImportTeams &w) { return w.exec(); };
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(doc.store().GetString(QStringLiteral("Pool Teams File Year"), QString()), "2014");
    EXPECT_FALSE(doc.isSaved());
    doc.SetSaved(true);
    delete window;
}

} // namespace
