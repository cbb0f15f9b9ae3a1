#include "core/model/EntryClass.h"

#include <cstdlib>

#include "core/model/ModelText.h"
#include "core/model/ScoringSystemClass.h"
#include "core/model/TeamClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

const QString EntryClass::kScoreErrorMessage =
    QStringLiteral("ERROR: Problem occured when calclulating score");

namespace {
const QString kPercentPattern = QStringLiteral("#0.0%");
const QChar kTab = u'\t';
} // namespace

EntryClass::EntryClass(int numberOfGames) {
    const int games = numberOfGames < 0 ? TallyhouseGlobals::kAppNumberOfGames : numberOfGames;
    picksArray.fill(0, games + 1);
    correctPicks.fill(false, games + 1);
}

qint32 EntryClass::picks(int game) const {
    return std::abs(picksArray.at(game));
}

void EntryClass::setPicks(int game, qint32 value) {
    picksArray[game] = value;
}

void EntryClass::picksAppend(qint32) {
    picksArray.append(0);
}

void EntryClass::ZeroPicksArray() {
    for (qint32 &p : picksArray) {
        p = 0;
        BackgroundTask::yield();
    }
}

QString EntryClass::ToString() const {
    QString text = name + email + tie + (bogus ? u"true" : u"false") + (ziviRaz ? u"true" : u"false");
    for (const QString &field : info) {
        text += field;
        BackgroundTask::yield();
    }
    for (int g = 0; g <= UBoundPicks(); ++g) {
        text += QString::number(picks(g));
        BackgroundTask::yield();
    }
    return text;
}

bool EntryClass::UpdateScores(const ScoringSystemClass &engine) {
    score = 0;
    upsetsScore = 0;
    bestScore = 0;
    scores.fill(0, 7);
    const EntryClass &key = engine.Key();
    const QList<TeamClass> &teams = engine.teams();
    const int games = TallyhouseGlobals::kAppNumberOfGames;
    if (correctPicks.size() < games + 1)
        correctPicks.resize(games + 1);
    bool *correctFlags = correctPicks.data();
    double *roundScores = scores.data();
    const qint32 *stored = picksArray.constData();
    const qint32 *keyPicks = key.picksArray.constData();
    const int keyLast = key.UBoundPicks();
    const int last = UBoundPicks();
    const double *forGame = engine.ScoreForGame.constData();
    const double *forScores = engine.ScoreForGameScores.constData();
    const double *forUpsets = engine.ScoreForGameUpsets.constData();
    const double *seedXround = engine.ScoreSeedXround.constData();
    const qint32 *roundOf = engine.round_hash.constData();
    int counted = 0;
    int correct = 0;
    for (int g = 1; g <= games; ++g) {
        correctFlags[g] = false;
        if (g > last)
            return false;
        const qint32 k = g <= keyLast ? std::abs(keyPicks[g]) : 0;
        const qint32 pick = stored[g];
        if (k != 0) {
            if (pick == k) {
                correctFlags[g] = true;
                score += forGame[g];
                bestScore += forGame[g];
                roundScores[roundOf[g]] += forScores[g];
                upsetsScore += forUpsets[g];
                ++counted;
                ++correct;
            } else if (pick < 0) {
                if (engine.prefUseDontCountsInPct)
                    ++counted;
            } else {
                ++counted;
            }
        } else {
            const qint32 t = std::abs(pick);
            if (t >= teams.size())
                return false;
            const TeamClass &team = teams.at(t);
            if (!team.eliminated) {
                if (engine.prefUseSeedXround)
                    bestScore += seedXround[g] * double(team.seed);
                if (engine.prefUseBasicScoring)
                    bestScore += forGame[g];
            }
        }
    }
    BackgroundTask::yield();
    correctPicksPct = counted != 0
                          ? ModelText::formatNumber(double(correct) / double(counted), kPercentPattern)
                          : QStringLiteral("--");
    return true;
}

qint32 EntryClass::GetBestFinish() const {
    for (int k = 1; k < finish.size(); ++k) {
        BackgroundTask::yield();
        if (finish.at(k) != 0)
            return k;
    }
    return 0;
}

qint32 EntryClass::GetFirstPoss() const {
    return finish.size() > 1 ? finish.at(1) : 0;
}

qint32 EntryClass::GetMoneyPoss() const {
    qint32 sum = 0;
    for (int k = 1; k < finish.size(); ++k) {
        sum += finish.at(k);
        BackgroundTask::yield();
    }
    return sum;
}

QString EntryClass::GetMovement() const {
    const int k = int(base.size()) - 1;
    if (k < 2)
        return QStringLiteral("--");
    const double m = Globals::Val(base.at(k - 1)) - Globals::Val(base.at(k));
    if (m == 0)
        return QStringLiteral("n/c");
    const QString amount = ModelText::formatNumber(m, QString());
    if (m > 0)
        return u"[+" + amount + u"] #image#" + TallyhouseGlobals::imgMoveUp;
    return u"[" + amount + u"] #image#" + TallyhouseGlobals::imgMoveDown;
}

QString EntryClass::pickCell(const QList<TeamClass> &teams, int game, qint32 team, bool markPicks) const {
    static const TeamClass noTeam;
    const TeamClass &t = team > 0 && team < teams.size() ? teams.at(team) : noTeam;
    QString cell = t.abbr;
    if (markPicks) {
        if (game < correctPicks.size() && correctPicks.at(game))
            cell += QStringLiteral("#correct#");
        else if (t.eliminated)
            cell += QStringLiteral("#strikethru#");
    }
    return cell + kTab;
}

QString EntryClass::GetNewFinalFourFormat(const QList<TeamClass> &teams, bool markPicks) const {
    QString cells;
    for (int g : {67, 66, 65})
        cells += pickCell(teams, g, picks(g), markPicks);
    const qint32 c = picks(63);
    int rGame = picks(62) == c ? 61 : 62;
    const qint32 r = picks(rGame);
    int tGame = 57;
    while (tGame < 63 && (picks(tGame) == c || picks(tGame) == r)) {
        ++tGame;
        BackgroundTask::yield();
    }
    const qint32 t = picks(tGame);
    int uGame = 57;
    while (uGame < 63 && (picks(uGame) == c || picks(uGame) == r || picks(uGame) == t)) {
        ++uGame;
        BackgroundTask::yield();
    }
    cells += pickCell(teams, 63, c, markPicks);
    cells += pickCell(teams, rGame, r, markPicks);
    cells += pickCell(teams, tGame, t, markPicks);
    cells += pickCell(teams, uGame, picks(uGame), markPicks);
    return cells;
}

QString EntryClass::GetDataSourceStandings(const QList<TeamClass> &teams, qint32 teamsLeft,
                                           bool withPossibilities, bool markPicks, const QString &nameSuffix,
                                           bool compactFinalFour, const QString &numberFormat) {
    QString row = rank + kTab + GetMovement() + kTab;
    row += name + (bogus ? QStringLiteral("#cellitalic#") : QString()) + nameSuffix + kTab;
    row += email + kTab;
    for (const QString &field : info) {
        row += Globals::ConvertCRs(field) + kTab;
        BackgroundTask::yield();
    }
    if (bestPossScore > bestScore)
        bestScore = bestPossScore;
    for (double v : {score, upsetsScore, bestScore})
        row += ModelText::formatNumber(v, numberFormat) + kTab;
    for (double v : scores) {
        row += ModelText::formatNumber(v, numberFormat) + kTab;
        BackgroundTask::yield();
    }
    if (compactFinalFour) {
        row += GetNewFinalFourFormat(teams, markPicks);
    } else {
        for (int g = 63; g >= 57; --g) {
            row += pickCell(teams, g, picks(g), markPicks);
            BackgroundTask::yield();
        }
    }
    row += tie + kTab;
    row += (paid ? QStringLiteral("Paid") : QStringLiteral("Not Paid")) + kTab;
    if (!withPossibilities)
        return row;
    if (teamsLeft > 16 || teamsLeft < 1) {
        row += QStringLiteral("\t\t\t\t");
    } else {
        const double outcomes = double(qint64(1) << (teamsLeft - 1));
        const qint32 best = GetBestFinish();
        row += (best != 0 ? QString::number(best) : QStringLiteral("--")) + kTab;
        row += QString::number(GetFirstPoss()) + kTab;
        row += ModelText::formatNumber(GetFirstPoss() / outcomes, kPercentPattern) + kTab;
        row += QString::number(GetMoneyPoss()) + kTab;
        row += ModelText::formatNumber(GetMoneyPoss() / outcomes, kPercentPattern);
    }
    row += kTab + correctPicksPct;
    return row;
}
