/*
 * Reports a scoring table with fewer than seven round values, and reads one round's value, 0 when
 * outside the list.
 */
#include "model/ScoringSettings.h"

QString ScoringSettings::problem() const
{
    if (scoringBasic.size() < 7 || upsetScoring.size() < 7 || seedXWeights.size() < 7)
        return QStringLiteral("ERROR: Problem occured when calculating all scores");
    if (upsetSeedsScoring.size() < 7)
        return QStringLiteral("ERROR: Problem in UpsetSeedScore_Buttons method");
    return QString();
}

double ScoringSettings::roundValue(const QList<double> &list, int round)
{
    return round >= 0 && round < list.size() ? list.at(round) : 0;
}
