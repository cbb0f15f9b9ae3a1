/*
 * Checks the possibilities engine. Possibilities::Run walks the outcomes of the open games and
 * counts, for each entry, how often it lands in each paid place, along with its best possible
 * score. Possibilities::Apply writes a completed result into a list of entries, or refuses it.
 * Each pool is built by makeRandomPool, scored against The Results at element 0 by scoreAll (which
 * must come before a run), and copied into the engine's input by possibilitiesInput. Results are
 * checked against hand-worked places and outcome counts, and bit for bit against the step-by-step
 * walk in PossibilitiesReference. The worker tests run the engine off the thread, deliver results
 * through the event loop and allow one run at a time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "core/model/ModelGlobals.h"
#include "core/model/Possibilities.h"
#include "core/model/PossibilitiesReference.h"
#include "core/model/PossibilitiesWorker.h"
#include "core/model/RandomPool.h"
#include "core/model/ScoringSystemClass.h"

namespace {

using Status = Possibilities::Result::Status;

// Compares the stored bits rather than the values, so 0.0 and -0.0 count as different and two NaNs
// with the same bits count as equal; EXPECT_EQ would treat both cases the other way.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Entries with the given scores, no picks, regular unless marked.
Possibilities::Input scoredEntries(const QList<double> &scores, int teamsLeft, int places,
                                   const QList<bool> &quickPick = {}, const QList<bool> &bogus = {}) {
    // Builds a pool with no generated entries and fixed settings, so only its teams, topology,
    // settings and The Results at element 0 are used. The given scores are appended after it, so
    // score i becomes pool position i + 1 and row i of the result. The fixed seed keeps the pool
    // the same on every run.
    RandomPoolOptions o;
    o.entries = 0;
    o.teamsLeft = teamsLeft;
    o.randomSettings = false;
    o.payoutPlaces = places;
    std::mt19937 rng(7);
    RandomPool pool = makeRandomPool(rng, o);
    for (int i = 0; i < scores.size(); ++i) {
        EntryClass e;
        e.ID = i;
        e.score = scores.at(i);
        // Entries beyond the end of the quickPick or bogus list are regular.
        e.ziviRaz = i < quickPick.size() && quickPick.at(i);
        e.bogus = i < bogus.size() && bogus.at(i);
        pool.entries.append(e);
    }
    return possibilitiesInput(pool);
}

// With one team left no game is open, so a single outcome is walked, each entry's row holds a 1 at
// its place, and no game adds to a best possible score.
TEST(Possibilities, PlacesOfOneOutcome) {
    struct Case {
        const char *what;
        QList<double> scores;
        int places;
        QList<bool> bogus;
        QList<int> place; // 0: not counted
    };
    // Ties share a place and the next entry skips past them: 120, 110, 110, 90 gives 1, 2, 2, 4.
    // Four entries at 30 all take place 3 of 3, while 20 would be seventh and gets nothing. A
    // bogus entry is placed after every other entry, so the 10 moves up to second.
    const QList<Case> cases = {
        {"shared second place", {120, 110, 110, 90}, 5, {}, {1, 2, 2, 4}},
        {"a tie for the last paid place counts whole",
         {50, 40, 30, 30, 30, 30, 20},
         3,
         {},
         {1, 2, 3, 3, 3, 3, 0}},
        {"everyone at 0", {0, 0, 0}, 5, {}, {1, 1, 1}},
        {"bogus entry takes the last place", {30, 20, 10}, 5, {false, true, false}, {1, 3, 2}},
        {"no paid places", {30, 20}, 0, {}, {0, 0}},
    };
    for (const Case &c : cases) {
        const Possibilities::Result r = Possibilities::Run(scoredEntries(c.scores, 1, c.places, {}, c.bogus));
        ASSERT_EQ(r.status, Status::Completed) << c.what;
        EXPECT_EQ(r.outcomes, 1);
        for (int i = 0; i < c.scores.size(); ++i) {
            // Only places 1 to c.places are checked; index 0 of each finish row is never looked
            // at.
            for (int k = 1; k <= c.places; ++k)
                EXPECT_EQ(r.finish.at(i).at(k), c.place.at(i) == k ? 1 : 0) << c.what << " entry " << i;
            EXPECT_EQ(r.bestPossScore.at(i), 0) << "no game is scored with one team left";
        }
    }
    // Large groups: the paid places found among many tied or spread scores.
    QList<double> tied(150, 10.0);
    // One entry at 11 above 149 at 10: it takes first and the 149 tied entries all share second.
    tied[77] = 11;
    const Possibilities::Result many = Possibilities::Run(scoredEntries(tied, 1, 3));
    for (int i = 0; i < tied.size(); ++i)
        EXPECT_EQ(many.finish.at(i).at(i == 77 ? 1 : 2), 1) << i;
    QList<double> spread;
    // Because 37 and 150 share no factor, (i * 37) % 150 gives each of 0 to 149 exactly once, so
    // the entry scoring s finishes at place 150 - s, and only scores 145 to 149 are paid.
    for (int i = 0; i < 150; ++i)
        spread.append((i * 37) % 150);
    const Possibilities::Result ranked = Possibilities::Run(scoredEntries(spread, 1, 5));
    for (int i = 0; i < spread.size(); ++i) {
        const int place = 150 - int(spread.at(i));
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(ranked.finish.at(i).at(k), place == k ? 1 : 0) << i;
    }
    // Quick picks are placed among themselves, also when there is no regular entry.
    const Possibilities::Result q = Possibilities::Run(scoredEntries({10, 20, 5}, 1, 5, {true, true, false}));
    EXPECT_EQ(q.finish.at(0).at(2), 1);
    EXPECT_EQ(q.finish.at(1).at(1), 1);
    EXPECT_EQ(q.finish.at(2).at(1), 1);
    const Possibilities::Result allQ = Possibilities::Run(scoredEntries({10, 20}, 1, 5, {true, true}));
    EXPECT_EQ(allQ.finish.at(1).at(1), 1);
    EXPECT_EQ(allQ.finish.at(0).at(2), 1);
}

TEST(Possibilities, OutcomesWalkedAndTotals) {
    // From 1 to 16 teams left the count is 2^(teamsLeft - 1), for example 7 teams give 64 and 16
    // give 32768. At 17 the run completes with 0 outcomes, and every place count and best possible
    // score stays 0.
    const QList<QPair<int, qint64>> cases = {{1, 1},   {2, 2},      {3, 4},      {4, 8}, {7, 64},
                                             {9, 256}, {15, 16384}, {16, 32768}, {17, 0}};
    std::mt19937 rng(11);
    for (const auto &c : cases) {
        RandomPoolOptions o;
        o.entries = 6;
        o.teamsLeft = c.first;
        RandomPool pool = makeRandomPool(rng, o);
        scoreAll(pool);
        // The last argument is the thread count, the same position expectSameAsReference uses for
        // its threads.
        const Possibilities::Result r = Possibilities::Run(possibilitiesInput(pool), nullptr, {}, 2);
        ASSERT_EQ(r.status, Status::Completed);
        EXPECT_EQ(r.outcomes, c.second) << c.first << " teams left";
        qint64 firsts = 0;
        bool anyRegular = false;
        for (int i = 0; i < r.finish.size(); ++i) {
            // Rows of the result skip The Results, so row i belongs to pool position i + 1.
            const EntryClass &e = pool.entries.at(i + 1);
            qint64 sum = 0;
            for (int k = 1; k <= pool.payoutPlaces; ++k)
                sum += r.finish.at(i).at(k);
            // An entry holds at most one place per outcome, so its places summed over all outcomes
            // cannot exceed the outcome count.
            EXPECT_LE(sum, c.second);
            if (!e.ziviRaz) {
                firsts += r.finish.at(i).at(1);
                anyRegular = true;
            }
            if (c.first > 16) {
                EXPECT_EQ(sum, 0);
                EXPECT_EQ(r.bestPossScore.at(i), 0);
            }
        }
        if (anyRegular) {
            // Every outcome gives first place to at least one regular entry, and ties can give it
            // to several, so the regular entries' firsts add up to at least the outcome count.
            // Quick picks are left out because they are ranked among themselves.
            EXPECT_GE(firsts, c.second);
        }
    }
    EXPECT_EQ(Possibilities::ProgressLabel(16, 40),
              QStringLiteral("Calculating 32768 Possible Outcomes for 40 Brackets..."));
}

// Runs the reference and the application's engine on the pool and checks that
// they agree bit for bit.
void expectSameAsReference(const RandomPool &pool, int threads) {
    // The reference gets its own copy of the pool and its own scoring engine, and rewrites
    // ref.poolEntries in place. The engine's result is applied to a separate copy, so neither run
    // can see the other's state.
    const Possibilities::Input input = possibilitiesInput(pool);
    ReferencePool ref;
    loadReferencePool(pool, ref);
    PossibilitiesReference::Get_Possibilities(ref);

    const Possibilities::Result fast = Possibilities::Run(input, nullptr, {}, threads);
    ASSERT_EQ(fast.status, Status::Completed);
    QList<EntryClass> applied = pool.entries;
    // Apply may reorder the list, so positions are compared from 1 with matching IDs, which checks
    // that both sides end in the same order.
    ASSERT_TRUE(Possibilities::Apply(fast, applied));
    ASSERT_EQ(applied.size(), ref.poolEntries.size());
    for (int p = 1; p < applied.size(); ++p) {
        const EntryClass &a = applied.at(p);
        const EntryClass &b = ref.poolEntries.at(p);
        ASSERT_EQ(a.ID, b.ID) << "order after the run, position " << p;
        // mid(1, payoutPlaces) compares only the paid places and skips index 0.
        EXPECT_EQ(a.finish.mid(1, pool.payoutPlaces), b.finish.mid(1, pool.payoutPlaces)) << "entry " << a.ID;
        EXPECT_TRUE(sameBits(a.bestPossScore, b.bestPossScore))
            << "entry " << a.ID << ": " << a.bestPossScore << " vs " << b.bestPossScore;
    }
    // The pool's engine scores against The Results again after the reference run.
    QList<EntryClass> rescored = ref.poolEntries;
    // Rescoring must give back every stored score bit for bit, so the reference walk must leave
    // the engine scoring as it did before.
    ref.ScoringSystem->ScoreAllEntries(rescored);
    for (int p = 0; p < rescored.size(); ++p)
        ASSERT_TRUE(sameBits(rescored.at(p).score, ref.poolEntries.at(p).score));
}

// The application's engine against the step-by-step reference on random pools.
TEST(Possibilities, FastEqualsReference) {
    // A fixed seed rebuilds the same pools on every run, so a failing case can be replayed from
    // its index.
    std::mt19937 rng(20140318);
    // Pools with 13 or more teams left get only 6 entries, because 16 teams already mean 32768
    // outcomes.
    const int teamsLeftCases[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 3, 4, 6, 8, 5, 9, 13, 14, 16};
    int index = 0;
    for (int teamsLeft : teamsLeftCases) {
        RandomPoolOptions o;
        o.teamsLeft = teamsLeft;
        // The First Four alternates on and off. Paid places cycle through 1, 3, 5, 8 and 30, and
        // 30 can be more places than the pool has entries.
        o.firstFour = index % 2 == 0;
        o.entries = teamsLeft >= 13 ? 6 : std::uniform_int_distribution<int>(1, 24)(rng);
        o.payoutPlaces = QList<int>{1, 3, 5, 8, 30}.at(index % 5);
        RandomPool pool = makeRandomPool(rng, o);
        // Cases 3, 7, 11 and so on replace the random settings with values that are exact in
        // binary. Of these, cases 3, 11 and 19 also switch on seed-times-round points.
        if (index % 4 == 3) {
            // Whole and half points only: the exact arithmetic of the walk.
            pool.settings = ScoringSettings();
            pool.settings.payoutPlaces = o.payoutPlaces;
            pool.settings.scoringBasic = {1, 1, 2, 4, 8, 16, 32};
            pool.settings.useUpsetPoints = true;
            pool.settings.upsetScoring = {0.5, 0.5, 1, 1.5, 2, 2.5, 3};
            pool.settings.useSeedXround = index % 8 == 3;
            pool.settings.seedXWeights = {0, 1, 1, 1, 1, 1, 1};
        }
        // Cases 6, 13 and 20 turn the values for rounds 3 to 6 negative, for example 4 becomes
        // -4.5.
        if (index % 7 == 6) {
            // Penalties: the best possible score is the best running score, not the final one.
            for (QList<double> *list : {&pool.settings.scoringBasic, &pool.settings.upsetScoring})
                for (int r = 3; r <= 6; ++r)
                    (*list)[r] = -(*list)[r] - 0.5;
        }
        scoreAll(pool);
        SCOPED_TRACE(testing::Message() << "case " << index << ", " << teamsLeft << " teams left, "
                                        << o.entries << " entries, First Four " << o.firstFour);
        ++index;
        // index is raised first, so the thread counts run 2, 3, 1, 2, and so on, from the first
        // case.
        expectSameAsReference(pool, 1 + index % 3);
    }
}

// Pools large enough for the walk to drop entries that can no longer reach a
// paid place, in whole steps (quarters, negative points only where no walked
// game is worth less than nothing): places, ties among duplicates, bogus
// entries, quick picks, the First Four, picks that do not count and upset and
// seed points, against the reference.
TEST(Possibilities, DroppingEntriesEqualsReference) {
    std::mt19937 rng(2025);
    for (int index = 0; index < 12; ++index) {
        RandomPoolOptions o;
        o.teamsLeft = std::uniform_int_distribution<int>(5, 12)(rng);
        o.firstFour = index % 2 == 0;
        o.entries = std::uniform_int_distribution<int>(40, 120)(rng);
        o.payoutPlaces = QList<int>{1, 3, 5, 8}.at(index % 4);
        RandomPool pool = makeRandomPool(rng, o);
        ScoringSettings &s = pool.settings;
        for (QList<double> *points :
             {&s.scoringBasic, &s.upsetScoring, &s.upsetSeedsScoring, &s.seedXWeights})
            for (int r = 0; r < points->size(); ++r) {
                double &v = (*points)[r];
                // Every value that is not a whole number of quarters, and every negative value
                // from round 3 on, becomes 2.25. For example, 1/3 and 0.1 become 2.25, while -1 in
                // round 1 and 2.75 stay.
                if (v * 4 != std::trunc(v * 4) || (v < 0 && r >= 3))
                    v = 2.25;
            }
        scoreAll(pool);
        SCOPED_TRACE(testing::Message() << "case " << index << ", " << o.teamsLeft << " teams left, "
                                        << o.entries << " entries, " << o.payoutPlaces << " paid places");
        // Threads cycle through 1 to 4.
        expectSameAsReference(pool, 1 + index % 4);
    }
}

// A later game decided while games before it are open: only the outcomes that
// agree with every decided game are walked, and the decided game's points,
// already in every score, are not added again.
TEST(Possibilities, ResultsNotEnteredRoundByRound) {
    struct Case {
        const char *what;
        int teamsLeft;
        int decidedGame; // decided ahead of its round ...
        int winnerFrom;  // ... by the winner of this decided game
        qint64 outcomes;
    };
    // Each case fixes two open games, so the count is a quarter of 2^(teamsLeft - 1): 128 / 4 =
    // 32, 8 / 4 = 2, and 32768 / 4 = 8192.
    const Case cases[] = {
        {"game 61 decided while 57 and 58 are open", 8, 61, 49, 32},
        {"game 63 decided while the semifinals are open", 4, 63, 58, 2},
        {"game 57 decided while 49 and 50 are open", 16, 57, 33, 8192},
    };
    std::mt19937 rng(61);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RandomPoolOptions o;
        o.teamsLeft = c.teamsLeft;
        o.entries = c.teamsLeft == 16 ? 6 : 15;
        o.randomSettings = false; // basic points only: the best score bounds every outcome
        RandomPool pool = makeRandomPool(rng, o);
        // Element 0 is The Results. Giving decidedGame the team that already won winnerFrom
        // decides the later game before the games that lead to it.
        pool.entries[0].setPicks(c.decidedGame, pool.entries.at(0).picks(c.winnerFrom));
        scoreAll(pool);

        const Possibilities::Result r = Possibilities::Run(possibilitiesInput(pool), nullptr, {}, 2);
        ASSERT_EQ(r.status, Status::Completed);
        EXPECT_EQ(r.outcomes, c.outcomes);
        for (int i = 0; i < r.finish.size(); ++i) {
            const EntryClass &e = pool.entries.at(i + 1);
            qint64 counted = 0;
            for (int k = 1; k <= pool.payoutPlaces; ++k)
                counted += r.finish.at(i).at(k);
            EXPECT_LE(counted, c.outcomes);
            if (!e.bogus) {
                // A walked best possible score never goes above the entry's stored bestScore;
                // bogus entries are left out of this check.
                EXPECT_LE(r.bestPossScore.at(i), e.bestScore) << "entry " << e.ID;
            }
        }
        expectSameAsReference(pool, 2);
    }
}

TEST(Possibilities, FailedOrStaleResultLeavesThePoolAlone) {
    std::mt19937 rng(3);
    RandomPoolOptions o;
    o.entries = 5;
    o.teamsLeft = 4;
    RandomPool pool = makeRandomPool(rng, o);
    scoreAll(pool);
    Possibilities::Input bad = possibilitiesInput(pool);
    // The entry at position 2 gets a picks array of the wrong length, which makes Run fail with
    // kFailedMessage.
    bad.poolEntries[2].picksArray.resize(40);
    const Possibilities::Result failed = Possibilities::Run(bad);
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_EQ(failed.message, Possibilities::kFailedMessage);
    QList<EntryClass> entries = pool.entries;
    EXPECT_FALSE(Possibilities::Apply(failed, entries));

    const Possibilities::Result done = Possibilities::Run(possibilitiesInput(pool));
    ASSERT_EQ(done.status, Status::Completed);
    // One more entry than the run saw is enough for Apply to refuse the result.
    entries.append(EntryClass());
    EXPECT_FALSE(Possibilities::Apply(done, entries)) << "an entry was added meanwhile";

    Possibilities::Input shortList = possibilitiesInput(pool);
    // A three-value upset list stands in for the usual seven. The run still completes and carries
    // the error message in its result.
    shortList.settings.upsetScoring = {1, 1, 1};
    const Possibilities::Result reported = Possibilities::Run(shortList);
    EXPECT_EQ(reported.status, Status::Completed);
    EXPECT_EQ(reported.message, QStringLiteral("ERROR: Problem occured when calculating all scores"))
        << "a malformed setting is reported once, with the run's result";
}

// A completed run is for the entries it was given: the same entries holding
// another result, pick, score, group or bogus flag take nothing of it.
TEST(Possibilities, ResultIsRefusedForEntriesThatChangedSinceTheRun) {
    std::mt19937 rng(38);
    RandomPoolOptions o;
    o.entries = 8;
    o.teamsLeft = 8;
    o.oddEntries = false;
    RandomPool pool = makeRandomPool(rng, o);
    scoreAll(pool);
    // Every finish row is set to 9s, so any write by Apply would show in the checks below.
    for (EntryClass &e : pool.entries)
        e.finish = {0, 9, 9, 9, 9, 9};
    const Possibilities::Result done = Possibilities::Run(possibilitiesInput(pool));
    ASSERT_EQ(done.status, Status::Completed);

    struct Case {
        const char *what;
        std::function<void(QList<EntryClass> &)> edit;
    };
    const QList<Case> cases = {
        {"a result entered", [](QList<EntryClass> &e) { e[0].setPicks(57, e.at(0).picks(49)); }},
        {"an entry's pick changed",
         [](QList<EntryClass> &e) { e[2].setPicks(63, e.at(2).picks(63) == 1 ? 2 : 1); }},
        {"an entry rescored", [](QList<EntryClass> &e) { e[1].score += 10; }},
        {"an entry made a quick pick", [](QList<EntryClass> &e) { e[3].ziviRaz = !e.at(3).ziviRaz; }},
        {"an entry made bogus", [](QList<EntryClass> &e) { e[4].bogus = !e.at(4).bogus; }},
    };
    for (const Case &c : cases) {
        QList<EntryClass> entries = pool.entries;
        c.edit(entries);
        // A refused result leaves each entry's position and its 9s untouched.
        EXPECT_FALSE(Possibilities::Apply(done, entries)) << c.what;
        for (int p = 1; p < entries.size(); ++p) {
            EXPECT_EQ(entries.at(p).ID, pool.entries.at(p).ID) << c.what << ": the order stays";
            EXPECT_EQ(entries.at(p).finish, QList<qint32>({0, 9, 9, 9, 9, 9})) << c.what;
        }
    }
    QList<EntryClass> same = pool.entries;
    EXPECT_TRUE(Possibilities::Apply(done, same)) << "the entries of the run";
}

class WorkerTest : public ::testing::Test {
protected:
    // Waits for the worker's result, delivered through the event loop.
    Possibilities::Result waitFor(PossibilitiesWorker &worker) {
        // If finished never arrives, the single shot ends the loop after 60 seconds, and the
        // default result it returns fails the status checks that follow.
        Possibilities::Result out;
        QEventLoop loop;
        QObject::connect(&worker, &PossibilitiesWorker::finished, &loop, [&](const Possibilities::Result &r) {
            out = r;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return out;
    }
};

// With 300 entries and 16 teams left (32768 outcomes) on one thread, the first run is still going
// when the second start and the direct Run are tried.
TEST_F(WorkerTest, RunsOffThreadOneAtATimeAndCancelKeepsFigures) {
    std::mt19937 rng(5);
    RandomPoolOptions o;
    o.entries = 300;
    o.teamsLeft = 16;
    RandomPool pool = makeRandomPool(rng, o);
    scoreAll(pool);
    for (EntryClass &e : pool.entries)
        e.finish = {0, 9, 9, 9, 9, 9};

    PossibilitiesWorker worker;
    PossibilitiesWorker second;
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    // Progress is tied to the second worker only, with that worker as context, so the lambda runs
    // in the event loop of waitFor.
    QObject::connect(&second, &PossibilitiesWorker::progress, &second, [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
    });
    ASSERT_TRUE(worker.start(possibilitiesInput(pool), 1));
    EXPECT_FALSE(second.start(possibilitiesInput(pool))) << "only one run at a time";
    EXPECT_EQ(Possibilities::Run(possibilitiesInput(pool)).status, Status::Busy);
    // Cancelling right after the start gives a Cancelled result with fewer than all 32768 outcomes
    // walked. Apply refuses it, so the entries keep their earlier figures.
    worker.cancel();
    const Possibilities::Result cancelled = waitFor(worker);
    EXPECT_EQ(cancelled.status, Status::Cancelled);
    EXPECT_LT(cancelled.outcomes, 32768);
    QList<EntryClass> entries = pool.entries;
    EXPECT_FALSE(Possibilities::Apply(cancelled, entries));
    EXPECT_EQ(entries.at(1).finish, QList<qint32>({0, 9, 9, 9, 9, 9})) << "the previous figures stay";

    o.entries = 20;
    o.teamsLeft = 9;
    // Nine teams left give 2^8 = 256 outcomes.
    RandomPool small = makeRandomPool(rng, o);
    scoreAll(small);
    ASSERT_TRUE(second.start(possibilitiesInput(small)));
    const Possibilities::Result done = waitFor(second);
    EXPECT_EQ(done.status, Status::Completed);
    EXPECT_EQ(done.outcomes, 256);
    // The last progress report arrives before finished, with both counts at the total.
    EXPECT_EQ(lastDone, 256) << "progress reaches the end before the result";
    EXPECT_EQ(lastTotal, 256);
    QList<EntryClass> smallEntries = small.entries;
    EXPECT_TRUE(Possibilities::Apply(done, smallEntries));
    // After Apply the entries from position 1 are in ascending ID order, even though
    // makeRandomPool shuffled them.
    for (int p = 2; p < smallEntries.size(); ++p)
        EXPECT_LT(smallEntries.at(p - 1).ID, smallEntries.at(p).ID);
}

} // namespace
