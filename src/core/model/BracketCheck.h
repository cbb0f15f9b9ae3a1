#pragma once

#include <QList>
#include <QString>

class BracketTopology;
class TeamClass;

// Whether the picks of a bracket can all come true together in a pool's
// field: every pick is a team of the field that can reach its game, and no
// earlier pick of the bracket has it lose on the way; a play-in game that is
// not played has no pick. A game without a pick is no fault: it stays without
// one. Every road that brings brackets or results into a pool checks them
// here.
namespace BracketCheck {

enum class Rule {
    Entry,   // a game may be left without a pick; a later pick may still count on a team reaching it
    Results, // a game may be undecided, but a decided game needs both its teams known
};

struct Fault {
    enum class Kind {
        UnknownTeam, // the pick is no team of the pool's field
        NotInGame,   // the team cannot reach the game: it is in the other part of the bracket
        LostBefore,  // an earlier pick on the team's way to the game gives that game to another team
        NotPlayed,   // a play-in game that this pool does not play has a pick
        Undecided,   // a result for a game whose two teams are not both known (Rule::Results)
    };
    int game = 0;
    qint32 team = 0; // the team picked (its ID, the sign of a pick that does not count dropped)
    Kind kind = Kind::NotInGame;
    int earlierGame = 0;    // LostBefore: the game on the team's way that goes to another team
    qint32 earlierTeam = 0; // LostBefore: the team that wins it
};

// The faults of picks (element g the pick of game g, element 0 unused), in the
// order the games are played: the play-in games first, then games 1 to 63.
// A faulty pick counts as no pick for the games after it.
QList<Fault> faults(const BracketTopology &topology, qsizetype teamCount, const QList<qint32> &picks,
                    Rule rule);
// Clears every pick that faults under Rule::Entry; returns how many it cleared.
int clearFaults(const BracketTopology &topology, qsizetype teamCount, QList<qint32> &picks);
// One fault in words, naming teams by their names in teams:
// "game 64 is won by Duke, which does not play in it".
QString describe(const Fault &fault, const QList<TeamClass> &teams);

} // namespace BracketCheck
