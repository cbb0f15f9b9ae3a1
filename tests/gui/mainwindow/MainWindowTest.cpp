/*
 * Drives whole main windows of the pool program through their toolbar, menu commands and document,
 * with every question answered by a ScriptedPrompter and every file dialog by a scripted answerer,
 * and checks what the user would see. The fixture swaps the window's shared hooks and the
 * file-dialog answerer in SetUp and restores both in TearDown, so tests must not leave either
 * replaced. Windows are created with wMainWin::Constructor and passed through track(), so any
 * window a test leaves open is deleted afterwards. Saving, reopening, the close and replace
 * questions, page switching, downloads, automatic updates and window placement each get their own
 * test.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/ftp/AutoUpdater.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/reports/CheckListModel.h"
#include "core/reports/ReportManager.h"
#include "core/session/PoolSession.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/store/ThCrypt.h"
#include "core/webdb/MakerServer.h"
#include "gui/app/MainToolbar.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/CanvasClass.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mail/EntrantListModel.h"
#include "gui/mail/ccEmailManager.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "gui/prefs/dHTTP_Settings.h"
#include "gui/reports/ccReports.h"
#include "gui/store/TallyhouseGlobalsGui.h"
#include "support/PhpServer.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"

namespace {

// Each test gets a fresh temporary folder, a fresh prompter and empty answer queues.
// wMainWin::hooks() is shared by every window, so it is saved before the override and put back
// after the test.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedHooks = wMainWin::hooks();
        // New pools take their teams from this hook instead of asking, so every new window starts
        // with the same 64-team list.
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        // Each file request records its title and suggested name, then takes the next queued path.
        // Once the queue is empty it answers with an empty string, which the tests rely on to end
        // a Save As loop. For example, queuing one unwritable path gives one failed write and then
        // a cancelled second dialog.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            dialogTitles << request.title;
            suggested << request.suggestedName;
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
    }
    void TearDown() override {
        // A QPointer turns null once its window has been deleted, for example by closeAndSettle.
        // Deleting that null pointer does nothing, so closed windows are skipped.
        for (const QPointer<wMainWin> &w : windows)
            delete w.data();
        wMainWin::hooks() = savedHooks;
        // The answerer captures this fixture, which is destroyed after the test, so it must not
        // stay installed.
        FileDialogs::setAnswerer({});
    }

    // Returns its argument unchanged, so a constructor call can be wrapped in place. A null result
    // is stored as a null QPointer and is harmless in TearDown.
    wMainWin *track(wMainWin *w) {
        windows << w;
        return w;
    }

    // Clicks the toolbar's own button widget rather than triggering the action, so the button's
    // enabled state counts. The ASSERT inside this helper returns only from the helper, not from
    // the calling test.
    static void click(wMainWin *w, QAction *item) {
        QWidget *button = w->MainToolbar1()->widgetForAction(item);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Tests expect the QPointer to be null right after this call, so the deferred deletion posted
    // by closing has to run here rather than at some later event loop pass.
    static void closeAndSettle(wMainWin *w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new pool with two entries and one result, saved as name.
    QString savedPool(const QString &name) {
        // Entry 0 holds the results, so the pool ends up with three entries. Alice picks team 2 in
        // slot 1, and the result in slot 1 is team 1.
        wMainWin *w = track(wMainWin::Constructor(&prompter));
        w->document().AddEntry(QStringLiteral("Alice"));
        w->document().SetPick(1, 1, 2);
        w->document().SetPick(0, 1, 1);
        saveAnswers << dir.filePath(name);
        // An untitled pool's Save opens the Save As dialog, which takes the path queued just
        // above.
        click(w, w->MainToolbar1()->tbSave());
        EXPECT_TRUE(w->document().isSaved());
        // The pool is saved by now, so closing shows no question and consumes no queued answer.
        closeAndSettle(w);
        return dir.filePath(name);
    }

    wMainWin::Hooks savedHooks;
    QList<QPointer<wMainWin>> windows;
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    QStringList saveAnswers, dialogTitles, suggested;
};

TEST_F(MainWindowTest, NewPoolIsSavedAndReopensWithTheSameData) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(w->MainToolbar1()->tbSave()->isEnabled());
    // All 64 teams of the hooked list are still in before any result is set.
    EXPECT_EQ(w->document().teamsLeft(), 64);

    w->document().AddEntry(QStringLiteral("Alice"));
    w->document().AddEntry(QStringLiteral("Bob"));
    w->document().SetPick(1, 1, 1);
    w->document().SetPick(2, 1, 2);
    // The result for slot 1 goes into entry 0. It knocks one team out, which is why the reopened
    // pool reports 63.
    w->document().SetPick(0, 1, 1);
    const QString file = dir.filePath(QStringLiteral("Office Pool.thl"));
    saveAnswers << file;
    click(w, w->MainToolbar1()->tbSave());
    // The one dialog shows the Save As title and suggests the window's "Untitled" name with the
    // pool extension added.
    EXPECT_EQ(dialogTitles, QStringList{QStringLiteral("Save Tallyhouse File As...")});
    EXPECT_EQ(suggested, QStringList{QStringLiteral("Untitled.thl")});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Office Pool"));
    EXPECT_FALSE(w->MainToolbar1()->tbSave()->isEnabled());
    // Recomputes the menu with a saved window in front, before the close.
    MenuCommands::enableMenuItems();
    closeAndSettle(w);
    // Closing deleted the window, so the QPointer is null.
    EXPECT_FALSE(w); // saved: closed without a question
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The file overload opens an existing pool; its title is the file name without extension.
    QPointer<wMainWin> again = track(wMainWin::Constructor(file, &prompter));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Office Pool"));
    EXPECT_TRUE(again->document().isSaved());
    EXPECT_FALSE(again->MainToolbar1()->tbSave()->isEnabled());
    // The menu state follows the front window, so this window is activated before the menu is
    // recomputed.
    again->activateWindow();
    MenuCommands::enableMenuItems();
    EXPECT_FALSE(Menu::instance()->item(QStringLiteral("FileSave"))->isEnabled());
    const QList<EntryClass> &entries = again->document().entries();
    // Three entries: the results at index 0, followed by Alice and Bob in the order they were
    // added.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].name, QStringLiteral("Alice"));
    EXPECT_EQ(entries[2].name, QStringLiteral("Bob"));
    EXPECT_EQ(entries[0].picksArray[1], 1);
    EXPECT_EQ(entries[2].picksArray[1], 2);
    // Scores are computed while opening, so the freshly loaded pool holds no stale scores.
    EXPECT_FALSE(again->document().scoresStale());
    EXPECT_EQ(again->document().teamsLeft(), 63);
}

// A team list written under a different extension is not a pool. Opening it gives no window and
// exactly one message that names the file.
TEST_F(MainWindowTest, AFileThatIsNoPoolOpensNoWindow) {
    const QString file = dir.filePath(QStringLiteral("Teams.tms"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")).toUtf8());
    f.close();
    EXPECT_EQ(wMainWin::Constructor(file, &prompter), nullptr);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(
        prompter.lastMessage().startsWith(QStringLiteral("Teams.tms is not a compatible Tallyhouse File.")));
}

TEST_F(MainWindowTest, AMissingOrDamagedFileIsReportedOnceFromTheDocument) {
    // Missing: the reader's text, shown by the window alone.
    EXPECT_EQ(wMainWin::Constructor(dir.filePath(QStringLiteral("Gone.thl")), &prompter), nullptr);
    ASSERT_EQ(prompter.shown().size(), 1);
    // A missing file is reported with ThCrypt's missing-file text, shown once by the window.
    EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileMissingMessage());

    // Damaged: the loader's message with its explanation.
    const QString saved = savedPool(QStringLiteral("Whole.thl"));
    // The good pool is opened in a standalone document only to get its store. The entry count is
    // then set to 99999999 and the store re-encrypted, so the file still decrypts but fails while
    // loading.
    PoolDocument good(prompter);
    ASSERT_TRUE(good.OpenFileData(saved).opened());
    FileClass damaged = good.store();
    damaged.SetString(QStringLiteral("Pool Entries NElements"), QStringLiteral("99999999"));
    const QString broken = dir.filePath(QStringLiteral("Broken.thl"));
    ASSERT_TRUE(ThCrypt::EncryptFile(damaged.WriteDataString(), broken, prompter));
    // Clears the messages shown so far, so the count below covers only the opening of the damaged
    // file.
    prompter.clear();
    EXPECT_EQ(wMainWin::Constructor(broken, &prompter), nullptr);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("ERROR: Problem in InitializeAndLoadControls function."));
    // The loader's message carries an explanation in addition to its fixed text.
    EXPECT_FALSE(prompter.shown().first().explanation.isEmpty());
}

// One answer to the save-changes question on close, and what it should lead to.
struct CloseCase {
    const char *name;
    int answer;      // the prompt's button
    bool saveChosen; // the Save As dialog answers with a file
    // The window is expected to be deleted after closeAndSettle.
    bool closed;
    // Closing.thl is expected to exist after the close.
    bool fileWritten;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const CloseCase &c, std::ostream *os) {
    *os << c.name;
}

// Reuses MainWindowTest's setup and teardown, with one CloseCase per instance.
class ClosePromptTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePromptTest, TheAnswerDecidesWhetherTheWindowCloses) {
    const CloseCase &c = GetParam();
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->document().AddEntry(QStringLiteral("Alice"));
    const QString file = dir.filePath(QStringLiteral("Closing.thl"));
    // Without a queued path, the Save As dialog answers empty, that is, cancelled.
    if (c.saveChosen)
        saveAnswers << file;
    // Consumed by the save-changes question that closing an unsaved pool shows.
    prompter.queueAnswer(c.answer);
    closeAndSettle(w);
    // Only the first question is checked; it is the one about the unsaved changes.
    ASSERT_GE(prompter.shown().size(), 1);
    const PromptRequest &asked = prompter.shown().first();
    EXPECT_EQ(asked.message,
              QStringLiteral("Do you want to save the changes you made in the document 'Untitled'?"));
    EXPECT_EQ(asked.actionCaption, QStringLiteral("Save"));
    EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(asked.alternateCaption, QStringLiteral("Don't Save"));
    EXPECT_EQ(w.isNull(), c.closed);
    EXPECT_EQ(QFile::exists(file), c.fileWritten);
}

// Save writes the file and closes. SaveButDialogCancelled keeps the window open with no file.
// DontSave closes without writing even though a path is queued, because no dialog is opened.
// Cancel keeps the window open.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClosePromptTest,
    ::testing::Values(CloseCase{"Save", Prompter::kAction, true, true, true},
                      CloseCase{"SaveButDialogCancelled", Prompter::kAction, false, false, false},
                      CloseCase{"DontSave", Prompter::kAlternate, true, true, false},
                      CloseCase{"Cancel", Prompter::kCancel, true, false, false}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

// The window should be gone after the close even though no path was queued. An empty dialog answer
// would have cancelled the close, so Save must write to the opened file in place. The reopened
// pool then has three entries: results, Alice and Carol.
TEST_F(MainWindowTest, ClosingAnOpenedPoolAsksAboutItsFileName) {
    const QString file = savedPool(QStringLiteral("Named.thl"));
    QPointer<wMainWin> w = track(wMainWin::Constructor(file, &prompter));
    ASSERT_TRUE(w);
    w->document().AddEntry(QStringLiteral("Carol"));
    prompter.queueAnswer(Prompter::kAction);
    closeAndSettle(w);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(prompter.shown().first().message,
              QStringLiteral("Do you want to save the changes you made in the document 'Named.thl'?"));
    QPointer<wMainWin> again = track(wMainWin::Constructor(file, &prompter));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->document().entries().size(), 3);
}

TEST_F(MainWindowTest, AnUnwritableTargetKeepsThePoolModified) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    // The folder does not exist, so the write fails. The second Save As dialog then gets an empty
    // answer and the save ends.
    saveAnswers << dir.filePath(QStringLiteral("missing folder/pool.thl")); // then the dialog is cancelled
    click(w, w->MainToolbar1()->tbSave());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(
        prompter.lastMessage().startsWith(QStringLiteral("File does not exist or file is not writeable.")));
    // One dialog for the failed path and one more asking for another file.
    EXPECT_EQ(dialogTitles.size(), 2); // asked again for another file
    EXPECT_FALSE(w->document().isSaved());
    EXPECT_TRUE(w->MainToolbar1()->tbSave()->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled"));
}

TEST_F(MainWindowTest, TheReportsPageNeedsAnEntry) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    // Marked saved so the check below shows that the refused page switch changes nothing.
    w->document().SetSaved(true);
    click(w, w->MainToolbar1()->tbReports());
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("File must have at least one entry to view reports."));
    // The refusal keeps the bracket page, page 0.
    EXPECT_EQ(w->ppWindow()->currentIndex(), 0);
    EXPECT_TRUE(w->document().isSaved());
    w->activateWindow();
    MenuCommands::enableMenuItems();
    // The menu reflects the front window, so the test first makes sure this window is it.
    ASSERT_EQ(MenuCommands::frontWindow(), w.data());
    EXPECT_FALSE(Menu::instance()->item(QStringLiteral("ShowReports"))->isEnabled());

    w->document().AddEntry(QStringLiteral("Alice"));
    prompter.clear();
    click(w, w->MainToolbar1()->tbReports());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(w->ppWindow()->currentIndex(), 1);
    // Entering the Reports page leaves the scores up to date.
    EXPECT_FALSE(w->document().scoresStale());
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(Menu::instance()->item(QStringLiteral("ShowReports"))->isEnabled());
}

TEST_F(MainWindowTest, BuildWebsiteFromTheBracketPageRunsOnTheReportsPage) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->document().AddEntry(QStringLiteral("Alice"));
    w->activateWindow();
    ASSERT_EQ(w->ppWindow()->currentIndex(), 0);
    // The folder question shows which page the site is built from; no folder ends it.
    QList<int> pagesAsked;
    // Replaces the fixture's answerer for this scope only. It records the page shown when the
    // folder question comes, and its empty answer ends the command there.
    FileDialogs::ScopedAnswerer folders([&pagesAsked, &w](const FileDialogs::Request &request) {
        if (request.kind == FileDialogs::Request::Kind::Folder)
            pagesAsked << w->ppWindow()->currentIndex();
        return QString();
    });
    MenuCommands::enableMenuItems();
    ASSERT_TRUE(Menu::instance()->item(QStringLiteral("WebReportsCreateAll"))->isEnabled());
    EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll")));
    // Dispatched from the bracket page, the command asks for the folder while the Reports page,
    // page 1, is shown.
    EXPECT_EQ(pagesAsked, QList<int>{1});
    // After the command ends, the window returns to the page it started on.
    EXPECT_EQ(w->ppWindow()->currentIndex(), 0); // and the bracket page is back

    // From the Reports page itself nothing switches.
    pagesAsked.clear();
    // Starting on the Reports page, the recorded page and the final page are both 1.
    w->ppWindow()->setCurrentIndex(1);
    EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll")));
    EXPECT_EQ(pagesAsked, QList<int>{1});
    EXPECT_EQ(w->ppWindow()->currentIndex(), 1);
}

TEST_F(MainWindowTest, ConfirmDeleteAsksWithTheKind) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    // The queued Cancel makes the first call return false. The second call has no answer queued
    // and is expected to confirm.
    prompter.queueAnswer(Prompter::kCancel);
    EXPECT_FALSE(w->ConfirmDelete(QStringLiteral("Item(s)")));
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Are you sure you want to delete the selected Item(s)?"));
    EXPECT_EQ(prompter.shown().last().actionCaption, QStringLiteral("Delete"));
    EXPECT_TRUE(w->ConfirmDelete(QStringLiteral("Item(s)")));
}

TEST_F(MainWindowTest, TheWindowReopensWhereItWasSaved) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    // Only the size is compared after reopening, since a position goes through the window's screen
    // placement and may be moved.
    w->setGeometry(120, 140, 800, 600);
    const QRect saved = w->geometry();
    saveAnswers << dir.filePath(QStringLiteral("Placed.thl"));
    // Saves through the menu action directly rather than the toolbar; it takes the queued path.
    w->MenuAction_SaveFile();
    closeAndSettle(w);
    QPointer<wMainWin> again =
        track(wMainWin::Constructor(dir.filePath(QStringLiteral("Placed.thl")), &prompter));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->geometry().size(), saved.size());
    EXPECT_TRUE(again->document().isSaved()); // placing the window does not count as a change
}

// The label is found by its object name in the status bar and starts empty.
TEST_F(MainWindowTest, TheStatusBarSaysNothingUntilADownloadDoes) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    auto *line = w->statusBar()->findChild<QLabel *>(QStringLiteral("socket_status"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().isEmpty()) << line->text().toStdString();
}

TEST_F(MainWindowTest, DownloadResultsShowsTheOutcome) {
    // A local PHP server stands in for the results service. MakerServer is pointed at it and reset
    // to an empty URL at the end.
    PhpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ASSERT_TRUE(MakerServer::setBaseUrl(server.baseUrl()));
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->activateWindow();
    auto *status = w->findChild<QLabel *>(QStringLiteral("socket_status"));
    ASSERT_NE(status, nullptr);
    // The outcome arrives as the session's signal: wait for it, not for a time-out.
    QSignalSpy finished(&w->session(), &PoolSession::resultsDownloaded);
    // Clears the spy, dispatches the download and checks the count first. QSignalSpy::wait only
    // sees emissions that come after it is called, so a signal already sent synchronously would
    // otherwise be missed; otherwise it waits up to 20 s.
    const auto download = [&] {
        finished.clear();
        EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsDownloadResults")));
        return finished.count() > 0 || finished.wait(20000);
    };

    // An entrant is shown when the results arrive: the page moves to The Results.
    w->document().rememberSettings(
        [](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    // BracketsNewEntry switches the bracket control to its entry page, index 1. A download that
    // shows results should bring it back to 0.
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    ASSERT_EQ(w->ccBracket()->currentIndex(), 1);
    // Switched off here so the test can see the download turn the key display back on.
    w->document().setShowsKey(false);
    // The first request of a new pool asks how to connect; Save goes on.
    int asked = 0;
    // The previous show hook is put back right after the download and before any ASSERT, so a
    // failed download cannot leave this hook installed.
    const auto question = dHTTP_Settings::showHook();
    // Stands in for the connection dialog: it counts each showing and presses Save, so the
    // download goes on.
    dHTTP_Settings::showHook() = [&asked](dHTTP_Settings &d) {
        ++asked;
        d.bSave()->click();
        return d.result();
    };
    const bool downloaded = download();
    dHTTP_Settings::showHook() = question;
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(status->text(), QStringLiteral("Results are up-to-date"));
    // Entry 0 now holds the server's result for slot 63, and the bracket's button 127 shows the
    // same team.
    EXPECT_EQ(w->document().entries()[0].picksArray[63], 13);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(w->ccBracket()->currentIndex(), 0);
    // After the download, the results entry 0 is the selected one.
    EXPECT_EQ(w->ccBracket()->selectedEntries(), QList<int>{0});
    EXPECT_TRUE(w->document().showsKey());
    EXPECT_EQ(w->ccBracket()->bTeam(127)->GetTeamID(), 13);
    EXPECT_EQ(w->ccBracket()->socket_status()->text(), QStringLiteral("Results are up-to-date"));

    // A results name the server does not know: refused with its message, The Results kept.
    w->document().rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Results_1900_Men"));
    });
    ASSERT_TRUE(download());
    EXPECT_EQ(status->text(), QStringLiteral("Could not download results file"));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Invalid File Format."));
    EXPECT_EQ(w->document().entries()[0].picksArray[63], 13);
    MakerServer::setBaseUrl(QString());
}

// An automatic update's download ends as the run's: the bracket page shows
// the results it stored, and nothing is asked or shown in a message.
TEST_F(MainWindowTest, AnAutomaticUpdateShowsTheResultsItStoredAndAsksNothing) {
    PhpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ASSERT_TRUE(MakerServer::setBaseUrl(server.baseUrl()));
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    QTemporaryDir site;
    PoolDocument &doc = w->document();
    // The web site folder points at a temporary folder so the run has somewhere to write the
    // standings page checked below.
    doc.rememberSettings([&site](FileClass &store) {
        store.SetBoolean(QStringLiteral("Verify Brackets"), false);
        store.SetFolderItem(PoolSettings::webSiteFolder.name(), site.path());
    });
    // Sets the automatic update type to 1 through updateSettings, before the run is started.
    doc.updateSettings([](FileClass &store) { PoolSettings::autoUpdateType.set(store, 1); });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    ASSERT_EQ(w->ccBracket()->currentIndex(), 1);

    // Expected to stay empty: the automatic run's download must not emit the session's
    // resultsDownloaded.
    QSignalSpy downloaded(&w->session(), &PoolSession::resultsDownloaded);
    QSignalSpy finished(&w->session().autoUpdater(), &AutoUpdater::runFinished);
    w->session().autoUpdater().RunAutoUpdateScript();
    // runFinished carries success as its first argument and a message as its second, which is
    // printed when the run failed.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_TRUE(QFile::exists(site.filePath(QStringLiteral("PoolStandings.htm"))));
    EXPECT_EQ(w->ccBracket()->currentIndex(), 0);
    EXPECT_EQ(w->ccBracket()->bTeam(127)->GetTeamID(), 13);
    EXPECT_EQ(w->ccBracket()->socket_status()->text(), QStringLiteral("Results are up-to-date"));
    // Delivers any queued signal before the spy is checked, so a late resultsDownloaded would
    // still be caught.
    QCoreApplication::processEvents();
    EXPECT_TRUE(downloaded.isEmpty());
    EXPECT_TRUE(prompter.shown().isEmpty());
    MakerServer::setBaseUrl(QString());
}

TEST_F(MainWindowTest, ANewPoolsWindowLiesOnTheScreensFreeArea) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    ASSERT_TRUE(w);
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->geometry()));

    // Short and narrow screens: the design's 976 x 725 (a new pool's window
    // is first made 50 below the top and 50 shorter than the screen), and a
    // stored place larger than the screen.
    const QList<QRect> areas{QRect(0, 0, 1024, 600), QRect(0, 24, 1366, 744), QRect(100, 0, 800, 480)};
    for (const QRect &area : areas) {
        // For each area: a new pool's first shape, 50 below the top and 50 shorter than the area;
        // the design size 976 x 725; and a stored place larger than every area.
        const QList<QRect> bounds{QRect(area.left(), area.top() + 50, 976, area.height() - 50),
                                  QRect(0, 0, 976, 725), QRect(-40, 900, 3000, 2000)};
        for (const QRect &b : bounds) {
            // The third argument is the least height the window may be given while it still fits
            // the area.
            const QRect placed = wMainWin::placeOnScreen(b, area, 400);
            EXPECT_TRUE(area.contains(placed))
                << area.height() << ": " << placed.top() << "+" << placed.height();
            // The height may drop below 400 only on an area shorter than that. For example, the
            // 800 x 480 area must still give at least 400.
            EXPECT_GE(placed.height(), qMin(400, area.height()));
        }
    }
    // Where the window fits, it keeps its size, 78 below the top.
    EXPECT_EQ(wMainWin::placeOnScreen(QRect(10, 0, 976, 725), QRect(0, 0, 1920, 1080), 400),
              QRect(10, 78, 976, 725));
}

TEST_F(MainWindowTest, SlotPicturesFollowTheApplicationPreferences) {
    FileClass &prefs = TallyhouseGlobals::SystemPrefs();
    // SystemPrefs is global, so both preferences are deleted again at the end of the test.
    prefs.DeletePref(QStringLiteral("Bracket Bkgd Empty"));
    prefs.SetInteger(QStringLiteral("Bracket Bkgd With Text"), 42); // not a picture: the default
    // The slot pictures are read from the preferences when a window is made, so a new window is
    // created after each change.
    track(wMainWin::Constructor(&prompter));
    const QList<QImage> &images = TallyhouseGlobals::button_image();
    ASSERT_FALSE(images.at(8).isNull());
    EXPECT_EQ(TallyhouseGlobals::bkt_pic1(), images.at(8)); // "RedltSq.bmp", opaque
    EXPECT_EQ(TallyhouseGlobals::bkt_pic2(), images.at(2)); // "SilverLtSq.bmp", opaque
    // A value of 0 selects a picture that has transparency.
    prefs.SetInteger(QStringLiteral("Bracket Bkgd Empty"), 0);
    track(wMainWin::Constructor(&prompter));
    EXPECT_TRUE(TallyhouseGlobals::bkt_pic1().hasAlphaChannel()); // "BlueLtRd.bmp" with white transparent
    prefs.DeletePref(QStringLiteral("Bracket Bkgd Empty"));
    prefs.DeletePref(QStringLiteral("Bracket Bkgd With Text"));
}

TEST_F(MainWindowTest, PageTwoIsTheEmailManagerAndListsTheEntrantsWhenShown) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    ccEmailManager *mail = w->cclEmailManager();
    ASSERT_NE(mail, nullptr);
    // The mail manager sits inside page 2 of the page stack.
    EXPECT_EQ(mail->parentWidget(), w->ppWindow()->widget(2));
    w->document().AddEntry(QStringLiteral("Alice"));
    w->document().SetSaved(true);
    click(w, w->MainToolbar1()->tbManager());
    EXPECT_EQ(w->ppWindow()->currentIndex(), 2);
    // The pool holds the results entry and Alice, but only Alice is listed.
    EXPECT_EQ(mail->entrants()->rowCount(), 1); // the list is rebuilt each time the page is shown
    EXPECT_EQ(mail->size(), w->ppWindow()->widget(2)->size());
    EXPECT_TRUE(w->document().isSaved()); // showing the page changes nothing in the pool

    // Resizing the window checks that both pages follow its size.
    w->resize(1100, 800);
    // The bracket page fills its page of the window, as the mail page does.
    EXPECT_EQ(w->ccBracket()->size(), w->ppWindow()->widget(0)->size());
    mail->setSplitterPosition(300);
    // Marked saved right before the reset, so the final check shows that the reset itself marks
    // the pool modified.
    w->document().SetSaved(true);
    w->activateWindow();
    w->ccBracket()->setSplitterPosition(300);
    // Resets both splitters: the mail page to its own constant and the bracket page to 150.
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ViewResetSplitterViews")));
    EXPECT_EQ(mail->splitterPosition(), ccEmailManager::kSplitterResetPosition);
    EXPECT_EQ(w->ccBracket()->splitterPosition(), 150);
    EXPECT_FALSE(w->document().isSaved());
}

TEST_F(MainWindowTest, PageChangesAreRememberedButChangeNothing) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->document().SetSaved(true);
    // The FTP button shows page 5, which is remembered in the store under "Page Panel Value". The
    // pool still counts as saved, and the Save button stays disabled.
    click(w, w->MainToolbar1()->tbFTP());
    EXPECT_EQ(w->ppWindow()->currentIndex(), 5);
    EXPECT_EQ(w->document().store().GetInteger(QStringLiteral("Page Panel Value"), -1), 5);
    EXPECT_TRUE(w->document().isSaved());
    EXPECT_FALSE(w->MainToolbar1()->tbSave()->isEnabled());
    click(w, w->MainToolbar1()->tbBrackets());
    EXPECT_EQ(w->ppWindow()->currentIndex(), 0);
    EXPECT_TRUE(w->document().isSaved());
}

TEST_F(MainWindowTest, LookingAtEveryPageAndReportOfASavedPoolChangesNothing) {
    // A saved pool with main entries, a quick pick and some results.
    QString file;
    {
        QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
        PoolDocument &doc = w->document();
        SamplePool::addEntrantsWhoPickDifferently(doc, 4, 1);
        // Sets results for games 1 to 16, each to team 2g-1: team 1 for game 1 and team 31 for
        // game 16.
        for (int g = 1; g <= 16; ++g)
            doc.SetPick(0, g, 2 * g - 1);
        // The brackets are incomplete: leaving one asks nothing.
        doc.changeSettings([](FileClass &s) { s.SetBoolean(QStringLiteral("Verify Brackets"), false); });
        file = dir.filePath(QStringLiteral("Looked At.thl"));
        saveAnswers << file;
        // SaveFileAs takes the queued path directly, without the toolbar.
        ASSERT_TRUE(w->SaveFileAs());
        closeAndSettle(w);
    }
    QPointer<wMainWin> w = track(wMainWin::Constructor(file, &prompter));
    ASSERT_TRUE(w);
    // Shown so the visibility checks on the sub-report list and the report view reflect the real
    // window.
    w->show();
    PoolDocument &doc = w->document();
    ASSERT_TRUE(doc.isSaved());
    // Checks both the document's saved flag and the Save button, labelled with the step that was
    // just done.
    const auto unchanged = [&](const char *what) {
        EXPECT_TRUE(doc.isSaved()) << what;
        EXPECT_FALSE(w->MainToolbar1()->tbSave()->isEnabled()) << what;
    };

    // The bracket page: every entry shown in turn, the list sorted and filtered.
    ccBracketControl *brackets = w->ccBracket();
    ASSERT_NE(brackets, nullptr);
    for (int e = 0; e < doc.entries().size(); ++e)
        brackets->selectEntries({e});
    unchanged("bracket page");

    // The Reports page: every report, every sub-report, every heading clicked.
    click(w, w->MainToolbar1()->tbReports());
    ASSERT_EQ(w->ppWindow()->currentIndex(), 1);
    ccReports *reports = w->cclReports();
    // The Reports page may still be refreshing; the test waits up to 30 s before touching any
    // report.
    ASSERT_TRUE(QTest::qWaitFor([reports] { return !reports->isRefreshing(); }, 30000));
    unchanged("reports page entered");
    ReportManager &rc = reports->reportManager();
    ASSERT_GT(rc.reportList().ListCount(), 3);
    for (int row = 0; row < rc.reportList().ListCount(); ++row) {
        reports->selectReportRow(row);
        QComboBox *sub = reports->pmSubReport();
        // Emits the combo box's activated signal directly, as a user choice would, for each item
        // while the box is shown.
        for (int entry = 0; sub->isVisible() && entry < sub->count(); ++entry)
            sub->activated(entry);
        QHeaderView *header = reports->reportView()->horizontalHeader();
        if (reports->reportView()->isVisible()) {
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                // Clicks 3 px into each visible section, halfway down the header, which is enough
                // to reach its sort handling.
                const QPoint at(header->sectionViewportPosition(c) + 3, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            }
        }
        unchanged(qPrintable(QStringLiteral("report row %1").arg(row)));
    }

    // The other pages, and the entrants the e-mail page lists.
    click(w, w->MainToolbar1()->tbManager());
    ASSERT_EQ(w->ppWindow()->currentIndex(), 2);
    QComboBox *display = w->cclEmailManager()->pmDisplay();
    for (int i = 0; i < display->count(); ++i)
        display->setCurrentIndex(i);
    unchanged("e-mail page");
    // Visits the remaining pages and ends on the bracket page.
    for (int page : {3, 4, 5, 0}) {
        w->GoToPanel(page);
        unchanged(qPrintable(QStringLiteral("page %1").arg(page)));
    }

    // Quitting asks nothing.
    prompter.clear();
    closeAndSettle(w);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(MainWindowTest, SaveAsAddsThePoolExtensionSoThatSaveWritesInPlace) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->document().AddEntry(QStringLiteral("Alice"));
    saveAnswers << dir.filePath(QStringLiteral("Office Pool"));
    ASSERT_TRUE(w->SaveFileAs());
    // The name was typed without the extension. The pool is written as "Office Pool.thl", and that
    // becomes the window's path.
    EXPECT_EQ(w->documentPath(), dir.filePath(QStringLiteral("Office Pool.thl")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Office Pool.thl"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Office Pool"))));
    // A later Save asks no more.
    w->document().AddEntry(QStringLiteral("Bob"));
    click(w, w->MainToolbar1()->tbSave());
    // The second Save writes to that path, so only the first dialog was shown.
    EXPECT_EQ(dialogTitles.size(), 1);
    EXPECT_TRUE(w->document().isSaved());
}

// Whether a Save As to a name without the extension meets an existing file, and how the replace
// question is answered.
struct ReplaceCase {
    const char *name;
    bool exists; // "Office Pool.thl" is there before the save
    int answer;  // the answer to the question, when it is asked
    // Whether the replace question is expected at all.
    bool asked;
    bool replaced; // the pool was written over the file
};

void PrintTo(const ReplaceCase &c, std::ostream *os) {
    *os << c.name;
}

class SaveAsReplaceTest : public MainWindowTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(SaveAsReplaceTest, ANameTypedWithoutTheExtensionAsksBeforeReplacingAFile) {
    const ReplaceCase &c = GetParam();
    const QString target = dir.filePath(QStringLiteral("Office Pool.thl"));
    const QByteArray other("another pool");
    // Writes other bytes to the target first, so the end of the test can tell whether the pool
    // replaced them.
    if (c.exists) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other);
    }
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->document().AddEntry(QStringLiteral("Alice"));
    prompter.clear();
    // Queued in every case; in NoFileThere no question comes, so the answer is never used.
    prompter.queueAnswer(c.answer);
    // Only one path is queued. If the file is kept, the second dialog answers empty and SaveFileAs
    // returns false.
    saveAnswers << dir.filePath(QStringLiteral("Office Pool")); // typed without ".thl"; then cancelled
    const bool saved = w->SaveFileAs();

    ASSERT_EQ(prompter.shown().size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_EQ(prompter.lastMessage(),
                  QStringLiteral("\"Office Pool.thl\" already exists. Do you want to replace it?"));
        EXPECT_EQ(prompter.shown().first().actionCaption, QStringLiteral("Replace"));
        EXPECT_EQ(prompter.shown().first().cancelCaption, QStringLiteral("Cancel"));
        // Return keeps the file, as the file dialog's own question does.
        EXPECT_TRUE(prompter.shown().first().cancelIsDefault);
    }
    // The save succeeds only when no file was there or it was replaced.
    EXPECT_EQ(saved, c.replaced || !c.exists);
    EXPECT_EQ(w->document().isSaved(), saved);
    // Not replaced: the dialog is shown again for another name.
    EXPECT_EQ(dialogTitles.size(), saved ? 1 : 2);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Replaced means the file no longer holds the other bytes; kept means it still holds them
    // exactly.
    if (saved)
        EXPECT_NE(f.readAll(), other);
    else
        EXPECT_EQ(f.readAll(), other);
}

// No file there: no question, saved. Replace: asked, saved over the file. Cancel: asked, file
// kept, dialog shown again.
INSTANTIATE_TEST_SUITE_P(Answers, SaveAsReplaceTest,
                         ::testing::Values(ReplaceCase{"NoFileThere", false, Prompter::kCancel, false, false},
                                           ReplaceCase{"Replace", true, Prompter::kAction, true, true},
                                           ReplaceCase{"Cancel", true, Prompter::kCancel, true, false}),
                         [](const ::testing::TestParamInfo<ReplaceCase> &info) {
                             return std::string(info.param.name);
                         });

// The question in the window's own message box: Return, Enter and Escape
// keep the file there and ask for another name.
TEST_F(MainWindowTest, ReturnAtTheReplaceQuestionKeepsTheFile) {
    const QString target = dir.filePath(QStringLiteral("Office Pool.thl"));
    const QByteArray other("another pool");
    // Each key gets its own window and rewritten target; the failures are labelled by the key.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other);
        f.close();
        // Constructor without a prompter asks through a real QMessageBox, which is what the timer
        // below answers.
        QPointer<wMainWin> w = track(wMainWin::Constructor()); // its prompter is a real window
        ASSERT_TRUE(w);
        w->document().AddEntry(QStringLiteral("Alice"));
        // The member lists keep growing across loop runs, so the titles are cleared and the queue
        // is assigned afresh each time.
        dialogTitles.clear();
        saveAnswers = {dir.filePath(QStringLiteral("Office Pool"))}; // without ".thl"; then cancelled
        QString asked;
        // A zero-delay timer runs once SaveFileAs is blocked in the box's modal loop. It waits
        // until the box is visible with a window handle, because the key is sent to that window.
        // The ASSERT inside returns only from the lambda.
        QTimer::singleShot(0, [key, &asked] {
            ASSERT_TRUE(QTest::qWaitFor([] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return box && box->isVisible() && box->windowHandle();
            }));
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            asked = box->text();
            QTest::keyClick(box->windowHandle(), key);
        });
        EXPECT_FALSE(w->SaveFileAs());
        EXPECT_EQ(asked, QStringLiteral("\"Office Pool.thl\" already exists. Do you want to replace it?"));
        EXPECT_EQ(dialogTitles.size(), 2); // asked for another name
        EXPECT_FALSE(w->document().isSaved());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), other);
        // Deleted directly: closing an unsaved pool would show a real box and block the test.
        delete w.data(); // unsaved: closing would ask
    }
}

TEST_F(MainWindowTest, AFailedWriteOverThePoolKeepsItsFileAndNamesTheCause) {
    const QString file = savedPool(QStringLiteral("Full.thl"));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    QPointer<wMainWin> w = track(wMainWin::Constructor(file, &prompter));
    ASSERT_TRUE(w);
    w->document().AddEntry(QStringLiteral("Carol"));
    // Writes beyond 100 bytes now fail as a full disk. The limit is set back to -1 right after the
    // click, so later writes are unaffected.
    AtomicFile::setWriteLimitForTests(100);
    click(w, w->MainToolbar1()->tbSave());
    AtomicFile::setWriteLimitForTests(-1);
    EXPECT_FALSE(w->document().isSaved());
    EXPECT_TRUE(w->MainToolbar1()->tbSave()->isEnabled());
    ASSERT_FALSE(prompter.shown().isEmpty());
    // The message is ThCrypt's file-not-created text for the existing-file case. The explanation
    // names the file and the full disk.
    EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileNotCreatedMessage(true));
    EXPECT_EQ(prompter.shown().last().explanation,
              QStringLiteral("\"Full.thl\" could not be written: the disk is full."));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // After the failed write, the pool's file still holds exactly the bytes it had before.
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_TRUE(dialogTitles.size() == 1); // only the first save asked for a file
}

TEST_F(MainWindowTest, TheFillToResultsRepairMarksThePoolModified) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    w->document().AddEntry(QStringLiteral("Alice"));
    w->document().SetPick(0, 1, 1);
    // A don't-count pick that names another team than the result.
    w->document().SetPick(1, 1, -2);
    ASSERT_TRUE(w->document().HasFillToResultsFault());
    saveAnswers << dir.filePath(QStringLiteral("Faulty.thl"));
    ASSERT_TRUE(w->SaveFileAs());
    closeAndSettle(w);

    prompter.clear();
    // The fill-to-results question comes while the pool is opening, so the answer is queued before
    // the constructor runs.
    prompter.queueAnswer(Prompter::kAction); // "Yes": fix it
    QPointer<wMainWin> again =
        track(wMainWin::Constructor(dir.filePath(QStringLiteral("Faulty.thl")), &prompter));
    ASSERT_TRUE(again);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(
        prompter.lastMessage(),
        QStringLiteral("Fill To Results Fix: Brackets do not match results, would you like to fix this?"));
    EXPECT_FALSE(again->document().HasFillToResultsFault());
    // The repair makes the pick name the result's team, keeping it don't-count: -2 becomes -1.
    EXPECT_EQ(again->document().entry(1)->picksArray[1], -1);
    // The repair counts as a change, so the reopened pool is unsaved and Save is enabled.
    EXPECT_FALSE(again->document().isSaved());
    EXPECT_TRUE(again->MainToolbar1()->tbSave()->isEnabled());
}

TEST_F(MainWindowTest, AStoredPageThatIsNotPartOfTheProgramOpensTheBracketPage) {
    QPointer<wMainWin> w = track(wMainWin::Constructor(&prompter));
    ASSERT_FALSE(w->pageAvailable(9)); // no such page
    // An unavailable page falls back to the bracket page, page 0.
    w->GoToPanel(9);
    EXPECT_EQ(w->ppWindow()->currentIndex(), 0);
    // The web entry form page exists in this program, so its button is enabled.
    EXPECT_TRUE(w->MainToolbar1()->tbWebForm()->isEnabled());
    saveAnswers << dir.filePath(QStringLiteral("Page.thl"));
    ASSERT_TRUE(w->SaveFileAs());
    closeAndSettle(w);
    // Stored on a page this program lacks, and on the web entry form and FTP
    // pages, which it has.
    for (int page : {9, 4, 5}) {
        {
            // A separate document with its own quiet prompter rewrites the stored page, so the
            // test's prompter sees nothing. The block ends that document before the window opens
            // the same file.
            ScriptedPrompter quiet;
            PoolDocument doc(quiet);
            ASSERT_TRUE(doc.OpenFileData(dir.filePath(QStringLiteral("Page.thl"))).opened());
            PoolDocument::WindowState state;
            state.page = page;
            // SaveFile stores the page from the window state passed in, here 9, 4 or 5.
            ASSERT_EQ(doc.SaveFile(dir.filePath(QStringLiteral("Page.thl")), state),
                      PoolDocument::SaveStatus::Saved);
        }
        QPointer<wMainWin> again =
            track(wMainWin::Constructor(dir.filePath(QStringLiteral("Page.thl")), &prompter));
        ASSERT_TRUE(again);
        // Page 9 opens the bracket page; pages 4 and 5 open as stored, and opening counts as no
        // change.
        EXPECT_EQ(again->ppWindow()->currentIndex(), page == 9 ? 0 : page) << page;
        EXPECT_TRUE(again->document().isSaved()) << page;
        closeAndSettle(again);
    }
}

} // namespace
