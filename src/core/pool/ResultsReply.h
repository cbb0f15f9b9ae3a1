#pragma once

#include <QList>
#include <QSet>
#include <QString>

class BracketTopology;
class EntryClass;
class TeamClass;

// The official results reply: team IDs joined by ",", one per game in game
// order, 0 for a game not yet decided. Only replies of 64 or 67 fields are
// results; each field must be 0 or a team of the pool that can reach that game.
namespace ResultsReply {

// Element g: the IDs of the teams whose path through the bracket leads to the
// slot of game g (empty for a play-in game that is not played).
QList<QSet<qint32>> teamsAbleToWin(const BracketTopology &topology);

// The winners of games 1 to the number of fields, or nothing when the reply is
// not a whole, valid results list for this bracket and team list.
bool parse(const QString &reply, const BracketTopology &topology, const QList<TeamClass> &teams,
           QList<qint32> &winners);

// The team each slot shows for these results: the winner of the slot's game in
// winner slots, the field in the first-round and play-in slots.
QList<qint32> slotTeams(const BracketTopology &topology, const EntryClass &results);

// The starting slot of every team (index = team ID, 0 for none), as the bracket
// page places them: the locked first-round slots, the play-in slots 128, 130,
// 132 and 134 for teams 65-68, and the partner play-in slot for the team of a
// First Four target.
QList<qint32> startingSlots(const BracketTopology &topology, int teamCount);

} // namespace ResultsReply
