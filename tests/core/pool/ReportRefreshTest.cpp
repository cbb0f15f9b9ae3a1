// The report refresh on real pools: a 2014 pool with the real results, and
// putting the tables into the report manager.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "core/model/ModelGlobals.h"
#include "core/model/ModelText.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/pool/PoolReportPool.h"
#include "core/pool/ReportRefresh.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPaths.h"

namespace {

using PoolFixtures::realResults2014;

// A 2014 pool with the real results through game 56 (eight teams left).
void makePool(PoolDocument &doc, int entries, unsigned seed) {
    PoolFixtures::makeRealPool2014(doc, entries, seed);
}

// Every Win % and Money % cell of both standings tables: empty, or a share
// from 0% to 100%. Returns how many cells held a figure.
int checkShares(const ReportTables &tables, const char *step) {
    int figures = 0;
    for (const int t : {0, 1}) {
        for (const ReportRow &row : tables.tables.at(t).rows) {
            for (const int c : {30, 32}) {
                const QString text = row.at(c).text;
                if (text.isEmpty())
                    continue;
                ++figures;
                EXPECT_TRUE(text.endsWith(u'%')) << step << ": " << text.toStdString();
                const double share = text.chopped(1).toDouble();
                EXPECT_GE(share, 0.0) << step << ": " << row.at(2).text.toStdString();
                EXPECT_LE(share, 100.0)
                    << step << ": " << row.at(2).text.toStdString() << " shows " << text.toStdString();
            }
        }
    }
    return figures;
}

ReportTables refresh(PoolDocument &doc, bool answer) {
    if (doc.scoresStale())
        doc.rescore();
    return ReportRefresh::CreateDataSources(doc, {[answer] { return answer; }, {}, nullptr, {}, 2});
}

} // namespace

TEST(ReportRefresh, FinishFiguresStayTrueThroughResultsAnswersAndReopening) {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 24, 11);
    const QList<qint32> real = realResults2014();
    PoolReportPool pool(doc);
    ReportManager manager(pool, prompter);
    manager.SetReports();

    // Eight teams left, the analysis run: shares of the 128 outcomes walked.
    ReportTables tables = refresh(doc, true);
    ASSERT_TRUE(tables.possibilities.has_value());
    const qint64 walked = tables.possibilities->outcomes;
    EXPECT_GT(checkShares(tables, "8 left, counted"), 0);
    ReportRefresh::apply(doc, manager, tables);

    // The Final Four reached and the question declined: the counts of eight
    // teams left are no figures for four.
    for (int g = 57; g <= 60; ++g)
        doc.SetPick(0, g, real.value(g));
    tables = refresh(doc, false);
    EXPECT_FALSE(tables.possibilities.has_value());
    EXPECT_EQ(checkShares(tables, "4 left, declined"), 0);
    for (const ReportRow &row : tables.tables.at(0).rows) {
        const EntryClass *e = nullptr;
        for (const EntryClass &candidate : doc.entries())
            e = candidate.name == row.at(2).text ? &candidate : e;
        if (e && e != &doc.entries().at(0)) {
            EXPECT_EQ(row.at(11).text, ModelText::formatNumber(e->bestScore, QStringLiteral("0")))
                << "Max Pts from the scoring alone, not from the old analysis";
        }
    }
    ReportRefresh::apply(doc, manager, tables);

    // Counted at four teams left, saved, reopened and declined: blank, never 0.0%.
    tables = refresh(doc, true);
    ASSERT_TRUE(tables.possibilities.has_value());
    EXPECT_EQ(tables.possibilities->outcomes, 8);
    EXPECT_GT(checkShares(tables, "4 left, counted"), 0);
    ReportRefresh::apply(doc, manager, tables);
    const QString file = dir.filePath(QStringLiteral("Pool.thl"));
    ASSERT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened);
    tables = refresh(doc, false);
    EXPECT_EQ(checkShares(tables, "reopened, declined"), 0);

    // The final played: one outcome left, the figures are final whatever was
    // counted or declined before.
    for (int g = 61; g <= 63; ++g)
        doc.SetPick(0, g, real.value(g));
    tables = refresh(doc, false);
    ASSERT_EQ(doc.teamsLeft(), 1);
    const qint32 places = doc.scoringSettings().payoutPlaces;
    for (const int t : {0, 1}) {
        for (const ReportRow &row : tables.tables.at(t).rows) {
            const QString name = row.at(2).text;
            const bool ranked = row.at(0).text != QStringLiteral("--");
            const int rank = row.at(0).text.toInt();
            const bool paid = ranked && rank <= places;
            EXPECT_EQ(row.at(11).text, row.at(9).text) << name.toStdString() << ": Max Pts is the score";
            EXPECT_EQ(row.at(28).text, paid ? row.at(0).text : QStringLiteral("--")) << name.toStdString();
            EXPECT_EQ(row.at(30).text,
                      rank == 1 && ranked ? QStringLiteral("100.0%") : QStringLiteral("0.0%"))
                << name.toStdString();
            EXPECT_EQ(row.at(32).text, paid ? QStringLiteral("100.0%") : QStringLiteral("0.0%"))
                << name.toStdString();
        }
    }
    EXPECT_GT(checkShares(tables, "decided"), 0);
    EXPECT_EQ(walked, 128);
}

TEST(ReportRefresh, RealPoolStandingsMatchScoringAndPossibilities) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 60, 2014);
    ASSERT_EQ(doc.teamsLeft(), 8);

    // What the core's scoring and possibilities give, worked out on their own.
    Possibilities::Input input;
    input.poolEntries = doc.entries();
    input.poolTeams = doc.teams();
    input.settings = doc.scoringSettings();
    input.topology = doc.topology();
    input.teamsLeft = doc.teamsLeft();
    input.payoutPlaces = doc.scoringSettings().payoutPlaces;
    const Possibilities::Result oracle = Possibilities::Run(input, nullptr, {}, 1);
    ASSERT_EQ(oracle.status, Possibilities::Result::Status::Completed);
    QHash<qint32, int> position; // entry ID -> position in the oracle's result
    for (int p = 0; p < oracle.ids.size(); ++p)
        position.insert(oracle.ids.at(p), p);

    bool asked = false;
    const ReportTables tables = ReportRefresh::CreateDataSources(doc, {[&asked] {
                                                                           asked = true;
                                                                           return true;
                                                                       },
                                                                       {},
                                                                       nullptr,
                                                                       {},
                                                                       2});
    EXPECT_TRUE(asked);
    ASSERT_TRUE(tables.errors.isEmpty()) << tables.errors.join(u'\n').toStdString();
    ASSERT_TRUE(tables.possibilities.has_value());

    for (const bool quick : {false, true}) {
        const ReportRows &rows = tables.tables.at(quick ? 1 : 0).rows;
        QList<const EntryClass *> group;
        for (int i = 1; i < doc.entries().size(); ++i) {
            if (doc.entries().at(i).ziviRaz == quick)
                group << &doc.entries().at(i);
        }
        ASSERT_EQ(rows.size(), group.size() + 1); // and the key row
        int checked = 0;
        for (const EntryClass *e : group) {
            const ReportRow *row = nullptr;
            for (const ReportRow &r : rows) {
                if (r.at(2).text == e->name)
                    row = &r;
            }
            ASSERT_NE(row, nullptr) << e->name.toStdString();
            // Competition rank by score: one more than the number of entries above.
            int above = 0;
            for (const EntryClass *other : group)
                above += other->score > e->score ? 1 : 0;
            EXPECT_EQ(row->at(0).text, QString::number(above + 1)) << e->name.toStdString();
            EXPECT_EQ(row->at(9).text, ModelText::formatNumber(e->score, QStringLiteral("0")));
            const int p = position.value(e->ID, -1);
            ASSERT_GE(p, 0);
            const double best = std::max(e->bestScore, oracle.bestPossScore.at(p));
            EXPECT_EQ(row->at(11).text, ModelText::formatNumber(best, QStringLiteral("0")))
                << e->name.toStdString();
            const QList<qint32> &finish = oracle.finish.at(p);
            qint32 money = 0;
            qint32 bestFinish = 0;
            for (int place = 1; place < finish.size(); ++place) {
                money += finish.at(place);
                if (bestFinish == 0 && finish.at(place) != 0)
                    bestFinish = place;
            }
            EXPECT_EQ(row->at(28).text, bestFinish ? QString::number(bestFinish) : QStringLiteral("--"));
            EXPECT_EQ(row->at(29).text, QString::number(finish.value(1)));
            EXPECT_EQ(row->at(31).text, QString::number(money));
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

TEST(ReportRefresh, ApplyFillsTheReportManagerAndKeepsThePool) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 12, 7);
    // Play the pool on to the Final Four.
    const QList<qint32> real = realResults2014();
    for (int g = 57; g <= 60; ++g)
        doc.SetPick(0, g, real.value(g));
    doc.rescore();
    ASSERT_EQ(doc.teamsLeft(), 4);
    doc.SetSaved(true);
    const EntryClass resultsBefore = doc.entries().at(0);
    QList<double> scoresBefore;
    for (const EntryClass &e : doc.entries())
        scoresBefore << e.score;

    PoolReportPool pool(doc);
    ReportManager manager(pool, prompter);
    manager.SetReports();
    const ReportTables tables =
        ReportRefresh::CreateDataSources(doc, {[] { return false; }, {}, nullptr, {}, 1});
    ASSERT_EQ(tables.tables.size(), 5 + 8 + 8);
    ReportRefresh::apply(doc, manager, tables);

    // The Results and every score are as they were; the pool is not modified.
    EXPECT_EQ(doc.entries().at(0).picksArray, resultsBefore.picksArray);
    for (int i = 0; i < doc.entries().size(); ++i)
        EXPECT_EQ(doc.entries().at(i).score, scoresBefore.at(i));
    EXPECT_TRUE(doc.isSaved());
    EXPECT_FALSE(doc.reportsStale());

    EXPECT_EQ(manager.GetNextDataSourceIndex(), 21);
    EXPECT_EQ(doc.reports().at(5).subreportCount, 7);
    EXPECT_EQ(doc.reports().at(6).sourceIndex, 13);
    ASSERT_TRUE(manager.dataSource(5));
    EXPECT_EQ(manager.GetSubreportName(5, 0),
              manager.dataSource(5)->Cell(0, manager.dataSource(5)->ColumnCount() - 1));
    EXPECT_TRUE(manager.GetSubreportName(5, 0).contains(QStringLiteral(" over ")));
    EXPECT_EQ(manager.dataSource(4)->ListCount(), 63);
}

TEST(ReportRefresh, FailingWhatIfLeavesTheResultsAlone) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 6, 3);
    const QList<qint32> real = realResults2014();
    for (int g = 57; g <= 60; ++g)
        doc.SetPick(0, g, real.value(g));
    doc.rescore();
    // An entry naming a team the pool does not have: every scenario fails to score.
    PoolFixtures::editEntry(doc, 2, [](EntryClass &e) { e.setPicks(64, 99); });
    const EntryClass resultsBefore = doc.entries().at(0);
    const ReportTables tables =
        ReportRefresh::CreateDataSources(doc, {[] { return false; }, {}, nullptr, {}, 1});
    ASSERT_FALSE(tables.errors.isEmpty());
    ASSERT_EQ(tables.tables.size(), 7); // each what-if report still has its (empty) table
    EXPECT_EQ(tables.tables.at(5).reportIndex, 5);
    EXPECT_EQ(tables.tables.at(6).reportIndex, 6);
    EXPECT_EQ(doc.entries().at(0).picksArray, resultsBefore.picksArray);
    EXPECT_EQ(doc.entries().at(0).score, resultsBefore.score);
}

// The pool's document keeps whether the shown counts come from a completed
// analysis of the pool as it is: a refresh sets it, a result entered clears it.
TEST(ReportRefresh, PossibilitiesCountUntilThePoolChanges) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 8, 5);
    EXPECT_FALSE(doc.possibilitiesCalculated());
    PoolReportPool pool(doc);
    ReportManager manager(pool, prompter);
    ReportRefresh::apply(doc, manager, refresh(doc, true));
    EXPECT_TRUE(doc.possibilitiesCalculated());
    EXPECT_GT(doc.entries().at(1).finishOutcomes, 0);

    doc.SetPick(0, 57, realResults2014().value(57));
    EXPECT_FALSE(doc.possibilitiesCalculated());
    EXPECT_EQ(doc.entries().at(1).finishOutcomes, 0);
    ReportRefresh::apply(doc, manager, refresh(doc, true));
    EXPECT_TRUE(doc.possibilitiesCalculated());
    doc.AddEntry(QStringLiteral("Late Entry"));
    EXPECT_FALSE(doc.possibilitiesCalculated());
}

// Tables built from the pool at one revision are not put into the pool at
// another: nothing of them is taken, and the reports stay to be rebuilt.
TEST(ReportRefresh, TablesOfAnEarlierRevisionAreNotPutIn) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 8, 5);
    PoolReportPool pool(doc);
    ReportManager manager(pool, prompter);
    manager.SetReports();

    const ReportTables tables = refresh(doc, true);
    ASSERT_TRUE(tables.possibilities.has_value());
    EXPECT_EQ(tables.revision, doc.revision());
    doc.SetEntryName(2, QStringLiteral("Renamed meanwhile"));
    EXPECT_FALSE(ReportRefresh::apply(doc, manager, tables));
    EXPECT_EQ(manager.GetNextDataSourceIndex(), 0);
    EXPECT_TRUE(doc.reportsStale());
    EXPECT_FALSE(doc.possibilitiesCalculated());
    for (const EntryClass &e : doc.entries())
        EXPECT_EQ(e.finishOutcomes, 0) << e.name.toStdString();

    // Built again from the pool as it stands, they are.
    const ReportTables again = refresh(doc, true);
    EXPECT_TRUE(ReportRefresh::apply(doc, manager, again));
    EXPECT_FALSE(doc.reportsStale());
    EXPECT_TRUE(doc.possibilitiesCalculated());
}

// A scoring switch kept without marking the pool modified (the scoring page
// stores it as its box is clicked) outdates the report tables as any change
// of the scoring does: tables built before it are not put in, and the
// standings rebuilt show the scores the pool now gives.
TEST(ReportRefresh, AKeptScoringSwitchRebuildsTheStandings) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    makePool(doc, 8, 5);
    PoolReportPool pool(doc);
    ReportManager manager(pool, prompter);
    manager.SetReports();
    const ReportTables before = refresh(doc, false);
    ASSERT_TRUE(ReportRefresh::apply(doc, manager, before));
    ASSERT_GT(doc.entries().at(1).score, 0);
    doc.SetSaved(true);

    doc.rememberSettings([](FileClass &s) { PoolSettings::usingBasicScoring.set(s, false); });
    EXPECT_TRUE(doc.isSaved());
    EXPECT_FALSE(ReportRefresh::apply(doc, manager, before));
    ASSERT_TRUE(ReportRefresh::bringUpToDate(doc, manager, {[] { return false; }, {}, nullptr, {}, 1}));
    int checked = 0;
    for (const qint32 source : {0, 1}) { // the standings and those of the quick picks
        const std::shared_ptr<HTMLDataSource> standings = manager.dataSource(source);
        ASSERT_TRUE(standings);
        for (int i = 1; i < doc.entries().size(); ++i) {
            const EntryClass &e = doc.entries().at(i);
            EXPECT_EQ(e.score, 0) << e.name.toStdString();
            for (int row = 0; row < standings->ListCount(); ++row) {
                if (standings->Cell(row, 2) != e.name)
                    continue;
                EXPECT_EQ(standings->Cell(row, 9), QStringLiteral("0")) << e.name.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 8);
}
