#include "core/model/BracketCheck.h"

#include <array>
#include <bitset>
#include <cstdlib>

#include "core/model/BracketTopology.h"
#include "core/model/TeamClass.h"

namespace BracketCheck {

namespace {
// The games in the order they are played: the play-in games feed the first round.
QList<int> playingOrder() {
    QList<int> order;
    for (int g = 64; g <= BracketTopology::kNumberOfGames; ++g)
        order << g;
    for (int g = 1; g <= 63; ++g)
        order << g;
    return order;
}

QString teamName(qint32 team, const QList<TeamClass> &teams) {
    if (team > 0 && team < teams.size() && !teams.at(team).name.trimmed().isEmpty())
        return teams.at(team).name;
    return QStringLiteral("team ") + QString::number(team);
}

// A set of team IDs. The bracket's slots hold teams 1 to 68 only.
constexpr int kTeamBits = 128;
using Teams = std::bitset<kTeamBits>;

bool holds(const Teams &teams, qint32 team) {
    return team > 0 && team < kTeamBits && teams.test(size_t(team));
}

// What the games of one bracket decide, as far as its picks are sound.
class Walk {
public:
    explicit Walk(const BracketTopology &topology) : topology_(topology) {}

    // The team each game sends on (0: no sound pick).
    qint32 winner(int game) const { return winner_.at(size_t(game)); }
    // The team a slot shows when it is known: its first-round team or a winner.
    qint32 slotTeam(int slot) const {
        const int game = topology_.pickIndex(slot);
        return game != 0 ? winner(game) : topology_.initialTeam(slot);
    }
    // Every team that can reach a slot through the games before it, whatever is picked.
    Teams slotField(int slot) const { return slotSet(slot, field_); }
    // The teams that can still reach a slot under the bracket's sound picks.
    Teams slotOpen(int slot) const { return slotSet(slot, open_); }

    void decide(int game, const Teams &field, qint32 team) {
        field_[size_t(game)] = field;
        winner_[size_t(game)] = team;
    }
    void setOpen(int game, const Teams &open) { open_[size_t(game)] = open; }

    // The game on team's way into slot whose sound pick is another team; that
    // team is put in *other.
    int lostBefore(int slot, qint32 team, qint32 *other) const {
        for (int depth = 0; depth < 8; ++depth) {
            const int game = topology_.pickIndex(slot);
            if (game == 0)
                return 0;
            if (winner(game) != 0) {
                *other = winner(game);
                return game;
            }
            const int from = topology_.gameSlot(game);
            const int high = topology_.highSeed(from);
            slot = holds(slotField(high), team) ? high : topology_.lowSeed(from);
        }
        return 0;
    }

private:
    Teams slotSet(int slot, const std::array<Teams, 68> &games) const {
        const int game = topology_.pickIndex(slot);
        if (game != 0)
            return games.at(size_t(game));
        Teams one;
        const qint32 team = topology_.initialTeam(slot);
        if (team > 0 && team < kTeamBits)
            one.set(size_t(team));
        return one;
    }

    const BracketTopology &topology_;
    std::array<qint32, 68> winner_{};
    std::array<Teams, 68> field_{};
    std::array<Teams, 68> open_{};
};
} // namespace

QList<Fault> faults(const BracketTopology &topology, qsizetype teamCount, const QList<qint32> &picks,
                    Rule rule) {
    static const QList<int> order = playingOrder();
    QList<Fault> found;
    Walk walk(topology);
    for (int game : order) {
        const qint32 team = game < picks.size() ? std::abs(picks.at(game)) : 0;
        const int slot = topology.gameSlot(game);
        if (slot == 0) {
            if (team != 0)
                found.append({game, team, Fault::Kind::NotPlayed});
            continue;
        }
        const int highSlot = topology.highSeed(slot);
        const int lowSlot = topology.lowSeed(slot);
        const Teams field = walk.slotField(highSlot) | walk.slotField(lowSlot);
        const Teams open = walk.slotOpen(highSlot) | walk.slotOpen(lowSlot);
        // Until a sound pick decides it, the game may send on any team still open.
        walk.decide(game, field, 0);
        walk.setOpen(game, open);
        if (team == 0)
            continue;
        Fault fault{game, team, Fault::Kind::NotInGame};
        if (team >= teamCount) {
            fault.kind = Fault::Kind::UnknownTeam;
        } else if (rule == Rule::Results) {
            // A result needs both teams of its game known, as the results stand.
            const qint32 high = walk.slotTeam(highSlot);
            const qint32 low = walk.slotTeam(lowSlot);
            if (team == high || team == low) {
                if (high != 0 && low != 0) {
                    walk.decide(game, field, team);
                    walk.setOpen(game, Teams().set(size_t(team)));
                    continue;
                }
                fault.kind = Fault::Kind::Undecided;
            }
        } else if (!holds(field, team)) {
            fault.kind = Fault::Kind::NotInGame;
        } else if (!holds(open, team)) {
            fault.kind = Fault::Kind::LostBefore;
            const int side = holds(walk.slotField(highSlot), team) ? highSlot : lowSlot;
            fault.earlierGame = walk.lostBefore(side, team, &fault.earlierTeam);
        } else {
            walk.decide(game, field, team);
            walk.setOpen(game, Teams().set(size_t(team)));
            continue;
        }
        found.append(fault);
    }
    return found;
}

int clearFaults(const BracketTopology &topology, qsizetype teamCount, QList<qint32> &picks) {
    const QList<Fault> found = faults(topology, teamCount, picks, Rule::Entry);
    for (const Fault &fault : found)
        picks[fault.game] = 0;
    return int(found.size());
}

QString describe(const Fault &fault, const QList<TeamClass> &teams) {
    const QString game = QStringLiteral("game ") + QString::number(fault.game);
    const QString team = teamName(fault.team, teams);
    switch (fault.kind) {
    case Fault::Kind::UnknownTeam:
        return game + QStringLiteral(" is won by team ") + QString::number(fault.team) +
               QStringLiteral(", which is not a team of this pool");
    case Fault::Kind::NotInGame:
        return game + QStringLiteral(" is won by ") + team + QStringLiteral(", which does not play in it");
    case Fault::Kind::LostBefore:
        return game + QStringLiteral(" is won by ") + team + QStringLiteral(", but game ") +
               QString::number(fault.earlierGame) + QStringLiteral(" on its way there is won by ") +
               teamName(fault.earlierTeam, teams);
    case Fault::Kind::NotPlayed:
        return game + QStringLiteral(" is won by ") + team +
               QStringLiteral(", but this pool does not play that First Four game");
    case Fault::Kind::Undecided:
        return game + QStringLiteral(" is won by ") + team +
               QStringLiteral(" before both of its teams are known");
    }
    return game;
}

} // namespace BracketCheck
