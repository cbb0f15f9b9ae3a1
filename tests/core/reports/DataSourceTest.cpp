/*
 * Tests how DataSourceClass turns a ReportClass and its raw rows into a table. The helpers below
 * build fields, a report whose index is 3, and rows parsed from tab-joined text. Each test builds
 * a table from a report and may then feed it rows with AddContent. It then reads back headings,
 * widths, cells, totals rows, sort order and margins. Markup parsing and hex colours are checked
 * through static calls that need no table.
 */
#include <gtest/gtest.h>

#include "core/reports/DataSourceClass.h"
#include "core/reports/ReportClass.h"

namespace {
// Sets name and webName to the same text, so Heading checks can use either one. Width "*", shown,
// column type 0 are the defaults.
FieldClass field(int order, int sourceCol, const QString &webName, const QString &width = QStringLiteral("*"),
                 bool show = true, int type = 0) {
    FieldClass f;
    f.order = order;
    f.sourceCol = sourceCol;
    f.webName = webName;
    f.name = webName;
    f.width = width;
    f.show = show;
    f.columnType = type;
    return f;
}

// Each field's index is set to its position in the list, not to its order, so tests can pass
// fields out of order.
ReportClass report(const QList<FieldClass> &fields) {
    ReportClass r;
    r.index = 3;
    r.fields = fields;
    for (qsizetype i = 0; i < r.fields.size(); ++i)
        r.fields[i].index = qint32(i);
    return r;
}

// Joins the cells with tabs into one plain line and takes the single row ReportRowsText parses
// from it.
ReportRow plainRow(const QStringList &cells) {
    return ReportRowsText::fromPlainLines({cells.join(QLatin1Char('\t'))}).first();
}
} // namespace

TEST(DataSourceTest, ColumnsFollowOrderAndSource) {
    DataSourceClass table(report({field(2, 5, QStringLiteral("C")), field(0, 3, QStringLiteral("A")),
                                  field(1, 4, QStringLiteral("B"), QStringLiteral("2*"), false)}));
    EXPECT_EQ(table.DSReportIndex, 3);
    EXPECT_EQ(table.Heading, (QStringList{"A", "B", "C"}));
    // Columns come out by order (A, B, C). The hidden B gets width 0 in place of its "2*", and
    // stays in the list.
    EXPECT_EQ(table.ColumnWidths, QStringLiteral("*,0,*")); // the hidden field keeps its column
    ASSERT_TRUE(table.AddContent({plainRow({"r0", "r1", "r2", "three", "four", "five", "six"})}));
    // Each column reads its field's sourceCol. Column 0 is A with source 3, so it gets "three",
    // not "r0".
    EXPECT_EQ(table.Cell(0, 0), QStringLiteral("three"));
    EXPECT_EQ(table.Cell(0, 1), QStringLiteral("four"));
    EXPECT_EQ(table.Cell(0, 2), QStringLiteral("five"));
}

TEST(DataSourceTest, OrdersOutsideTheColumnsAreRefused) {
    DataSourceClass table(report({field(0, 0, QStringLiteral("A"))}));
    QString error;
    // Two fields leave only orders 0 and 1, so order 2 has no column. The load fails and the
    // earlier report stays in place.
    EXPECT_FALSE(table.LoadReport(
        report({field(0, 0, QStringLiteral("X")), field(2, 1, QStringLiteral("Y"))}), &error));
    EXPECT_EQ(error, QStringLiteral("ERROR: Problem Loading Report."));
    EXPECT_EQ(table.Heading, QStringList{QStringLiteral("A")}); // unchanged
}

TEST(DataSourceTest, ShortRowsFillTheirFirstFieldsOrStop) {
    DataSourceClass table(report({field(0, 0, QStringLiteral("A")), field(1, 1, QStringLiteral("B"))}));
    // A row with fewer values than fields: only the first fields are read.
    ASSERT_TRUE(table.AddContent({plainRow({"only"}), plainRow({"x", "y", "extra"})}));
    EXPECT_EQ(table.Cell(0, 0), QStringLiteral("only"));
    EXPECT_EQ(table.Cell(0, 1), QString());
    EXPECT_EQ(table.Cell(1, 1), QStringLiteral("y"));

    // B reads source column 3, but the first row has only two values, so AddContent fails on that
    // first row.
    DataSourceClass far(report({field(0, 0, QStringLiteral("A")), field(1, 3, QStringLiteral("B"))}));
    QString error;
    EXPECT_FALSE(far.AddContent({plainRow({"a", "b"}), plainRow({"c", "d", "e", "f"})}, &error));
    EXPECT_EQ(error, QStringLiteral("Problem occured in LoadDataSource. Please report this error."));
    EXPECT_EQ(far.Cell(0, 0), QStringLiteral("a")); // filled before the failure
    // Only the first row's A was filled before the stop. The second row, though wide enough, is
    // never loaded.
    EXPECT_EQ(far.Cell(1, 0), QString());
}

TEST(DataSourceTest, MarkupOfProgramTextIsParsed) {
    struct Case {
        QString raw;
        QString text;
        ReportCell::Kind kind;
        QString target;
        bool italic;
    };
    using K = ReportCell::Kind;
    const QList<Case> cases{
        {"Bob#lnk#bracket1.htm", "Bob", K::Link, "bracket1.htm", false},
        {"Duke#correct#", "Duke", K::Correct, "", false},
        {"Duke#strikethru#", "Duke", K::Eliminated, "", false},
        {"[+2] #image#<img alt=\"up\">", "[+2] ", K::Image, "<img alt=\"up\">", false},
        {"Bob#cellitalic#", "Bob", K::Text, "", true},
        {"Duke#correct##strikethru#", "Duke", K::Correct, "", false},
        {"a#lnk#b#lnk#c", "a#lnk#b#lnk#c", K::Text, "", false},
        {"Bob#cellitalic##lnk#x.htm", "Bob", K::Link, "x.htm", true},
        {"Bob#lnk#x.htm#cellitalic#", "Bob", K::Link, "x.htm#cellitalic#", false},
    };
    for (const Case &c : cases) {
        const ReportCell cell = ReportCell::fromMarkup(c.raw);
        EXPECT_EQ(cell.text, c.text) << c.raw.toStdString();
        EXPECT_EQ(cell.kind, c.kind) << c.raw.toStdString();
        EXPECT_EQ(cell.target, c.target) << c.raw.toStdString();
        EXPECT_EQ(cell.italic, c.italic) << c.raw.toStdString();
    }
}

TEST(DataSourceTest, TotalsRowIsTheFirstOrSecondCell) {
    DataSourceClass table(report({field(0, 0, "A"), field(1, 1, "B"), field(2, 2, "C")}));
    // The totals text is matched in either the first or the second cell, and the lowercase copy
    // still counts.
    table.AddContent({plainRow({"*****   TOTALS   *****", "", ""}),
                      plainRow({"", "*****   totals   *****", ""}),
                      plainRow({"", "", "*****   TOTALS   *****"})});
    EXPECT_TRUE(table.TotalsRow(0));
    EXPECT_TRUE(table.TotalsRow(1));
    EXPECT_FALSE(table.TotalsRow(2));
    // Row 3 is past the three loaded rows and gives false, not a failure.
    EXPECT_FALSE(table.TotalsRow(3));
}

TEST(DataSourceTest, ColoursAndMargins) {
    const RgbColor orange =
        DataSourceClass::ColorFromHex(QStringLiteral("#FF8000"), QStringLiteral("#000000"));
    EXPECT_EQ(orange, (RgbColor{255, 128, 0}));
    // "NONE" and an empty string both fall back to the second argument.
    EXPECT_EQ(DataSourceClass::ColorFromHex(QStringLiteral("NONE"), QStringLiteral("#E1E1E1")),
              (RgbColor{225, 225, 225}));
    EXPECT_EQ(DataSourceClass::ColorFromHex(QString(), QStringLiteral("#E1E1E1")), (RgbColor{225, 225, 225}));
    EXPECT_EQ(DataSourceClass::ColorFromHex(QStringLiteral("#FFF"), QStringLiteral("#000000")),
              (RgbColor{255, 15, 255}));

    DataSourceClass table(report({field(0, 0, "A")}));
    table.SetMargins(0.5, 0.5, 0.5, 0.5);
    // Margins in inches become whole points: 0.5 × 72 = 36, and 0.3 × 72 = 21.6 rounds to 22.
    EXPECT_EQ(table.headerMargin(), 36);
    EXPECT_EQ(table.rightMargin(), 36);
    table.SetMargins(0.3, 0.3, 0.3, 0.3);
    EXPECT_EQ(table.footerMargin(), 22);
    EXPECT_EQ(table.leftMargin(), 22);
}

TEST(DataSourceTest, SortingReordersTheTableAndReloadingRestoresIt) {
    DataSourceClass table(report({field(0, 0, "Rank", "*", true, 1), field(1, 1, "Name")}));
    table.AddContent({plainRow({"2", "b"}), plainRow({"--", "key"}), plainRow({"1", "a"}),
                      plainRow({"*****   TOTALS   *****", "t"}), plainRow({"10", "c"})});
    // Column type 1 sorts by number, so "10" comes after "2", as the expected order shows.
    table.SortRows(0, 1);
    QStringList names;
    for (int r = 0; r < table.ListCount(); ++r)
        names << table.Cell(r, 1);
    EXPECT_EQ(names, (QStringList{"a", "b", "c", "key", "t"})); // numbers as numbers, "--" and totals last
    table.SortRows(0, -1);
    names.clear();
    for (int r = 0; r < table.ListCount(); ++r)
        names << table.Cell(r, 1);
    // In descending order, "--" and the totals row still stay last.
    EXPECT_EQ(names, (QStringList{"c", "b", "a", "key", "t"}));
    EXPECT_EQ(table.DataRecord().first().at(1).text, QStringLiteral("b")); // the raw rows keep their order
    // Reloading rebuilds the cells from the raw rows, which sorting left as they were. So row 0 is
    // "b" again.
    table.LoadDataSource();
    EXPECT_EQ(table.Cell(0, 1), QStringLiteral("b"));
}
