#include <gtest/gtest.h>

#include "core/reports/DataSourceClass.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/PrintSurface.h"
#include "core/reports/ReportClass.h"
#include "core/reports/ReportManager.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {
// A surface of 72 units an inch whose every character is 6 units wide and
// 12 high (ascent 9); it records what is drawn, page by page.
class RecordingSurface : public PrintSurface {
public:
    struct Text {
        QString text;
        int x;
        int baseline;
        int sheet;
    };
    int width = 540;
    int height = 720;
    int paper = 612;
    int left = -36;
    int copyCount = 1;
    int from = 1;
    int to = 1000;
    int sheet = 1;
    QList<Text> texts;
    int cleared = 0;

    double horizontalResolution() const override { return 72; }
    int printableWidth() const override { return width; }
    int printableHeight() const override { return height; }
    int paperWidth() const override { return paper; }
    int paperLeft() const override { return left; }
    int copies() const override { return copyCount; }
    int firstPage() const override { return from; }
    int lastPage() const override { return to; }
    void setFont(const QString &, double, bool, bool) override {}
    void setColor(RgbColor) override {}
    void setPenWidth(int) override {}
    int textWidth(const QString &text) const override { return int(text.size()) * 6; }
    int textHeight() const override { return 12; }
    int textAscent() const override { return 9; }
    void drawText(const QString &text, int x, int baseline) override {
        texts.append({text, x, baseline, sheet});
    }
    void fillRect(int, int, int, int, RgbColor) override {}
    void frameRect(int, int, int, int, RgbColor) override {}
    void drawStyledBlock(const StyledText &text, double, int x, int y, int, int) override {
        texts.append({text.plainText(), x, y, sheet});
    }
    void newPage() override { ++sheet; }
    void clearPage() override {
        ++cleared;
        texts.erase(
            std::remove_if(texts.begin(), texts.end(), [this](const Text &t) { return t.sheet == sheet; }),
            texts.end());
    }
    QString todayText() const override { return QStringLiteral("3/20/14"); }
    void printCustomReport(const CustomReportPrint &job) override { texts.append({job.text, 0, 0, sheet}); }

    const Text *find(const QString &text) const {
        for (const Text &t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
};

ReportClass oneColumn(const QString &width = QStringLiteral("*")) {
    ReportClass r;
    FieldClass f;
    f.webName = QStringLiteral("Name");
    f.width = width;
    f.show = true;
    r.fields = {f};
    return r;
}

ReportRows rows(int count) {
    ReportRows out;
    for (int i = 0; i < count; ++i)
        out.append(ReportRow{ReportCell::plain(QStringLiteral("row%1").arg(i))});
    return out;
}
} // namespace

TEST(PrintLayoutTest, ColumnWidths) {
    struct Case {
        const char *widths;
        int columns;
        int tableWidth;
        double scale;
        QList<qint32> expected;
    };
    const Case cases[] = {
        // Fixed points, a percentage of the table, one share, three shares,
        // hidden: four shares of 95 in the 380 units left.
        {"100,20%,*,3*,0", 5, 600, 1.0, {100, 120, 95, 285, 0}},
        // Fixed and percentage entries past the table width leave the
        // relative column no room: it is not printed.
        {"400,60%,*", 3, 600, 1.0, {400, 360, -160}},
        {"300,50%,2*", 3, 600, 1.0, {300, 300, 0}},
        // Shares adding up to nothing.
        {"0*,100", 2, 600, 1.0, {0, 100}},
        // Points scale to the printer; an empty entry is one share.
        {"10,*", 2, 600, 2.0, {20, 580}},
        {"10, ,*", 3, 610, 1.0, {10, 300, 300}},
        // Columns without an entry take one share each; entries beyond the
        // last column count for nothing.
        {"100", 3, 500, 1.0, {100, 200, 200}},
        {"", 2, 500, 1.0, {250, 250}},
        {"*,2*,100,200", 2, 600, 1.0, {200, 400}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            DataSourceClass::printColumnWidths(QLatin1String(c.widths), c.columns, c.tableWidth, c.scale),
            c.expected)
            << c.widths;
}

TEST(PrintLayoutTest, RowsPagesAndShortening) {
    DataSourceClass table(oneColumn());
    table.AddContent(rows(100));
    table.SetMargins(0.5, 0.5, 0.5, 0.5);
    table.SetHeaderAndFooter(
        QStringLiteral("Title"), true, true, StyledText(),
        StyledText::fromXml(QStringLiteral("<StyledQuestion><SectionText Size=\"10\">Foot"
                                           "</SectionText></StyledQuestion>")));
    RecordingSurface surface;
    EXPECT_FALSE(table.Print(surface, 0).headerTooLarge);
    // Title, date line, then two lines and the heading row before the rows.
    const RecordingSurface::Text *title = surface.find(QStringLiteral("Title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->baseline, 13);
    EXPECT_TRUE(surface.find(QStringLiteral("(as of 3/20/14)")));
    const int perPage = table.rowsPerPage();
    EXPECT_EQ(surface.sheet, (100 + perPage - 1) / perPage);
    EXPECT_TRUE(surface.find(QStringLiteral("Page 1 of %1").arg(surface.sheet)));
    const RecordingSurface::Text *row0 = surface.find(QStringLiteral("row0"));
    const RecordingSurface::Text *row1 = surface.find(QStringLiteral("row1"));
    ASSERT_TRUE(row0 && row1);
    EXPECT_EQ(row1->baseline - row0->baseline, 19); // pitch: row height 15 and padding 2 twice
    EXPECT_EQ(row0->x, 4); // the centred table fills the width: cell padding twice from its edge
    EXPECT_EQ(surface.find(QStringLiteral("row%1").arg(perPage))->sheet, 2);
    // Just below the last row: its top (baseline less 14) and one pitch.
    EXPECT_EQ(table.VPosition, surface.find(QStringLiteral("row99"))->baseline - 14 + 19);
}

namespace {
ReportClass columns(const QStringList &headings, const QStringList &widths) {
    ReportClass r;
    for (qsizetype i = 0; i < headings.size(); ++i) {
        FieldClass f = oneColumn(widths.at(i)).fields.first();
        f.webName = headings.at(i);
        f.index = f.order = f.sourceCol = int(i);
        r.fields << f;
    }
    return r;
}

ReportRow cells(const QStringList &texts) {
    ReportRow row;
    for (const QString &t : texts)
        row << ReportCell::plain(t);
    return row;
}
} // namespace

// The widths are the width string's: a heading or a text too wide for its
// column is shortened with "...", and a name keeps its column's share.
TEST(PrintLayoutTest, TextsAndHeadingsAreShortenedToTheirShare) {
    // 540 units: the fixed 60, then 120 and 360 for one share and three.
    DataSourceClass table(
        columns({QStringLiteral("Rank"), QStringLiteral("Paid in full"), QStringLiteral("Name")},
                {QStringLiteral("60"), QStringLiteral("*"), QStringLiteral("3*")}));
    const QString name =
        QStringLiteral("Maximiliana Wolkenstein-Oberhausen of Upper Saxony and Lower Lusatia");
    table.SetMargins(0.5, 0.5, 0.5, 0.5);
    table.AddContent({cells({QStringLiteral("1"), QStringLiteral("Not Paid yet, pays Thursday"), name}),
                      cells({QStringLiteral("2"), QStringLiteral("Paid"), QStringLiteral("Lee")})});
    RecordingSurface surface;
    table.Print(surface, 0);
    EXPECT_EQ(table.ColWidths(), (QList<qint32>{60, 120, 360}));
    // Shortened until it and "..." are narrower than the column less 4.
    EXPECT_TRUE(surface.find(QStringLiteral("Maximiliana Wolkenstein-Oberhausen of Upper Saxony and L...")));
    EXPECT_TRUE(surface.find(QStringLiteral("Not Paid yet, pa...")));
    EXPECT_TRUE(surface.find(QStringLiteral("Paid in full")));
    EXPECT_TRUE(surface.find(QStringLiteral("Lee")));

    // A heading never widens its column: in 40 units "Paid in full" is cut.
    DataSourceClass narrow(columns({QStringLiteral("Paid in full"), QStringLiteral("Name")},
                                   {QStringLiteral("40"), QStringLiteral("*")}));
    narrow.SetMargins(0.5, 0.5, 0.5, 0.5);
    narrow.AddContent({cells({QStringLiteral("Paid"), QStringLiteral("Pat")})});
    RecordingSurface small;
    narrow.Print(small, 0);
    EXPECT_EQ(narrow.ColWidths(), (QList<qint32>{40, 500}));
    EXPECT_TRUE(small.find(QStringLiteral("Pa...")));
    EXPECT_TRUE(small.find(QStringLiteral("Paid")));
}

// A figure is never cut: its column takes the room it needs from the
// relative columns, first from the room they do not use, then from each in
// proportion; the text left over is shortened with "...".
TEST(PrintLayoutTest, FiguresAreNeverCut) {
    // A fixed column too narrow for its number is widened: the number, the
    // text margin of 4 and one unit.
    DataSourceClass fixed(oneColumn(QStringLiteral("64")));
    fixed.AddContent({cells({QStringLiteral("123456789")}), cells({QStringLiteral("12345678901")}),
                      cells({QStringLiteral("T-12")}), cells({QStringLiteral("--")})});
    RecordingSurface surface;
    fixed.Print(surface, 0);
    for (const char *value : {"123456789", "12345678901", "T-12", "--"})
        EXPECT_TRUE(surface.find(QString::fromLatin1(value))) << value;
    EXPECT_EQ(fixed.ColWidths(), QList<qint32>{11 * 6 + 4 + 1});

    // 200 units in four shares of 50. The score takes 21 units more, from
    // the room the rank (27 units beyond its widest value) and the empty info
    // column (49 units above the one it keeps) do not use, in proportion;
    // the name keeps its share.
    const QStringList headings{QStringLiteral("Rank"), QStringLiteral("Name"), QStringLiteral("Info"),
                               QStringLiteral("Score")};
    const QStringList shares(4, QStringLiteral("*"));
    DataSourceClass wide(columns(headings, shares));
    const QString name = QStringLiteral("Maximiliana Wolkenstein-Oberhausen Jr.");
    wide.AddContent(
        {cells({QStringLiteral("T-1"), name, QString(), QStringLiteral("12345678901")}),
         cells({QStringLiteral("--"), QStringLiteral("The Results"), QString(), QStringLiteral("0")})});
    RecordingSurface small;
    small.width = 200;
    wide.Print(small, 0);
    EXPECT_EQ(wide.ColWidths(), (QList<qint32>{43, 50, 36, 71}));
    for (const char *value : {"T-1", "--", "12345678901", "0"})
        EXPECT_TRUE(small.find(QLatin1String(value))) << value;
    EXPECT_TRUE(small.find(QStringLiteral("Maxi...")));
    EXPECT_TRUE(small.find(QStringLiteral("The ...")));

    // Nothing unused left: every relative column gives in proportion to
    // what it holds above its own figures.
    DataSourceClass full(columns(headings, shares));
    full.AddContent({cells({QStringLiteral("1"), name, name, QStringLiteral("12345678901")})});
    RecordingSurface page;
    page.width = 200;
    full.Print(page, 0);
    const QList<qint32> widths = full.ColWidths();
    EXPECT_EQ(widths.at(3), 71);
    EXPECT_EQ(widths.at(0) + widths.at(1) + widths.at(2) + widths.at(3), 200);
    EXPECT_EQ(widths.at(1), widths.at(2));
    EXPECT_GE(widths.at(0), 6 + 4 + 1);
    EXPECT_TRUE(page.find(QStringLiteral("12345678901")));
}

TEST(PrintLayoutTest, PageRangeCopiesAndTooLargeHeaders) {
    DataSourceClass table(oneColumn());
    table.AddContent(rows(200));
    RecordingSurface surface;
    surface.from = 3;
    surface.to = 4;
    table.Print(surface, 0);
    EXPECT_EQ(surface.cleared, 2);
    EXPECT_EQ(surface.sheet, 2); // pages 3 and 4 on two sheets
    const int perPage = table.rowsPerPage();
    EXPECT_TRUE(surface.find(QStringLiteral("row%1").arg(perPage * 2)));
    EXPECT_FALSE(surface.find(QStringLiteral("row%1").arg(perPage * 4)));

    RecordingSurface copies;
    copies.copyCount = 2;
    DataSourceClass small(oneColumn());
    small.AddContent(rows(3));
    small.Print(copies, 0);
    EXPECT_EQ(copies.sheet, 2);
    EXPECT_EQ(copies.texts.count(), 8);

    RecordingSurface tiny;
    tiny.height = 40;
    EXPECT_TRUE(small.Print(tiny, 0).headerTooLarge);
    EXPECT_FALSE(tiny.find(QStringLiteral("row0")));
    tiny.height = 0;
    EXPECT_TRUE(small.Print(tiny, 0).headerTooLarge); // and no division by zero
}

TEST(PrintLayoutTest, GroupedReportsShareTheSheet) {
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    ScriptedPrompter prompter;
    ReportManager manager(pool, prompter);
    pool.set[5].subreport = 0;
    pool.set[5].GroupWithNext = true;
    pool.set[5].sourceIndex = 0;
    pool.set[6].subreport = 0;
    pool.set[6].sourceIndex = 1;
    ReportRows r5;
    ReportRows r6;
    for (int i = 0; i < 3; ++i) {
        ReportRow row(34);
        row[2] = ReportCell::plain(QStringLiteral("main%1").arg(i));
        r5.append(row);
        row[2] = ReportCell::plain(QStringLiteral("quick%1").arg(i));
        r6.append(row);
    }
    manager.AddDataSource(r5, 5);
    manager.SetLastDSColumn(QStringLiteral("A over B"));
    manager.AddDataSource(r6, 6);
    manager.SetLastDSColumn(QStringLiteral("A over B"));
    RecordingSurface surface;
    const ReportManager::PrintResult result = manager.PrintReport(5, surface, 0);
    EXPECT_TRUE(result.printed);
    EXPECT_EQ(surface.sheet, 1);
    const RecordingSurface::Text *title = surface.find(QStringLiteral("Quick Pick What If -- A over B"));
    const RecordingSurface::Text *last = surface.find(QStringLiteral("main2"));
    ASSERT_TRUE(title && last);
    EXPECT_GT(title->baseline, last->baseline + 10);
    EXPECT_TRUE(surface.find(QStringLiteral("What If -- A over B")));
    EXPECT_TRUE(surface.find(QStringLiteral("quick2")));

    pool.fc.SetBoolean(QStringLiteral("Sub Reports on One Page"), false);
    RecordingSurface alone;
    manager.PrintReport(5, alone, 0);
    EXPECT_FALSE(alone.find(QStringLiteral("quick0")));

    // A custom report prints its stored text.
    pool.fc.SetString(QStringLiteral("Editfield Report (7)"), QStringLiteral("<p>Rules</p>"));
    RecordingSurface custom;
    EXPECT_TRUE(manager.PrintReport(7, custom, 0).printed);
    EXPECT_TRUE(custom.find(QStringLiteral("<p>Rules</p>")));
}
