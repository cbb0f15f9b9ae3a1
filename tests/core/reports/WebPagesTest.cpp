/*
 * Tests how ReportManager turns report tables into web pages: paging of long tables and
 * sub-reports, page names, the report menu, the filling of template placeholders, style-sheet text
 * that must not close its element, file name checks, atomic writes and template lookup. The
 * fixture loads the shipped report list into a MemoryReportPool and stores a template whose
 * placeholders are separated by bars, so each filled value can be found by its neighbours. It also
 * turns sorting, date and time off. build adds the data tables and then calls InitializeReports
 * and LoadReportList, in that order, before any page is made.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/platform/AppPaths.h"
#include "core/platform/AtomicFile.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportGlobals.h"
#include "core/reports/ReportManager.h"
#include "core/reports/WebPagePlan.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

using ReportFixtures::MemoryReportPool;

namespace {
// Each row has 34 cells. Cell 0 holds the row number counted from 1, and every other cell reads
// r<row>c<column>, so row index 2, column 5 holds "r2c5". With totals, a last row has only cell 0
// set, to the totals marker.
ReportRows numberedRows(int count, bool totals = false) {
    ReportRows rows;
    for (int i = 0; i < count; ++i) {
        ReportRow row;
        for (int c = 0; c < 34; ++c)
            row.append(
                ReportCell::plain(c == 0 ? QString::number(i + 1) : QStringLiteral("r%1c%2").arg(i).arg(c)));
        rows.append(row);
    }
    if (totals) {
        ReportRow row(34);
        row[0] = ReportCell::plain(QStringLiteral("*****   TOTALS   *****"));
        rows.append(row);
    }
    return rows;
}

// Gives an empty string when the file cannot be opened, so a missing page fails the content checks
// rather than crashing.
QString readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class WebPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReportManager::LoadDefaultReportsArray(pool.set);
        pool.fc.SetString(
            QStringLiteral("ReportTemplate.htm"),
            QStringLiteral("[#report_title#|#date#|#web_title#|#SortTableScript#|#report_links#|"
                           "#subreport_title#|{#subreport_links#}|#report#|#report#|{#subreport_links#}|"
                           "@import url(\"MasterStyles.css\");]"));
        pool.fc.SetString(QStringLiteral("MasterStyles.css"), QStringLiteral("CSS"));
        manager.PrefSortableTables = false;
        manager.PrefDisplayReportDate = false;
        manager.PrefDisplayReportTime = false;
    }
    // Tables 0 to 4 for reports 0 to 4, then the report list.
    void build(int standingsRows, bool totals = false) {
        // Table 0 gets the requested standings rows. Tables 1 to 4 get three rows each.
        manager.AddDataSource(numberedRows(standingsRows, totals), 0);
        for (int r = 1; r <= 4; ++r)
            manager.AddDataSource(numberedRows(3), r);
        manager.InitializeReports();
        manager.LoadReportList();
    }
    // Lists only file names, sorted by name, so the expected lists compare in a fixed order.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    ScriptedPrompter prompter;
    MemoryReportPool pool;
    // Declared after prompter and pool, so both exist when the manager is constructed from them.
    ReportManager manager{pool, prompter};
    QTemporaryDir dir;
};
} // namespace

TEST_F(WebPagesTest, LongTableIsPaged) {
    build(2499, true);
    // An empty string means every page was written.
    EXPECT_EQ(manager.CreateWebReport(dir.path(), 0, 1000, 0), QString());
    EXPECT_EQ(files(), (QStringList{"PoolStandings.htm", "PoolStandings2.htm", "PoolStandings3.htm"}));
    const QString second = readFile(dir.filePath(QStringLiteral("PoolStandings2.htm")));
    const QString links =
        QStringLiteral("{ <a href=\"PoolStandings.htm\">1</a> | 2 | <a href=\"PoolStandings3.htm\">3</a>}");
    // 2499 rows at 1000 per page make three pages, and page 2 holds rows 1001 to 2000. Its page
    // links fill every #subreport_links#, and the current page is shown as a plain number.
    EXPECT_EQ(second.count(links), 2);                          // every occurrence on table pages
    EXPECT_TRUE(second.contains(QStringLiteral("|#report#|"))); // only the first "#report#" is filled
    EXPECT_TRUE(second.contains(QStringLiteral("<tr class=\"tablerow\"><td align=\"center\">1001</td>")));
    // The totals row goes only to the last page.
    EXPECT_FALSE(second.contains(QStringLiteral("TOTALS")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("|CSS]")));
    const QString third = readFile(dir.filePath(QStringLiteral("PoolStandings3.htm")));
    EXPECT_TRUE(third.contains(QStringLiteral("TOTALS")));
    EXPECT_TRUE(third.contains(QStringLiteral("{ <a href=\"PoolStandings.htm\">1</a> | <a "
                                              "href=\"PoolStandings2.htm\">2</a> | 3}")));
    EXPECT_EQ(third.count(QStringLiteral("<tr class=")), 1 + 499); // heading and rows 2001 to 2499
}

// The template's own style element is the only one allowed to close.
TEST_F(WebPagesTest, AStyleSheetCannotEndItsElement) {
    pool.fc.SetString(QStringLiteral("ReportTemplate.htm"),
                      QStringLiteral("<html><head><style>@import url(\"MasterStyles.css\");</style></head>"
                                     "<body>#report#</body></html>"));
    build(2);
    const QStringList sheets{
        QStringLiteral(".a { color: red; }</style><script>alert(1)</script><style>"),
        QStringLiteral(".a { color: red; }</STYLE ><img src=x onerror=alert(1)>"),
        QStringLiteral(".a { color: red; }<!--</style/><svg onload=alert(1)>"),
        QStringLiteral(".a { content: \"</style>\"; color: red; }"),
    };
    for (const QString &sheet : sheets) {
        SCOPED_TRACE(sheet.toStdString());
        pool.fc.SetString(QStringLiteral("MasterStyles.css"), sheet);
        const QString page = manager.CreateWebReportOnePage(0, 0, -1, -1);
        // Whatever the sheet holds, the page keeps exactly one "</style" in any case, the
        // template's own, and no script, img or svg tag survives. The sheet's rules stay in the
        // page.
        EXPECT_EQ(page.count(QStringLiteral("</style"), Qt::CaseInsensitive), 1);
        EXPECT_FALSE(page.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_FALSE(page.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
        EXPECT_FALSE(page.contains(QStringLiteral("<svg"), Qt::CaseInsensitive));
        EXPECT_TRUE(page.contains(QStringLiteral("color: red;"))) << "the rules themselves stay";
    }
}

TEST_F(WebPagesTest, PageSizes) {
    struct Case {
        int rows;
        int perPage;
        QStringList files;
    };
    // A count per page of 0 or -1 puts all 2500 rows on one page. A table with no rows writes no
    // file at all.
    const QList<Case> cases{
        {10, 1000, {"PoolStandings.htm"}}, {0, 1000, {}}, {2500, -1, {"PoolStandings.htm"}},
        {2500, 0, {"PoolStandings.htm"}},  {0, 0, {}},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        ReportFixtures::MemoryReportPool p;
        ReportManager::LoadDefaultReportsArray(p.set);
        ScriptedPrompter s;
        ReportManager m(p, s);
        m.AddDataSource(numberedRows(c.rows), 0);
        EXPECT_EQ(m.CreateWebReport(folder.path(), 0, c.perPage, 0), QString());
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), c.files) << c.rows << " " << c.perPage;
        if (!c.files.isEmpty() && c.rows > 0) {
            const QString page = readFile(QDir(folder.path()).filePath(c.files.first()));
            // On the single page, the last row's number must appear, so no row was cut.
            EXPECT_TRUE(page.contains(QStringLiteral("<td align=\"center\">%1</td>").arg(c.rows)));
        }
    }
    build(10);
    // With one page, the links placeholder becomes a single space, leaving "{ }".
    EXPECT_TRUE(manager.CreateWebReportOnePage(0, 0, -1, 0).contains(QStringLiteral("|{ }|")));
}

TEST_F(WebPagesTest, ReportMenuFollowsTheListAndItsTicks) {
    // Report 2 is unticked, so it gets no menu entry. Report 3 is named with a web address, so its
    // menu entry links to that address.
    pool.set[2].show = false;
    pool.set[3].name = QStringLiteral("https://example.com/rules?a=1&b=2");
    build(5);
    manager.SetReportOrder(0, 1); // the quick-pick standings first
    const QString menu = manager.Get_HTML_Report_Menu(0);
    EXPECT_TRUE(
        menu.startsWith(QStringLiteral("<form name=\"form_report\" method=\"post\">Select Report: <select")));
    const qsizetype quick =
        menu.indexOf(QStringLiteral("<option value=\"QuickPickStandings.htm\">Quick Pick Standings"));
    const qsizetype pool0 =
        menu.indexOf(QStringLiteral("<option value=\"PoolStandings.htm\" selected>Pool Standings"));
    EXPECT_GE(quick, 0);
    EXPECT_GT(pool0, quick);
    EXPECT_FALSE(menu.contains(QStringLiteral("PickSummary.htm\">"))); // unticked
    // The address is the option's value with its ampersand escaped as &amp;.
    EXPECT_TRUE(menu.contains(QStringLiteral("value=\"https://example.com/rules?a=1&amp;b=2\"")));
    EXPECT_TRUE(menu.contains(QStringLiteral("value=\"TournamentResults.htm\"")));
    // A link report gets no page.
    EXPECT_EQ(manager.CreateWebReport(dir.path(), 3, 1000, 0), QString());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(WebPagesTest, SubReportsArePagedToo) {
    build(3);
    // Report 5 becomes a sub-report set whose tables start at the next data source. Each added
    // table is labelled by SetLastDSColumn, and the labels become the sub-report names.
    pool.set[5].subreport = 0;
    pool.set[5].subreportCount = 2;
    pool.set[5].sourceIndex = manager.GetNextDataSourceIndex();
    for (const QString &label :
         {QStringLiteral("A over B"), QStringLiteral("B over A"), QStringLiteral("C over D")}) {
        manager.AddDataSource(numberedRows(label == QLatin1String("B over A") ? 1500 : 4), 5);
        manager.SetLastDSColumn(label);
    }
    EXPECT_EQ(manager.GetSubreportName(5, 1), QStringLiteral("B over A"));
    // Sub-report 1, the second, has 1500 rows. Its pages are WhatIf2.htm and WhatIf2_2.htm: the
    // file number counts sub-reports from 1, and the second page gets an underscore suffix.
    EXPECT_EQ(manager.CreateWebReport(dir.path(), 5, 1000, 1), QString());
    EXPECT_EQ(files(), (QStringList{"WhatIf2.htm", "WhatIf2_2.htm"}));
    const QString page = readFile(dir.filePath(QStringLiteral("WhatIf2.htm")));
    EXPECT_TRUE(page.contains(QStringLiteral("<option value=\"WhatIf1.htm\">A over B</option><option "
                                             "value=\"WhatIf2.htm\" selected>B over A</option><option "
                                             "value=\"WhatIf3.htm\">C over D</option>")));
    EXPECT_TRUE(page.contains(QStringLiteral(" 1 | <a href=\"WhatIf2_2.htm\">2</a>}")));
    // With -1 as the last argument, the link names the first sub-report. With 2 it names the
    // third, whatever the middle argument is.
    EXPECT_EQ(manager.GetReportLinkName(5, 1, -1), QStringLiteral("WhatIf1.htm"));
    EXPECT_EQ(manager.GetReportLinkName(5, 7, 2), QStringLiteral("WhatIf3.htm"));
    // Saved under a chosen name: the first sub-report number, whichever is chosen.
    QTemporaryDir saveDir;
    EXPECT_EQ(
        manager.CreateWebReport(QDir(saveDir.path()).filePath(QStringLiteral("My What If.htm")), 5, 1000, 2),
        QString());
    EXPECT_EQ(QDir(saveDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MyWhatIf1.htm")});
}

TEST_F(WebPagesTest, SaveAsNamesThePagesAfterTheChosenFile) {
    // 2500 rows at 1000 per page make three pages.
    build(2500);
    const QString target = dir.filePath(QStringLiteral("My Standings.htm"));
    EXPECT_EQ(manager.CreateWebReport(target, 0, 1000, 0), QString());
    // The chosen file name loses its spaces and becomes the stem of every page name and link, in
    // place of the report's own name.
    EXPECT_EQ(files(), (QStringList{"MyStandings.htm", "MyStandings2.htm", "MyStandings3.htm"}));
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("MyStandings2.htm")))
                    .contains(QStringLiteral("<a href=\"MyStandings3.htm\">3</a>")));
}

TEST_F(WebPagesTest, CustomPageCarriesItsStoredText) {
    build(3);
    // The custom report's text is read from the setting named after its report number and is
    // placed into the first #report# unfilled, so its own placeholders stay as written.
    pool.fc.SetString(QStringLiteral("Editfield Report (7)"),
                      QStringLiteral("<h2>Rules</h2> #report# #date#"));
    EXPECT_EQ(manager.CreateWebReport(dir.filePath(QStringLiteral("Chosen.htm")), 7, 1000, 0), QString());
    EXPECT_EQ(files(), QStringList{QStringLiteral("PoolRules.htm")}); // its own name, not the chosen one
    const QString page = readFile(dir.filePath(QStringLiteral("PoolRules.htm")));
    // A custom page gets "{}", with no space, for its links, unlike the "{ }" of a one-page table.
    EXPECT_TRUE(
        page.contains(QStringLiteral("|{}|<h2>Rules</h2> #report# #date#|#report#|{#subreport_links#}|")));
}

TEST_F(WebPagesTest, FileNamesAreChecked) {
    build(2500);
    WebPagePlan plan;
    QString error;
    // Renaming report 1 to "Pool Standings 2" makes its page name equal to the second page of the
    // 2500-row standings.
    pool.set[1].name = QStringLiteral("Pool Standings 2");
    manager.AddDataSource(numberedRows(5), 1);
    pool.set[1].sourceIndex = manager.GetNextDataSourceIndex() - 1;
    EXPECT_TRUE(manager.webReportPages(0, 1000, 0, plan, &error));
    // The plan already holds the standings pages, so the colliding name is refused. The plan keeps
    // its three earlier pages after the refusal.
    EXPECT_FALSE(manager.webReportPages(1, 1000, 0, plan, &error));
    EXPECT_EQ(error,
              QStringLiteral("The reports \"Pool Standings\" and \"Pool Standings 2\" would both be written "
                             "to the file \"PoolStandings2.htm\". Rename one of them and build again."));
    EXPECT_EQ(plan.pages().size(), 3);

    // A name with no letters or digits leaves no file name, and the error asks for a rename.
    pool.set[2].name = QStringLiteral("!!!");
    EXPECT_TRUE(
        manager.CreateWebReport(dir.path(), 2, 1000, 0).contains(QStringLiteral("Rename the report")));
    // A stored extension that is no plain one never reaches a page name, and
    // the plan refuses a name that leaves the folder whatever made it.
    pool.fc.SetString(QStringLiteral("Web Reports Extension"), QStringLiteral("/../x.htm"));
    // The stored extension is not a plain one, so HTML_EXT falls back to ".htm".
    EXPECT_EQ(manager.HTML_EXT(), QStringLiteral(".htm"));
    EXPECT_TRUE(
        WebPagePlan::checkFileName(QStringLiteral("PoolStandings/../x.htm"), QStringLiteral("Pool Standings"))
            .contains(QStringLiteral("plain file")));
    // No check in this test wrote a page.
    EXPECT_TRUE(files().isEmpty());
}

TEST(WebPagePlanWrite, APageThatDoesNotFitKeepsTheOldPageAndSaysWhy) {
    QTemporaryDir dir;
    QFile old(QDir(dir.path()).filePath(QStringLiteral("b.htm")));
    // An old b.htm exists before the plan is written, so the test can see whether a failed write
    // keeps it.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old b") == 5);
    old.close();
    WebPagePlan plan;
    QString error;
    ASSERT_TRUE(
        plan.add(WebPage{QStringLiteral("a.htm"), QStringLiteral("new a")}, QStringLiteral("A"), &error));
    ASSERT_TRUE(plan.add(WebPage{QStringLiteral("b.htm"), QString(100, u'b')}, QStringLiteral("B"), &error));
    // A 50-byte write limit lets the five characters of a.htm through and stops the hundred
    // characters of b.htm. The limit is reset at once, before any expectation, so no other test
    // writes under it.
    AtomicFile::setWriteLimitForTests(50);
    const bool written = plan.write(dir.path(), &error);
    AtomicFile::setWriteLimitForTests(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, QStringLiteral("\"b.htm\" could not be written: the disk is full."));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old b");
    // Even counting hidden files, only the two pages remain: the failed write leaves no temporary
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm")}));
}

TEST_F(WebPagesTest, DateLineAndPoolTitle) {
    // A fixed clock makes the date line predictable. The expected text is built with the same
    // locale's short formats.
    manager.clock = [] { return QDateTime(QDate(2014, 3, 20), QTime(21, 5)); };
    const QLocale locale;
    const QString date = locale.toString(QDate(2014, 3, 20), QLocale::ShortFormat);
    const QString time = locale.toString(QTime(21, 5), QLocale::ShortFormat);
    struct Case {
        bool date;
        bool time;
        QString line;
    };
    const QList<Case> cases{{true, true, "<br>(as of " + date + ", " + time + ")"},
                            {true, false, "<br>(as of " + date + ")"},
                            {false, true, "<br>(as of " + time + ")"},
                            {false, false, ""}};
    for (const Case &c : cases) {
        manager.PrefDisplayReportDate = c.date;
        manager.PrefDisplayReportTime = c.time;
        // Only the first #date# is replaced, and the date and time settings choose which parts
        // appear. With both off, the line is empty.
        EXPECT_EQ(manager.GetTitleAndDateString(QStringLiteral("#date#|#date#")),
                  c.line + QStringLiteral("|#date#"));
    }
    manager.PrefDisplayWebTitle = true;
    // A pool without a title: the pages' title is empty.
    EXPECT_EQ(manager.GetTitleAndDateString(QStringLiteral("#web_title#")), "<p>");
    pool.fc.SetString(QStringLiteral("Web Pool Title"), QStringLiteral("<b>Our</b> #date# Pool"));
    manager.PrefDisplayReportDate = false;
    manager.PrefDisplayReportTime = false;
    // The title is text, and a tag inside it is never filled.
    EXPECT_EQ(manager.GetTitleAndDateString(QStringLiteral("#web_title##date#")),
              QStringLiteral("&lt;b&gt;Our&lt;/b&gt; #date# Pool<p>"));
}

TEST_F(WebPagesTest, TemplateStore) {
    MemoryReportPool p;
    ScriptedPrompter s;
    ReportManager m(p, s);
    EXPECT_TRUE(
        m.GetTemplateContents(QStringLiteral("ReportTemplate.htm")).contains(QStringLiteral("#report#")));
    // Template names are matched without regard to case.
    EXPECT_EQ(ReportGlobals::GetTemplate(QStringLiteral("reporttemplate.HTM"), p.fc),
              m.GetTemplateContents(QStringLiteral("ReportTemplate.htm")));
    EXPECT_FALSE(m.GetTemplateContents(QStringLiteral("MasterStyles.css")).isEmpty()); // MasterStyles1.css
    // A stored text, even an empty one, takes the place of the default.
    p.fc.SetString(QStringLiteral("MasterStyles.css"), QString());
    EXPECT_EQ(m.GetTemplateContents(QStringLiteral("MasterStyles.css")),
              QString()); // a stored empty text wins
    // A name that has no default gives an empty text until a text is stored under it.
    EXPECT_EQ(m.GetTemplateContents(QStringLiteral("Unknown.htm")), QString());
    p.fc.SetString(QStringLiteral("Unknown.htm"), QStringLiteral("mine"));
    EXPECT_EQ(m.GetTemplateContents(QStringLiteral("Unknown.htm")), QStringLiteral("mine"));
    EXPECT_EQ(ReportGlobals::storedTemplateNames().size(), 10);
    // Alias names take their default by a setting.
    p.fc.SetBoolean(QStringLiteral("Web Entry Form Template Horizontal"), true);
    EXPECT_EQ(ReportGlobals::GetTemplate(QStringLiteral("WebEntryTemplate.htm"), p.fc),
              ReportGlobals::GetTemplate(QStringLiteral("TH_WebEntryForm_Template_2014_Horz.html"), p.fc));
    p.fc.SetBoolean(QStringLiteral("Web Entry Form Template Horizontal"), false);
    EXPECT_EQ(ReportGlobals::GetTemplate(QStringLiteral("WebEntryTemplate.htm"), p.fc),
              ReportGlobals::GetTemplate(QStringLiteral("TH_WebEntryForm_Template_2014_Vert.html"), p.fc));
}

TEST_F(WebPagesTest, PreviousEditionTemplates) {
    QTemporaryDir root;
    AppPaths::setOverrideRoot(root.path());
    // The earlier edition's folder beside the application data does not exist yet, so there is
    // nothing to convert.
    EXPECT_EQ(ReportGlobals::ConvertTemplate(QStringLiteral("MasterStyles.css")), QString());
    const QString folder = AppPaths::applicationDataSibling(QStringLiteral("Tallyhouse 2013"));
    QFile asFile(folder);
    ASSERT_TRUE(asFile.open(QIODevice::WriteOnly)); // a file, not a folder
    asFile.close();
    // A file standing where the folder should be also gives an empty text.
    EXPECT_EQ(ReportGlobals::ConvertTemplate(QStringLiteral("MasterStyles.css")), QString());
    QFile::remove(folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(ReportGlobals::ConvertTemplate(QStringLiteral("MasterStyles.css")), QString());
    QFile css(QDir(folder).filePath(QStringLiteral("MasterStyles.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("body { color: red; }");
    css.close();
    // Once the folder holds the style sheet, its contents are returned unchanged.
    EXPECT_EQ(ReportGlobals::ConvertTemplate(QStringLiteral("MasterStyles.css")),
              QStringLiteral("body { color: red; }"));
    // A name that climbs out of the folder with ".." gives an empty text even though the file it
    // names exists.
    EXPECT_EQ(ReportGlobals::ConvertTemplate(QStringLiteral("../Tallyhouse 2013/MasterStyles.css")),
              QString());
    // The override root is cleared at the end, so later tests use the normal application paths.
    AppPaths::setOverrideRoot(QString());
}
