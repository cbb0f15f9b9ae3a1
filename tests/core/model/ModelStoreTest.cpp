/*
 * Checks how ScoringSettings and ScoringSystemClass read a FileClass store. Also checks how
 * TallyhouseGlobals issues entry IDs, detects the First Four from the store, and builds a ranking
 * context.
 */
#include <gtest/gtest.h>

#include "core/model/ModelGlobals.h"
#include "core/model/ModelTestUtil.h"
#include "core/model/ScoringSystemClass.h"
#include "core/store/FileClass.h"

namespace {

TEST(ModelStore, ScoringSettingsFromTheStore) {
    FileClass fc;
    // An empty store gives the default settings.
    const ScoringSettings defaults = ScoringSettings::fromStore(fc);
    EXPECT_TRUE(defaults.useBasicScoring);
    EXPECT_FALSE(defaults.useSeedXround);
    EXPECT_EQ(defaults.payoutPlaces, 5);
    EXPECT_TRUE(defaults.includeUpsetsInTotal);
    EXPECT_EQ(defaults.scoringBasic, QList<double>(7, 0)) << "no \"Scoring: Basic\": basic scoring gives 0";

    fc.SetBoolean(QStringLiteral("Using Seed X Round"), true);
    fc.SetBoolean(QStringLiteral("Include Upsets In Total Score"), false);
    fc.SetInteger(QStringLiteral("Payout Places"), 3);
    fc.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
    fc.SetArrayDouble(QStringLiteral("Scoring: Seed X Weights"), {0, 1, 1, 1, 1, 1, 1});
    const ScoringSettings s = ScoringSettings::fromStore(fc);
    EXPECT_TRUE(s.useSeedXround);
    EXPECT_FALSE(s.includeUpsetsInTotal);
    EXPECT_EQ(s.payoutPlaces, 3);
    EXPECT_EQ(s.scoringBasic, QList<double>({0, 1, 2, 4, 8, 16, 32}));
    EXPECT_TRUE(s.problem().isEmpty());

    // A reload keeps the last lists for absent keys, but seed weights start from zeros.
    FileClass other;
    // Passing s as the previous settings carries its lists over when the store lacks those keys.
    const ScoringSettings reloaded = ScoringSettings::fromStore(other, s);
    EXPECT_EQ(reloaded.scoringBasic, s.scoringBasic);
    EXPECT_EQ(reloaded.seedXWeights, QList<double>(7, 0));

    other.SetArrayDouble(QStringLiteral("Scoring: Every Upset"), {1, 2, 3});
    EXPECT_FALSE(ScoringSettings::fromStore(other).problem().isEmpty()) << "a stored list too short";

    // The engine reads the store directly too.
    const QList<TeamClass> teams = standardTeams();
    // SetPrefs reads fc itself. ScoreForGame[63] is 32, the seventh value of the stored basic
    // list.
    ScoringSystemClass engine(EntryClass(), teams, ScoringSettings());
    engine.SetPrefs(fc);
    EXPECT_EQ(engine.ScoreForGame.at(63), 32) << "undecided final: basic points only";
    EXPECT_EQ(engine.settings().payoutPlaces, 3);
}

TEST(ModelStore, IdsAndFirstFour) {
    FileClass fc;
    // getNextID returns the stored Next ID plus one and stores it. An empty store starts at 0, and
    // after 41 is stored the next ID is 42.
    EXPECT_EQ(TallyhouseGlobals::getNextID(fc), 0);
    EXPECT_EQ(TallyhouseGlobals::getNextID(fc), 1);
    EXPECT_EQ(TallyhouseGlobals::getNextID(fc), 2);
    fc.SetInteger(QStringLiteral("Next ID"), 41);
    EXPECT_EQ(TallyhouseGlobals::getNextID(fc), 42);

    QList<EntryClass> pool(4);
    pool[0].ID = 0;
    pool[1].ID = 17;
    pool[2].ID = 5;
    pool[3].ID = 30;
    // Entries from 1 on are renumbered from 0 in order, so entry 3 gets 2 and Next ID ends at 2.
    // Entry 0 is left alone.
    TallyhouseGlobals::ReAssignIDs(pool, fc);
    EXPECT_EQ(pool.at(0).ID, 0) << "The Results keeps its ID";
    EXPECT_EQ(pool.at(1).ID, 0);
    EXPECT_EQ(pool.at(3).ID, 2);
    EXPECT_EQ(TallyhouseGlobals::getNextID(fc), 3);
    // With no entry besides The Results, Next ID becomes -1, so the next ID issued is 0.
    QList<EntryClass> onlyResults(1);
    TallyhouseGlobals::ReAssignIDs(onlyResults, fc);
    EXPECT_EQ(fc.GetInteger(QStringLiteral("Next ID"), 99), -1);

    EXPECT_TRUE(TallyhouseGlobals::UsingFirstFour(fc)) << "default 6,22,34,50";
    fc.SetString(QStringLiteral("First Four Next Team Indexes"), QStringLiteral(",,,"));
    EXPECT_FALSE(TallyhouseGlobals::UsingFirstFour(fc));

    EntryClass results;
    results.tie = QStringLiteral("152");
    fc.SetBoolean(QStringLiteral("Tiebreaker First Place"), true);
    // The context takes the tiebreaker from the results entry and the first-place flag from the
    // store.
    const auto context = TallyhouseGlobals::RankingContext::fromPool(2, 1, results, fc);
    EXPECT_EQ(context.resultsTie, QStringLiteral("152"));
    EXPECT_TRUE(context.tiebreakerFirstPlace);
}

} // namespace
