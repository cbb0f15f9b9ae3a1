/*
 * Builds random pools for the possibilities tests. makeRandomPool decides the games in The Results
 * up to the number of teams left, marks each decided game's loser eliminated, and fills the
 * entries' brackets through fillBracket. It also adds duplicate, negated, bogus and quick-pick
 * entries and random scoring settings when the options ask for them. scoreAll then scores every
 * entry against The Results and sizes the finish counts. possibilitiesInput and loadReferencePool
 * copy the pool into the engine's input and the reference's pool. Every draw uses the caller's
 * generator, so a fixed seed gives the same pool each time.
 */
#include "core/model/RandomPool.h"

#include "core/model/ModelGlobals.h"
#include "core/model/ModelTestUtil.h"
#include "core/model/ScoringSystemClass.h"

namespace {
bool coin(std::mt19937 &rng, double p) {
    // Returns true with probability p.
    return std::uniform_real_distribution<double>(0, 1)(rng) < p;
}

double randomPoints(std::mt19937 &rng) {
    static const double kValues[] = {0, 1, 2, 3, 5, 8, 10, 0.5, 1.5, 0.1, 0.25, 2.75, 1.0 / 3.0, -1};
    // Draws one of the 14 values uniformly, fractional and negative ones included.
    return kValues[std::uniform_int_distribution<int>(0, 13)(rng)];
}
} // namespace

void fillBracket(EntryClass &entry, const QList<TeamClass> &teams, const BracketTopology &topology,
                 std::mt19937 &rng, int games) {
    // Slots start from the topology's initial teams. Game g's winner goes into slot 64 + g, and a
    // First Four winner goes into its target slot, so later games read earlier winners.
    QList<qint32> slot(BracketTopology::kSlotCount, 0);
    for (int s = 0; s < BracketTopology::kSlotCount; ++s)
        slot[s] = topology.initialTeam(s);
    auto pick = [&](qint32 a, qint32 b) {
        // An empty slot counts as seed 99, so a real team is favoured. The better or equal seed
        // wins with probability 0.7.
        const int sa = a > 0 ? teams.at(a).seed : 99;
        const int sb = b > 0 ? teams.at(b).seed : 99;
        const double pa = sa <= sb ? 0.7 : 0.3;
        return coin(rng, pa) ? a : b;
    };
    int played = 0;
    for (int k = 1; k <= 4; ++k) {
        // First Four game k is game 63 + k, fed by slots 126 + 2k and 127 + 2k, for example slots
        // 128 and 129 for k = 1. A target of 0 means the game is absent, and it is neither played
        // nor counted.
        const int target = topology.firstFourTargets().at(k - 1);
        if (target == 0)
            continue;
        // Counts games in playing order; once games are reached, the rest stay open. Passing 1000
        // fills the whole bracket.
        if (played++ >= games)
            return;
        const qint32 w = pick(slot.at(126 + 2 * k), slot.at(127 + 2 * k));
        entry.setPicks(63 + k, w);
        slot[target] = w;
    }
    for (int g = 1; g <= 63; ++g) {
        if (played++ >= games)
            return;
        // Game g is fed by slots 2g - 1 and 2g. For example, game 33 reads slots 65 and 66, which
        // hold the winners of games 1 and 2.
        const qint32 w = pick(slot.at(2 * g - 1), slot.at(2 * g));
        entry.setPicks(g, w);
        slot[64 + g] = w;
    }
}

RandomPool makeRandomPool(std::mt19937 &rng, const RandomPoolOptions &options) {
    RandomPool pool;
    pool.topology =
        BracketTopology(options.firstFour ? QList<qint32>{6, 22, 34, 50} : QList<qint32>{0, 0, 0, 0});
    pool.teamsLeft = options.teamsLeft;
    pool.payoutPlaces = options.payoutPlaces;
    pool.settings.payoutPlaces = options.payoutPlaces;
    pool.teams = standardTeams();
    for (int id = 65; id <= 68; ++id) {
        // A First Four team takes the seed of team 6, 22, 34 or 50 with probability 0.7, and
        // otherwise a random seed from 1 to 16.
        pool.teams[id].seed = coin(rng, 0.7) ? pool.teams.at(QList<int>{6, 22, 34, 50}.at(id - 65)).seed
                                             : std::uniform_int_distribution<int>(1, 16)(rng);
    }
    const int ffGames = options.firstFour ? 4 : 0;
    EntryClass results;
    results.name = QStringLiteral("The Results");
    results.tie = QString::number(std::uniform_int_distribution<int>(100, 180)(rng));
    // For example, 16 teams left with the First Four decide 4 + 48 = 52 games: the First Four and
    // games 1 to 48, leaving 49 to 63 open.
    const int decided = ffGames + (options.teamsLeft >= 1 ? 64 - options.teamsLeft : 0);
    fillBracket(results, pool.teams, pool.topology, rng, decided);
    pool.entries.append(results);
    // Losers of decided games are out.
    QList<bool> alive(69, false);
    for (int id = 1; id <= 68; ++id)
        alive[id] = true;
    {
        QList<qint32> slot(BracketTopology::kSlotCount, 0);
        for (int s = 0; s < BracketTopology::kSlotCount; ++s)
            slot[s] = pool.topology.initialTeam(s);
        for (int k = 1; k <= 4; ++k) {
            const int target = pool.topology.firstFourTargets().at(k - 1);
            if (target == 0) {
                // Without the First Four, teams 65 to 68 never play, so they count as eliminated.
                alive[64 + k] = false;
                continue;
            }
            const qint32 w = results.picks(63 + k);
            if (w == 0)
                continue;
            const qint32 a = slot.at(126 + 2 * k);
            const qint32 b = slot.at(127 + 2 * k);
            // The loser is whichever feeder did not win.
            alive[a == w ? b : a] = false;
            slot[target] = w;
        }
        for (int g = 1; g <= 63; ++g) {
            const qint32 w = results.picks(g);
            if (w == 0)
                continue;
            const qint32 a = slot.at(2 * g - 1);
            const qint32 b = slot.at(2 * g);
            alive[a == w ? b : a] = false;
            slot[64 + g] = w;
        }
    }
    for (int id = 1; id <= 68; ++id)
        pool.teams[id].eliminated = !alive.at(id);

    for (int i = 1; i <= options.entries; ++i) {
        EntryClass e;
        e.ID = i - 1;
        e.name = QStringLiteral("Entry %1").arg(i);
        e.tie = QString::number(std::uniform_int_distribution<int>(100, 180)(rng));
        if (options.oddEntries && i > 1 && coin(rng, 0.15)) {
            // Draws from positions 1 to i - 1, which hold only the entries built so far, so a copy
            // never picks The Results.
            const EntryClass &copy = pool.entries.at(std::uniform_int_distribution<int>(1, i - 1)(rng));
            e.picksArray = copy.picksArray;
        } else {
            fillBracket(e, pool.teams, pool.topology, rng, 1000);
        }
        if (options.oddEntries) {
            e.ziviRaz = coin(rng, 0.2);
            e.bogus = coin(rng, 0.1);
            if (coin(rng, 0.2)) {
                const int g = std::uniform_int_distribution<int>(1, 67)(rng);
                // Negates the pick for one random game from 1 to 67, First Four games included.
                e.setPicks(g, -e.picks(g));
            }
        }
        pool.entries.append(e);
    }
    // Shuffle the pool order so that it differs from the ID order.
    std::shuffle(pool.entries.begin() + 1, pool.entries.end(), rng);

    if (options.randomSettings) {
        ScoringSettings &s = pool.settings;
        s.useBasicScoring = coin(rng, 0.8);
        s.useSeedXround = coin(rng, 0.4);
        s.useUpsetPoints = coin(rng, 0.4);
        s.useUpsetSeeds = coin(rng, 0.4);
        s.useDontCountsInPct = coin(rng, 0.5);
        s.includeUpsetsInTotal = coin(rng, 0.7);
        s.includeUpsetsInScores = coin(rng, 0.7);
        for (int r = 0; r <= 6; ++r) {
            s.scoringBasic[r] = randomPoints(rng);
            s.upsetScoring[r] = randomPoints(rng);
            s.upsetSeedsScoring[r] = randomPoints(rng);
            s.seedXWeights[r] = randomPoints(rng);
        }
    } else {
        // Without random settings only basic points apply, doubling each round from the second.
        pool.settings.scoringBasic = {1, 1, 2, 4, 8, 16, 32};
    }
    return pool;
}

void scoreAll(RandomPool &pool) {
    // The engine scores every entry against The Results at element 0.
    ScoringSystemClass engine(pool.entries.at(0), pool.teams, pool.settings, pool.topology);
    engine.ScoreAllEntries(pool.entries);
    // Each finish list is sized to hold payoutPlaces paid places.
    TallyhouseGlobals::ReDimEntryFinishes(pool.entries, pool.payoutPlaces);
}

Possibilities::Input possibilitiesInput(const RandomPool &pool) {
    Possibilities::Input in;
    in.poolEntries = pool.entries;
    in.poolTeams = pool.teams;
    in.settings = pool.settings;
    in.topology = pool.topology;
    in.teamsLeft = pool.teamsLeft;
    in.payoutPlaces = pool.payoutPlaces;
    return in;
}

void loadReferencePool(const RandomPool &pool, ReferencePool &ref) {
    ref.poolEntries = pool.entries;
    ref.poolTeams = pool.teams;
    ref.Teams_Left = pool.teamsLeft;
    ref.payoutPlaces = pool.payoutPlaces;
    ref.topology = pool.topology;
    // The engine is built from ref's own The Results and teams, so the reference scores on its own
    // data.
    ref.ScoringSystem = std::make_unique<ScoringSystemClass>(ref.poolEntries.at(0), ref.poolTeams,
                                                             pool.settings, pool.topology);
}
