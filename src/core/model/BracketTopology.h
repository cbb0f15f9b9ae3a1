#pragma once

#include <QList>
#include <QString>

// The shape of the bracket as plain data: the 136 team slots (0 a spare slot
// that shows nothing, 1-64 the first-round positions, 64+g the winner of game g,
// 128-135 the play-in teams in pairs), the slot that shows each game's winner,
// who feeds whom, and the First Four rewiring. The scoring engine, the bracket
// editor and the printed bracket all read it.
class BracketTopology {
public:
    static constexpr int kSlotCount = 136;
    static constexpr int kNumberOfGames = 67;
    static constexpr int kChampionSlot = 127;
    static constexpr int kFirstPlayInSlot = 128;

    // Wiring for the four First Four target slots (play-in games 64-67). A target
    // outside 1-64, or one that an earlier play-in game already feeds, counts as
    // 0: that play-in game is not played.
    explicit BracketTopology(const QList<qint32> &firstFourTargets = {6, 22, 34, 50});

    // From the pool setting "First Four Next Team Indexes": a text that is not
    // exactly four comma-separated fields counts as ",,," (no First Four).
    static BracketTopology fromFirstFourText(const QString &text);
    // The setting's text as the bracket rebuild stores it: malformed becomes ",,,".
    static QString normalisedFirstFourText(const QString &text);

    // Round of a game: 1-6 for games 1-63, 0 for the First Four (64-67), 0 otherwise.
    static int gameRound(int game);

    const QList<qint32> &firstFourTargets() const { return m_targets; }
    bool usesFirstFour() const;

    // Element g: the slot that shows the winner (the pick) of game g; 0 for a
    // play-in game without a target. Element 0 is 0.
    const QList<qint32> &kGameIndexMap() const { return m_gameIndexMap; }
    int gameSlot(int game) const;
    // The game whose pick a slot holds, 0 for none.
    int pickIndex(int slot) const;

    int nextTeamIdx(int slot) const;
    int highSeed(int slot) const;
    int lowSeed(int slot) const;
    // The slot takes no pick (first-round positions that are not targets, play-in slots).
    bool locked(int slot) const;
    // The slot is drawn: every slot 1-127, a play-in pair only while it has a target.
    bool visible(int slot) const;
    // The team a slot shows when the bracket is drawn: team s in a locked
    // first-round slot s, teams 65-68 and the target's own team in the play-in
    // pairs; 0 in pick slots.
    qint32 initialTeam(int slot) const;

private:
    QList<qint32> m_targets;
    QList<qint32> m_gameIndexMap;
    QList<qint32> m_next;
    QList<qint32> m_high;
    QList<qint32> m_low;
    QList<qint32> m_pickIndex;
};
