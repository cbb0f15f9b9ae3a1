#include "core/model/ScoringSettings.h"

#include "core/store/FileClass.h"

ScoringSettings ScoringSettings::fromStore(const FileClass &fc) {
    return fromStore(fc, ScoringSettings());
}

ScoringSettings ScoringSettings::fromStore(const FileClass &fc, const ScoringSettings &previous) {
    ScoringSettings s = previous;
    s.useBasicScoring = fc.GetBoolean(QStringLiteral("Using Basic Scoring"), true);
    s.useSeedXround = fc.GetBoolean(QStringLiteral("Using Seed X Round"), false);
    s.useUpsetPoints = fc.GetBoolean(QStringLiteral("Using Upset Points"), false);
    s.useUpsetSeeds = fc.GetBoolean(QStringLiteral("Using Upset Seeds"), false);
    s.payoutPlaces = fc.GetInteger(QStringLiteral("Payout Places"), 5);
    s.useDontCountsInPct = fc.GetBoolean(QStringLiteral("Include Dont Counts In Pct"), true);
    s.includeUpsetsInTotal = fc.GetBoolean(QStringLiteral("Include Upsets In Total Score"), true);
    s.includeUpsetsInScores = fc.GetBoolean(QStringLiteral("Include Upsets In Round Scores"), true);
    fc.GetArrayDouble(QStringLiteral("Scoring: Basic"), s.scoringBasic);
    fc.GetArrayDouble(QStringLiteral("Scoring: Every Upset"), s.upsetScoring);
    fc.GetArrayDouble(QStringLiteral("Scoring: Upset Seed Differential"), s.upsetSeedsScoring);
    s.seedXWeights = QList<double>(7, 0);
    fc.GetArrayDouble(QStringLiteral("Scoring: Seed X Weights"), s.seedXWeights);
    return s;
}

QString ScoringSettings::problem() const {
    if (scoringBasic.size() < 7 || upsetScoring.size() < 7 || seedXWeights.size() < 7)
        return QStringLiteral("ERROR: Problem occured when calculating all scores");
    if (upsetSeedsScoring.size() < 7)
        return QStringLiteral("ERROR: Problem in UpsetSeedScore_Buttons method");
    return QString();
}

double ScoringSettings::roundValue(const QList<double> &list, int round) {
    return round >= 0 && round < list.size() ? list.at(round) : 0;
}
