/*
 * Builds the bracket wiring once as lookup tables indexed by slot (next slot, high and low
 * feeders, game of a pick slot) and the game-to-slot map; the accessors only range-check and read
 * these tables. The First Four targets rewire the tables: a target slot is fed by its play-in pair
 * instead of standing as a first-round team.
 */
#include "core/model/BracketTopology.h"

#include "core/store/Globals.h"

namespace {
bool validSlot(int slot) {
    return slot >= 0 && slot < BracketTopology::kSlotCount;
}
} // namespace

BracketTopology::BracketTopology(const QList<qint32> &firstFourTargets) {
    for (int k = 0; k < 4; ++k) {
        const qint32 t = k < firstFourTargets.size() ? firstFourTargets.at(k) : 0;
        // For example {6, 6, 22, 99} is kept as {6, 0, 22, 0}: the repeat and the out-of-range
        // target both become unplayed.
        m_targets.append(t >= 1 && t <= 64 && !m_targets.contains(t) ? t : 0);
    }
    m_next.fill(0, kSlotCount);
    m_high.fill(0, kSlotCount);
    m_low.fill(0, kSlotCount);
    m_pickIndex.fill(0, kSlotCount);
    // Each pair of slots sends its winner on: slots 1 and 2 go to 65, and 125 and 126 go to 127,
    // the champion.
    for (int s = 1; s <= 126; ++s)
        m_next[s] = 64 + (s + 1) / 2;
    // Winner slot s is fed by slots 2(s-64)-1 and 2(s-64): slot 65 by 1 and 2, slot 127 by 125 and
    // 126.
    for (int s = 65; s <= 127; ++s) {
        m_high[s] = 2 * (s - 64) - 1;
        m_low[s] = 2 * (s - 64);
    }
    const int playInNext[4] = {2, 18, 34, 50};
    for (int k = 1; k <= 4; ++k) {
        const int upper = 126 + 2 * k;
        const int t = m_targets.at(k - 1);
        // For k = 1 the pair is 128 and 129; with target 6 both feed slot 6, which then takes 128
        // as high seed and 129 as low seed.
        m_next[upper] = m_next[upper + 1] = t != 0 ? t : playInNext[k - 1];
        if (t != 0) {
            m_high[t] = upper;
            m_low[t] = upper + 1;
        }
    }
    m_gameIndexMap.append(0);
    for (int g = 1; g <= 63; ++g)
        m_gameIndexMap.append(64 + g);
    for (int k = 0; k < 4; ++k)
        m_gameIndexMap.append(m_targets.at(k));
    for (int g = 1; g <= kNumberOfGames; ++g)
        m_pickIndex[m_gameIndexMap.at(g)] = g;
    // An unplayed play-in game maps to slot 0, so the loop above wrote its game number there.
    m_pickIndex[0] = 0; // the spare slot belongs to no game
}

BracketTopology BracketTopology::fromFirstFourText(const QString &text) {
    return BracketTopology(Globals::SplitToIntArray(normalisedFirstFourText(text), QStringLiteral(",")));
}

QString BracketTopology::normalisedFirstFourText(const QString &text) {
    return text.split(u',').size() == 4 ? text : QStringLiteral(",,,");
}

// The ranges halve with each round: 32, 16, 8, 4, 2 and 1 games.
int BracketTopology::gameRound(int game) {
    if (game >= 1 && game <= 32)
        return 1;
    if (game >= 33 && game <= 48)
        return 2;
    if (game >= 49 && game <= 56)
        return 3;
    if (game >= 57 && game <= 60)
        return 4;
    if (game == 61 || game == 62)
        return 5;
    if (game == 63)
        return 6;
    return 0;
}

bool BracketTopology::usesFirstFour() const {
    for (qint32 t : m_targets)
        if (t != 0)
            return true;
    return false;
}

int BracketTopology::gameSlot(int game) const {
    return game >= 0 && game <= kNumberOfGames ? m_gameIndexMap.at(game) : 0;
}

int BracketTopology::pickIndex(int slot) const {
    return validSlot(slot) ? m_pickIndex.at(slot) : 0;
}

int BracketTopology::nextTeamIdx(int slot) const {
    return validSlot(slot) ? m_next.at(slot) : 0;
}

int BracketTopology::highSeed(int slot) const {
    return validSlot(slot) ? m_high.at(slot) : 0;
}

int BracketTopology::lowSeed(int slot) const {
    return validSlot(slot) ? m_low.at(slot) : 0;
}

bool BracketTopology::locked(int slot) const {
    if (slot >= 65 && slot <= 127)
        return false;
    // A target slot takes the play-in winner as a pick, so it is not locked.
    if (slot >= 1 && slot <= 64)
        return !m_targets.contains(slot);
    return true;
}

bool BracketTopology::visible(int slot) const {
    if (slot >= 1 && slot <= 127)
        return true;
    // Both slots of a pair read one target: 130 and 131 read m_targets[1].
    if (slot >= kFirstPlayInSlot && slot < kSlotCount)
        return m_targets.at((slot - kFirstPlayInSlot) / 2) != 0;
    return false;
}

qint32 BracketTopology::initialTeam(int slot) const {
    if (slot >= 1 && slot <= 64)
        return locked(slot) ? slot : 0;
    if (slot >= kFirstPlayInSlot && slot < kSlotCount) {
        const int k = (slot - kFirstPlayInSlot) / 2 + 1;
        // The even slot of pair k holds team 64+k (130 holds 66); the odd slot holds the target's
        // own team, 0 without a target.
        if (slot % 2 == 0)
            return 64 + k;
        return m_targets.at(k - 1);
    }
    return 0;
}
