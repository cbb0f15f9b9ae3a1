/*
 * Builds ScoringSettings from a pool's store and names malformed per-round lists. The two-argument
 * fromStore starts from a copy of `previous`, so settings the store does not fill keep their
 * earlier values.
 */
#include "core/model/ScoringSettings.h"

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

ScoringSettings ScoringSettings::fromStore(const FileClass &fc) {
    return fromStore(fc, ScoringSettings());
}

ScoringSettings ScoringSettings::fromStore(const FileClass &fc, const ScoringSettings &previous) {
    namespace P = PoolSettings;
    ScoringSettings s = previous;
    s.useBasicScoring = P::usingBasicScoring.get(fc);
    s.useSeedXround = P::usingSeedXRound.get(fc);
    s.useUpsetPoints = P::usingUpsetPoints.get(fc);
    s.useUpsetSeeds = P::usingUpsetSeeds.get(fc);
    s.payoutPlaces = P::payoutPlaces.get(fc);
    s.useDontCountsInPct = P::includeDontCountsInPct.get(fc);
    s.includeUpsetsInTotal = P::includeUpsetsInTotalScore.get(fc);
    s.includeUpsetsInScores = P::includeUpsetsInRoundScores.get(fc);
    P::scoringBasic.read(fc, s.scoringBasic);
    P::scoringEveryUpset.read(fc, s.upsetScoring);
    P::scoringUpsetSeedDifferential.read(fc, s.upsetSeedsScoring);
    // Seed X weights are reset to seven zeros before reading, so a store without that list gives
    // zeros rather than the previous weights.
    s.seedXWeights = QList<double>(7, 0);
    P::scoringSeedXWeights.read(fc, s.seedXWeights);
    return s;
}

// The first message covers short basic, every-upset or seed X lists. The upset seed differential
// message appears only when those three are whole.
QString ScoringSettings::problem() const {
    if (scoringBasic.size() < 7 || upsetScoring.size() < 7 || seedXWeights.size() < 7)
        return QStringLiteral("ERROR: Problem occured when calculating all scores");
    if (upsetSeedsScoring.size() < 7)
        return QStringLiteral("ERROR: Problem in UpsetSeedScore_Buttons method");
    return QString();
}

// With a seven-element list, round 7 or round -1 gives 0 instead of reading past the ends.
double ScoringSettings::roundValue(const QList<double> &list, int round) {
    return round >= 0 && round < list.size() ? list.at(round) : 0;
}
