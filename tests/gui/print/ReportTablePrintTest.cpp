// Printed report tables read back from a PDF: every figure stands whole,
// text is cut only where the table has no room for it, and the styled header
// and footer print as the pool holds them.
#include <gtest/gtest.h>

#include <QFile>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <random>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/pool/PoolReportPool.h"
#include "core/pool/ReportRefresh.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/styles/XMLStyledText.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/print/PrintModule.h"
#include "gui/reports/ReportPrinting.h"
#include "gui/reports/ccReports.h"
#include "support/PdfText.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

// A whole bracket drawn at random; the team `favourite` (0: none) wins every
// game it plays.
void randomBracket(EntryClass &e, std::mt19937 &random, qint32 favourite) {
    QList<qint32> slot(128, 0);
    for (int i = 1; i <= 64; ++i)
        slot[i] = i;
    for (int g = 1; g <= 63; ++g) {
        const qint32 a = slot[2 * g - 1];
        const qint32 b = slot[2 * g];
        const qint32 winner = a == favourite ? a : b == favourite ? b : random() % 2 ? a : b;
        slot[64 + g] = winner;
        e.setPicks(g, winner);
    }
}

// A 2014 pool of 24 entrants with the real results through the second round
// (16 teams left, so the standings carry the finishing chances); seven
// entrants take San Diego St ("SANDS") all the way.
struct StandingsPool {
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    PoolReportPool pool{doc};
    ReportManager manager{pool, prompter};

    StandingsPool() {
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        qint32 sands = 0;
        for (const TeamClass &t : doc.teams())
            sands = t.abbr == QLatin1String("SANDS") ? t.ID : sands;
        std::mt19937 random(38);
        QList<EntryClass> list;
        for (int i = 0; i < 24; ++i) {
            EntryClass e = doc.blankEntry(QStringLiteral("Entrant%1 Kowalczyk").arg(i + 1));
            randomBracket(e, random, i % 3 == 0 && i < 21 ? sands : 0);
            e.tie = QString::number(120 + i * 3);
            list << e;
        }
        doc.AddEntries(list);
        const QList<qint32> real = PoolFixtures::realResults2014();
        for (int g = 1; g <= 48; ++g)
            doc.SetPick(0, g, real.value(g));
        manager.SetReports();
    }

    // The refresh the Reports page runs, put into the report manager.
    void refresh() {
        if (doc.scoresStale())
            doc.rescore();
        ReportRefresh::apply(doc, manager, ReportRefresh::CreateDataSources(doc));
    }

    QList<PdfText::Page> print(const QString &pdf, qint32 report) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        const ReportManager::PrintResult result = ReportPrinting::printReport(manager, report, 0, printer);
        EXPECT_TRUE(result.printed);
        EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
        QString error;
        const QList<PdfText::Page> pages = PdfText::read(pdf, &error);
        EXPECT_FALSE(pages.isEmpty()) << error.toStdString();
        return pages;
    }
};

// Every word of the pages.
QStringList words(const QList<PdfText::Page> &pages) {
    QStringList all;
    for (const PdfText::Page &page : pages)
        for (const QList<PdfText::Box> &line : page.lines)
            for (const PdfText::Box &box : line)
                all << box.text;
    return all;
}

// The words cut short with "...".
QStringList cutWords(const QStringList &all) {
    QStringList cut;
    for (const QString &w : all)
        if (w.contains(QLatin1String("...")) || w.contains(QChar(0x2026)))
            cut << w;
    return cut;
}

// The values of the given table columns that are missing from the words
// (each value counted as often as it stands in the table).
QStringList missing(const HTMLDataSource &table, const QList<int> &columns, QStringList all) {
    QStringList lost;
    for (int r = 0; r < table.ListCount(); ++r) {
        for (const int c : columns) {
            const QString value = table.Cell(r, c).trimmed();
            if (value.isEmpty())
                continue;
            const qsizetype at = all.indexOf(value);
            if (at < 0)
                lost << value;
            else
                all.removeAt(at);
        }
    }
    return lost;
}

// The table columns of a report whose heading is one of the given ones.
QList<int> columnsHeaded(const HTMLDataSource &table, const QStringList &headings) {
    QList<int> columns;
    for (int c = 0; c < table.ColumnCount(); ++c)
        if (headings.contains(table.Heading.at(c)))
            columns << c;
    return columns;
}

} // namespace

// The standings with every column shown and one entrant's 1,000-character
// Info 5: the long text is cut, but every rank, score and share prints whole.
TEST(ReportTablePrintTest, EveryColumnShownKeepsEveryFigureWhole) {
    QTemporaryDir dir;
    StandingsPool p;
    p.doc.SetEntryInfo(5, 4, QStringLiteral("Lorem ipsum dolor sit amet ").repeated(40).left(1000));
    QList<ReportClass> reports = p.doc.reports();
    for (FieldClass &f : reports[0].fields)
        f.show = true;
    p.doc.setReports(reports);
    p.refresh();
    const std::shared_ptr<HTMLDataSource> table = p.manager.dataSource(0);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->ListCount(), 25); // the entrants and The Results

    const QStringList all = words(p.print(dir.filePath(QStringLiteral("all.pdf")), 0));
    const QList<int> figures =
        columnsHeaded(*table, {QStringLiteral("Rank"), QStringLiteral("Score"), QStringLiteral("Max Pts"),
                               QStringLiteral("Rd 1"), QStringLiteral("Rd 2"), QStringLiteral("Tiebreaker"),
                               QStringLiteral("Best Finish"), QStringLiteral("Win %"),
                               QStringLiteral("Money %"), QStringLiteral("Correct %")});
    ASSERT_EQ(figures.size(), 10);
    EXPECT_EQ(missing(*table, figures, all).join(u' ').toStdString(), "");
    // A figure cut short ends in "..." (a "0" next to the "..." of a column
    // too narrow for any letter reads as one word with it: that is no cut).
    QStringList cutFigures;
    for (const QString &w : cutWords(all))
        if (w.contains(QRegularExpression(QStringLiteral("^[0-9-](.*[^.])?\\.\\.\\.$"))))
            cutFigures << w;
    EXPECT_EQ(cutFigures.join(u' ').toStdString(), "");
    EXPECT_FALSE(all.contains(QStringLiteral("Lorem ipsum dolor sit amet ").repeated(40).left(1000)));
}

// The standings with the columns a new pool shows, one entrant's name too
// long for any page: only what is wider than its column's share is
// shortened (that name, some headings, the longest team abbreviations of the
// Final Four picks); every other name, rank and score stands whole.
TEST(ReportTablePrintTest, DefaultStandingsShortenOnlyWhatExceedsItsShare) {
    QTemporaryDir dir;
    StandingsPool p;
    p.doc.SetEntryName(4, QStringLiteral("Wolkenstein-Oberhausen ").repeated(12));
    p.refresh();
    const std::shared_ptr<HTMLDataSource> table = p.manager.dataSource(0);
    ASSERT_TRUE(table);
    const QStringList all = words(p.print(dir.filePath(QStringLiteral("standings.pdf")), 0));
    const QList<int> picks =
        columnsHeaded(*table, {QStringLiteral("Champ"), QStringLiteral("Final"), QStringLiteral("Semi")});
    ASSERT_EQ(picks.size(), 4);
    QStringList shortened = table->Heading;
    shortened << QStringLiteral("Wolkenstein-Oberhausen");
    for (int r = 0; r < table->ListCount(); ++r)
        for (const int c : picks)
            shortened << table->Cell(r, c);
    for (const QString &w : cutWords(all)) {
        const QString kept = w.left(w.indexOf(QLatin1String("...")));
        bool known = false;
        for (const QString &text : shortened)
            known = known || (text.startsWith(kept) && text != kept);
        EXPECT_TRUE(known) << w.toStdString();
    }
    EXPECT_EQ(missing(*table, columnsHeaded(*table, {QStringLiteral("Rank"), QStringLiteral("Score")}), all)
                  .join(u' ')
                  .toStdString(),
              "");
    // Every other name whole, "Kowalczyk" its last word.
    EXPECT_EQ(all.count(QStringLiteral("Kowalczyk")), 23);
    EXPECT_GE(all.count(QStringLiteral("FLOR")), 1);
}

// The standings with every column shown and one entrant's name far too long
// for any page: each column has the share its width entry gives it, so every
// name keeps the Name column's share (and shows a good part of itself),
// every rank, score and chance stands whole, and every heading prints in the
// table's one font size.
TEST(ReportTablePrintTest, EveryColumnShownKeepsTheNamesTheirShare) {
    QTemporaryDir dir;
    StandingsPool p;
    p.doc.SetEntryName(4, QStringLiteral("Maximiliana Wolkenstein-Oberhausen of Upper Saxony"));
    p.doc.SetFlag({2, 5, 9}, PoolDocument::Flag::Paid, true);
    QList<ReportClass> reports = p.doc.reports();
    for (FieldClass &f : reports[0].fields)
        f.show = true;
    p.doc.setReports(reports);
    p.refresh();
    const std::shared_ptr<HTMLDataSource> table = p.manager.dataSource(0);
    ASSERT_TRUE(table);
    const QString pdf = dir.filePath(QStringLiteral("every.pdf"));
    const QStringList all = words(p.print(pdf, 0));

    // The Name column: 6 of the 79 shares of the table.
    const QList<int> name = columnsHeaded(*table, {QStringLiteral("Name")});
    ASSERT_EQ(name.size(), 1);
    qint64 tableWidth = 0;
    for (const qint32 w : table->ColWidths())
        tableWidth += std::max(0, w);
    EXPECT_GE(table->ColWidths().at(name.first()), tableWidth * 6 / 79 - 1);
    // "Entra..." at the least: five letters of every name ("Maxi..." of the
    // long one, whose letters are wider).
    qsizetype names = 0;
    for (const QString &w : all)
        names += w.startsWith(QLatin1String("Entra")) || w.startsWith(QLatin1String("Maxi"));
    EXPECT_EQ(names, 24) << all.join(u' ').toStdString();

    const QList<int> figures =
        columnsHeaded(*table, {QStringLiteral("Rank"), QStringLiteral("Score"), QStringLiteral("Max Pts"),
                               QStringLiteral("Tiebreaker"), QStringLiteral("Win %"),
                               QStringLiteral("Money %"), QStringLiteral("Correct %")});
    ASSERT_EQ(figures.size(), 7);
    EXPECT_EQ(missing(*table, figures, all).join(u' ').toStdString(), "");

    // The heading row: every piece in the size of the "Name" heading, 10 points.
    QString error;
    const QList<PdfText::StyledPiece> pieces = PdfText::styledPieces(pdf, &error);
    const PdfText::StyledPiece *heading = nullptr;
    for (const PdfText::StyledPiece &piece : pieces)
        heading =
            !heading && piece.page == 1 && piece.text.contains(QLatin1String("Name")) ? &piece : heading;
    ASSERT_TRUE(heading) << error.toStdString();
    EXPECT_NEAR(heading->size, 10, 0.5);
    int headings = 0;
    for (const PdfText::StyledPiece &piece : pieces) {
        if (piece.page != 1 || std::abs(piece.top - heading->top) > 1)
            continue;
        ++headings;
        EXPECT_NEAR(piece.size, heading->size, 0.1) << piece.text.toStdString();
    }
    EXPECT_GE(headings, 1);
}

namespace {

// File > Print on the Reports page of a real window, the page setup
// accepted as it stands and the print going to a PDF file.
class ReportPrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedWindowHooks = wMainWin::hooks();
        savedPrintHooks = PrintModule::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        PrintModule::hooks().pageSetupDialog = [](QPrinter &, QWidget *) { return true; };
        PrintModule::hooks().reportPrintDialog = [this](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf());
            return true;
        };
        window = wMainWin::Constructor(&prompter);
        ASSERT_NE(window, nullptr);
        window->document().AddEntry(QStringLiteral("Pat"));
        window->document().AddEntry(QStringLiteral("Lee"));
    }
    void TearDown() override {
        delete window.data();
        wMainWin::hooks() = savedWindowHooks;
        PrintModule::hooks() = savedPrintHooks;
    }
    QString pdf() const { return dir.filePath(QStringLiteral("report.pdf")); }

    // Prints the report with File > Print; the pieces of text printed.
    QList<PdfText::StyledPiece> print(qint32 report) {
        QFile::remove(pdf());
        window->GoToPanel(1);
        ccReports *page = window->cclReports();
        EXPECT_TRUE(QTest::qWaitFor([page] { return !page->isRefreshing(); }, 30000));
        page->selectReportRow(ReportFixtures::rowOfReport(page->reportManager(), report));
        EXPECT_TRUE(window->MenuAction_FilePrint());
        QString error;
        const QList<PdfText::StyledPiece> pieces = PdfText::styledPieces(pdf(), &error);
        EXPECT_FALSE(pieces.isEmpty()) << error.toStdString();
        return pieces;
    }

    ScriptedPrompter prompter;
    QTemporaryDir dir;
    QPointer<wMainWin> window;
    wMainWin::Hooks savedWindowHooks;
    PrintModule::Hooks savedPrintHooks;
};

const PdfText::StyledPiece *pieceOf(const QList<PdfText::StyledPiece> &pieces, const QString &text) {
    for (const PdfText::StyledPiece &p : pieces)
        if (p.page == 1 && p.text.trimmed() == text)
            return &p;
    return nullptr;
}

// Arial, or the face of the same measure the system prints for it.
bool isArial(const QString &family) {
    return family.contains(QLatin1String("Arial")) || family.contains(QLatin1String("LiberationSans"));
}

} // namespace

// A pool without the header and footer keys prints "Report Title" in navy
// 18-point bold Arial at the top of the page and "Report Footer" in black
// 10-point Arial at its foot: on a table report and on a custom report.
TEST_F(ReportPrintCommandTest, APoolWithoutHeaderAndFooterPrintsTheDefaults) {
    window->document().changeSettings([](FileClass &s) {
        s.DeletePref(PoolSettings::reportsHeaderStyledText.name());
        s.DeletePref(PoolSettings::reportsFooterStyledText.name());
    });
    window->document().setCustomReportText(7, QStringLiteral("Pay by Thursday."));
    for (const qint32 report : {0, 7}) {
        const QList<PdfText::StyledPiece> pieces = print(report);
        const PdfText::StyledPiece *header = pieceOf(pieces, QStringLiteral("Report Title"));
        const PdfText::StyledPiece *footer = pieceOf(pieces, QStringLiteral("Report Footer"));
        ASSERT_TRUE(header && footer) << report;
        EXPECT_TRUE(isArial(header->family)) << header->family.toStdString();
        EXPECT_NEAR(header->size, 18, 1) << report;
        EXPECT_TRUE(header->bold) << report;
        EXPECT_EQ(header->color, "#000080") << report;
        EXPECT_TRUE(isArial(footer->family)) << footer->family.toStdString();
        EXPECT_NEAR(footer->size, 10, 1) << report;
        EXPECT_FALSE(footer->bold) << report;
        EXPECT_EQ(footer->color, "#000000") << report;
        EXPECT_LT(header->top, 72) << report;
        EXPECT_GT(footer->top, 792 - 72) << report;
    }
}

// A header that reads "Report Title" in a style the manager gave it prints
// in that style.
TEST_F(ReportPrintCommandTest, AStyledHeaderReadingReportTitlePrints) {
    QString header = XMLStyledText::defaultReportHeader();
    header.replace(QStringLiteral("Size=\"18\" Color=\"000080\""),
                   QStringLiteral("Size=\"24\" Color=\"006400\""));
    window->document().changeSettings(
        [&header](FileClass &s) { PoolSettings::reportsHeaderStyledText.set(s, header); });
    const QList<PdfText::StyledPiece> pieces = print(0);
    const PdfText::StyledPiece *printed = pieceOf(pieces, QStringLiteral("Report Title"));
    ASSERT_TRUE(printed);
    EXPECT_NEAR(printed->size, 24, 1);
    EXPECT_EQ(printed->color, "#006400");
}

// File > Print of the standings with every column checked: the long name
// keeps its column's share, the ranks stand whole and the headings print in
// one size.
TEST_F(ReportPrintCommandTest, EveryColumnCheckedPrintsTheNameItsShare) {
    window->document().AddEntry(QStringLiteral("Ambrosine Deerfield-Bennington"));
    QList<ReportClass> reports = window->document().reports();
    for (FieldClass &f : reports[0].fields)
        f.show = true;
    window->document().setReports(reports);
    const QList<PdfText::StyledPiece> pieces = print(0);
    const PdfText::StyledPiece *heading = nullptr;
    const PdfText::StyledPiece *name = nullptr;
    for (const PdfText::StyledPiece &p : pieces) {
        if (p.page != 1)
            continue;
        heading = !heading && p.text.contains(QLatin1String("Name")) ? &p : heading;
        name = !name && p.text.contains(QLatin1String("Am")) ? &p : name;
    }
    ASSERT_TRUE(heading && name);
    // 6 of the 79 shares of 540 points hold "Ambr..." in 10-point Arial.
    EXPECT_TRUE(name->text.contains(QLatin1String("Ambr..."))) << name->text.toStdString();
    for (const PdfText::StyledPiece &p : pieces) {
        if (p.page == 1 && std::abs(p.top - heading->top) <= 1) {
            EXPECT_NEAR(p.size, heading->size, 0.1) << p.text.toStdString();
        }
    }
    EXPECT_NEAR(heading->size, 10, 0.5);
}
