// Bracket pages, bracket links and the picks query, and the site writer on a
// real 2014 pool written into a folder.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/platform/Progress.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/WebSite.h"
#include "core/reports/BracketPages.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportSaveAs.h"
#include "core/reports/SiteManifest.h"
#include "core/resources/ResourceText.h"
#include "core/session/PoolSession.h"
#include "core/store/TallyhouseGlobals.h"
#include "support/RecordingProgress.h"
#include "support/ReportFixtures.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The worked example of the picks query: the First Four on the default
// targets, each team's ID its position.
EntryClass workedExample() {
    EntryClass e;
    e.name = QStringLiteral("Lucky #7 & Co");
    e.score = 120;
    qint32 seat[136] = {};
    for (int n = 1; n <= 68; ++n)
        seat[n] = n;
    e.setPicks(64, 65);
    seat[6] = 65;
    e.setPicks(65, 22);
    e.setPicks(66, 0);
    e.setPicks(67, -50);
    seat[50] = 50;
    const QList<int> lower{1, 3, 4, 62};
    for (int g = 1; g <= 62; ++g) {
        const qint32 pick = lower.contains(g) ? seat[2 * g] : seat[2 * g - 1];
        e.setPicks(g, g == 2 ? 3 : pick);
        seat[64 + g] = e.picks(g);
    }
    e.setPicks(63, 0);
    return e;
}

struct CodeCase {
    const char *firstFour;
    bool example; // the worked example, else an empty bracket
    const char *picks;
    const char *notMade;
};

} // namespace

TEST(BracketLinksTest, PicksCodesOfTheWorkedCases) {
    const QList<TeamClass> teams = SamplePool::teams();
    const CodeCase cases[] = {
        {"6,22,34,50", true, "23B000000000000004", "080000000000000002"},
        {"6,22,34,50", false, "000000000000000000", "AAFFFFFFFFFFFFFFFE"},
        {",,,", false, "AA0000000000000000", "AAFFFFFFFFFFFFFFFE"},
    };
    for (const CodeCase &c : cases) {
        QString picks, notMade;
        const EntryClass entry = c.example ? workedExample() : EntryClass();
        ASSERT_TRUE(BracketLinks::EncodePicks(entry, teams, QLatin1String(c.firstFour), picks, notMade));
        EXPECT_EQ(picks, QLatin1String(c.picks)) << c.firstFour;
        EXPECT_EQ(notMade, QLatin1String(c.notMade)) << c.firstFour;
    }
    QString picks, notMade;
    EXPECT_FALSE(BracketLinks::EncodePicks(EntryClass(), teams, QStringLiteral("6,22,34"), picks, notMade));
    EXPECT_FALSE(
        BracketLinks::EncodePicks(EntryClass(), teams, QStringLiteral("6,22,34,200"), picks, notMade));
}

TEST(BracketLinksTest, QueryLinkEncodesEveryValue) {
    const QList<TeamClass> teams = SamplePool::teams();
    const QList<EntryClass> entries{EntryClass()};
    const QStringList regions;
    FileClass fc;
    QStringList warnings;
    BracketPool pool{fc, entries, teams, regions, 0};
    EXPECT_EQ(
        BracketLinks::GetBracketWebLink(pool, workedExample(), QStringLiteral(".htm"), warnings),
        QStringLiteral("Bracket.htm?picks=23B000000000000004&name=Lucky%20%237%20%26%20Co&email=&score=120"
                       "&picksNotMade=080000000000000002"));

    EntryClass hostile = workedExample();
    hostile.name = QStringLiteral("<b>\"x\"</b>&i1=\u00e9");
    hostile.email = QStringLiteral("a b@c.d");
    hostile.info[0] = QStringLiteral("line\r\nbreak?");
    hostile.tie = QStringLiteral("1 0");
    hostile.score = 12.5;
    fc.SetBoolean(QStringLiteral("Include Email Link on Brackets"), true);
    fc.SetBoolean(QStringLiteral("Include Info0 on Brackets"), true);
    pool.tiebreaker = 1;
    EXPECT_EQ(
        BracketLinks::GetBracketWebLink(pool, hostile, QStringLiteral(".html"), warnings),
        QStringLiteral("Bracket.html?picks=23B000000000000004&name=%3Cb%3E%22x%22%3C%2Fb%3E%26i1%3D%C3%A9"
                       "&email=ab%40c.d&i1=linebreak%3F&tie=1%200&score=12.5"
                       "&picksNotMade=080000000000000002"));
    EXPECT_TRUE(warnings.isEmpty());

    fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false);
    hostile.ID = 42;
    EXPECT_EQ(BracketLinks::GetBracketWebLink(pool, hostile, QStringLiteral(".htm"), warnings),
              QStringLiteral("bracket42.htm"));
    fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), true);
    fc.SetString(QStringLiteral("First Four Next Team Indexes"), QStringLiteral("1,2"));
    BracketLinks::GetBracketWebLink(pool, hostile, QStringLiteral(".htm"), warnings);
    EXPECT_EQ(warnings, QStringList{hostile.name});
}

namespace {
// A pool in memory with small templates of our own, so each placeholder's
// value can be read off the page.
struct SmallPool {
    ReportFixtures::MemoryReportPool reportPool;
    ScriptedPrompter prompter;
    QList<TeamClass> teams = SamplePool::teams();
    QList<EntryClass> entries;
    QStringList regions{QStringLiteral("East & <West>"), QStringLiteral("South"), QStringLiteral("Midwest"),
                        QStringLiteral("West")};
    std::unique_ptr<ReportManager> rc;

    SmallPool() {
        ReportManager::LoadDefaultReportsArray(reportPool.set);
        FileClass &fc = reportPool.fc;
        fc.SetString(QStringLiteral("ReportTemplate.htm"),
                     QStringLiteral("[#report_title#][#report_title#][#report_links#][#report#]"
                                    "[@import url(\"MasterStyles.css\");][#date#][#SortTableScript#]"));
        fc.SetString(QStringLiteral("MasterStyles.css"), QStringLiteral("M;"));
        fc.SetString(QStringLiteral("BracketStyles.css"), QStringLiteral("B;"));
        fc.SetBoolean(QStringLiteral("Display Report Date"), false);
        EntryClass results;
        results.setPicks(1, 1); // decided
        results.setPicks(64, 65);
        entries << results;
        rc = std::make_unique<ReportManager>(reportPool, prompter);
        rc->SetReports();
        rc->PrefDisplayReportDate = false;
        rc->PrefDisplayReportTime = false;
    }
    BracketPool pool(qint32 tiebreaker = 0) const {
        return BracketPool{reportPool.fc, entries, teams, regions, tiebreaker};
    }
};
} // namespace

TEST(BracketPageTest, PlaceholdersGetTheirValues) {
    SmallPool p;
    p.reportPool.fc.SetString(
        QStringLiteral("BracketTemplate.htm"),
        QStringLiteral("name=#name#,#name#;r1=#region_1#,#region_1#;t6=#team_6#;t1=#team_1#;"
                       "pk0=#pk0#;pk1=#pk1#;pk2=#pk2#;pk3=#pk3#;pk64=#pk64#;"
                       "mail=#email#;i1=#info1#;s=#score#;tb=#tiebreaker#;x=#other#"));
    EntryClass e;
    e.ID = 3;
    e.name = QStringLiteral("<script>alert(1)</script>");
    e.email = QStringLiteral("x\"@y.z");
    e.info[0] = QStringLiteral("#score#");
    e.tie = QStringLiteral("140");
    e.score = 120;
    e.setPicks(1, 1); // decided, correct
    e.correctPicks[1] = true;
    e.setPicks(2, 3);  // undecided, team 3 eliminated
    e.setPicks(3, 5);  // undecided, team 5 still in
    e.setPicks(64, 6); // First Four decided, wrong
    const BracketPool pool = p.pool(1);
    BracketPageBuilder builder(*p.rc, pool);
    QString error;
    const QString page = builder.BuildBracket(e, &error);
    EXPECT_TRUE(error.isEmpty());
    const QString title = QStringLiteral("Bracket: &lt;script&gt;alert(1)&lt;/script&gt;");
    EXPECT_TRUE(
        page.startsWith(QLatin1Char('[') + title + QStringLiteral("][") + title + QStringLiteral("][<form")))
        << page.left(200).toStdString();
    const QString expectedBody = QStringLiteral(
        "name=&lt;script&gt;alert(1)&lt;/script&gt;,#name#;r1=East &amp; &lt;West&gt;,East &amp; "
        "&lt;West&gt;;t6=<span class=\"inc\">T6</span>;t1=T1 (21-1);pk0=;pk1=<span "
        "class=\"cor\">T1</span>;pk2=<span class=\"inc\">T3</span>;pk3=T5;pk64=<span "
        "class=\"inc\">T6</span>;mail=<a href=\"mailto:x&quot;@y.z\">x&quot;@y.z</a>;i1=#score#;"
        "s=120;tb=Tiebreaker: 140;x=#other#");
    EXPECT_TRUE(page.contains(QLatin1Char('[') + expectedBody + QLatin1Char(']'))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("[M;B;]")));

    // Marking off: plain picks and no score; the First Four target keeps its marks.
    p.reportPool.fc.SetBoolean(QStringLiteral("Web Bkt Correct & Incorrect"), false);
    p.reportPool.fc.SetBoolean(QStringLiteral("BracketLink Opens in new Window"), true);
    BracketPageBuilder plain(*p.rc, pool);
    const QString page2 = plain.BuildBracket(e);
    EXPECT_TRUE(page2.contains(QStringLiteral("t6=<span class=\"inc\">T6</span>;"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("pk1=T1;pk2=T3;")));
    EXPECT_TRUE(page2.contains(QStringLiteral(";s=;")));
    EXPECT_TRUE(page2.contains(QStringLiteral("][&nbsp;][")));

    // A pick outside the team list: no page, and the message.
    e.setPicks(5, 500);
    EXPECT_TRUE(plain.BuildBracket(e, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("Could not create the 'Bracket' file as it appears to be in use."));
}

TEST(BracketPageTest, VariableBlockOfTheScriptPage) {
    SmallPool p;
    p.teams[2].abbr = QStringLiteral("a\"</script>\\");
    BracketPool pool = p.pool();
    {
        BracketPageBuilder builder(*p.rc, pool);
        const QStringList lines = builder.variableBlock().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("tm[1]=\"T1\"; rec[1]=\" (21-1)\"; tm[2]=\"a\\u0022\\u003c/"
                                               "script\\u003e\\u005c\"; ")))
            << lines[0].toStdString();
        EXPECT_EQ(lines[0].count(QStringLiteral("tm[")), 68);
        EXPECT_EQ(lines[1].count(QStringLiteral("key[")), 67);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("key[1]=\"T1\"; key[2]=\"\"; ")));
        EXPECT_TRUE(
            lines[2].startsWith(QStringLiteral("tm_elim[1]=false; tm_elim[2]=false; tm_elim[3]=true; ")));
        EXPECT_TRUE(lines[2].endsWith(QStringLiteral("tm_elim[68]=false; usingFirstFour = true;"
                                                     "var firstFourStr=\",6,22,34,50,\";")))
            << lines[2].toStdString();
    }
    p.reportPool.fc.SetBoolean(QStringLiteral("Web Display Team Records"), false);
    p.reportPool.fc.SetString(QStringLiteral("First Four Next Team Indexes"), QStringLiteral(",,,"));
    BracketPageBuilder builder(*p.rc, pool);
    const QString block = builder.variableBlock();
    EXPECT_TRUE(block.startsWith(QStringLiteral("tm[1]=\"T1\"; rec[1]=\"\";tm[2]=")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("usingFirstFour = false;var firstFourStr=\",,,,,\";")));

    // The script page: the block replaces the marker, the script and styles go in.
    const QString page = builder.BuildBracketJAVA();
    EXPECT_FALSE(page.contains(QStringLiteral("<!-- INIT VARS -->")));
    EXPECT_TRUE(page.contains(QStringLiteral("var firstFourStr=\",,,,,\";")));
    EXPECT_TRUE(page.startsWith(QStringLiteral("[Bracket][Bracket][<form")));
    EXPECT_TRUE(page.contains(QStringLiteral("East &amp; &lt;West&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("[M;B;]")));
}

namespace {
// A pool open in a session of its own, whose site is written as Build
// Website writes it.
struct RealPool {
    ScriptedPrompter prompter;
    PoolSession session{prompter};
    PoolDocument &doc = session.document();
    ReportManager &rc = session.reportManager();

    RealPool() {
        doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
        doc.AddEntry(QStringLiteral("Ann"));
        doc.AddEntry(QStringLiteral("<img src=x onerror=alert(1)>"));
        for (int i = 1; i < doc.entries().size(); ++i) {
            for (int g = 1; g <= 32; ++g)
                doc.SetPick(i, g, g * 2 - 1 + i % 2);
        }
        for (int g = 1; g <= 16; ++g)
            doc.SetPick(0, g, g * 2 - 1);
        // A fixed clock: pages built a minute apart carry the same date line.
        rc.clock = [] { return QDateTime(QDate(2014, 3, 20), QTime(21, 5)); };
        session.loadReportSet();
    }
};
} // namespace

namespace {
// The id of a process that has ended: a child that exited and was reaped.
pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

void touchFile(const QString &path, const QByteArray &bytes = QByteArray("half a page")) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}
} // namespace

// What a build killed half way left in the site folder goes at the next
// build, whichever bracket pages it writes: the temporary pages of that
// build (of any page, also one this build does not write) and the staging
// folders of earlier builds that hold nothing but their bracket pages.
// Nothing else goes: not a folder named as those were that holds anything
// else, a link or file of such a name, a temporary of a process still
// running, or the manager's own files.
TEST(WebSiteWriterTest, LeftoversOfKilledBuildsAreCleared) {
    RealPool p;
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QDir site(dir.path());
    const pid_t ended = endedProcess();
    const auto temporary = [ended](const QString &page, const char *rest) {
        return QStringLiteral(".%1.%2%3").arg(page).arg(ended).arg(QLatin1String(rest));
    };
    QFile kept(QDir(outside.path()).filePath(QStringLiteral("keep.htm")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    ASSERT_TRUE(QFile::link(outside.path(), site.filePath(QStringLiteral(".tallyhouse-brackets-LINK00"))));
    touchFile(site.filePath(QStringLiteral(".tallyhouse-brackets-FILE00")));
    ASSERT_TRUE(site.mkpath(QStringLiteral(".tallyhouse-brackets-notours")));
    // Named as a staging folder, but holding what no build put there.
    ASSERT_TRUE(site.mkpath(QStringLiteral(".tallyhouse-brackets-ZZZZZZ/deep")));
    touchFile(site.filePath(QStringLiteral(".tallyhouse-brackets-ZZZZZZ/deep/bracket7.htm")));
    touchFile(site.filePath(QStringLiteral(".tallyhouse-brackets-ZZZZZZ/bracket8.htm")));
    touchFile(site.filePath(QStringLiteral(".tallyhouse-brackets-ZZZZZZ/notes.txt")), "the manager's");
    ASSERT_TRUE(site.mkpath(QStringLiteral("photos")));
    const QString running = QStringLiteral(".PoolStandings.htm.%1-0-0123abcd.tmp").arg(::getpid());
    const QStringList others{QStringLiteral(".PoolStandings.htm.1-0-0123abcd.tmp.bak"),
                             QStringLiteral("mynotes.txt")};
    for (const QString &name : others + QStringList{running})
        touchFile(site.filePath(name), "the manager's");

    for (const bool java : {true, false}) {
        SCOPED_TRACE(java ? "script-driven page" : "one page per entry");
        // A killed build's staging folder, full of pages, and its
        // temporary pages: of pages this build writes and of others.
        ASSERT_TRUE(site.mkpath(QStringLiteral(".tallyhouse-brackets-a1B2c3")));
        for (const QString &page : {QStringLiteral("bracket7.htm"), QStringLiteral("bracket12.html")})
            touchFile(site.filePath(QStringLiteral(".tallyhouse-brackets-a1B2c3/") + page));
        const QStringList leftovers{temporary(QStringLiteral("PoolStandings.htm"), "-0-0123abcd.tmp"),
                                    temporary(QStringLiteral("bracket1.htm"), "-17-deadbeef.tmp"),
                                    temporary(QStringLiteral("bracket99999.htm"), "-3-00000000.tmp"),
                                    temporary(QStringLiteral("Bracket.htm"), "-9-0badf00d.tmp"),
                                    temporary(SiteManifest::kFileName, "-4-12345678.tmp")};
        for (const QString &name : leftovers)
            touchFile(site.filePath(name));
        // A link of a temporary page's name is none of ours.
        const QString link = temporary(QStringLiteral("PickSummary.htm"), "-5-0123abcd.tmp");
        ASSERT_TRUE(QFile::link(kept.fileName(), site.filePath(link)));

        p.doc.changeSettings(
            [java](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), java); });
        const WebSiteWriter::Result result = p.session.buildSite(dir.path());
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        const QStringList left =
            site.entryList({QStringLiteral(".tallyhouse-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
        EXPECT_EQ(left, (QStringList{QStringLiteral(".tallyhouse-brackets-FILE00"),
                                     QStringLiteral(".tallyhouse-brackets-LINK00"),
                                     QStringLiteral(".tallyhouse-brackets-notours"),
                                     QStringLiteral(".tallyhouse-brackets-ZZZZZZ"),
                                     QStringLiteral(".tallyhouse-site")}));
        QStringList hidden =
            site.entryList({QStringLiteral(".*.tmp*")},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        hidden.sort();
        QStringList expected{running, link, others.first()};
        expected.sort();
        EXPECT_EQ(hidden, expected);
        for (const QString &name : others + QStringList{running})
            EXPECT_EQ(readFile(site.filePath(name)), QStringLiteral("the manager's")) << name.toStdString();
        EXPECT_EQ(QDir(site.filePath(QStringLiteral(".tallyhouse-brackets-ZZZZZZ")))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("bracket8.htm"), QStringLiteral("deep"),
                               QStringLiteral("notes.txt")}));
        EXPECT_TRUE(
            QFile::exists(site.filePath(QStringLiteral(".tallyhouse-brackets-ZZZZZZ/deep/bracket7.htm"))));
        EXPECT_TRUE(QFile::exists(kept.fileName()));
        EXPECT_TRUE(site.exists(QStringLiteral("photos")));
        ASSERT_TRUE(QFile::remove(site.filePath(link)));
    }
}

TEST(WebSiteWriterTest, WritesTheCheckedReportsAndTheBracketPages) {
    RealPool p;
    QTemporaryDir dir;
    WebSiteWriter::Result result = p.session.buildSite(dir.path());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("Bracket.htm")));
    EXPECT_TRUE(files.contains(QStringLiteral("PoolStandings.htm")));
    EXPECT_FALSE(files.contains(QStringLiteral("bracket1.htm")));
    const QString standings = readFile(dir.filePath(QStringLiteral("PoolStandings.htm")));
    EXPECT_TRUE(standings.contains(QStringLiteral("href=\"Bracket.htm?picks=")));
    EXPECT_FALSE(standings.contains(QStringLiteral("<img src=x")));

    // One page per entry, and XML copies of the table reports; every custom
    // report is put on the site.
    QList<ReportClass> reports = p.doc.reports();
    for (ReportClass &r : reports) {
        if (r.subreport == ReportClass::kCustom)
            r.show = true;
    }
    p.doc.SetReports(reports);
    p.doc.changeSettings([](FileClass &fc) {
        fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false);
        fc.SetBoolean(QStringLiteral("Create XML Files"), true);
    });
    QTemporaryDir second;
    result = p.session.buildSite(second.path());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    files = QDir(second.path()).entryList(QDir::Files);
    for (const EntryClass &e : p.doc.entries().mid(1))
        EXPECT_TRUE(files.contains(QStringLiteral("bracket%1.htm").arg(e.ID)))
            << files.join(u' ').toStdString();
    // One page per entry and none for The Results, which has no bracket of its own.
    EXPECT_EQ(files.filter(QRegularExpression(QStringLiteral("^bracket\\d+\\.htm$"))).size(),
              p.doc.entries().size() - 1)
        << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("PoolStandings.xml")));
    // XML copies are of tables: none of a custom report, whose page is written.
    int customReports = 0;
    for (const ReportClass &r : p.doc.reports()) {
        if (r.subreport != ReportClass::kCustom)
            continue;
        const QString web = TallyhouseGlobals::GetValidWebName(r.name);
        if (!files.contains(web + QStringLiteral(".htm")))
            continue;
        ++customReports;
        EXPECT_FALSE(files.contains(web + QStringLiteral(".xml"))) << web.toStdString();
    }
    EXPECT_GT(customReports, 0);
    EXPECT_FALSE(files.contains(QStringLiteral("Bracket.htm")));
    const QString hostile =
        readFile(second.filePath(QStringLiteral("bracket%1.htm").arg(p.doc.entries().at(2).ID)));
    EXPECT_TRUE(hostile.contains(QStringLiteral("Bracket: &lt;img src=x onerror=alert(1)&gt;")));
    EXPECT_FALSE(hostile.contains(QStringLiteral("<img src=x")));
    EXPECT_FALSE(hostile.contains(QStringLiteral("#team_")));
    EXPECT_FALSE(hostile.contains(QStringLiteral("#pk")));

    // Bracket links that open a window of their own, sized by the setting.
    p.doc.changeSettings([](FileClass &fc) {
        fc.SetBoolean(QStringLiteral("BracketLink Opens in new Window"), true);
        fc.SetString(QStringLiteral("BracketLink Window Popup Dimensions"),
                     QStringLiteral("800,x');alert(1)"));
    });
    QTemporaryDir third;
    ASSERT_TRUE(p.session.buildSite(third.path()).ok);
    const QString popup = readFile(third.filePath(QStringLiteral("PoolStandings.htm")));
    EXPECT_TRUE(
        popup.contains(QStringLiteral("onclick=\"window.open(this.href,this.target,'width=800,height=750,")))
        << popup.toStdString();
    EXPECT_FALSE(popup.contains(QStringLiteral("');alert(1)")));

    // A folder that cannot be written: a message, no success.
    result = p.session.buildSite(dir.filePath(QStringLiteral("missing/folder")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
}

namespace {
// A progress window whose Cancel is clicked when it has been asked a given
// number of times whether it was.
class CancellingProgress : public Progress {
public:
    explicit CancellingProgress(int cancelAt) : cancelAt_(cancelAt) {}
    void begin(const QString &, int, bool) override {}
    void setLabel(const QString &) override {}
    void setMaximum(int) override {}
    void setValue(int value) override { value_ = value; }
    int value() const override { return value_; }
    bool wasCanceled() const override { return ++asked_ >= cancelAt_; }
    void end() override {}

private:
    int cancelAt_;
    mutable int asked_ = 0;
    int value_ = 0;
};

// Enough entries for several batches of bracket pages, each with picks and a
// name of its own, and a page of its own on the site.
void addEntrants(RealPool &p, int count) {
    for (int i = 0; i < count; ++i) {
        const int e = p.doc.AddEntry(QStringLiteral("Entrant %1").arg(i));
        for (int g = 1; g <= 32; ++g)
            p.doc.SetPick(e, g, (g * 7 + i) % 3 ? g * 2 - 1 : g * 2);
    }
    p.doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
}
} // namespace

TEST(WebSiteWriterTest, EveryBracketPageIsItsOwnEntrysAndCancellingKeepsThoseBefore) {
    RealPool p;
    addEntrants(p, 150);
    p.session.bringReportsUpToDate();
    const BracketPool pool = WebSite::bracketPool(p.doc);
    WebSiteWriter writer(p.rc, pool);
    const BracketPageBuilder builder(p.rc, pool);

    QTemporaryDir dir;
    const WebSiteWriter::Result all = writer.BuildBrackets(dir.path(), nullptr);
    ASSERT_TRUE(all.ok) << all.message.toStdString();
    ASSERT_EQ(all.files.size(), p.doc.entries().size() - 1);
    for (int j = 1; j < p.doc.entries().size(); ++j) {
        const EntryClass &entry = p.doc.entries().at(j);
        const QString name = QStringLiteral("bracket%1.htm").arg(entry.ID);
        EXPECT_EQ(all.files.at(j - 1), name);
        QFile page(dir.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(page.readAll(), builder.BuildBracket(entry).toUtf8()) << name.toStdString();
    }

    // Cancelled as the 100th page is about to be made: the 99 before it are
    // written, none after.
    QTemporaryDir cancelled;
    CancellingProgress progress(100);
    const WebSiteWriter::Result part = writer.BuildBrackets(cancelled.path(), &progress);
    EXPECT_TRUE(part.cancelled);
    ASSERT_EQ(part.files, all.files.mid(0, 99));
    QStringList expected = part.files;
    expected.sort();
    QStringList written = QDir(cancelled.path()).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, expected);
}

// The bracket pages are made by several threads and moved into place while
// the next ones are made: the site they give, built over an earlier site,
// is byte for byte the one built into an empty folder, each page the one a
// single builder makes of its entry.
TEST(WebSiteWriterTest, ASiteBuiltOverAnEarlierOneIsTheSiteBuiltAfresh) {
    RealPool p;
    addEntrants(p, 140);
    // No clock on the pages: two builds a minute apart are the same.
    p.rc.PrefDisplayReportDate = false;
    p.rc.PrefDisplayReportTime = false;
    QTemporaryDir over;
    ASSERT_TRUE(p.session.buildSite(over.path()).ok);

    // A result later: most pages change.
    for (int g = 17; g <= 32; ++g)
        p.doc.SetPick(0, g, g * 2);
    const WebSiteWriter::Result rebuilt = p.session.buildSite(over.path());
    ASSERT_TRUE(rebuilt.ok) << rebuilt.message.toStdString();
    QTemporaryDir fresh;
    const WebSiteWriter::Result afresh = p.session.buildSite(fresh.path());
    ASSERT_TRUE(afresh.ok) << afresh.message.toStdString();
    EXPECT_EQ(rebuilt.files, afresh.files);

    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList names = QDir(fresh.path()).entryList(all, QDir::Name);
    ASSERT_EQ(QDir(over.path()).entryList(all, QDir::Name), names);
    // The list of the site's pages holds when each file was written.
    for (const QString &name : names) {
        if (name == SiteManifest::kFileName)
            continue;
        EXPECT_EQ(readFile(QDir(over.path()).filePath(name)), readFile(QDir(fresh.path()).filePath(name)))
            << name.toStdString();
    }

    const BracketPool pool = WebSite::bracketPool(p.doc);
    const BracketPageBuilder builder(p.rc, pool);
    for (int j = 1; j < p.doc.entries().size(); ++j) {
        const EntryClass &entry = p.doc.entries().at(j);
        EXPECT_EQ(readFile(QDir(over.path()).filePath(QStringLiteral("bracket%1.htm").arg(entry.ID))),
                  builder.BuildBracket(entry))
            << j;
    }
}

namespace {
void writeText(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

qsizetype indexOfReport(const QList<ReportClass> &reports, const QString &name) {
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (reports.at(i).name == name)
            return i;
    }
    return -1;
}
} // namespace

// A build into the folder of an earlier one removes the earlier pages of its
// own that no longer belong to the pool, and touches no other file.
TEST(WebSiteWriterTest, ARebuildRemovesItsOwnPagesThatNoLongerBelong) {
    RealPool p;
    addEntrants(p, 30);
    QTemporaryDir dir;
    const QDir site(dir.path());
    auto page = [](qint32 id) { return QStringLiteral("bracket%1.htm").arg(id); };
    // The manager's own files, one named as a bracket page is.
    const QStringList managers{QStringLiteral("index.html"), QStringLiteral("photo.jpg"), page(99999)};
    for (const QString &name : managers)
        writeText(site.filePath(name), "the manager's");
    ASSERT_TRUE(site.mkpath(QStringLiteral("pictures")));
    ASSERT_TRUE(p.session.buildSite(dir.path()).ok);

    // Two entrants deleted; the page of one was changed by hand since. A
    // report renamed, another no longer checked.
    const int count = int(p.doc.entries().size());
    const qint32 deleted = p.doc.entries().at(count - 1).ID;
    const qint32 edited = p.doc.entries().at(count - 2).ID;
    ASSERT_TRUE(site.exists(page(deleted)));
    ASSERT_TRUE(QFile::remove(site.filePath(page(edited))));
    writeText(site.filePath(page(edited)), "kept by hand");
    p.doc.DeleteEntries({count - 1, count - 2});
    QList<ReportClass> reports = p.doc.reports();
    const qsizetype renamed = indexOfReport(reports, QStringLiteral("Pick Summary"));
    const qsizetype unchecked = indexOfReport(reports, QStringLiteral("Tournament Results"));
    ASSERT_GE(renamed, 0);
    ASSERT_GE(unchecked, 0);
    reports[renamed].name = QStringLiteral("Pick Totals");
    reports[unchecked].show = false;
    p.doc.SetReports(reports);
    ASSERT_TRUE(site.exists(QStringLiteral("PickSummary.htm")));
    ASSERT_TRUE(site.exists(QStringLiteral("TournamentResults.htm")));

    const WebSiteWriter::Result second = p.session.buildSite(dir.path());
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(second.removed, (QStringList{QStringLiteral("PickSummary.htm"), page(deleted)}));
    EXPECT_FALSE(site.exists(page(deleted)));
    EXPECT_FALSE(site.exists(QStringLiteral("PickSummary.htm")));
    EXPECT_TRUE(site.exists(QStringLiteral("PickTotals.htm")));
    EXPECT_TRUE(site.exists(QStringLiteral("TournamentResults.htm")));
    EXPECT_EQ(readFile(site.filePath(page(edited))), QStringLiteral("kept by hand"));
    for (const QString &name : managers)
        EXPECT_EQ(readFile(site.filePath(name)), QStringLiteral("the manager's")) << name.toStdString();
    EXPECT_TRUE(site.exists(QStringLiteral("pictures")));
    for (const EntryClass &e : p.doc.entries().mid(1))
        EXPECT_TRUE(site.exists(page(e.ID))) << e.ID;

    // With the script-driven page the entries' own pages stay, but not that
    // of an entry deleted since; a build cancelled half way removes nothing.
    p.doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), true); });
    const qint32 gone = p.doc.entries().at(1).ID;
    p.doc.DeleteEntries({1});
    p.doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
    {
        p.session.bringReportsUpToDate();
        const BracketPool pool = WebSite::bracketPool(p.doc);
        CancellingProgress progress(5);
        const WebSiteWriter::Result cancelled =
            WebSiteWriter(p.rc, pool).CreateAllWebReports(dir.path(), &progress);
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_TRUE(cancelled.removed.isEmpty());
        EXPECT_TRUE(site.exists(page(gone)));
    }
    p.doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), true); });
    const WebSiteWriter::Result script = p.session.buildSite(dir.path());
    ASSERT_TRUE(script.ok) << script.message.toStdString();
    EXPECT_EQ(script.removed, QStringList{page(gone)});
    EXPECT_TRUE(site.exists(QStringLiteral("Bracket.htm")));
    for (const EntryClass &e : p.doc.entries().mid(1))
        EXPECT_TRUE(site.exists(page(e.ID))) << e.ID;
    for (const QString &name : managers)
        EXPECT_TRUE(site.exists(name)) << name.toStdString();
}

namespace {
// A progress window that, the first time a label is set, puts links at the
// given names: links made while the site is being built.
class LinkingProgress : public RecordingProgress {
public:
    explicit LinkingProgress(std::function<void()> link) : link_(std::move(link)) {}
    void setLabel(const QString &label) override {
        RecordingProgress::setLabel(label);
        if (link_)
            std::exchange(link_, nullptr)();
    }

private:
    std::function<void()> link_;
};
} // namespace

// Others may write into a site folder: a link they put at the name of one of
// the site's pages (a bracket page in both modes, a report page, an XML copy)
// or of its list of pages is replaced by the page, and the file it points to
// outside the folder stays as it was, whether the link was there before the
// build or appeared while it ran. A link at a name the build does not write
// stays.
TEST(WebSiteWriterTest, LinksAtThePagesNamesAreReplacedNeverFollowed) {
    RealPool p;
    p.doc.changeSettings([](FileClass &fc) { fc.SetBoolean(QStringLiteral("Create XML Files"), true); });
    const QString entryPage = QStringLiteral("bracket%1.htm").arg(p.doc.entries().at(1).ID);
    for (const bool java : {true, false}) {
        for (const bool during : {false, true}) {
            SCOPED_TRACE(std::string(java ? "script-driven page" : "one page per entry") +
                         (during ? ", links made during the build" : ", links made before"));
            p.doc.changeSettings(
                [java](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), java); });
            QTemporaryDir dir;
            QTemporaryDir outside;
            const QDir site(dir.path());
            const QStringList names{java ? QStringLiteral("Bracket.htm") : entryPage,
                                    QStringLiteral("PoolStandings.htm"), QStringLiteral("PoolStandings.xml"),
                                    SiteManifest::kFileName};
            const QString theirs = QDir(outside.path()).filePath(QStringLiteral("v1.txt"));
            const QString other = QStringLiteral("notes.htm");
            writeText(theirs, "the manager's own");
            const auto link = [&] {
                for (const QString &name : names + QStringList{other})
                    ASSERT_TRUE(QFile::link(theirs, site.filePath(name))) << name.toStdString();
            };
            LinkingProgress progress(during ? std::function<void()>(link) : nullptr);
            if (!during)
                link();
            const WebSiteWriter::Result result = p.session.buildSite(dir.path(), &progress);
            ASSERT_TRUE(result.ok) << result.message.toStdString();
            EXPECT_EQ(readFile(theirs), QStringLiteral("the manager's own"));
            EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("v1.txt")});
            for (const QString &name : names) {
                const QFileInfo page(site.filePath(name));
                EXPECT_TRUE(page.isFile() && !page.isSymLink()) << name.toStdString();
            }
            EXPECT_FALSE(readFile(site.filePath(names.first())).isEmpty());
            EXPECT_TRUE(
                readFile(site.filePath(SiteManifest::kFileName)).startsWith(QStringLiteral("Tallyhouse")));
            EXPECT_TRUE(QFileInfo(site.filePath(other)).isSymLink());
            // The list holds the pages as they are now.
            const SiteManifest list = SiteManifest::read(dir.path());
            ASSERT_TRUE(list.found());
            for (const SiteManifest::Page &page : list.pages())
                EXPECT_EQ(page.stamp, AtomicFile::stampOf(site.filePath(page.name)))
                    << page.name.toStdString();
        }
    }
}

// A damaged list of pages names its pages strictly: a name with a NUL
// (percent-encoded, as the list writes names), a separator, or one that
// leads out of the folder is no page of the site, and no file is removed
// through it, even one whose stamp the line gives.
TEST(WebSiteWriterTest, ADamagedListOfPagesRemovesNothingItDoesNotName) {
    RealPool p;
    QTemporaryDir dir;
    const QDir site(dir.path());
    ASSERT_TRUE(site.mkpath(QStringLiteral("sub")));
    struct Case {
        const char *listed; // the name as the list writes it
        const char *file;   // the file whose stamp the line gives
    };
    const std::vector<Case> cases{
        {"mynotes.txt%00.htm", "mynotes.txt"},
        {"mynotes.txt%00", "mynotes.txt"},
        {"sub%2Fnotes.htm", "sub/notes.htm"},
        {"..%2F"
         "sub%2Fnotes.htm",
         "sub/notes.htm"},
        {"sub%5Cnotes.htm", "sub\\notes.htm"},
    };
    QByteArray list = "Tallyhouse site pages 1\n";
    for (const Case &c : cases) {
        const QString path = site.filePath(QString::fromUtf8(c.file));
        if (!QFile::exists(path))
            writeText(path, "the manager's");
        const AtomicFile::Stamp stamp = AtomicFile::stampOf(path);
        ASSERT_TRUE(stamp.valid()) << c.file;
        list += "page\treport:Gone\t" + QByteArray::number(stamp.size) + '\t' +
                QByteArray::number(stamp.modified) + '\t' + QByteArray::number(stamp.inode) + '\t' +
                c.listed + '\n';
    }
    EXPECT_TRUE(SiteManifest::parse(list).pages().isEmpty());
    writeText(site.filePath(SiteManifest::kFileName), list);

    const WebSiteWriter::Result result = p.session.buildSite(dir.path());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.removed.isEmpty()) << result.removed.join(u' ').toStdString();
    for (const Case &c : cases)
        EXPECT_EQ(readFile(site.filePath(QString::fromUtf8(c.file))), QStringLiteral("the manager's"))
            << c.file;
}

TEST(ReportSaveAsTest, FormatsFiltersAndRefusals) {
    const struct {
        const char *name;
        const char *format;
    } names[] = {{"Standings.htm", "htm"},
                 {"Standings.html", "htm"},
                 {"REPORT.TXT", "txt"},
                 {"a.xls", "xls"},
                 {"a.prn", "prn"},
                 {"a.xml", "xml"},
                 {"Standings", ""},
                 {"a.doc", ""},
                 {".htm", ""}};
    for (const auto &c : names)
        EXPECT_EQ(ReportSaveAs::formatOf(QLatin1String(c.name)), QLatin1String(c.format)) << c.name;
    EXPECT_TRUE(
        ReportSaveAs::GetLastFilter(QStringLiteral("TXT")).first().startsWith(QStringLiteral("Text (Tab")));
    EXPECT_TRUE(ReportSaveAs::GetLastFilter(QStringLiteral("xml")).first().startsWith(QStringLiteral("XML")));
    EXPECT_EQ(ReportSaveAs::GetLastFilter(QStringLiteral("htm")).size(), 5);
    EXPECT_TRUE(ReportSaveAs::GetLastFilter(QStringLiteral("doc")).isEmpty());

    RealPool p;
    p.session.bringReportsUpToDate();
    QTemporaryDir dir;
    const BracketPool pool = WebSite::bracketPool(p.doc);
    const ReportSaveAs::Plan refused =
        ReportSaveAs::plan(p.rc, pool, 0, dir.filePath(QStringLiteral("Standings")), 0, QString());
    EXPECT_EQ(refused.error, ReportSaveAs::kIncorrectName);
    EXPECT_TRUE(refused.files.isEmpty());

    const ReportSaveAs::Plan text =
        ReportSaveAs::plan(p.rc, pool, 0, dir.filePath(QStringLiteral("REPORT.TXT")), 0, QString());
    ASSERT_TRUE(text.error.isEmpty());
    QString error;
    ASSERT_TRUE(ReportSaveAs::write(text, &error)) << error.toStdString();
    const QString saved = readFile(dir.filePath(QStringLiteral("REPORT.TXT")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Ann")));
    EXPECT_TRUE(saved.contains(u'\t'));

    const ReportSaveAs::Plan page =
        ReportSaveAs::plan(p.rc, pool, 0, dir.filePath(QStringLiteral("My Standings.html")), 0, QString());
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    EXPECT_TRUE(page.derivedNames);
    const ReportSaveAs::Plan bracket =
        ReportSaveAs::plan(p.rc, pool, 8, dir.filePath(QStringLiteral("results.html")), 0, QString());
    ASSERT_EQ(bracket.files.size(), 1);
    EXPECT_EQ(bracket.files.first().fileName, QStringLiteral("results.html"));
    EXPECT_TRUE(bracket.files.first().content.contains(QStringLiteral("bkt-field")));
}
