#pragma once

#include <QList>

#include <random>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/Possibilities.h"
#include "core/model/PossibilitiesReference.h"
#include "core/model/ScoringSettings.h"
#include "core/model/TeamClass.h"

// Random pools for the tests and benchmarks: a 68-team field, The Results
// entered round by round up to the number of teams left, entries with whole
// brackets (some duplicated, some with picks that do not count, some bogus or
// quick picks) and, when asked, random scoring settings.
struct RandomPool {
    QList<TeamClass> teams;
    QList<EntryClass> entries; // element 0 The Results
    ScoringSettings settings;
    BracketTopology topology;
    qint32 teamsLeft = 0;
    qint32 payoutPlaces = 5;
};

struct RandomPoolOptions {
    int entries = 20;
    int teamsLeft = 16;
    bool firstFour = true;
    bool randomSettings = true; // every switch and fractional points at random
    bool oddEntries = true;     // quick picks, bogus entries, duplicates, negative picks
    int payoutPlaces = 5;
};

RandomPool makeRandomPool(std::mt19937 &rng, const RandomPoolOptions &options);

// A bracket filled in with winners chosen at random (better seeds more often),
// deciding the First Four when the topology has targets; games after `games`
// (counted in playing order: First Four, then 1, 2, ...) stay open.
void fillBracket(EntryClass &entry, const QList<TeamClass> &teams, const BracketTopology &topology,
                 std::mt19937 &rng, int games);

// Scores every entry against The Results and sizes the finish counts.
void scoreAll(RandomPool &pool);
Possibilities::Input possibilitiesInput(const RandomPool &pool);
// The reference's view of the pool, with its own scoring engine over its own teams.
void loadReferencePool(const RandomPool &pool, ReferencePool &ref);
