/*
 * Drives File > Print and File > Page Setup through a real main window whose bracket page lists
 * two entries. The page setup and print dialogs are swapped for hooks that count their calls, turn
 * the page landscape and send the output to a PDF in a temporary folder. A zero-delay timer
 * answers the modal print options dialog: it records which radio buttons the dialog opened with,
 * then clicks or presses a key. The PDF is then read back and searched for the entry names and
 * "The Results", to check what printed and on which pages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/pool/PoolFixtures.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/print/PrintModule.h"
#include "gui/print/dPrint.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"

namespace {

// File > Print and File > Page Setup of the main window on the bracket page.
class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The hooks are shared by the whole process, so they are saved before being replaced and
        // restored in TearDown; otherwise later tests would inherit these fakes.
        savedWindowHooks = wMainWin::hooks();
        savedPrintHooks = PrintModule::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        PrintModule::hooks().pageSetupDialog = [this](QPrinter &printer, QWidget *) {
            ++pageSetups;
            // Landscape is what a later run checks to skip the page setup, so only the first print
            // of a new, portrait pool asks for it.
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        PrintModule::hooks().printDialog = [this](QPrinter &printer, QWidget *) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("menu.pdf")));
            return true;
        };
        // The window is built after the hooks are set, so its new pool takes its teams from the
        // newPoolTeams hook.
        window = wMainWin::Constructor(&prompter);
        ASSERT_NE(window, nullptr);
        window->document().AddEntry(QStringLiteral("Pat"));
        window->document().AddEntry(QStringLiteral("Lee"));
        window->ccBracket()->PopulateListbox();
    }
    void TearDown() override {
        // QPointer::data() is null if the window was already destroyed, and deleting null does
        // nothing.
        delete window.data();
        wMainWin::hooks() = savedWindowHooks;
        PrintModule::hooks() = savedPrintHooks;
    }

    // Answers the print options dialog once it shows.
    void answerOptions(std::function<void(dPrint *)> answer) {
        // MenuAction_FilePrint blocks in the dialog's modal loop, so the answer must be queued
        // before the call; the zero-delay timer fires once that loop is running.
        QTimer::singleShot(0, [this, answer] {
            dPrint *dialog = nullptr;
            // The ASSERT here returns only from the lambda; on a timeout, shownWith stays empty
            // and the later EXPECT_EQ on it fails.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                dialog = qobject_cast<dPrint *>(QApplication::activeModalWidget());
                return dialog != nullptr;
            }));
            // Three flags, in this order: option 1 checked, option 2 checked, option 2 enabled;
            // for example {false, true, true} when entries are selected.
            shownWith = {dialog->rbPrint(1)->isChecked(), dialog->rbPrint(2)->isChecked(),
                         dialog->rbPrint(2)->isEnabled()};
            answer(dialog);
        });
    }
    QStringList printedNames() const {
        QStringList names;
        // A name is added at most once per page, so the list follows page order; two entries on
        // separate pages come back in the order they printed.
        for (const PdfText::Page &page : PdfText::read(dir.filePath(QStringLiteral("menu.pdf"))))
            for (const char *name : {"Pat", "Lee", "The Results"})
                if (PdfText::find(page, QLatin1String(name)))
                    names << QLatin1String(name);
        return names;
    }

    ScriptedPrompter prompter;
    QTemporaryDir dir;
    QPointer<wMainWin> window;
    wMainWin::Hooks savedWindowHooks;
    PrintModule::Hooks savedPrintHooks;
    int pageSetups = 0;
    int printDialogs = 0;
    QList<bool> shownWith;
};

TEST_F(PrintCommandsTest, SelectedEntriesPrintInTheListsOrder) {
    EXPECT_TRUE(MenuCommands::hasHandler(window, QStringLiteral("FilePrint")));
    EXPECT_TRUE(MenuCommands::hasHandler(window, QStringLiteral("FilePageSetup")));
    window->ccBracket()->selectEntries({2, 1});
    // The expected names come from the order the list reports, not from the {2, 1} passed in, so
    // the test holds whatever order selectEntries keeps.
    const QList<int> order = window->ccBracket()->selectedEntries();
    ASSERT_EQ(order.size(), 2);
    answerOptions([](dPrint *dialog) { QTest::mouseClick(dialog->bOK(), Qt::LeftButton); });
    EXPECT_TRUE(window->MenuAction_FilePrint());
    EXPECT_EQ(shownWith, (QList<bool>{false, true, true}));
    // A new pool starts from the default (portrait) page setup: the page setup comes first.
    EXPECT_EQ(pageSetups, 1);
    EXPECT_EQ(printDialogs, 1);
    QStringList expected;
    for (int index : order)
        expected << window->document().entries().at(index).name;
    EXPECT_EQ(printedNames(), expected);
}

TEST_F(PrintCommandsTest, WithoutASelectionABlankBracketAndCancelPrintsNothing) {
    window->ccBracket()->selectEntries({});
    answerOptions([](dPrint *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_TRUE(window->MenuAction_FilePrint());
    // With nothing selected, option 1 opens checked and option 2 disabled. Escape cancels before
    // the print dialog, yet the menu action still reports the command as handled.
    EXPECT_EQ(shownWith, (QList<bool>{true, false, false}));
    EXPECT_EQ(printDialogs, 0);

    answerOptions([](dPrint *dialog) {
        QTest::mouseClick(dialog->rbPrint(3), Qt::LeftButton);
        QTest::mouseClick(dialog->bOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(window->MenuAction_FilePrint());
    // Option 3 prints The Results first, then one page per entry.
    EXPECT_EQ(printedNames(), (QStringList{"The Results", "Pat", "Lee"}));

    // Page Setup edits the bracket page setup; other pages leave File > Print to their panels.
    PrintModule::CallPageSetup();
    // The print runs above have already counted one page setup; this direct call makes two.
    EXPECT_EQ(pageSetups, 2);
    window->ppWindow()->setCurrentIndex(2);
    EXPECT_FALSE(window->MenuAction_FilePrint());
}

} // namespace
