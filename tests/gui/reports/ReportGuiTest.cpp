/*
 * Checks the report attributes dialog, printing reports to PDF and a table view over a report
 * model. The whenShown helper queues keystrokes so they run inside the dialog's modal loop, and
 * showAsSheet returns once they close it. Each print test renders a report through
 * ReportPrinting::printReport into a temporary PDF. The pdfWords helper then runs pdftotext on the
 * file and parses its XML into positioned words. Its find helper looks those words up by text and
 * page, and the assertions compare their boxes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "core/styles/XMLStyledText.h"
#include "gui/controls/numberTextField.h"
#include "gui/reports/ReportPrinting.h"
#include "gui/reports/wEditReport.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {
// Runs f once the dialog is showing.
void whenShown(wEditReport &dialog, std::function<void()> f) {
    // A zero-delay timer fires only once the event loop runs, which here is the modal loop that
    // showAsSheet enters. QTRY_VERIFY then polls until the dialog is visible. Because the dialog
    // is the timer's context object, the callback is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, f] {
        QTRY_VERIFY(dialog.isVisible());
        f();
    });
}

// One word from pdftotext's bounding-box output, in points with y growing down the page. That is
// why a smaller yMin means higher on the page. page starts at 1 for the first page and is never 0
// for a parsed word, so find can use 0 to mean any page.
struct Word {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    int page = 0;
};

// The words of a PDF file with their boxes, as pdftotext reads them.
QList<Word> pdfWords(const QString &pdf) {
    QProcess p;
    // -bbox-layout writes XHTML with nested page and word elements, each word carrying its box as
    // attributes. The trailing "-" sends that output to stdout instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    // If pdftotext cannot start or runs past 30 seconds, the list comes back empty, and every
    // caller asserts on that.
    if (!p.waitForFinished(30000))
        return {};
    QXmlStreamReader xml(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The counter rises at each page start element, so words before the second page element
        // belong to page 1.
        if (xml.name() == QLatin1String("page"))
            ++page;
        if (xml.name() == QLatin1String("word")) {
            Word w;
            w.page = page;
            w.xMin = xml.attributes().value(QLatin1String("xMin")).toDouble();
            w.yMin = xml.attributes().value(QLatin1String("yMin")).toDouble();
            w.xMax = xml.attributes().value(QLatin1String("xMax")).toDouble();
            // readElementText moves the reader to the word's end element, so the attributes must
            // be read before it.
            w.text = xml.readElementText();
            words.append(w);
        }
    }
    return words;
}

// Returns the first match in document order, or null. The pointer refers into words and is valid
// only while that list lives unchanged.
const Word *find(const QList<Word> &words, const QString &text, int page = 0) {
    for (const Word &w : words) {
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    }
    return nullptr;
}
} // namespace

TEST(ReportGuiTest, EditDialogReturnsWhatWasTyped) {
    wEditReport dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Report Attributes"));
    dialog.efName()->setText(QStringLiteral("Pool Standings"));
    dialog.stLabel(0)->setText(QStringLiteral("Name or Link:"));
    whenShown(dialog, [&dialog] {
        // Selecting all first makes the typed text replace "Pool Standings" instead of being
        // appended to it.
        dialog.efName()->selectAll();
        QTest::keyClicks(dialog.efName(), QStringLiteral("Standings"));
        QTest::keyClicks(dialog.efWebName(), QStringLiteral("Our Standings"));
        QTest::keyClick(dialog.efWebName(), Qt::Key_Return);
    });
    // Blocks until the queued Return closes the dialog. It returns Accepted, so the fields keep
    // what was typed.
    EXPECT_EQ(dialog.showAsSheet(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.efName()->text(), QStringLiteral("Standings"));
    EXPECT_EQ(dialog.efWebName()->text(), QStringLiteral("Our Standings"));
    // isVisibleTo asks whether the field would show within the dialog, which still works after the
    // dialog has closed.
    EXPECT_FALSE(dialog.efColumnWidth()->isVisibleTo(&dialog));
}

TEST(ReportGuiTest, EditDialogCancelAndColumnFields) {
    wEditReport dialog;
    dialog.stLabel(1)->setText(QStringLiteral("Column Title:"));
    dialog.efColumnWidth()->setText(wEditReport::widthForField(QStringLiteral("12*")));
    dialog.efColumnWidth()->setVisible(true);
    dialog.pmAlign()->setVisible(true);
    dialog.pmAlign()->setCurrentIndex(0);
    // widthForField drops the trailing "*" from "12*". widthFromField turns an empty field into
    // "*".
    EXPECT_EQ(dialog.efColumnWidth()->text(), QStringLiteral("12"));
    EXPECT_EQ(wEditReport::widthFromField(QString()), QStringLiteral("*"));
    whenShown(dialog, [&dialog] {
        dialog.pmAlign()->setCurrentIndex(3);
        QTest::keyClicks(dialog.efName(), QStringLiteral("changed"));
        QTest::keyClick(dialog.efName(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.showAsSheet(), QDialog::Rejected);
    // The alignment moved from index 0 to 3 before Escape, and alignmentChanged still reports it
    // after the dialog was rejected.
    EXPECT_TRUE(dialog.alignmentChanged());
    EXPECT_EQ(dialog.pmAlign()->itemText(2), QStringLiteral("Center"));
}

TEST(ReportGuiTest, StandingsPrintToPdf) {
    QTemporaryDir dir;
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    ScriptedPrompter prompter;
    ReportManager manager(pool, prompter);
    // Three columns shown: rank, name, score.
    for (FieldClass &f : pool.set[0].fields)
        f.show = f.name == QLatin1String("Rank") || f.name == QLatin1String("Name") ||
                 f.name == QLatin1String("Score");
    pool.fc.SetBoolean(QStringLiteral("Display Page Numbers"), true);
    pool.set[0].header = XMLStyledText::defaultReportHeader().replace(QStringLiteral("Report Title"),
                                                                      QStringLiteral("Spring Title"));
    pool.set[0].footer = XMLStyledText::defaultReportFooter().replace(QStringLiteral("Report Footer"),
                                                                      QStringLiteral("Spring Footer"));
    ReportRows rows;
    for (int i = 0; i < 120; ++i) {
        // Each row has 34 cells, but only cells 0, 2 and 9 are filled. Rank runs 1 to 120 and the
        // score falls from 500 to 381.
        ReportRow row(34);
        row[0] = ReportCell::plain(QString::number(i + 1));
        row[2] = ReportCell::link(QStringLiteral("Entrant%1").arg(i + 1), QStringLiteral("b.htm"));
        row[9] = ReportCell::plain(QString::number(500 - i));
        rows.append(row);
    }
    manager.AddDataSource(rows, 0);

    const QString pdf = dir.filePath(QStringLiteral("standings.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const ReportManager::PrintResult result = ReportPrinting::printReport(manager, 0, 0, printer);
    ASSERT_TRUE(result.printed);
    EXPECT_TRUE(result.message.isEmpty());

    const QList<Word> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty()) << "pdftotext read nothing";
    // Header, title and headings on the first page, the rows in order.
    const Word *header = find(words, QStringLiteral("Title"), 1);
    const Word *heading = find(words, QStringLiteral("Score"), 1);
    const Word *first = find(words, QStringLiteral("Entrant1"), 1);
    const Word *second = find(words, QStringLiteral("Entrant2"), 1);
    ASSERT_TRUE(header && heading && first && second);
    EXPECT_LT(header->yMin, heading->yMin);
    EXPECT_LT(heading->yMin, first->yMin);
    EXPECT_LT(first->yMin, second->yMin);
    // Both names start at the same x within half a point, which shows they sit in one column.
    EXPECT_NEAR(first->xMin, second->xMin, 0.5); // one column
    // Columns in order across the page, within the half-inch margins (points).
    const Word *rank = find(words, QStringLiteral("Rank"), 1);
    ASSERT_TRUE(rank);
    EXPECT_LT(rank->xMin, first->xMin);
    EXPECT_LT(first->xMin, heading->xMin);
    // On a 612-point-wide Letter page, half-inch margins leave x from 36 to 576. One point of
    // slack is allowed on each side.
    EXPECT_GE(rank->xMin, 36 - 1);
    EXPECT_LE(heading->xMax, 612 - 36 + 1);
    // The rows go on over a second page, counted in the page numbers.
    const Word *last = find(words, QStringLiteral("Entrant120"));
    ASSERT_TRUE(last);
    int pages = 0;
    int pageWords = 0;
    for (const Word &w : words) {
        pages = std::max(pages, w.page);
        // Each page prints one "Page" word. The count therefore has to equal the page count, and
        // the last page shows the total as "Page N of N".
        pageWords += w.text == QLatin1String("Page") ? 1 : 0;
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(last->page, pages);
    EXPECT_TRUE(find(words, QStringLiteral("Footer"), pages));
    EXPECT_EQ(pageWords, pages);
    EXPECT_TRUE(find(words, QString::number(pages), pages)); // "Page N of N"
    // Each page holds the same number of rows but the last.
    int onFirst = 0;
    for (const Word &w : words)
        onFirst += w.page == 1 && w.text.startsWith(QLatin1String("Entrant")) ? 1 : 0;
    // This is ceiling division. For example, if 50 rows fit on page 1, then (120 + 49) / 50 gives
    // 3 pages. It holds only if every page but the last carries as many rows as the first.
    EXPECT_EQ(pages, (120 + onFirst - 1) / onFirst);
}

// The standings and the pick summary with the columns they show by default:
// every figure prints whole (the texts wider than their columns' shares are
// shortened), inside the margins, under the header and over the footer every
// report has from the start ("Report Title", "Report Footer").
TEST(ReportGuiTest, PrintedTablesShowEveryFigureWhole) {
    QTemporaryDir dir;
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    ScriptedPrompter prompter;
    ReportManager manager(pool, prompter);
    ReportRows standings;
    for (int i = 0; i < 40; ++i) {
        ReportRow row(34);
        row[0] = ReportCell::plain(QString::number(i + 1));
        row[1] = ReportCell::plain(QStringLiteral("+12"));
        row[2] = ReportCell::link(QStringLiteral("Entrant%1 Wolkenstein-Oberhausen").arg(i + 1),
                                  QStringLiteral("b.htm"));
        row[9] = ReportCell::plain(QStringLiteral("1,%1").arg(200 + i));
        row[11] = ReportCell::plain(QStringLiteral("1,920"));
        for (int c : {22, 23, 24, 25})
            row[c] = ReportCell::plain(QStringLiteral("Connecticut"));
        row[26] = ReportCell::plain(QStringLiteral("141"));
        row[28] = ReportCell::plain(QStringLiteral("1st"));
        row[30] = ReportCell::plain(QStringLiteral("33.33%"));
        // Only the first nine rows carry "100.00%", so the standings case expects exactly 9 of
        // them whole.
        row[32] = ReportCell::plain(i < 9 ? QStringLiteral("100.00%") : QStringLiteral("12.50%"));
        row[33] = ReportCell::plain(QStringLiteral("66.67%"));
        standings.append(row);
    }
    manager.AddDataSource(standings, 0);
    // The same rows also fill data source 1, so the report reading that source has data too.
    manager.AddDataSource(standings, 1); // the quick picks' standings: data source 1
    ReportRows summary;
    for (int i = 0; i < 68; ++i) {
        ReportRow row(12);
        row[0] = ReportCell::plain(QStringLiteral("Team%1 State").arg(i + 1));
        row[2] = ReportCell::plain(QStringLiteral("28-12"));
        row[3] = ReportCell::plain(QString::number(i % 16 + 1));
        row[4] = ReportCell::plain(i < 60 ? QStringLiteral("Eliminated") : QStringLiteral("Still In"));
        for (int c = 5; c < 12; ++c)
            row[c] = ReportCell::plain(QStringLiteral("100.0%"));
        summary.append(row);
    }
    manager.AddDataSource(summary, 2);

    struct Case {
        int report;
        QString value;
        int count;
    };
    // Report 0 expects 9 whole "100.00%" figures. Report 2 expects one "100.0%" in each of columns
    // 5 to 11 of all 68 rows, which is 476.
    for (const Case &c : {Case{0, QStringLiteral("100.00%"), 9}, Case{2, QStringLiteral("100.0%"), 68 * 7}}) {
        const QString pdf = dir.filePath(QStringLiteral("report%1.pdf").arg(c.report));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        ASSERT_TRUE(ReportPrinting::printReport(manager, c.report, 0, printer).printed);
        const QList<Word> words = pdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        int found = 0;
        QStringList cut, outside, defaults;
        for (const Word &w : words) {
            found += w.text == c.value ? 1 : 0;
            // This matches a word that starts with a digit or a sign and ends in three dots or an
            // ellipsis: a figure that was shortened to fit.
            if (w.text.contains(QRegularExpression(QStringLiteral("^[0-9+-].*(\\.\\.\\.|\u2026)$"))))
                cut << w.text;
            if (w.xMax > 612 - 36 + 1)
                outside << w.text;
            // Joining to exactly "Title Footer" means page 1 holds one of each, with the header's
            // word first.
            if (w.page == 1 && (w.text == QLatin1String("Title") || w.text == QLatin1String("Footer")))
                defaults << w.text;
        }
        EXPECT_EQ(found, c.count) << c.report;
        EXPECT_EQ(cut.join(u' ').toStdString(), "") << c.report;
        EXPECT_EQ(outside.join(u' ').toStdString(), "") << c.report;
        EXPECT_EQ(defaults.join(u' ').toStdString(), "Title Footer") << c.report;
    }
}

TEST(ReportGuiTest, PageRangeLeavesEarlierPagesOut) {
    QTemporaryDir dir;
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    ScriptedPrompter prompter;
    ReportManager manager(pool, prompter);
    ReportRows rows;
    for (int i = 0; i < 200; ++i) {
        ReportRow row(34);
        row[2] = ReportCell::plain(QStringLiteral("Row%1").arg(i + 1));
        rows.append(row);
    }
    manager.AddDataSource(rows, 0);
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Only page 2 is requested. Row1 sits on page 1, so it must be absent and the PDF must hold a
    // single page.
    printer.setFromTo(2, 2);
    ASSERT_TRUE(ReportPrinting::printReport(manager, 0, 0, printer).printed);
    const QList<Word> words = pdfWords(pdf);
    EXPECT_FALSE(find(words, QStringLiteral("Row1")));
    ASSERT_FALSE(words.isEmpty());
    int pages = 0;
    for (const Word &w : words)
        pages = std::max(pages, w.page);
    EXPECT_EQ(pages, 1);
}

TEST(ReportGuiTest, TableViewShowsTenThousandRowsFromTheModel) {
    ReportClass report;
    for (int c = 0; c < 3; ++c) {
        FieldClass f;
        f.index = c;
        f.order = c;
        f.sourceCol = c;
        f.show = true;
        f.width = QStringLiteral("*");
        f.webName = QStringLiteral("H%1").arg(c);
        // Only the first column gets columnType 1. The model later sorts on that column.
        f.columnType = c == 0 ? 1 : 0;
        report.fields.append(f);
    }
    auto table = std::make_shared<HTMLDataSource>(report);
    ReportRows rows;
    for (int i = 0; i < 10000; ++i)
        rows.append(ReportRow{ReportCell::plain(QString::number(i + 1)),
                              ReportCell::plain(QStringLiteral("Entrant %1").arg(i + 1)).italicized(i == 5),
                              ReportCell::plain(QString())});
    table->AddContent(rows);
    ReportTableModel model;
    model.setTable(table);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(model.rowCount(), 10000);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("H1"));
    EXPECT_TRUE(model.index(5, 1).data(ReportTableModel::ItalicRole).toBool());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // After scrolling to the maximum, the row near the viewport's bottom must be one of the last
    // ten. That shows the view reached the end of all 10,000 rows.
    EXPECT_EQ(view.indexAt(QPoint(5, view.viewport()->height() - 5)).row() >= 9990, true);
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Entrant 10000"));
    // Sorting through the model reorders the HTMLDataSource itself, so row 0 of the table now
    // holds the highest rank.
    EXPECT_EQ(table->Cell(0, 0), QStringLiteral("10000")); // the table itself follows the view's order
}
