#include <gtest/gtest.h>

#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "gui/print/PrintModule.h"
#include "gui/print/dPrint.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"

namespace {

class PrintModuleTest : public ::testing::Test {
protected:
    // Tests PrintModule::PrintBracket directly on a PoolDocument with two entries, and tests the
    // dPrint options dialog on its own. The page setup and print dialog hooks count their calls,
    // accept or refuse according to two flags, and write to run.pdf. The print hook can also run a
    // callback while the dialog counts as open, to test a second run started from inside a first
    // one and a printer that cannot start. PageSetup() is module-wide state, so SetUp and TearDown
    // reset it and each test starts from the default page setup. The page count of the PDF tells
    // how many brackets printed.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        doc.AddEntry(QStringLiteral("Pat"));
        doc.AddEntry(QStringLiteral("Lee"));
        saved = PrintModule::hooks();
        PrintModule::ResetPageSetup();
        PrintModule::hooks().pageSetupDialog = [this](QPrinter &printer, QWidget *) {
            ++pageSetups;
            if (confirmPageSetup)
                printer.setPageOrientation(QPageLayout::Landscape);
            // A refused setup returns false without touching the printer, so the orientation stays
            // portrait.
            return confirmPageSetup;
        };
        PrintModule::hooks().printDialog = [this](QPrinter &printer, QWidget *) {
            ++printDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf());
            // This runs while a PrintBracket call is still inside its print dialog, that is, with
            // a run in progress.
            if (whileDialogOpen)
                whileDialogOpen();
            return confirmPrint;
        };
    }
    void TearDown() override {
        PrintModule::hooks() = saved;
        PrintModule::ResetPageSetup();
    }
    QString pdf() const { return dir.filePath(QStringLiteral("run.pdf")); }
    // Each bracket prints on its own page, so the page count is the bracket count.
    int printedPages() const { return int(PdfText::read(pdf()).size()); }

    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    QTemporaryDir dir;
    PrintModule::Hooks saved;
    int pageSetups = 0;
    int printDialogs = 0;
    bool confirmPageSetup = true;
    bool confirmPrint = true;
    std::function<void()> whileDialogOpen;
};

TEST_F(PrintModuleTest, APortraitPageAsksForThePageSetupFirst) {
    PrintModule::PageSetup().setPageOrientation(QPageLayout::Portrait);
    confirmPageSetup = false;
    // A portrait page asks for the page setup before the print dialog; refusing it ends the run as
    // Cancelled without reaching the print dialog, and printCancelled() reports it.
    EXPECT_EQ(PrintModule::PrintBracket(1, doc, {}), PrintModule::Result::Cancelled);
    EXPECT_EQ(pageSetups, 1);
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(PrintModule::printCancelled());

    // Confirmed: printing goes on; a cancelled setup from the menu does not block the next run.
    confirmPageSetup = true;
    // Option 3 gives 3 pages here: The Results plus the two entries.
    EXPECT_EQ(PrintModule::PrintBracket(3, doc, {}), PrintModule::Result::Printed);
    EXPECT_EQ(pageSetups, 2);
    EXPECT_EQ(printedPages(), 3); // The Results and two entries
    confirmPageSetup = false;
    PrintModule::CallPageSetup();
    EXPECT_TRUE(PrintModule::printCancelled());
    EXPECT_EQ(PrintModule::PrintBracket(2, doc, {2}), PrintModule::Result::Printed);
    EXPECT_EQ(pageSetups, 3); // the landscape page went straight to the print dialog
    EXPECT_EQ(printedPages(), 1);
    // The successful run clears the printCancelled state left by the refused CallPageSetup.
    EXPECT_FALSE(PrintModule::printCancelled());
}

TEST_F(PrintModuleTest, CancelNothingToPrintAndOneRunAtATime) {
    PrintModule::PageSetup().setPageOrientation(QPageLayout::Landscape);
    confirmPrint = false;
    EXPECT_EQ(PrintModule::PrintBracket(1, doc, {}), PrintModule::Result::Cancelled);
    confirmPrint = true;
    // Option 2 with an empty selection has nothing to print, and option 7 with one entry is also
    // Cancelled.
    EXPECT_EQ(PrintModule::PrintBracket(2, doc, {}), PrintModule::Result::Cancelled);
    EXPECT_EQ(PrintModule::PrintBracket(7, doc, {1}), PrintModule::Result::Cancelled);
    PrintModule::Result nested = PrintModule::Result::Printed;
    // The nested call starts while the outer run is inside its print dialog; it gets Busy, and the
    // outer run still prints.
    whileDialogOpen = [&] { nested = PrintModule::PrintBracket(1, doc, {}); };
    EXPECT_EQ(PrintModule::PrintBracket(1, doc, {}), PrintModule::Result::Printed);
    EXPECT_EQ(nested, PrintModule::Result::Busy);
    // A printer that cannot start is reported.
    whileDialogOpen = [&] {
        // After the hook has set run.pdf, this points the shared page setup printer at a file in a
        // folder that does not exist, and the run ends in Failed.
        PrintModule::PageSetup().setOutputFileName(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
    };
    EXPECT_EQ(PrintModule::PrintBracket(1, doc, {}), PrintModule::Result::Failed);
}

TEST(dPrintTest, PresetFromTheEntryListAndReadBack) {
    {
        dPrint dialog;
        // With false as the second argument, option 2 is disabled and option 1 is preset; with
        // true, option 2 is preset.
        dialog.prepare(QStringLiteral("Select a Print option..."), false);
        EXPECT_FALSE(dialog.rbPrint(2)->isEnabled());
        EXPECT_TRUE(dialog.rbPrint(1)->isChecked());
        EXPECT_EQ(dialog.selectedOption(), dPrint::BlankBracket);
        EXPECT_EQ(dialog.stMessage()->text(), QStringLiteral("Select a Print option..."));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
        // Return prints the option chosen.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
        // On accept, exec() returns the chosen option, so the option values double as dialog
        // results and none of them can equal QDialog::Rejected (0).
        EXPECT_EQ(dialog.exec(), dPrint::BlankBracket);
    }
    {
        dPrint dialog;
        dialog.prepare(QStringLiteral("Select a Print option..."), true);
        EXPECT_TRUE(dialog.rbPrint(2)->isEnabled());
        EXPECT_EQ(dialog.selectedOption(), dPrint::SelectedEntries);
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.rbPrint(3), Qt::LeftButton);
            QTest::mouseClick(dialog.bOK(), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), dPrint::AllBrackets);
    }
    {
        dPrint dialog;
        dialog.prepare(QString(), true);
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.rbPrint(1), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // Choosing option 1 before Escape does not matter: a cancel always returns Rejected.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
}

} // namespace
