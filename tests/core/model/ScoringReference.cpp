/*
 * Scores one entry game by game against the engine's key. A decided game picked right adds its
 * total, round and upset points. An undecided game whose picked team is still in adds to the best
 * score. The share of counted games picked right becomes the percentage text. Returns false, with
 * the entry partly updated, when it has too few picks or an undecided game's pick lies past the
 * team list.
 */
#include "core/model/ScoringReference.h"

#include <cstdlib>

#include "core/model/ModelText.h"
#include "core/model/TeamClass.h"
#include "core/store/TallyhouseGlobals.h"

namespace ScoringReference {

bool UpdateScores(EntryClass &entry, const ScoringSystemClass &engine, int games) {
    entry.score = 0;
    entry.upsetsScore = 0;
    entry.bestScore = 0;
    entry.scores.fill(0, 7);
    const EntryClass &key = engine.Key();
    const QList<TeamClass> &teams = engine.teams();
    // Games are indexed from 1, so the flags need games + 1 slots.
    if (entry.correctPicks.size() < games + 1)
        entry.correctPicks.resize(games + 1);
    int counted = 0;
    int correct = 0;
    for (int g = 1; g <= games; ++g) {
        entry.correctPicks[g] = false;
        if (g > entry.UBoundPicks())
            return false;
        // Games past the key's last pick count as undecided.
        const qint32 k = g <= key.UBoundPicks() ? key.picks(g) : 0;
        const qint32 pick = entry.picksArray.at(g);
        if (k != 0) {
            if (pick == k) {
                entry.correctPicks[g] = true;
                entry.score += engine.ScoreForGame.at(g);
                entry.bestScore += engine.ScoreForGame.at(g);
                entry.scores[engine.round_hash.at(g)] += engine.ScoreForGameScores.at(g);
                entry.upsetsScore += engine.ScoreForGameUpsets.at(g);
                ++counted;
                ++correct;
            } else if (pick < 0) {
                if (engine.prefUseDontCountsInPct)
                    ++counted;
            } else {
                ++counted;
            }
        } else {
            // On an undecided game only the team matters, so a negative pick is read by its
            // absolute value.
            const qint64 t = std::llabs(qint64(pick));
            if (t >= teams.size())
                return false;
            const TeamClass &team = teams.at(t);
            if (!team.eliminated) {
                if (engine.prefUseSeedXround)
                    entry.bestScore += engine.ScoreSeedXround.at(g) * double(team.seed);
                if (engine.prefUseBasicScoring)
                    entry.bestScore += engine.ScoreForGame.at(g);
            }
        }
    }
    // For example, 1 right of 3 counted gives "33.3%".
    entry.correctPicksPct =
        counted != 0 ? ModelText::formatNumber(double(correct) / double(counted), QStringLiteral("#0.0%"))
                     : QStringLiteral("--");
    return true;
}

} // namespace ScoringReference
