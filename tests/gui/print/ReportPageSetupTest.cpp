// The page setup of report printing: its text, and the pool keeping it from
// one session to the next.
#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolFixtures.h"
#include "core/reports/ReportManager.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "gui/print/PageSetupText.h"
#include "gui/print/PrintModule.h"
#include "gui/reports/ccReports.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

// Returns a new printer the caller owns (the tests wrap it in unique_ptr). It starts as Letter,
// portrait, with 20-point margins, which is the baseline each case must move away from.
QPrinter *pdfPrinter() {
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Point);
    return printer;
}

TEST(PageSetupText, WrittenSetupsReadBackTheSame) {
    // The cases cover a standard ISO size, a standard US size and a custom size in points. Unequal
    // margins make a swapped side show up as a mismatch.
    const struct {
        QPageSize size;
        QPageLayout::Orientation orientation;
        QMarginsF margins;
    } cases[] = {
        {QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(36, 18, 36, 54)},
        {QPageSize(QPageSize::Legal), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)},
        {QPageSize(QSizeF(400, 500), QPageSize::Point), QPageLayout::Landscape, QMarginsF(10, 12, 14, 16)},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QPrinter> from(pdfPrinter());
        // A size or margins the printer refused would make the round trip compare the wrong thing,
        // so these stop the test.
        ASSERT_TRUE(from->setPageSize(c.size));
        from->setPageOrientation(c.orientation);
        ASSERT_TRUE(from->setPageMargins(c.margins, QPageLayout::Point));
        const QString text = PageSetupText::write(*from);
        // The page setup is read into a fresh baseline printer, so any value the text failed to
        // carry stays at Letter, portrait, 20 points and fails the check.
        std::unique_ptr<QPrinter> to(pdfPrinter());
        PageSetupText::read(text, *to);
        const QPageLayout layout = to->pageLayout();
        // isEquivalentTo compares the sizes rather than their ids, which lets the custom point
        // size match. The written text is streamed to show what was read on a failure.
        EXPECT_TRUE(layout.pageSize().isEquivalentTo(c.size)) << qPrintable(text);
        EXPECT_EQ(layout.orientation(), c.orientation) << qPrintable(text);
        EXPECT_EQ(layout.margins(QPageLayout::Point), c.margins) << qPrintable(text);
    }
}

TEST(PageSetupText, ATextItCannotReadLeavesThePrinterAsItWas) {
    // Each text must leave the whole layout as it was. With "Margins=-1,10,10,10", for example,
    // the three valid sides must not be applied either.
    const char *texts[] = {
        "",
        "AAAAAAEAAAAQ7BgAAAA8P3htbCB2ZXJzaW9uPSIxLjAiIA==", // another platform's
        "Paper=NoSuchPaper;Size=-5x20;Orientation=Sideways;Margins=1,2,3",
        "Size=1e300x1e300;Margins=nan,1,1,1",
        "Margins=-1,10,10,10",
        ";;=;Paper;Size=x;Margins=,,,",
    };
    for (const char *text : texts) {
        std::unique_ptr<QPrinter> printer(pdfPrinter());
        const QPageLayout before = printer->pageLayout();
        PageSetupText::read(QLatin1String(text), *printer);
        // The whole layout is compared, so any partial change (size, orientation or one margin)
        // fails.
        EXPECT_TRUE(printer->pageLayout().isEquivalentTo(before)) << text;
    }
}

// File > Print on the Reports page, with the two dialogs answered here.
class ReportPageSetupTest : public ::testing::Test {
protected:
    // The window is not built here: the test builds it itself, so that it can build it a second
    // time from the saved file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedWindowHooks = wMainWin::hooks();
        savedPrintHooks = PrintModule::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        PrintModule::hooks().pageSetupDialog = [this](QPrinter &printer, QWidget *) {
            // Each layout the dialog opens with is recorded, so the test can check what a reopened
            // pool restores.
            seen.append(printer.pageLayout());
            if (acceptPageSetup) {
                printer.setPageSize(QPageSize(QPageSize::A4));
                printer.setPageOrientation(QPageLayout::Landscape);
                printer.setPageMargins(QMarginsF(40, 30, 40, 30), QPageLayout::Point);
            }
            return acceptPageSetup;
        };
        // The report print dialog always refuses, so the test only checks how the page setup is
        // stored.
        PrintModule::hooks().reportPrintDialog = [this](QPrinter &, QWidget *) {
            ++printDialogs;
            return false; // cancelled: nothing is printed
        };
        // Every file dialog is answered with Printing.thl in the temporary folder; SaveFileAs
        // writes the pool there.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &) { return file(); });
    }
    void TearDown() override {
        delete window.data();
        wMainWin::hooks() = savedWindowHooks;
        PrintModule::hooks() = savedPrintHooks;
        FileDialogs::setAnswerer({});
    }
    QString file() const { return dir.filePath(QStringLiteral("Printing.thl")); }

    // File > Print with the standings selected on the Reports page.
    void printStandings() {
        // Panel 1 is the Reports page. The page refreshes in the background, so selecting the row
        // must wait for the refresh, for up to 30 seconds.
        window->GoToPanel(1);
        ccReports *page = window->cclReports();
        ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isRefreshing(); }, 30000));
        page->selectReportRow(ReportFixtures::rowOfReport(page->reportManager(), 0));
        ASSERT_TRUE(window->MenuAction_FilePrint());
    }
    // Reads the printer settings text that the pool keeps in its store.
    QString stored() const { return PoolSettings::printerSettings(window->document().store()); }

    ScriptedPrompter prompter;
    QTemporaryDir dir;
    QPointer<wMainWin> window;
    wMainWin::Hooks savedWindowHooks;
    PrintModule::Hooks savedPrintHooks;
    QList<QPageLayout> seen;
    bool acceptPageSetup = true;
    int printDialogs = 0;
};

TEST_F(ReportPageSetupTest, TheAcceptedPageSetupIsKeptWithThePoolAndComesBackNextTime) {
    window = wMainWin::Constructor(&prompter);
    ASSERT_NE(window, nullptr);
    window->document().AddEntry(QStringLiteral("Pat"));
    window->document().AddEntry(QStringLiteral("Lee"));
    // Saving first means any later unsaved state can only come from storing the page setup.
    ASSERT_TRUE(window->SaveFileAs());

    // Cancelled: nothing stored, nothing printed.
    acceptPageSetup = false;
    printStandings();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(printDialogs, 0);
    // A refused page setup stores nothing and leaves the pool saved.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(window->document().isSaved());

    // Accepted: stored at once, even though the print dialog is cancelled.
    acceptPageSetup = true;
    printStandings();
    EXPECT_EQ(printDialogs, 1);
    // An accepted setup is written to the pool at once and marks it unsaved, before the print
    // dialog is even refused.
    EXPECT_FALSE(stored().isEmpty());
    EXPECT_FALSE(window->document().isSaved());
    window->MenuAction_SaveFile();
    ASSERT_TRUE(window->document().isSaved());
    delete window.data();

    // The next session's page setup dialog opens with it.
    window = wMainWin::Constructor(file(), &prompter);
    ASSERT_NE(window, nullptr);
    seen.clear();
    acceptPageSetup = false;
    printStandings();
    ASSERT_EQ(seen.size(), 1);
    // These are the A4, landscape, 40/30-point values the hook applied in the first session.
    EXPECT_EQ(seen.first().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(seen.first().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(seen.first().margins(QPageLayout::Point), QMarginsF(40, 30, 40, 30));
}

} // namespace
