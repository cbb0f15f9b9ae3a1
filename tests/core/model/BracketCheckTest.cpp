// Which brackets can come true in a pool's field, under each rule.
#include <gtest/gtest.h>

#include "core/model/BracketCheck.h"
#include "core/model/BracketTopology.h"
#include "core/model/TeamClass.h"

namespace {

using Kind = BracketCheck::Fault::Kind;
using Rule = BracketCheck::Rule;

constexpr qsizetype kTeams = 69; // the no-team and teams 1-68

// A whole bracket of the First Four field 6,22,34,50: the four play-in teams
// 65-68 win their play-in games, the first team of every first-round game
// wins it and goes on to win every later game, so team 1 is the champion.
QList<qint32> sound() {
    QList<qint32> p(68, 0);
    for (int g = 1; g <= 32; ++g)
        p[g] = 2 * g - 1;
    for (int g = 33; g <= 63; ++g)
        p[g] = p[2 * (g - 32) - 1];
    for (int k = 0; k < 4; ++k)
        p[64 + k] = 65 + k;
    return p;
}

QList<qint32> with(QList<qint32> p, std::initializer_list<std::pair<int, qint32>> picks) {
    for (const auto &[game, team] : picks)
        p[game] = team;
    return p;
}

struct Found {
    int game;
    Kind kind;
    bool operator==(const Found &) const = default;
};

QList<Found> found(const QList<BracketCheck::Fault> &faults) {
    QList<Found> out;
    for (const BracketCheck::Fault &f : faults)
        out.append({f.game, f.kind});
    return out;
}

TEST(BracketCheck, FaultsOfBracketsUnderEachRule) {
    const BracketTopology firstFour;
    const BracketTopology noFirstFour = BracketTopology::fromFirstFourText(QStringLiteral(",,,"));
    QList<qint32> onesAndZeros(68, 0);
    for (int g = 1; g <= 67; g += 2)
        onesAndZeros[g] = 1;
    // Team 1 wins every odd game: it plays games 1, 33, 49, 57, 61 and 63.
    QList<Found> onesFaults{{65, Kind::NotInGame}, {67, Kind::NotInGame}};
    for (int g :
         {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 35, 37, 39, 41, 43, 45, 47, 51, 53, 55, 59})
        onesFaults.append({g, Kind::NotInGame});
    QList<qint32> noPlayIns = sound();
    for (int g = 64; g <= 67; ++g)
        noPlayIns[g] = 0;
    struct Case {
        const char *name;
        const BracketTopology &topology;
        QList<qint32> picks;
        Rule rule;
        QList<Found> faults;
    };
    const Case cases[] = {
        {"a whole bracket", firstFour, sound(), Rule::CompleteEntry, {}},
        {"a play-in team picked as champion",
         firstFour,
         with(sound(), {{63, 65}}),
         Rule::Entry,
         {{63, Kind::NotInGame}}},
        {"a play-in game won by team 1",
         firstFour,
         with(sound(), {{64, 1}}),
         Rule::Entry,
         {{64, Kind::NotInGame}}},
        {"an empty play-in pick where picks may be left empty",
         firstFour,
         with(sound(), {{64, 0}}),
         Rule::Entry,
         {}},
        {"an empty play-in pick where every game needs one",
         firstFour,
         with(sound(), {{64, 0}}),
         Rule::CompleteEntry,
         {{64, Kind::Missing}}},
        {"picks 0 and 1", firstFour, onesAndZeros, Rule::Entry, onesFaults},
        {"a play-in winner going on",
         firstFour,
         with(sound(), {{3, 6}, {34, 6}, {64, 6}}), // and it loses game 49 to team 1
         Rule::CompleteEntry,
         {}},
        {"a play-in loser going on, and the games after it",
         firstFour,
         with(sound(), {{3, 6}, {34, 6}}),
         Rule::Entry,
         {{3, Kind::NotInGame}, {34, Kind::NotInGame}}},
        {"a team the pool does not have",
         firstFour,
         with(sound(), {{1, 200}}),
         Rule::Entry,
         {{1, Kind::UnknownTeam},
          {33, Kind::NotInGame},
          {49, Kind::NotInGame},
          {57, Kind::NotInGame},
          {61, Kind::NotInGame},
          {63, Kind::NotInGame}}},
        {"picks that do not count",
         firstFour,
         with(sound(), {{1, -1}, {33, -1}, {64, -65}}),
         Rule::Entry,
         {}},
        {"a play-in pick where no First Four is played",
         noFirstFour,
         with(noPlayIns, {{64, 65}}),
         Rule::Entry,
         {{64, Kind::NotPlayed}}},
        {"no play-in picks where none is played", noFirstFour, noPlayIns, Rule::CompleteEntry, {}},
        {"results decided in order",
         firstFour,
         with(QList<qint32>(68, 0), {{1, 2}, {2, 3}, {33, 3}, {64, 6}}),
         Rule::Results,
         {}},
        {"a result before both teams are known",
         firstFour,
         with(QList<qint32>(68, 0), {{1, 1}, {33, 1}}),
         Rule::Results,
         {{33, Kind::Undecided}}},
        {"the same picks in an entry",
         firstFour,
         with(QList<qint32>(68, 0), {{1, 1}, {33, 1}}),
         Rule::Entry,
         {}},
        {"a result contradicting the game before",
         firstFour,
         with(QList<qint32>(68, 0), {{1, 1}, {2, 3}, {33, 4}}),
         Rule::Results,
         {{33, Kind::NotInGame}}},
    };
    for (const Case &c : cases) {
        const QList<BracketCheck::Fault> faults = BracketCheck::faults(c.topology, kTeams, c.picks, c.rule);
        EXPECT_EQ(found(faults), c.faults) << c.name;
    }
}

TEST(BracketCheck, ClearingLeavesASoundBracket) {
    const BracketTopology topology;
    // Team 65 lost its play-in game, yet goes on through games 3 and 34 (and
    // loses game 49 to team 1).
    QList<qint32> picks = with(sound(), {{64, 6}, {3, 65}, {34, -65}});
    EXPECT_EQ(BracketCheck::clearFaults(topology, kTeams, picks), 2);
    EXPECT_EQ(picks, with(sound(), {{64, 6}, {3, 0}, {34, 0}}));
    EXPECT_TRUE(BracketCheck::faults(topology, kTeams, picks, Rule::Entry).isEmpty());
    EXPECT_EQ(BracketCheck::clearFaults(topology, kTeams, picks), 0);
}

TEST(BracketCheck, FaultsInWords) {
    QList<TeamClass> teams(69);
    teams[1].name = QStringLiteral("Florida");
    teams[65].name = QStringLiteral("Albany");
    const struct {
        BracketCheck::Fault fault;
        const char *words;
    } cases[] = {
        {{64, 1, Kind::NotInGame}, "game 64 is won by Florida, which does not play in it"},
        {{1, 200, Kind::UnknownTeam}, "game 1 is won by team 200, which is not a team of this pool"},
        {{65, 66, Kind::NotPlayed},
         "game 65 is won by team 66, but this pool does not play that First Four game"},
        {{64, 0, Kind::Missing}, "game 64 has no pick"},
        {{33, 65, Kind::Undecided}, "game 33 is won by Albany before both of its teams are known"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BracketCheck::describe(c.fault, teams), QString::fromLatin1(c.words));
}

} // namespace
