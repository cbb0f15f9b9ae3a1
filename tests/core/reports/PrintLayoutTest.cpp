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
    EXPECT_EQ(DataSourceClass::printColumnWidths(QStringLiteral("100,20%,*,3*,0"), 600, 1.0),
              (QList<qint32>{100, 120, 95, 285, 0}));
    EXPECT_EQ(DataSourceClass::printColumnWidths(QStringLiteral("400,60%,*"), 600, 1.0),
              (QList<qint32>{400, 360, -160}));
    EXPECT_EQ(DataSourceClass::printColumnWidths(QStringLiteral("0*,100"), 600, 1.0),
              (QList<qint32>{0, 100}));
    EXPECT_EQ(DataSourceClass::printColumnWidths(QStringLiteral("10,*"), 600, 2.0), (QList<qint32>{20, 580}));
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

TEST(PrintLayoutTest, ValuesWidenTheirColumnAndOnlyTextIsCut) {
    // A 64-unit column of values too wide for it takes room from the page:
    // the widest value, the cell padding twice and a margin of 5.
    DataSourceClass narrow(oneColumn(QStringLiteral("64")));
    narrow.AddContent({ReportRow{ReportCell::plain(QStringLiteral("123456789"))},
                       ReportRow{ReportCell::plain(QStringLiteral("1234567890"))},
                       ReportRow{ReportCell::plain(QStringLiteral("12345678901"))}});
    RecordingSurface surface;
    narrow.Print(surface, 0);
    for (const char *value : {"123456789", "1234567890", "12345678901"})
        EXPECT_TRUE(surface.find(QString::fromLatin1(value))) << value;
    EXPECT_EQ(surface.texts.count(), 4); // heading and three rows
    EXPECT_EQ(narrow.ColWidths(), QList<qint32>{11 * 6 + 2 * 2 + 5});

    // A page too narrow for the values even in the smallest font (the
    // surface's characters keep their width): the long name gives up the
    // room, and the ranks (with the unranked row's "--"), the short
    // abbreviations and the scores print whole, in the print font, as the
    // font would not make the name fit anyway.
    ReportClass r;
    for (const char *heading : {"Rank", "Name", "Champ", "Score"}) {
        FieldClass f = oneColumn().fields.first();
        f.webName = QLatin1String(heading);
        f.index = f.order = f.sourceCol = int(r.fields.size());
        r.fields << f;
    }
    DataSourceClass wide(r);
    const QString name = QStringLiteral("Maximiliana Wolkenstein-Oberhausen Jr.");
    auto row = [](const char *rank, const QString &who, const char *champ, const char *score) {
        return ReportRow{ReportCell::plain(QLatin1String(rank)), ReportCell::plain(who),
                         ReportCell::correct(QLatin1String(champ)), ReportCell::plain(QLatin1String(score))};
    };
    wide.AddContent(
        {row("1", name, "SANDS", "12345678901"), row("--", QStringLiteral("The Results"), "FLOR", "0")});
    RecordingSurface small;
    small.width = 200;
    wide.Print(small, 0);
    for (const char *value : {"1", "--", "SANDS", "FLOR", "12345678901", "0"})
        EXPECT_TRUE(small.find(QLatin1String(value))) << value;
    EXPECT_FALSE(small.find(name));
    EXPECT_TRUE(small.find(QStringLiteral("Maximi...")));
    EXPECT_TRUE(small.find(QStringLiteral("The Re...")));
    EXPECT_EQ(wide.printTextSize(), 10);
    const QList<qint32> widths = wide.ColWidths();
    EXPECT_LE(widths.at(0) + widths.at(1) + widths.at(2) + widths.at(3), 200);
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
