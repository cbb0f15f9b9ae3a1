#include "core/model/BracketCheck.h"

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
} // namespace

QList<Fault> faults(const BracketTopology &topology, qsizetype teamCount, const QList<qint32> &picks,
                    Rule rule) {
    static const QList<int> order = playingOrder();
    QList<Fault> found;
    // The team each game sends on, as far as the bracket is sound so far.
    QList<qint32> winner(BracketTopology::kNumberOfGames + 1, 0);
    const auto slotTeam = [&](int slot) -> qint32 {
        const int game = topology.pickIndex(slot);
        return game != 0 ? winner.at(game) : topology.initialTeam(slot);
    };
    for (int game : order) {
        const qint32 team = game < picks.size() ? std::abs(picks.at(game)) : 0;
        const int slot = topology.gameSlot(game);
        if (slot == 0) {
            if (team != 0)
                found.append({game, team, Fault::Kind::NotPlayed});
            continue;
        }
        if (team == 0) {
            if (rule == Rule::CompleteEntry)
                found.append({game, 0, Fault::Kind::Missing});
            continue;
        }
        const qint32 high = slotTeam(topology.highSeed(slot));
        const qint32 low = slotTeam(topology.lowSeed(slot));
        if (team >= teamCount)
            found.append({game, team, Fault::Kind::UnknownTeam});
        else if (team != high && team != low)
            found.append({game, team, Fault::Kind::NotInGame});
        else if (rule == Rule::Results && (high == 0 || low == 0))
            found.append({game, team, Fault::Kind::Undecided});
        else
            winner[game] = team;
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
    case Fault::Kind::NotPlayed:
        return game + QStringLiteral(" is won by ") + team +
               QStringLiteral(", but this pool does not play that First Four game");
    case Fault::Kind::Missing:
        return game + QStringLiteral(" has no pick");
    case Fault::Kind::Undecided:
        return game + QStringLiteral(" is won by ") + team +
               QStringLiteral(" before both of its teams are known");
    }
    return game;
}

} // namespace BracketCheck
