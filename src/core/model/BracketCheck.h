#pragma once

#include <QList>
#include <QString>

class BracketTopology;
class TeamClass;

// Whether the picks of a bracket can all come true together in a pool's
// field: every pick is a team of the field that reaches its game through the
// bracket's own earlier picks, and a play-in game that is not played has no
// pick. Every road that brings brackets or results into a pool checks them
// here.
namespace BracketCheck {

enum class Rule {
    Entry,         // a game may be left without a pick, as the bracket editor allows
    CompleteEntry, // every game played needs a pick, as the web entry form asks
    Results,       // a game may be undecided, but a decided game needs both its teams known
};

struct Fault {
    enum class Kind {
        UnknownTeam, // the pick is no team of the pool's field
        NotInGame,   // the team does not reach the game
        NotPlayed,   // a play-in game that this pool does not play has a pick
        Missing,     // a game played has no pick (Rule::CompleteEntry)
        Undecided,   // a result for a game whose two teams are not both known (Rule::Results)
    };
    int game = 0;
    qint32 team = 0; // the team picked (its ID, the sign of a pick that does not count dropped)
    Kind kind = Kind::NotInGame;
};

// The faults of picks (element g the pick of game g, element 0 unused), in the
// order the games are played: the play-in games first, then games 1 to 63.
// A faulty pick counts as no pick for the games after it, so every later pick
// that relies on it is a fault too.
QList<Fault> faults(const BracketTopology &topology, qsizetype teamCount, const QList<qint32> &picks,
                    Rule rule);
// Clears every pick that faults under Rule::Entry; returns how many it cleared.
int clearFaults(const BracketTopology &topology, qsizetype teamCount, QList<qint32> &picks);
// One fault in words, naming teams by their names in teams:
// "game 64 is won by Duke, which does not play in it".
QString describe(const Fault &fault, const QList<TeamClass> &teams);

} // namespace BracketCheck
