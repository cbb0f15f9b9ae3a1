// The automatic update's run falls due while the manager reads or chooses in
// a dialog of the main window (the Quick Picks sheet, the save dialog of
// Export Selected Brackets, the message that closes an import, the message
// of a failed save), offscreen, against our web server: the run does not
// wait for the dialog.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportControl.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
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
