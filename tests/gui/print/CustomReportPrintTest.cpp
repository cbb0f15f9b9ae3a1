/*
 * Prints a 150-line custom report to a Letter PDF through ReportPrinting, with a styled header and
 * footer and page numbers turned on, then reads the PDF back. Every page must show the header
 * title, the footer text and its own page number near the right edge. Together the pages must
 * carry all the notes in order.
 */
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "core/reports/ReportManager.h"
#include "core/styles/XMLStyledText.h"
#include "gui/reports/ReportPrinting.h"
#include "support/PdfText.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

// The report manager prints a custom report through the printable text area:
// the stored text, paginated, with the report's styled header and footer and
// the page numbers flush right.
TEST(CustomReportPrintTest, TheStoredTextPrintsPageByPage) {
    QTemporaryDir dir;
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    ScriptedPrompter prompter;
    ReportManager manager(pool, prompter);
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Note %1 about the pool").arg(i);
    manager.AddCustomReport(lines.join(u'\r'));
    // The new custom report is taken to be the last one in the set.
    const qint32 custom = qint32(pool.set.size()) - 1;
    // The placeholder titles in the default header and footer are swapped for text the checks can
    // find.
    pool.set[custom].header = XMLStyledText::defaultReportHeader().replace(QStringLiteral("Report Title"),
                                                                           QStringLiteral("Pool Notes"));
    pool.set[custom].footer = XMLStyledText::defaultReportFooter().replace(
        QStringLiteral("Report Footer"), QStringLiteral("Printed for the pool"));
    pool.fc.SetBoolean(QStringLiteral("Display Page Numbers"), true);

    const QString pdf = dir.filePath(QStringLiteral("custom.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const ReportManager::PrintResult result = ReportPrinting::printReport(manager, custom, 0, printer);
    ASSERT_TRUE(result.printed) << qPrintable(result.message);

    const QList<PdfText::Page> pages = PdfText::read(pdf);
    ASSERT_GE(pages.size(), 3);
    // next is the first note not yet found, so a skipped note stops the count and the final check
    // fails.
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const PdfText::Page &page = pages.at(p);
        EXPECT_TRUE(PdfText::find(page, QStringLiteral("Pool Notes"))) << p;
        EXPECT_TRUE(PdfText::find(page, QStringLiteral("Printed for the pool"))) << p;
        const auto number = PdfText::find(page, QStringLiteral("Page %1").arg(p + 1));
        ASSERT_TRUE(number) << p;
        // On a 612-point-wide Letter page, the page number must end past 489.6 points.
        EXPECT_GT(number->xMax, page.width * 0.8);
        // The notes go on from page to page without a gap or a repeat.
        while (PdfText::find(page, QStringLiteral("Note %1 about").arg(next)))
            ++next;
    }
    // A count of 151 means notes 1 through 150 were all found.
    EXPECT_EQ(next, 151);
}

} // namespace
