#pragma once

#include <QList>
#include <QString>

class EntryClass;
class FileClass;
class TeamClass;

// Brings pools of earlier editions into the 68-team, 67-game model, and the
// repair of don't-count picks that name another team than The Results.
namespace PoolConversion {

// The First Four text for an earlier play-in target slot (1-64) and the ID of
// the team that now plays that play-in game; the empty text, and team left
// unchanged, for any other slot.
QString SetFirstFourFor2011(qint32 slot, qint32 &teamId);

// Converts a pool whose team list was read with 65 teams and whose entries were
// read with 64 picks each: pads the teams to 68, moves every pick down one game
// number, moves the old play-in pick to its First Four game, sets the First Four
// targets and copies the four scoring tables to their current keys. Does nothing
// for a pool that already has 68 teams.
void Check2011Compatibility(FileClass &store, QList<TeamClass> &teams, QList<EntryClass> &entries);

// Pads a team list to 68 teams (new empty teams numbered by index) without
// touching any pick: for a pool without a team list.
void PadTeams(QList<TeamClass> &teams);

// A faulty pick: an entry's don't-count pick of games 1-63 naming another team
// than The Results for that game.
bool HasFillToResultsFault(const QList<EntryClass> &entries);
// Replaces each faulty pick by The Results' team, still as a don't-count pick
// (0 where The Results has no pick).
void FixFillToResults(QList<EntryClass> &entries);

} // namespace PoolConversion
