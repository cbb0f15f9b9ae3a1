// The report table builders on small pools made by hand.
#include <gtest/gtest.h>

#include "core/model/ModelGlobals.h"
#include "core/model/PoolSettings.h"
#include "core/reports/BuiltInReports.h"
#include "core/reports/ReportBuilders.h"
#include "core/reports/ReportManager.h"

using namespace ReportBuilders;

namespace {

// 68 teams named A, B, C, ... by ID (abbreviation = name), seeded by region
// in the usual first-round order (1 meets 16, 8 meets 9, ...).
QList<TeamClass> teams() {
    static constexpr int kSeeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    QList<TeamClass> list(69);
    for (int i = 1; i <= 68; ++i) {
        TeamClass &t = list[i];
        t.ID = i;
        t.name = i <= 26 ? QString(QChar(u'A' + i - 1)) : QStringLiteral("T%1").arg(i);
        t.abbr = t.name;
        t.seed = kSeeds[(i - 1) % 16];
    }
    return list;
}

EntryClass entry(const QString &name, double score, qint32 id) {
    EntryClass e;
    e.name = name;
    e.score = score;
    e.ID = id;
    return e;
}

ReportSnapshot pool(const QList<EntryClass> &entries) {
    ReportSnapshot s;
    s.entries = entries;
    s.teams = teams();
    s.regionNames = {QStringLiteral("East"), QStringLiteral("So"), QStringLiteral("Midwest"),
                     QStringLiteral("West"), QString()};
    s.teamsLeft = 20;
    QList<ReportClass> reports;
    ReportManager::LoadDefaultReportsArray(reports);
    s.reports = reports;
    return s;
}

QStringList column(const ReportRows &rows, int c) {
    QStringList out;
    for (const ReportRow &row : rows)
        out << row.value(c).text;
    return out;
}

// The row whose name cell reads name.
ReportRow rowOf(const ReportRows &rows, const QString &name) {
    for (const ReportRow &row : rows) {
        if (row.value(2).text == name)
            return row;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return ReportRow(34);
}

} // namespace

TEST(StandingsBuilder, RanksBogusKeyRowAndMovement) {
    EntryClass results = entry(QStringLiteral("The Results"), 60, 0);
    EntryClass a = entry(QStringLiteral("Ann"), 50, 1);
    a.base = QStringList{QString(), QStringLiteral("5"), QStringLiteral("3")};
    EntryClass b = entry(QStringLiteral("Bob"), 50, 2);
    b.base = QStringList{QString(), QStringLiteral("2"), QStringLiteral("4")};
    EntryClass bogus = entry(QStringLiteral("Bogus"), 45, 3);
    bogus.bogus = true;
    EntryClass c = entry(QStringLiteral("Cid"), 40, 4);
    c.base = QStringList{QString(), QStringLiteral("4")};
    EntryClass quick = entry(QStringLiteral("Quick"), 70, 5);
    quick.ziviRaz = true;
    ReportSnapshot s = pool({results, a, b, bogus, c, quick});
    s.store.SetString(QStringLiteral("Report UP Image URL v2"), QStringLiteral("<img up>"));
    // Each entry's own bracket page (the script-driven page's links are the
    // bracket links' own tests).
    s.store.SetBoolean(QStringLiteral("Use Javascript Brackets"), false);

    const ReportRows rows = CreateDSstandings(s, false, true);
    ASSERT_EQ(rows.size(), 5); // four entries of the main group and the key row
    // Ann and Bob tie at 50 in either order; the rest follow by score.
    EXPECT_EQ(column(rows, 2).mid(3), (QStringList{QStringLiteral("Bogus"), QStringLiteral("Cid")}));
    EXPECT_EQ(column(rows, 2).at(0), QStringLiteral("The Results"));
    const struct {
        QString name;
        QString rank;
        QString movement;
    } expected[] = {{QStringLiteral("The Results"), QStringLiteral("--"), QStringLiteral("--")},
                    {QStringLiteral("Ann"), QStringLiteral("1"), QStringLiteral("[+2] ")},
                    {QStringLiteral("Bob"), QStringLiteral("1"), QStringLiteral("[-2] ")},
                    {QStringLiteral("Bogus"), QStringLiteral("--"), QStringLiteral("--")},
                    {QStringLiteral("Cid"), QStringLiteral("3"), QStringLiteral("--")}};
    for (const auto &x : expected) {
        const ReportRow row = rowOf(rows, x.name);
        EXPECT_EQ(row.at(0).text, x.rank) << x.name.toStdString();
        EXPECT_EQ(row.at(1).text, x.movement) << x.name.toStdString();
        EXPECT_EQ(row.at(2).italic,
                  x.name == QStringLiteral("The Results") || x.name == QStringLiteral("Bogus"));
    }
    const ReportRow key = rowOf(rows, QStringLiteral("The Results"));
    // No page is written for The Results: its row links nowhere, unlike with
    // the script-driven page, which draws any bracket.
    EXPECT_EQ(key.at(2).kind, ReportCell::Kind::Text);
    EXPECT_EQ(key.at(2).target, QString());
    {
        ReportSnapshot java = s;
        java.store.SetBoolean(QStringLiteral("Use Javascript Brackets"), true);
        const ReportRow javaKey = rowOf(CreateDSstandings(java, false, true), QStringLiteral("The Results"));
        EXPECT_EQ(javaKey.at(2).kind, ReportCell::Kind::Link);
        EXPECT_TRUE(javaKey.at(2).target.startsWith(QStringLiteral("Bracket.htm?picks=")));
        EXPECT_TRUE(javaKey.at(2).italic);
    }
    EXPECT_EQ(key.at(9).text, QStringLiteral("60")); // filled like an entry's row
    const ReportRow ann = rowOf(rows, QStringLiteral("Ann"));
    EXPECT_EQ(ann.at(2).target, QStringLiteral("bracket1.htm"));
    EXPECT_EQ(ann.at(1).kind, ReportCell::Kind::Image);
    EXPECT_EQ(ann.at(1).target, QStringLiteral("<img up>"));
    EXPECT_EQ(rowOf(rows, QStringLiteral("Bob")).at(1).target,
              PoolSettings::defaultText(PoolSettings::reportDownImageUrl));
    for (const ReportRow &row : rows)
        EXPECT_EQ(row.size(), 34);
    // More than 16 teams left: no outcome figures, the correct-pick share stays.
    EXPECT_EQ(ann.at(28).text, QString());

    const ReportRows without = CreateDSstandings(s, false, false);
    EXPECT_EQ(without.at(1).size(), 29);
    EXPECT_EQ(without.at(1).at(27).text, QStringLiteral("Not Paid"));

    // The quick-pick group is ranked on its own; no key row without the setting.
    s.store.SetBoolean(QStringLiteral("Include Key on Reports"), false);
    const ReportRows quickRows = CreateDSstandings(s, true, true);
    ASSERT_EQ(quickRows.size(), 1);
    EXPECT_EQ(quickRows.at(0).at(0).text, QStringLiteral("1"));
    // A group without entries has no rows, not even the key row.
    s.store.SetBoolean(QStringLiteral("Include Key on Reports"), true);
    s.entries = {results, a};
    EXPECT_TRUE(CreateDSstandings(s, true, true).isEmpty());
}

TEST(StandingsBuilder, EntrantTextNeverShiftsCells) {
    EntryClass e = entry(QStringLiteral("Tab\tName\r"), 10, 7);
    e.email = QStringLiteral("a\tb@example.com");
    e.info[0] = QStringLiteral("two\rlines");
    e.info[1] = QStringLiteral("#lnk#http://evil");
    e.tie = QStringLiteral("12\t3");
    ReportSnapshot s = pool({entry(QStringLiteral("The Results"), 0, 0), e});
    const ReportRows rows = CreateDSstandings(s, false, true);
    ASSERT_EQ(rows.size(), 2);
    const ReportRow &row = rows.at(0);
    ASSERT_EQ(row.size(), 34);
    EXPECT_EQ(row.at(2).text, QStringLiteral("Tab Name") + QChar(31));
    EXPECT_EQ(row.at(4).text, QStringLiteral("two") + QChar(31) + QStringLiteral("lines"));
    EXPECT_EQ(row.at(5).kind, ReportCell::Kind::Text);
    EXPECT_EQ(row.at(5).text, QStringLiteral("#lnk#http://evil"));
    EXPECT_EQ(row.at(26).text, QStringLiteral("12 3"));
    EXPECT_EQ(row.at(27).text, QStringLiteral("Not Paid"));
}

TEST(StandingsBuilder, OutcomeFiguresAndFinalFourMarks) {
    EntryClass results = entry(QStringLiteral("The Results"), 0, 0);
    EntryClass e = entry(QStringLiteral("Ann"), 30, 1);
    e.finish = {0, 2, 0, 1, 0, 0};
    e.finishOutcomes = 8;
    e.setPicks(63, 1);
    e.setPicks(62, 2);
    e.correctPicks[63] = true;
    ReportSnapshot s = pool({results, e});
    s.teamsLeft = 4;
    s.teams[2].eliminated = true;
    s.store.SetBoolean(QStringLiteral("Final Four Compact Format"), false);
    const ReportRow row = rowOf(CreateDSstandings(s, false, true), QStringLiteral("Ann"));
    EXPECT_EQ(row.at(28).text, QStringLiteral("1"));
    EXPECT_EQ(row.at(29).text, QStringLiteral("2"));
    EXPECT_EQ(row.at(30).text, QStringLiteral("25.0%"));
    EXPECT_EQ(row.at(31).text, QStringLiteral("3"));
    EXPECT_EQ(row.at(32).text, QStringLiteral("37.5%"));
    // Games 63, 62, ...: the champion pick is correct, the finalist eliminated.
    EXPECT_EQ(row.at(19).kind, ReportCell::Kind::Correct);
    EXPECT_EQ(row.at(19).text, QStringLiteral("A"));
    EXPECT_EQ(row.at(20).kind, ReportCell::Kind::Eliminated);
    EXPECT_EQ(row.at(20).text, QStringLiteral("B"));
}

TEST(StandingsBuilder, FinishFiguresAreSharesOfTheOutcomesCounted) {
    struct Case {
        const char *what;
        qint32 teamsLeft;
        QList<qint32> finish; // Ann's counts, places 1 to 5
        qint64 counted;       // the outcomes they were counted over; 0: not current
        double bestPoss;
        QStringList cells; // Max Pts, then cells 28 to 32
    };
    const Case cases[] = {
        {"counted over all 8 outcomes", 4, {2, 0, 1, 0, 0}, 8, 44, {"44", "1", "2", "25.0%", "3", "37.5%"}},
        {"first in all 8192 outcomes walked of a 16-team bracket",
         16,
         {8192, 0, 0, 0, 0},
         8192,
         50,
         {"50", "1", "8192", "100.0%", "8192", "100.0%"}},
        {"counts of an earlier analysis: blank", 4, {2, 0, 1, 0, 0}, 0, 90, {"38", "", "", "", "", ""}},
        {"decided, ranked 2nd: old counts and best score ignored",
         1,
         {2, 0, 0, 0, 0},
         2,
         90,
         {"30", "2", "0", "0.0%", "1", "100.0%"}},
        {"more than 16 left", 20, {2, 0, 0, 0, 0}, 8, 90, {"38", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EntryClass results = entry(QStringLiteral("The Results"), 0, 0);
        EntryClass leader = entry(QStringLiteral("Lea"), 35, 1);
        leader.bestScore = 35;
        EntryClass e = entry(QStringLiteral("Ann"), 30, 2);
        e.bestScore = c.teamsLeft == 1 ? 30 : 38;
        e.finish = QList<qint32>{0} + c.finish;
        e.finishOutcomes = c.counted;
        e.bestPossScore = c.bestPoss;
        ReportSnapshot s = pool({results, leader, e});
        s.teamsLeft = c.teamsLeft;
        const ReportRow row = rowOf(CreateDSstandings(s, false, true), QStringLiteral("Ann"));
        QStringList cells{row.at(11).text};
        for (int k = 28; k <= 32; ++k)
            cells << row.at(k).text;
        EXPECT_EQ(cells, c.cells);
        if (c.teamsLeft == 1) {
            const ReportRow first = rowOf(CreateDSstandings(s, false, true), QStringLiteral("Lea"));
            EXPECT_EQ(first.at(28).text, QStringLiteral("1"));
            EXPECT_EQ(first.at(30).text, QStringLiteral("100.0%"));
        }
    }
}

TEST(PickSummaryBuilder, CountsSharesAndListedTeams) {
    EntryClass results = entry(QStringLiteral("The Results"), 0, 0);
    results.setPicks(1, 1);
    QList<EntryClass> list{results};
    for (int i = 1; i <= 3; ++i) {
        EntryClass e = entry(QStringLiteral("E%1").arg(i), 0, i);
        e.setPicks(63, 5);
        list.append(e);
    }
    list[1].setPicks(1, -1); // a pick that does not count is counted
    EntryClass bogus = entry(QStringLiteral("Bogus"), 0, 9);
    bogus.bogus = true;
    bogus.setPicks(1, 2);
    list.append(bogus);
    ReportSnapshot s = pool(list);

    ReportRows rows = CreateDSsummary(s, false);
    ASSERT_EQ(rows.size(), 68);
    EXPECT_EQ(rows.at(0).at(0).text, QStringLiteral("A"));
    EXPECT_EQ(rows.at(0).at(4).text, QStringLiteral("Still In"));
    EXPECT_EQ(rows.at(0).at(6).text, QStringLiteral("1 (33%)"));
    EXPECT_EQ(rows.at(1).at(6).text, QStringLiteral("0 (0%)"));
    EXPECT_EQ(rows.at(4).at(11).text, QStringLiteral("3 (100%)"));
    EXPECT_TRUE(CreateDSsummary(s, true).isEmpty());

    s.store.SetBoolean(QStringLiteral("Include Bogus Entries"), true);
    EXPECT_EQ(CreateDSsummary(s, false).at(1).at(6).text, QStringLiteral("1 (25%)"));

    const struct {
        QString setting;
        int rows;
        QString last;
    } cases[] = {{QStringLiteral(",,,"), 64, QStringLiteral("T64")},
                 {QStringLiteral("6,22,0,50"), 67, QStringLiteral("T68")},
                 {QStringLiteral("6,22"), 66, QStringLiteral("T66")}};
    for (const auto &c : cases) {
        s.store.SetString(QStringLiteral("First Four Next Team Indexes"), c.setting);
        rows = CreateDSsummary(s, false);
        EXPECT_EQ(rows.size(), c.rows) << c.setting.toStdString();
        EXPECT_EQ(rows.last().at(0).text, c.last) << c.setting.toStdString();
        if (c.rows == 67) {
            EXPECT_EQ(rows.at(65).at(0).text, QStringLiteral("T66"));
        }
    }
}

TEST(ComparisonBuilder, RowsLabelsAndChosenEntries) {
    EntryClass results = entry(QStringLiteral("The Results"), 0, 0);
    results.setPicks(1, 1);
    EntryClass a = entry(QStringLiteral("Ann"), 0, 10);
    a.setPicks(1, 2);
    a.setPicks(63, -3);
    EntryClass b = entry(QStringLiteral("Bob"), 0, 11);
    b.setPicks(1, 1);
    ReportSnapshot s = pool({results, a, b});

    const ReportRows empty = CompareReportCreateDS(s, {});
    ASSERT_EQ(empty.size(), 63);
    EXPECT_EQ(empty.at(0).size(), 2);
    const struct {
        int row;
        QString game;
        QString label;
    } labels[] = {{0, QStringLiteral("1"), QStringLiteral(" Rnd of 32 (Eas)")},
                  {8, QStringLiteral("9"), QStringLiteral(" Rnd of 32 (So)")},
                  {32, QStringLiteral("33"), QStringLiteral(" Sweet 16 (Eas)")},
                  {48, QStringLiteral("49"), QStringLiteral(" Great 8 (Eas)")},
                  {59, QStringLiteral("60"), QStringLiteral(" Final 4 (Wes)")},
                  {60, QStringLiteral("61"), QStringLiteral(" Finals (Left)")},
                  {61, QStringLiteral("62"), QStringLiteral(" Finals (Right)")},
                  {62, QStringLiteral("63"), QStringLiteral(" Champion")}};
    for (const auto &l : labels) {
        EXPECT_EQ(empty.at(l.row).at(0).text, l.game);
        EXPECT_EQ(empty.at(l.row).at(1).text, l.label);
    }

    const ReportRows two = CompareReportCreateDS(s, {0, 1});
    ASSERT_EQ(two.at(0).size(), 4);
    EXPECT_EQ(two.at(0).at(2).text, QStringLiteral("A"));
    EXPECT_EQ(two.at(0).at(3).text, QStringLiteral("B"));
    EXPECT_EQ(two.at(62).at(2).text, QString()); // undecided in The Results
    EXPECT_EQ(two.at(62).at(3).text, QStringLiteral("C"));

    // The choice is kept as entry IDs: deleting an entry removes its column.
    s.store.SetArrayInteger(PoolSettings::reportsCompareIdArray.name(), compareIds(s.entries, {2, 0, 1}));
    EXPECT_EQ(compareIndexes(s.store, s.entries), (QList<int>{2, 0, 1}));
    s.entries.removeAt(1);
    EXPECT_EQ(compareIndexes(s.store, s.entries), (QList<int>{1, 0}));
    ReportClass report = s.reports.at(4);
    setCompareColumns(report, s.entries, {1, 0});
    ASSERT_EQ(report.fields.size(), 4);
    EXPECT_EQ(report.fields.at(2).name, QStringLiteral("Bob"));
    EXPECT_EQ(report.fields.at(2).sourceCol, 2);
    EXPECT_EQ(report.fields.at(3).width, QStringLiteral("2*"));

    // A pool with only the older list of positions keeps working.
    FileClass older;
    PoolSettings::reportsCompareIndexArray.set(older, {1, 7});
    EXPECT_EQ(compareIndexes(older, s.entries), (QList<int>{1}));
}

namespace {
// A pool with A, B, C and D the winners of games 57 to 60, scored by round.
ReportSnapshot finalFourPool() {
    EntryClass results = entry(QStringLiteral("The Results"), 0, 0);
    for (int g = 57; g <= 60; ++g)
        results.setPicks(g, g - 56);
    EntryClass a = entry(QStringLiteral("Ann"), 0, 1);
    a.setPicks(61, 1);
    a.setPicks(62, 3);
    a.setPicks(63, 1);
    EntryClass b = entry(QStringLiteral("Bob"), 0, 2);
    b.setPicks(61, 2);
    b.setPicks(62, 4);
    b.setPicks(63, 4);
    EntryClass q = entry(QStringLiteral("Quick"), 0, 3);
    q.ziviRaz = true;
    q.setPicks(63, 2);
    ReportSnapshot s = pool({results, a, b, q});
    s.teamsLeft = 4;
    s.settings.scoringBasic = {0, 1, 2, 4, 8, 16, 32};
    for (int i = 5; i <= 68; ++i)
        s.teams[i].eliminated = true;
    return s;
}
} // namespace

TEST(WhatIfBuilder, EightScenariosOnCopies) {
    const ReportSnapshot s = finalFourPool();
    const WhatIfTables w = CreateDSwhatIfs(s);
    EXPECT_TRUE(w.error.isEmpty());
    EXPECT_EQ(w.labels,
              (QStringList{QStringLiteral("A over C"), QStringLiteral("C over A"), QStringLiteral("A over D"),
                           QStringLiteral("D over A"), QStringLiteral("B over C"), QStringLiteral("C over B"),
                           QStringLiteral("B over D"), QStringLiteral("D over B")}));
    ASSERT_EQ(w.main.size(), 8);
    ASSERT_EQ(w.quickPicks.size(), 8);
    // "A over C": Ann has 61, 62 and 63 right (16 + 16 + 32), Bob nothing.
    const ReportRows &first = w.main.at(0);
    ASSERT_EQ(first.size(), 3); // Ann, Bob and the key row
    EXPECT_EQ(first.at(1).at(2).text, QStringLiteral("Ann"));
    EXPECT_EQ(first.at(1).at(9).text, QStringLiteral("64"));
    EXPECT_EQ(first.at(1).at(33).text, QStringLiteral("A over C"));
    EXPECT_EQ(first.at(0).at(33).text, QStringLiteral("A over C"));
    // "D over B": Bob has all three.
    EXPECT_EQ(w.main.at(7).at(1).at(2).text, QStringLiteral("Bob"));
    EXPECT_EQ(w.main.at(7).at(1).at(9).text, QStringLiteral("64"));
    EXPECT_EQ(w.quickPicks.at(4).at(1).at(9).text, QStringLiteral("32")); // "B over C" for Quick

    // Two teams left: the winner of game 61 first.
    ReportSnapshot two = s;
    two.entries[0].setPicks(61, 1);
    two.entries[0].setPicks(62, 3);
    two.teamsLeft = 2;
    EXPECT_EQ(CreateDSwhatIfs(two).labels,
              (QStringList{QStringLiteral("A over C"), QStringLiteral("C over A")}));
    // Any other number of teams left: nothing.
    ReportSnapshot three = s;
    three.teamsLeft = 3;
    EXPECT_TRUE(CreateDSwhatIfs(three).labels.isEmpty());
}

TEST(CreateDataSources, TableOrderAndWhatIfReports) {
    ReportSnapshot s = finalFourPool();
    const QList<EntryClass> before = s.entries;
    ReportTables t = CreateDataSources(s, {[] { return false; }, {}, nullptr, {}, 1});
    EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join(u'\n').toStdString();
    EXPECT_FALSE(t.possibilities.has_value()); // declined at the prompt
    ASSERT_EQ(t.tables.size(), 5 + 8 + 8);
    const QList<qint32> expected{0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6};
    QList<qint32> built;
    for (const auto &table : t.tables)
        built << table.reportIndex;
    EXPECT_EQ(built, expected);
    EXPECT_EQ(t.reports.at(5).sourceIndex, 5);
    EXPECT_EQ(t.reports.at(5).subreportCount, 7);
    EXPECT_EQ(t.reports.at(5).subreport, 0);
    EXPECT_EQ(t.reports.at(6).sourceIndex, 13);
    EXPECT_EQ(t.tables.at(4).rows.size(), 63);
    // The snapshot's own entries were scored by nobody.
    EXPECT_EQ(s.entries.at(0).picks(63), 0);
    EXPECT_EQ(s.entries.at(1).score, before.at(1).score);

    // With the analysis: the standings carry its figures.
    t = CreateDataSources(s, {{}, {}, nullptr, {}, 1});
    ASSERT_TRUE(t.possibilities.has_value());
    EXPECT_EQ(t.tables.at(0).rows.size(), 3);

    // Three teams left: one empty what-if table per report, a plain table report.
    s.teamsLeft = 3;
    s.store.SetBoolean(QStringLiteral("Dont Ask for Possible Outcomes"), true);
    t = CreateDataSources(s, {[] {
                                  ADD_FAILURE() << "asked although the pool says not to";
                                  return false;
                              },
                              {},
                              nullptr,
                              {},
                              1});
    ASSERT_EQ(t.tables.size(), 7);
    EXPECT_TRUE(t.tables.at(5).rows.isEmpty());
    EXPECT_EQ(t.reports.at(5).subreportCount, 0);
    EXPECT_EQ(t.reports.at(5).subreport, ReportClass::kTable);
    EXPECT_EQ(t.reports.at(6).sourceIndex, 6);
}

// The progress of a refresh counts the steps the Reports page's bar is set
// to: one after each report's tables, then "Generating Reports...", never
// going back and never past the end.
TEST(CreateDataSources, ProgressCountsEveryStepToTheEnd) {
    const ReportSnapshot s = finalFourPool();
    QList<int> values;
    QStringList statuses;
    ReportBuilders::Callbacks callbacks;
    callbacks.askPossibilities = [] { return false; };
    callbacks.threads = 1;
    callbacks.progress = [&](int value, int maximum, const QString &status) {
        EXPECT_EQ(maximum, BuiltInReports::kProgressSteps);
        values << value;
        statuses << status;
    };
    const ReportTables t = CreateDataSources(s, callbacks);
    ASSERT_FALSE(t.cancelled);
    QList<int> expected;
    for (int step = 1; step <= BuiltInReports::kProgressSteps; ++step)
        expected << step;
    EXPECT_EQ(values, expected);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.constLast(), QStringLiteral("Generating Reports..."));
}

// The tables are built side by side on several threads: they are the
// tables the builders give one after the other, in their order.
TEST(CreateDataSources, TablesBuiltSideBySideAreThoseBuiltOneAfterTheOther) {
    const ReportSnapshot s = finalFourPool();
    const LinkFn link = [](const EntryClass &e, QStringList &warnings) -> QString {
        warnings << e.name;
        return QStringLiteral("bracket") + QString::number(e.ID);
    };
    const ReportTables t = CreateDataSources(s, {[] { return false; }, {}, nullptr, link, 1});
    ASSERT_EQ(t.tables.size(), 5 + 8 + 8);
    QStringList warnings;
    EXPECT_EQ(t.tables.at(0).rows, CreateDSstandings(s, false, true, link, &warnings));
    EXPECT_EQ(t.tables.at(1).rows, CreateDSstandings(s, true, true, link, &warnings));
    EXPECT_EQ(t.linkWarnings, warnings);
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_EQ(t.tables.at(2).rows, CreateDSsummary(s, false));
    EXPECT_EQ(t.tables.at(3).rows, CreateDSsummary(s, true));
    const WhatIfTables whatIfs = CreateDSwhatIfs(s);
    ASSERT_EQ(whatIfs.main.size(), 8);
    ASSERT_EQ(whatIfs.quickPicks.size(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(t.tables.at(5 + k).rows, whatIfs.main.at(k)) << k;
        EXPECT_EQ(t.tables.at(13 + k).rows, whatIfs.quickPicks.at(k)) << k;
    }
}

TEST(CreateDataSources, FailingWhatIfStillAddsItsTable) {
    ReportSnapshot s = finalFourPool();
    s.entries[2].setPicks(10, 99); // a team the pool does not have: scoring fails
    const ReportTables t = CreateDataSources(s, {[] { return false; }, {}, nullptr, {}, 1});
    ASSERT_EQ(t.errors.size(), 1);
    ASSERT_EQ(t.tables.size(), 7);
    EXPECT_EQ(t.tables.at(5).reportIndex, 5);
    EXPECT_EQ(t.tables.at(6).reportIndex, 6);
    EXPECT_EQ(t.reports.at(6).sourceIndex, 6);
}

TEST(CreateDataSources, CancelledBeforeAnyTable) {
    const std::atomic<bool> cancel{true};
    const ReportTables t = CreateDataSources(finalFourPool(), {[] { return false; }, {}, &cancel, {}, 1});
    EXPECT_TRUE(t.cancelled);
}

TEST(SeedSums, PerRoundFromTheTeamsSeeds) {
    EntryClass results = entry(QStringLiteral("The Results"), 0, 0);
    EntryClass e = entry(QStringLiteral("Ann"), 0, 1);
    const QList<TeamClass> list = teams();
    // The better seed of every first-round game: 1+2+...+8 per region.
    for (int g = 1; g <= 32; ++g) {
        const int a = 2 * g - 1;
        e.setPicks(g, list.at(a).seed < list.at(a + 1).seed ? a : a + 1);
    }
    e.setPicks(64, 65); // First Four picks are not summed
    e.setPicks(63, -2);
    const ReportRows rows = SeedSums({results, e}, list);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(column(rows, 2), (QStringList{QStringLiteral("0"), QStringLiteral("144")}));
    EXPECT_EQ(rows.at(1).at(7).text, QStringLiteral("16"));
    EXPECT_EQ(rows.at(0).at(0).text, QStringLiteral("The Results"));
    EXPECT_EQ(seedSumHeadings().size(), 8);
}
