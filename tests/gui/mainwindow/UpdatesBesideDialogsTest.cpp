// The automatic update's run falls due while the manager reads or chooses in
// a dialog of the main window (the Quick Picks sheet, the save dialog of
// Export Selected Brackets, the message that closes an import, the message
// of a failed save), offscreen, against our web server: the run does not
// wait for the dialog.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportControl.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/session/ResultsDownload.h"
#include "core/store/ThCrypt.h"
#include "gui/app/MenuCommands.h"
#include "gui/mainwindow/UpdatesBesideDialogs.h"
#include "gui/platform/FileDialogs.h"
#include "support/WhenShown.h"

namespace {

class UpdatesBesideDialogsTest : public UpdatesBesideDialogs {};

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

// The manager's Download Results finds no results on our web server yet, and
// its message "Invalid File Format." stays open. A run that followed the
// download (our server held it on its way) has ended when the message shows;
// a run that falls due while the message is read asks our server again and
// publishes the results that have arrived there meanwhile. The message is
// shown once.
TEST_F(UpdatesBesideDialogsTest, ARunFollowingTheManagersDownloadEndsWhileItsMessageIsRead) {
    PoolDocument &doc = w->document();
    AutoUpdater &updater = w->session().autoUpdater();
    w->session().resultsDownload().setTimeout(120); // our web server is held meanwhile
    const QString later = QStringLiteral("Results_Arrive_Later");
    doc.changeSettings([&later](FileClass &fc) { PoolSettings::resultsDbName.set(fc, later); });
    const QString script = QStringLiteral("getResultsInDBforForm.php");
    const qsizetype asked = server->log().count(script);
    QSignalSpy finished(&updater, &AutoUpdater::runFinished);
    const QString invalid = QStringLiteral("Invalid File Format.");
    bool shown = false;
    qsizetype endedWhenShown = -1;
    bool ran = false;
    prompter.whileShown = [&](const PromptRequest &request) {
        if (request.message != invalid)
            return;
        shown = true;
        endedWhenShown = finished.size();
        storeResults(later, 1);
        ran = runFallsDue();
    };

    const auto goOn = qScopeGuard([] { server->resume(); });
    ASSERT_TRUE(server->pause());
    ASSERT_TRUE(w->Download_Results_Action(true));
    updater.testRun();
    ASSERT_TRUE(QTest::qWaitFor([&updater] { return updater.running(); }, 30000));
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(server->resume());
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown; }, 120000));
    prompter.whileShown = {};

    EXPECT_EQ(endedWhenShown, 1);
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_EQ(finished.first().at(1).toString(),
              "Automatic update: the results download was not a valid results file; nothing was published.");
    EXPECT_TRUE(ran);
    EXPECT_EQ(finished.size(), 2);
    EXPECT_EQ(doc.teamsLeft(), 32);
    // Our server was asked by the manager's download and by the later run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->log().count(script) >= asked + 2; }, 10000));
    EXPECT_EQ(server->log().count(script), asked + 2);
    const auto messages = std::count_if(prompter.shown().cbegin(), prompter.shown().cend(),
                                        [&invalid](const PromptRequest &r) { return r.message == invalid; });
    EXPECT_EQ(messages, 1);
}
