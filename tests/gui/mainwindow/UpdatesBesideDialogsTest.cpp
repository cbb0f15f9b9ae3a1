// The automatic update's run falls due while the manager reads or chooses in
// a dialog of the main window (the Quick Picks sheet, the save dialog of
// Export Selected Brackets, the message that closes an import, the message
// of a failed save), offscreen, against our web server: the run does not
// wait for the dialog.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportControl.h"
#include "core/ftp/AutoUpdater.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/session/PoolSession.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

class UpdatesBesideDialogsTest : public OurServerSuite {
protected:
    void SetUp() override {
        OurServerSuite::SetUp();
        MenuCommands::clearApplicationHandlers();
        saved = wMainWin::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        w = wMainWin::Constructor(&prompter);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        PoolDocument &doc = w->document();
        doc.changeSettings([this](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Verify Brackets"), false);
            fc.SetFolderItem(PoolSettings::webSiteFolder.name(), site.path());
            PoolSettings::resultsDbName.set(fc, resultsName);
            PoolSettings::autoUpdateType.set(fc, 1); // into the web site folder
            PoolSettings::proxyConnectionType.set(fc, 0);
        });
        storeResults(resultsName, 1);
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    }
    void TearDown() override {
        if (w)
            w->document().SetSaved(true);
        delete w.data();
        wMainWin::hooks() = saved;
        OurServerSuite::TearDown();
    }

    // The Test Script: one run about a second from now, as its window
    // schedules it. Waits for the run's end; whether it ended well.
    bool runFallsDue() {
        AutoUpdater &updater = w->session().autoUpdater();
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        updater.testRun();
        if (!finished.wait(60000))
            return false;
        return finished.first().at(0).toBool() &&
               QFile::exists(QDir(site.path()).filePath(QStringLiteral("PoolStandings.htm")));
    }

    const QString resultsName = QStringLiteral("Update_Beside_Dialogs");
    QTemporaryDir site;
    QTemporaryDir files;
    ScriptedPrompter prompter;
    wMainWin::Hooks saved;
    QPointer<wMainWin> w;
};

} // namespace

TEST_F(UpdatesBesideDialogsTest, ARunDueWhileTheQuickPicksSheetIsOpenRunsThen) {
    const qsizetype before = w->document().entries().size();
    bool ran = false;
    bool openThroughout = false;
    whenShown(QStringLiteral("wZiviRaz"), [&](QWidget *sheet) {
        ran = runFallsDue();
        openThroughout = sheet->isVisible();
        sheet->findChild<QLineEdit *>(QStringLiteral("efNumber"))->setText(QStringLiteral("2"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("bCreate")), Qt::LeftButton);
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsGenerateZiviRazs")));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(openThroughout);
    // The batch was still made, after the run, with the results it stored.
    EXPECT_EQ(w->document().entries().size(), before + 2);
    EXPECT_EQ(w->document().teamsLeft(), 32);
}

TEST_F(UpdatesBesideDialogsTest, ARunDueWhileExportSelectedBracketsAsksForTheFileRunsThen) {
    const QString path = QDir(files.path()).filePath(QStringLiteral("Brackets Export.thl"));
    bool ran = false;
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &request) {
        if (request.objectName != QStringLiteral("ExportBracketsDialog"))
            return QString();
        ran = runFallsDue();
        return path;
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileExportSelectedBrackets")));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
}

TEST_F(UpdatesBesideDialogsTest, ARunDueWhileAnImportsClosingMessageIsReadRunsThen) {
    // A tab-delimited file of the pool's own entry, appended as a new one.
    PoolDocument &doc = w->document();
    const QString path = QDir(files.path()).filePath(QStringLiteral("Entries.txt"));
    ASSERT_TRUE(EntryTabText::writeFile(
        path, EntryTabText::exportText(doc.store(), doc.entries(), doc.teams(), ImportControl{})));
    const qsizetype before = doc.entries().size();
    FileDialogs::ScopedAnswerer answerer([&path](const FileDialogs::Request &) { return path; });
    bool shown = false;
    bool ran = false;
    qsizetype entriesWhileShown = 0;
    prompter.whileShown = [&](const PromptRequest &request) {
        if (!request.message.endsWith(QStringLiteral("Bracket was updated.")))
            return;
        shown = true;
        entriesWhileShown = doc.entries().size();
        ran = runFallsDue();
    };
    prompter.queueAnswer(Prompter::kAction); // Append
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileImportfromTextFile")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 60000));
    prompter.whileShown = {};
    EXPECT_TRUE(ran);
    // The message reports an import already made.
    EXPECT_EQ(entriesWhileShown, before + 1);
    EXPECT_EQ(doc.teamsLeft(), 32);
}

TEST_F(UpdatesBesideDialogsTest, ARunDueWhileASaveFailureIsReadRunsThen) {
    PoolDocument &doc = w->document();
    const QString path = QDir(files.path()).filePath(QStringLiteral("Pool.thl"));
    FileDialogs::ScopedAnswerer answerer([&path](const FileDialogs::Request &) { return path; });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileSaveAs")));
    ASSERT_TRUE(doc.isSaved());
    doc.AddEntry(QStringLiteral("Carol"));
    bool shown = false;
    bool ran = false;
    prompter.whileShown = [&](const PromptRequest &request) {
        if (request.message != ThCrypt::fileNotCreatedMessage(true))
            return;
        shown = true;
        // The disk has room again for the site.
        AtomicFile::setWriteLimitForTests(-1);
        ran = runFallsDue();
    };
    AtomicFile::setWriteLimitForTests(100);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileSave")));
    AtomicFile::setWriteLimitForTests(-1);
    prompter.whileShown = {};
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(doc.isSaved());
    EXPECT_EQ(doc.teamsLeft(), 32);
}
