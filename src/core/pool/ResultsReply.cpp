/*
 * Turns the official results reply into game winners and maps teams to bracket slots.
 * teamsAbleToWin follows each visible starting team's path through nextTeamIdx to collect the
 * teams that can reach each slot, then indexes those sets by game. parse accepts a reply only when
 * every field is 0 or a team that can reach that game. slotTeams and startingSlots read the
 * topology (and, for slotTeams, a results entry) to give the team each slot shows and each team's
 * first slot.
 */
#include "core/pool/ResultsReply.h"

#include <QRegularExpression>

#include <cstdlib>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"

namespace ResultsReply {

QList<QSet<qint32>> teamsAbleToWin(const BracketTopology &topology) {
    QList<QSet<qint32>> reach(BracketTopology::kSlotCount);
    for (int slot = 1; slot < BracketTopology::kSlotCount; ++slot) {
        const qint32 team = topology.initialTeam(slot);
        // Empty and hidden starting slots add no team.
        if (team == 0 || !topology.visible(slot))
            continue;
        // Follow the team's path to the championship.
        for (int s = topology.nextTeamIdx(slot), guard = 0; s != 0 && guard < 8;
             s = topology.nextTeamIdx(s), ++guard) {
            reach[s].insert(team);
            if (s == BracketTopology::kChampionSlot)
                break;
        }
    }
    // Element 0 is unused; a game whose slot is 0 keeps an empty set.
    QList<QSet<qint32>> games(BracketTopology::kNumberOfGames + 1);
    for (int g = 1; g <= BracketTopology::kNumberOfGames; ++g) {
        const int slot = topology.gameSlot(g);
        if (slot != 0)
            games[g] = reach.at(slot);
    }
    return games;
}

bool parse(const QString &reply, const BracketTopology &topology, const QList<TeamClass> &teams,
           QList<qint32> &winners) {
    const QStringList fields = reply.trimmed().split(u',');
    if (fields.size() != 64 && fields.size() != 67)
        return false;
    // One to three digits with optional blanks; the pattern is compiled once.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,3})\\s*$"));
    const QList<QSet<qint32>> able = teamsAbleToWin(topology);
    QList<qint32> read;
    read.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QRegularExpressionMatch m = number.match(fields.at(i));
        if (!m.hasMatch())
            return false;
        const qint32 team = m.captured(1).toInt();
        const int game = int(i) + 1;
        if (team != 0) {
            // With 69 elements in teams, 70 is refused, and so is any team whose path does not
            // lead to that game's slot.
            if (team >= teams.size() || !able.at(game).contains(team))
                return false;
        }
        read.append(team);
    }
    // winners is only changed when the whole reply is accepted.
    winners = std::move(read);
    return true;
}

QList<qint32> slotTeams(const BracketTopology &topology, const EntryClass &results) {
    QList<qint32> teams(BracketTopology::kSlotCount, 0);
    for (int slot = 1; slot < BracketTopology::kSlotCount; ++slot) {
        const int game = topology.pickIndex(slot);
        if (game != 0)
            teams[slot] = std::abs(results.picksArray.value(game));
        else
            teams[slot] = topology.initialTeam(slot);
    }
    return teams;
}

QList<qint32> startingSlots(const BracketTopology &topology, int teamCount) {
    QList<qint32> starts(qMax(teamCount, 0), 0);
    auto place = [&](qint32 team, int slot) {
        // Team 0 and IDs outside the list are not placed.
        if (team > 0 && team < starts.size())
            starts[team] = slot;
    };
    // In a locked first-round slot, the team whose ID is the slot number starts there.
    for (int slot = 1; slot <= 64; ++slot)
        if (topology.locked(slot))
            place(slot, slot);
    for (int k = 1; k <= 4; ++k) {
        // For k = 1, team 65 starts in slot 128, and the team of the first target starts in slot
        // 129.
        const int upper = 126 + 2 * k;
        place(64 + k, upper);
        const qint32 target = topology.firstFourTargets().at(k - 1);
        if (target != 0)
            place(target, upper + 1);
    }
    return starts;
}

} // namespace ResultsReply
