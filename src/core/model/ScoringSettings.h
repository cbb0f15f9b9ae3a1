#pragma once

#include <QList>
#include <QString>

#include "core/model/PoolSettings.h"

// Every scoring setting of a pool, with the defaults of the pool settings table. Per-round
// lists hold element r for round r (0 the First Four to 6 the final).
struct ScoringSettings {
    bool useBasicScoring = PoolSettings::defaultBoolean(PoolSettings::usingBasicScoring);
    bool useSeedXround = PoolSettings::defaultBoolean(PoolSettings::usingSeedXRound);
    bool useUpsetPoints = PoolSettings::defaultBoolean(PoolSettings::usingUpsetPoints);
    bool useUpsetSeeds = PoolSettings::defaultBoolean(PoolSettings::usingUpsetSeeds);
    qint32 payoutPlaces = qint32(PoolSettings::defaultDouble(PoolSettings::payoutPlaces));
    bool useDontCountsInPct = PoolSettings::defaultBoolean(PoolSettings::includeDontCountsInPct);
    bool includeUpsetsInTotal = PoolSettings::defaultBoolean(PoolSettings::includeUpsetsInTotalScore);
    bool includeUpsetsInScores = PoolSettings::defaultBoolean(PoolSettings::includeUpsetsInRoundScores);
    QList<double> scoringBasic{0, 0, 0, 0, 0, 0, 0};      // "Scoring: Basic"
    QList<double> upsetScoring{0, 0, 0, 0, 0, 0, 0};      // "Scoring: Every Upset"
    QList<double> upsetSeedsScoring{0, 0, 0, 0, 0, 0, 0}; // "Scoring: Upset Seed Differential"
    QList<double> seedXWeights{0, 0, 0, 0, 0, 0, 0};      // "Scoring: Seed X Weights"

    // Reads every setting from the pool's store. Absent per-round lists keep the
    // values of `previous` (a reload keeps the last settings), except "Scoring:
    // Seed X Weights", which starts from zeros.
    static ScoringSettings fromStore(const FileClass &fc);
    static ScoringSettings fromStore(const FileClass &fc, const ScoringSettings &previous);

    // The per-round lists with fewer than seven elements are malformed: the
    // message to show once for them, empty when every list is whole.
    QString problem() const;
    // Per-round value r of a list; a round the list does not hold counts as 0.
    static double roundValue(const QList<double> &list, int round);
};
