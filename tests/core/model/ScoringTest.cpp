/*
 * Tests the engine's per-game point tables and the per-entry scoring built on them. Most tests use
 * worked numbers on a standard field. On random pools, the engine's scoring is compared bit for
 * bit with ScoringReference, given the same engine and entries. Each engine is built from a key
 * entry, a team list, settings and sometimes a topology. Its tables are read back through
 * ScoreForGame, ScoreForGameScores and ScoreForGameUpsets by game number. The file ends with the
 * number patterns behind the percentage text.
 */
#include <gtest/gtest.h>

#include "core/model/BracketTopology.h"
#include "core/model/ModelTestUtil.h"
#include "core/model/ModelText.h"
#include "core/model/RandomPool.h"
#include "core/model/ScoringReference.h"
#include "core/model/ScoringSystemClass.h"
#include "core/store/TallyhouseGlobals.h"

#include <cmath>
#include <cstring>

namespace {

// Built from four zeros and passed where the First Four games are not in play; EdgeCases shows an
// unused play-in game still getting round 0 basic points under it.
const BracketTopology kNoFirstFour(QList<qint32>{0, 0, 0, 0});

// Game 40 is played by the winners of games 15 (slots 29/30: seeds 7 and 10)
// and 16 (slots 31/32: seeds 2 and 15).
ScoringSettings allKindsRound2() {
    // Every kind of points is on, but each list is zero except at round 2, so only a round 2 game
    // such as game 40 gets points.
    ScoringSettings s;
    s.useBasicScoring = s.useSeedXround = s.useUpsetPoints = s.useUpsetSeeds = true;
    s.scoringBasic = {0, 0, 10, 0, 0, 0, 0};
    s.seedXWeights = {0, 0, 2, 0, 0, 0, 0};
    s.upsetScoring = {0, 0, 3, 0, 0, 0, 0};
    s.upsetSeedsScoring = {0, 0, 1.5, 0, 0, 0, 0};
    return s;
}

// Every score of two entries the same, bit for bit, and the same flags and
// percentage text.
testing::AssertionResult sameScores(const EntryClass &a, const EntryClass &b) {
    // Compares the bytes of the doubles, not their values, so 0.0 and -0.0 differ and any
    // difference in rounding between two scorings fails.
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (!same(a.score, b.score))
        return testing::AssertionFailure() << "score " << a.score << " vs " << b.score;
    if (!same(a.bestScore, b.bestScore))
        return testing::AssertionFailure() << "best score " << a.bestScore << " vs " << b.bestScore;
    if (!same(a.upsetsScore, b.upsetsScore))
        return testing::AssertionFailure() << "upsets score " << a.upsetsScore << " vs " << b.upsetsScore;
    for (int r = 0; r <= 6; ++r)
        if (!same(a.scores.at(r), b.scores.at(r)))
            return testing::AssertionFailure()
                   << "round score " << r << ": " << a.scores.at(r) << " vs " << b.scores.at(r);
    if (a.correctPicks != b.correctPicks)
        return testing::AssertionFailure() << "correct-pick flags differ";
    if (a.correctPicksPct != b.correctPicksPct)
        return testing::AssertionFailure() << "percentage " << a.correctPicksPct.toStdString() << " vs "
                                           << b.correctPicksPct.toStdString();
    return testing::AssertionSuccess();
}

TEST(ScoringEngine, WorkedExampleOfGame40) {
    const QList<TeamClass> teams = standardTeams();
    struct Case {
        const char *what;
        qint32 winner40; // 0: undecided
        bool inTotal;
        bool inScores;
        double total, scores, upsets;
    };
    // Traced for the 10 seed beating the 2 seed: basic 10, seed times round 2 x 10 = 20, upset 3
    // and upset seeds 1.5 x (10 - 2) = 12 give 45, of which 3 + 12 = 15 are upset points; without
    // upsets in the total it is 30. When the 2 seed wins it is 10 + 2 x 2 = 14 with no upset, and
    // an undecided game gets only the basic 10.
    const Case cases[] = {
        {"10 seed beats 2 seed", 30, true, true, 45, 45, 15},
        {"upsets not in total", 30, false, true, 30, 45, 15},
        {"upsets not in round scores", 30, true, false, 45, 30, 15},
        {"the 2 seed wins", 31, true, true, 14, 14, 0},
        {"undecided", 0, true, true, 10, 10, 0},
    };
    for (const Case &c : cases) {
        ScoringSettings s = allKindsRound2();
        // Only the two flags that choose where upset points go change between cases; the upset
        // table stays 15 whenever the 10 seed wins.
        s.includeUpsetsInTotal = c.inTotal;
        s.includeUpsetsInScores = c.inScores;
        const EntryClass key = entryWithPicks({{15, 30}, {16, 31}, {40, c.winner40}});
        ScoringSystemClass engine(key, teams, s, kNoFirstFour);
        EXPECT_DOUBLE_EQ(engine.ScoreForGame.at(40), c.total) << c.what;
        EXPECT_DOUBLE_EQ(engine.ScoreForGameScores.at(40), c.scores) << c.what;
        EXPECT_DOUBLE_EQ(engine.ScoreForGameUpsets.at(40), c.upsets) << c.what;
    }
}

TEST(ScoringEngine, EdgeCases) {
    const QList<TeamClass> teams = standardTeams({12, 16, 16, 16});
    // Game 64 pairs team 65 (seed 12) with team 6 (seed 12); game 65 team 66 (16) with team 22 (seed 12).
    const EntryClass key = entryWithPicks({{1, 2}, {61, 1}, {62, 17}, {63, 17}, {64, 65}, {65, 66}});
    // Only upset points: 4 in round 0, 1 in rounds 1 to 5 and 6 in the final.
    ScoringSettings s;
    s.useBasicScoring = false;
    s.useUpsetPoints = true;
    s.upsetScoring = {4, 1, 1, 1, 1, 1, 6};
    ScoringSystemClass engine(key, teams, s);
    // Game 1 is a round 1 game, so its upset is worth 1; game 65 is in round 0, worth 4.
    EXPECT_DOUBLE_EQ(engine.ScoreForGame.at(1), 1) << "16 seed beats 1 seed";
    EXPECT_DOUBLE_EQ(engine.ScoreForGame.at(64), 0) << "equal seeds are never an upset";
    EXPECT_DOUBLE_EQ(engine.ScoreForGame.at(65), 4) << "worse seed wins a First Four game";
    // Game 63 between the winners of 61 (team 1, seed 1) and 62 (team 17, seed 1): no upset.
    EXPECT_DOUBLE_EQ(engine.ScoreForGame.at(63), 0);

    // Fresh settings with basic scoring off leave no kind on, so every game from 1 to 67, decided
    // or not, must read exactly 0.
    s = ScoringSettings();
    s.useBasicScoring = false;
    ScoringSystemClass off(key, teams, s);
    for (int g = 1; g <= 67; ++g)
        ASSERT_EQ(off.ScoreForGame.at(g), 0) << "all kinds off, game " << g;

    // Seed times round weighs the winner's seed: game 1's winner is the 16 seed, 3 x 16 = 48; game
    // 2 has no winner in the key, so it gets nothing.
    s.useSeedXround = true;
    s.seedXWeights = {0, 3, 3, 3, 3, 3, 3};
    ScoringSystemClass seedX(key, teams, s);
    EXPECT_DOUBLE_EQ(seedX.ScoreForGame.at(1), 48) << "3 times the 16 seed";
    EXPECT_DOUBLE_EQ(seedX.ScoreForGame.at(2), 0) << "undecided game";

    s = ScoringSettings();
    s.scoringBasic = {7, 1, 1, 1, 1, 1, 1};
    ScoringSystemClass noFF(EntryClass(), teams, s, kNoFirstFour);
    EXPECT_DOUBLE_EQ(noFF.ScoreForGame.at(64), 7) << "unused play-in game keeps round 0 basic points";
    noFF.UpdateScoringParameters(40);
    EXPECT_EQ(noFF.ScoreForGame.at(39), 0);
    EXPECT_EQ(noFF.ScoreForGame.at(40), 1);
}

TEST(ScoringEngine, ShortPerRoundListIsReportedOnceAndCountsAsZero) {
    const QList<TeamClass> teams = standardTeams();
    ScoringSettings s;
    s.useBasicScoring = false;
    s.useUpsetSeeds = true;
    // Six values leave round 6, the final, without one. The engine keeps a settings problem and
    // gives game 63, decided as an upset by the key, zero points. ScoreAllEntries then returns
    // that problem.
    s.upsetSeedsScoring = {1, 1, 1, 1, 1, 1};                             // no final
    const EntryClass key = entryWithPicks({{61, 1}, {62, 18}, {63, 18}}); // seed 16 beats seed 1
    ScoringSystemClass engine(key, teams, s);
    EXPECT_EQ(engine.settingsProblem(), QStringLiteral("ERROR: Problem in UpsetSeedScore_Buttons method"));
    EXPECT_EQ(engine.ScoreForGame.at(63), 0);
    QList<EntryClass> entries{key, key, key};
    EXPECT_EQ(engine.ScoreAllEntries(entries), engine.settingsProblem());

    // The upset seeds list is still short here, yet with a two-value basic list the message
    // expected is the general one.
    s.scoringBasic = {1, 1};
    ScoringSystemClass basicShort(key, teams, s);
    EXPECT_EQ(basicShort.settingsProblem(),
              QStringLiteral("ERROR: Problem occured when calculating all scores"));
}

// Basic points 10 in round 1 and 20 in round 2; The Results decided games 1-3.
class UpdateScoresTest : public ::testing::Test {
protected:
    // Team 6 is eliminated so that picks of it on undecided games add nothing to the best score.
    UpdateScoresTest() {
        teams[6].eliminated = true;
        settings.scoringBasic = {0, 10, 20, 0, 0, 0, 0};
    }
    QList<TeamClass> teams = standardTeams();
    ScoringSettings settings;
    EntryClass results = entryWithPicks({{1, 1}, {2, 4}, {3, 5}});
};

TEST_F(UpdateScoresTest, WorkedExample) {
    for (bool dontCounts : {true, false}) {
        settings.useDontCountsInPct = dontCounts;
        ScoringSystemClass engine(results, teams, settings, kNoFirstFour);
        // Game 1 right, game 2 wrong with a negative pick that does not count, game 3 wrong with
        // team 6, game 33 a live pick and game 34 the eliminated team 6.
        EntryClass e = entryWithPicks({{1, 1}, {2, -4}, {3, 6}, {33, 1}, {34, 6}});
        ASSERT_TRUE(e.UpdateScores(engine));
        EXPECT_EQ(e.score, 10);
        EXPECT_EQ(e.scores.at(1), 10);
        // 10 + 20 for game 33 + basic points of the other undecided games without a
        // pick: 29 first-round games at 10 and 14 second-round games at 20.
        EXPECT_EQ(e.bestScore, 30 + 290 + 280);
        EXPECT_TRUE(e.correctPicks.at(1));
        EXPECT_FALSE(e.correctPicks.at(2));
        // With the setting on, games 1, 2 and 3 are counted, 1 right of 3 = 33.3%; off, game 2
        // drops out, 1 of 2 = 50.0%.
        EXPECT_EQ(e.correctPicksPct, dontCounts ? QStringLiteral("33.3%") : QStringLiteral("50.0%"));
    }
}

TEST_F(UpdateScoresTest, EdgeCases) {
    ScoringSystemClass engine(results, teams, settings, kNoFirstFour);
    struct Case {
        const char *what;
        EntryClass entry;
        bool dontCounts;
        QString pct;
        double score;
    };
    // With every decided pick negative, nothing is counted unless the setting is on: no count
    // gives "--", and three counted with none right gives 0.0%. A missing pick (0) on game 3
    // counts as wrong: 2 of 3 = 66.7%, score 10 + 10 = 20.
    Case cases[] = {
        {"all decided games not counting, setting off", entryWithPicks({{1, -1}, {2, -4}, {3, -5}}), false,
         QStringLiteral("--"), 0},
        {"all decided games not counting, setting on", entryWithPicks({{1, -1}, {2, -4}, {3, -5}}), true,
         QStringLiteral("0.0%"), 0},
        {"no pick on a decided game is wrong", entryWithPicks({{1, 1}, {2, 4}}), true,
         QStringLiteral("66.7%"), 20},
        {"all correct", entryWithPicks({{1, 1}, {2, 4}, {3, 5}}), true, QStringLiteral("100.0%"), 30},
    };
    for (Case &c : cases) {
        settings.useDontCountsInPct = c.dontCounts;
        // One engine serves every case, each case's setting given to it through SetPrefs.
        engine.SetPrefs(settings);
        ASSERT_TRUE(c.entry.UpdateScores(engine));
        EXPECT_EQ(c.entry.correctPicksPct, c.pct) << c.what;
        EXPECT_EQ(c.entry.score, c.score) << c.what;
    }

    EntryClass none;
    // With an empty key no game is decided, so nothing is counted and the percentage is "--".
    ScoringSystemClass empty(EntryClass(), teams, settings, kNoFirstFour);
    ASSERT_TRUE(none.UpdateScores(empty));
    EXPECT_EQ(none.correctPicksPct, QStringLiteral("--"));
    EXPECT_EQ(none.score, 0);

    // Game 33 is undecided: -1 names live team 1, while team 6 is eliminated and so loses the 20
    // points of game 33 that a blank entry's best score holds.
    EntryClass liveDontCount = entryWithPicks({{33, -1}});
    EntryClass deadPick = entryWithPicks({{34, 6}});
    EntryClass blank;
    ASSERT_TRUE(liveDontCount.UpdateScores(engine));
    ASSERT_TRUE(deadPick.UpdateScores(engine));
    ASSERT_TRUE(blank.UpdateScores(engine));
    EXPECT_EQ(liveDontCount.bestScore, blank.bestScore) << "a live pick that does not count still may score";
    EXPECT_EQ(deadPick.bestScore, blank.bestScore - 20) << "an eliminated pick adds nothing";

    // Game 40 is undecided and 99 lies past the team list, so the entry cannot be scored.
    EntryClass bad = entryWithPicks({{40, 99}});
    EXPECT_FALSE(bad.UpdateScores(engine)) << "a pick outside the team list";
}

TEST(UpdateScores, ResultsAgainstThemselvesAndUpsetsAndFirstFour) {
    QList<TeamClass> teams = standardTeams({11, 16, 11, 16});
    ScoringSettings s;
    s.scoringBasic = {2, 1, 1, 1, 1, 1, 1};
    s.useUpsetPoints = true;
    s.upsetScoring = {0, 5, 0, 0, 0, 0, 0};
    s.includeUpsetsInTotal = false;
    s.includeUpsetsInScores = false;
    // Score 3 is game 64 at the round 0 basic 2 plus game 1 at 1; game 1, the 16 seed over the 1
    // seed, adds 5 upset points, kept out of the total and the round scores but still in
    // upsetsScore.
    const EntryClass results = entryWithPicks({{1, 2}, {64, 65}});
    ScoringSystemClass engine(results, teams, s);
    EntryClass r = results;
    ASSERT_TRUE(r.UpdateScores(engine));
    EXPECT_EQ(r.correctPicksPct, QStringLiteral("100.0%"));
    EXPECT_EQ(r.score, 3);
    EXPECT_EQ(r.scores.at(0), 2) << "First Four games count in round 0";
    EXPECT_EQ(r.scores.at(1), 1);
    EXPECT_EQ(r.upsetsScore, 5);
}

// The table-driven scoring of many entries against the game-by-game reference,
// bit for bit, on random pools and settings (fractional, negative and
// non-dyadic points, picks that do not count, eliminated picks, and entries
// that fail: a pick outside the team list or too few picks).
TEST(UpdateScores, TableEqualsReference) {
    // A fixed seed, so every run checks the same pools.
    std::mt19937 rng(2103);
    for (int round = 0; round < 40; ++round) {
        RandomPoolOptions o;
        o.entries = 30;
        o.teamsLeft = std::uniform_int_distribution<int>(1, 68)(rng);
        o.firstFour = round % 3 != 0;
        RandomPool pool = makeRandomPool(rng, o);
        // Every seventh entry from 1 gets a pick past the team list, positive or negative, on a
        // random game, which fails when that game is undecided. Entry 2 is cut to 40 picks, too
        // few for the games scored.
        for (int i = 1; i < pool.entries.size(); i += 7) {
            const int g = std::uniform_int_distribution<int>(1, 67)(rng);
            pool.entries[i].setPicks(g, i % 2 ? 69 + i : -(69 + i));
        }
        pool.entries[2].picksArray.resize(40);
        ScoringSystemClass engine(pool.entries.at(0), pool.teams, pool.settings, pool.topology);
        QList<EntryClass> fast = pool.entries;
        QList<EntryClass> slow = pool.entries;
        // Both copies start with the same marker text, so an entry that fails before its
        // percentage is set still compares equal.
        for (EntryClass &e : fast)
            e.correctPicksPct = QStringLiteral("before");
        slow = fast;
        const QString message = engine.ScoreAllEntries(fast);
        bool allWhole = true;
        for (EntryClass &e : slow)
            allWhole = ScoringReference::UpdateScores(e, engine) && allWhole;
        // A problem is reported exactly when some entry fails in the reference or the settings
        // have one.
        EXPECT_EQ(message.isEmpty(), allWhole && engine.settingsProblem().isEmpty());
        for (int i = 0; i < fast.size(); ++i) {
            const EntryClass &a = fast.at(i);
            const EntryClass &b = slow.at(i);
            SCOPED_TRACE(testing::Message() << "round " << round << ", entry " << i);
            EXPECT_TRUE(sameScores(a, b));
        }
    }
}

// The same comparison where every point is a whole multiple of a quarter, so
// that the whole-step scoring applies: random switches with such points
// (negative ones included), a 64-game pool, and pools large enough to be
// split among threads.
TEST(UpdateScores, WholeStepScoringEqualsReference) {
    struct Case {
        int entries;
        int threads;
        int games;
    };
    const Case cases[] = {{30, 1, 67}, {30, 1, 64}, {5000, 3, 67}, {4100, 2, 64}};
    std::mt19937 rng(2014);
    for (const Case &c : cases) {
        // Pools of thousands of entries run two rounds, small ones 25.
        for (int round = 0; round < (c.entries > 1000 ? 2 : 25); ++round) {
            SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.threads << " threads, "
                                            << c.games << " games, round " << round);
            RandomPoolOptions o;
            o.entries = c.entries;
            o.teamsLeft = std::uniform_int_distribution<int>(1, 68)(rng);
            o.firstFour = round % 3 != 0;
            RandomPool pool = makeRandomPool(rng, o);
            // Any point not a whole multiple of a quarter becomes 3, so all four lists hold only
            // quarter steps, negative ones included.
            for (QList<double> *points : {&pool.settings.scoringBasic, &pool.settings.upsetScoring,
                                          &pool.settings.upsetSeedsScoring, &pool.settings.seedXWeights})
                for (double &v : *points)
                    if (v * 4 != std::trunc(v * 4))
                        v = 3;
            for (int i = 1; i < pool.entries.size(); i += 7) {
                const int g = std::uniform_int_distribution<int>(1, 67)(rng);
                pool.entries[i].setPicks(g, i % 2 ? 69 + i : -(69 + i));
            }
            pool.entries[2].picksArray.resize(40);
            ScoringSystemClass engine(pool.entries.at(0), pool.teams, pool.settings, pool.topology);
            QList<EntryClass> fast = pool.entries;
            QList<EntryClass> slow = pool.entries;
            QString message;
            // At the full game count, ScoreAllEntries runs with the case's thread count. Otherwise
            // the table is built and applied directly.
            if (c.games == TallyhouseGlobals::kAppNumberOfGames) {
                message = engine.ScoreAllEntries(fast, c.threads);
            } else {
                // The tables of an older pool's game count, as ScoreAllEntries builds them.
                engine.UpdateScoringParameters(1);
                message = engine.settingsProblem();
                ScoreTable table = engine.scoreTable(c.games);
                // An entry's failure gives the entry error message only when the settings have no
                // problem of their own.
                if (!EntryClass::UpdateScores(fast, table, c.threads) && message.isEmpty())
                    message = EntryClass::kScoreErrorMessage;
            }
            bool allWhole = true;
            for (EntryClass &e : slow)
                allWhole = ScoringReference::UpdateScores(e, engine, c.games) && allWhole;
            EXPECT_EQ(message.isEmpty(), allWhole && engine.settingsProblem().isEmpty());
            for (int i = 0; i < fast.size(); ++i) {
                const EntryClass &a = fast.at(i);
                const EntryClass &b = slow.at(i);
                SCOPED_TRACE(testing::Message() << "entry " << i);
                ASSERT_TRUE(sameScores(a, b));
            }
        }
    }
}

TEST(ModelText, NumberPatterns) {
    struct Case {
        double value;
        const char *pattern;
        const char *text;
    };
    // -0.01 rounds to 0.0 with no sign, and the part after ';' is the pattern for negative
    // numbers.
    const Case cases[] = {
        {2.0 / 3.0, "#0.0%", "66.7%"},
        {0.125, "#0.0%", "12.5%"},
        {0, "#0.0%", "0.0%"},
        {1, "#0.0%", "100.0%"},
        {0.5, "#0.0%", "50.0%"},
        {12.6, "0", "13"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-3, "0", "-3"},
        {3.5, "0.##", "3.5"},
        {7, "0.0", "7.0"},
        {-0.01, "0.0", "0.0"},
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModelText::formatNumber(c.value, QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
}

} // namespace
