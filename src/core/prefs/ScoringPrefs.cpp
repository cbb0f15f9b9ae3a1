/*
 * Maps each of the four scoring columns to its stored table key and switch key through two
 * parallel arrays indexed by Column. It moves the panel's values between those keys and a
 * ScoringPrefs. load reads every table, switch and both tiebreaker values; applyTables writes back
 * only the tables and the two tiebreaker values.
 */
#include "core/prefs/ScoringPrefs.h"

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace {
// Indexed by Column, so the order must stay Basic, SeedWeights, EveryUpset, SeedDifference; column
// must be 0 to kColumns - 1.
const PoolSettings::NumbersKey *const kTableKeys[] = {
    &PoolSettings::scoringBasic, &PoolSettings::scoringSeedXWeights, &PoolSettings::scoringEveryUpset,
    &PoolSettings::scoringUpsetSeedDifferential};
const PoolSettings::BoolKey *const kSwitchKeys[] = {
    &PoolSettings::usingBasicScoring, &PoolSettings::usingSeedXRound, &PoolSettings::usingUpsetPoints,
    &PoolSettings::usingUpsetSeeds};
} // namespace

QString ScoringPrefs::tableKey(int column) {
    return kTableKeys[column]->name();
}

QString ScoringPrefs::switchKey(int column) {
    return kSwitchKeys[column]->name();
}

bool ScoringPrefs::zeroWhenOff(int column) {
    return column == EveryUpset || column == SeedDifference;
}

ScoringPrefs ScoringPrefs::load(const FileClass &store) {
    ScoringPrefs p;
    for (int c = 0; c < kColumns; ++c) {
        QList<double> table = kTableKeys[c]->get(store);
        // A short stored table is padded with zeros and a long one is cut, e.g. five numbers
        // become those five, then 0, 0.
        table.resize(kRounds, 0.0);
        p.tables[c] = table;
        p.switches[c] = kSwitchKeys[c]->get(store);
    }
    p.tiebreaker = qBound(0, PoolSettings::tiebreaker.get(store), 3);
    p.tieFirstPlace = PoolSettings::tiebreakerFirstPlace.get(store);
    return p;
}

void ScoringPrefs::applyTables(FileClass &store) const {
    for (int c = 0; c < kColumns; ++c)
        kTableKeys[c]->set(store, tables[c]);
    PoolSettings::tiebreakerFirstPlace.set(store, tieFirstPlace);
    PoolSettings::tiebreaker.set(store, tiebreaker);
}
