/*
 * Checks how HTMLDataSource turns report rows into HTML. Each test builds a report definition,
 * passes rows to AddContent, and compares the output of CreateHTML(first, last) with the expected
 * markup or searches it for fragments. The tests cover the width string converted to percentages,
 * row ranges, alternating row classes, the totals row split off into a second table, hidden
 * columns, the sortable marker, each kind of cell, and the escaping of entrant text.
 */
#include <gtest/gtest.h>

#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportClass.h"

namespace {
// Builds three fields whose index, order and source column equal their position. Align codes are
// 0, 2 and 3; the WorkedExample expectations show that 0 writes no align attribute, 2 writes
// align="center" and 3 writes align="right".
ReportClass threeColumns(const QString &widths = QStringLiteral("2*,*,*")) {
    ReportClass r;
    const QStringList names{"Rank", "Name", "Points"};
    const QStringList w = widths.split(QLatin1Char(','));
    for (int i = 0; i < 3; ++i) {
        FieldClass f;
        f.index = i;
        f.order = i;
        f.sourceCol = i;
        f.webName = names.at(i);
        f.align = i == 0 ? 0 : (i == 1 ? 2 : 3);
        f.width = w.value(i);
        // A column is hidden only when its width entry is exactly "0". A missing entry reads as an
        // empty string through value(), so that column stays shown.
        f.show = w.value(i) != QLatin1String("0");
        r.fields.append(f);
    }
    return r;
}

// Wraps every string as a plain cell, one ReportRow for each inner list.
ReportRows rows(const QList<QStringList> &cells) {
    ReportRows out;
    for (const QStringList &row : cells) {
        ReportRow r;
        for (const QString &c : row)
            r.append(ReportCell::plain(c));
        out.append(r);
    }
    return out;
}

const QString kTable =
    QStringLiteral("<table width=100% border=0 cellpadding=3 cellspacing=0 align=\"center\">");
// The heading widths come from the default "2*,*,*": four shares in all, so 2/4 gives 50% and 1/4
// gives 25% each.
const QString kHeading =
    QStringLiteral("<tr class=\"tableheadings\"><td width=\"50%\">Rank</td><td width=\"25%\">Name</td>"
                   "<td width=\"25%\">Points</td></tr>");
} // namespace

TEST(HTMLDataSourceTest, WorkedExample) {
    HTMLDataSource table(threeColumns());
    // The last row opens with the totals marker. The expected output closes the first table before
    // it and writes it in a second table, with no row class and with a width on each cell.
    table.AddContent(rows({{"1", "Entry A", "10"}, {"*****   TOTALS   *****", "", "25"}}));
    const QString expected =
        kTable + kHeading +
        QStringLiteral("<tr class=\"tablerow\"><td>1</td><td align=\"center\">Entry A</td><td "
                       "align=\"right\">10</td></tr>") +
        QStringLiteral("</table>") + kTable +
        QStringLiteral(
            "<tr><td width=\"50%\">*****   TOTALS   *****</td><td align=\"center\" width=\"25%\"></td>"
            "<td align=\"right\" width=\"25%\">25</td></tr></table>");
    // An end of -1 asks for every row.
    EXPECT_EQ(table.CreateHTML(0, -1), expected);
    // Whole-table calls agree with the ranges of pages.
    EXPECT_EQ(table.CreateHTML(0, 1), expected);
    // An end past the last row gives the same output as the whole table.
    EXPECT_EQ(table.CreateHTML(0, 99), expected);
}

TEST(HTMLDataSourceTest, ColumnWidths) {
    struct Case {
        QString widths;
        int columns;
        QList<qint32> expected;
    };
    // An empty entry counts as one share (",*" gives 50/50). Spaces around a percentage are
    // ignored, a bare number such as 120 passes through as it is, and "0*" gives 0.
    const QList<Case> cases{
        {"2*,*,*", 3, {50, 25, 25}},
        {"60%,2*,2*,0", 4, {60, 3, 3, 0}},
        {"120,30%", 2, {120, 30}},
        {"*,*", 2, {50, 50}},
        {",*", 2, {50, 50}},
        {"  30 % ", 1, {30}},
        {"0*", 1, {0}},
    };
    // The streamed width string names the failing case in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(HTMLDataSource::htmlColumnWidths(c.widths, c.columns), c.expected)
            << c.widths.toStdString();
}

TEST(HTMLDataSourceTest, RangesParityAndTotals) {
    HTMLDataSource table(threeColumns());
    table.AddContent(
        rows({{"1", "a", "1"}, {"2", "b", "2"}, {"3", "c", "3"}, {"*****   TOTALS   *****", "", "6"}}));
    // Rows 1 and 2 only. The first of them gets the "alternaterow" class, so the parity follows
    // the row's place in the whole table and not its place in the range.
    const QString middle = table.CreateHTML(1, 2);
    EXPECT_TRUE(
        middle.startsWith(kTable + kHeading + QStringLiteral("<tr class=\"alternaterow\"><td>2</td>")));
    EXPECT_EQ(middle.count(QStringLiteral("<table")), 1); // no totals before the last row
    // A totals row inside the range is an ordinary row.
    EXPECT_EQ(table.CreateHTML(3, 3).count(QStringLiteral("<table")), 2);
    // Rows 0 to 2 stop before the totals row, so its text never appears.
    const QString firstThree = table.CreateHTML(0, 2);
    EXPECT_FALSE(firstThree.contains(QStringLiteral("TOTALS")));
    // Empty ranges and tables: the heading row alone.
    EXPECT_EQ(table.CreateHTML(3, 1), kTable + kHeading + QStringLiteral("</table>"));
    HTMLDataSource empty(threeColumns());
    // With no rows at all, the whole-table call writes the same heading-only table.
    empty.AddContent({});
    EXPECT_EQ(empty.CreateHTML(0, -1), kTable + kHeading + QStringLiteral("</table>"));
}

TEST(HTMLDataSourceTest, HiddenColumnsAndSortableMarker) {
    // A width of "0" hides the middle column: both its heading and its cells are left out.
    HTMLDataSource table(threeColumns(QStringLiteral("2*,0,*")));
    table.AddContent(rows({{"1", "hidden", "10"}}));
    // The sortable flag is read each time CreateHTML runs, so clearing it at 108 brings back the
    // plain opening tag.
    table.table_is_sortable = true;
    const QString html = table.CreateHTML(0, -1);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<table class= sortable  id= unique_1 width=100%")));
    EXPECT_FALSE(html.contains(QStringLiteral("hidden")));
    EXPECT_FALSE(html.contains(QStringLiteral(">Name<")));
    table.table_is_sortable = false;
    EXPECT_TRUE(table.CreateHTML(0, -1).startsWith(kTable));
}

TEST(HTMLDataSourceTest, CellKindsAreWrittenFromData) {
    HTMLDataSource table(threeColumns(QStringLiteral("*,*,*")));
    // The italic link is wrapped as <i><a ...></a></i>. A "correct" cell becomes a span of class
    // cor, and the image cell writes its markup before its text.
    ReportRow row{
        ReportCell::link(QStringLiteral("Standings"), QStringLiteral("standings.htm")).italicized(),
        ReportCell::correct(QStringLiteral("DUKE")),
        ReportCell::image(QStringLiteral("[+2] "), QStringLiteral("<img src=\"up.png\" alt=\"up\">"))};
    // QChar(31) in a plain cell becomes a <BR /> line break. An eliminated cell becomes a span of
    // class inc. A link to a javascript: address is written as its text alone, with no anchor.
    ReportRow second{ReportCell::plain(QStringLiteral("line one") + QChar(31) + QStringLiteral("line two")),
                     ReportCell::eliminated(QStringLiteral("UNC")),
                     ReportCell::link(QStringLiteral("x"), QStringLiteral("javascript:alert(1)"))};
    table.AddContent({row, second});
    const QString html = table.CreateHTML(0, -1);
    EXPECT_TRUE(html.contains(QStringLiteral("<td><i><a href=\"standings.htm\">Standings</a></i></td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span class=\"cor\">DUKE</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"up.png\" alt=\"up\">[+2] </td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>line one<BR />line two</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span class=\"inc\">UNC</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"right\">x</td>"))); // no link to a script address
}

TEST(HTMLDataSourceTest, EntrantTextIsEscaped) {
    HTMLDataSource table(threeColumns(QStringLiteral("*,*,*")));
    // Entrant text is escaped in plain cells, in link text and in link addresses. The "#lnk#" and
    // "#image#" markers inside the text stay literal characters and are never read as cell kinds.
    table.AddContent({ReportRow{ReportCell::plain(QStringLiteral("<script>alert(1)</script>")),
                                ReportCell::link(QStringLiteral("Tom & \"Jerry\"#lnk#evil"),
                                                 QStringLiteral("bracket.htm?name=a&b=\"c\"")),
                                ReportCell::plain(QStringLiteral("#image#<img src=x>"))}});
    const QString html = table.CreateHTML(0, -1);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<a href=\"bracket.htm?name=a&amp;b=&quot;c&quot;\">Tom &amp; &quot;Jerry&quot;#lnk#evil</a>")));
    EXPECT_TRUE(html.contains(QStringLiteral("#image#&lt;img src=x&gt;")));
}
