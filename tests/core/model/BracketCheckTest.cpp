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
    QList<qint32> upTo48 = sound(); // a form that limits the picks to 48 games
    for (int g = 49; g <= 63; ++g)
        upTo48[g] = 0;
    QList<qint32> firstRound(68, 0);
    for (int g = 1; g <= 32; ++g)
        firstRound[g] = sound().at(g);
    const Case cases[] = {
        {"a whole bracket", firstFour, sound(), Rule::Entry, {}},
        {"picks up to game 48", firstFour, upTo48, Rule::Entry, {}},
        {"the first round only, no play-in pick", firstFour, firstRound, Rule::Entry, {}},
        {"an empty play-in pick", firstFour, with(sound(), {{64, 0}}), Rule::Entry, {}},
        {"an empty game before a pick of one of its teams",
         firstFour,
         with(sound(), {{1, 0}}),
         Rule::Entry,
         {}},
        {"an empty play-in game before a pick of its winner",
         firstFour,
         with(sound(), {{64, 0}, {3, 65}, {34, 65}}),
         Rule::Entry,
         {}},
        {"a play-in team picked as champion",
         firstFour,
         with(sound(), {{63, 65}}),
         Rule::Entry,
         {{63, Kind::LostBefore}}},
        {"a play-in game won by team 1",
         firstFour,
         with(sound(), {{64, 1}}),
         Rule::Entry,
         {{64, Kind::NotInGame}}},
        {"picks 0 and 1", firstFour, onesAndZeros, Rule::Entry, onesFaults},
        {"a play-in winner going on",
         firstFour,
         with(sound(), {{3, 6}, {34, 6}, {64, 6}}), // and it loses game 49 to team 1
         Rule::Entry,
         {}},
        {"a play-in loser going on, and the games after it",
         firstFour,
         with(sound(), {{3, 6}, {34, 6}}),
         Rule::Entry,
         {{3, Kind::LostBefore}, {34, Kind::LostBefore}}},
        {"a pick that contradicts the game before, and the games after it",
         firstFour,
         with(sound(), {{33, 3}}), // team 1 goes on to win games 49 to 63
         Rule::Entry,
         {{49, Kind::LostBefore}, {57, Kind::LostBefore}, {61, Kind::LostBefore}, {63, Kind::LostBefore}}},
        {"a contradiction across an empty game",
         firstFour,
         with(sound(), {{1, 2}, {33, 0}}),
         Rule::Entry,
         {{49, Kind::LostBefore}, {57, Kind::LostBefore}, {61, Kind::LostBefore}, {63, Kind::LostBefore}}},
        {"a team the pool does not have: the games after it may still be won by its teams",
         firstFour,
         with(sound(), {{1, 200}}),
         Rule::Entry,
         {{1, Kind::UnknownTeam}}},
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
        {"no play-in picks where none is played", noFirstFour, noPlayIns, Rule::Entry, {}},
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

// A contradiction names the game on the team's way that the bracket gives to another team.
TEST(BracketCheck, ContradictionsNameTheEarlierGame) {
    const BracketTopology topology;
    const struct {
        const char *name;
        QList<qint32> picks;
        int game;
        int earlierGame;
        qint32 earlierTeam;
    } cases[] = {
        {"the game just before", with(sound(), {{33, 3}}), 49, 33, 3},
        {"across an empty game", with(sound(), {{1, 2}, {33, 0}}), 49, 1, 2},
        {"a play-in game", with(sound(), {{64, 6}, {3, 65}}), 3, 64, 6},
        {"a semifinal", with(sound(), {{63, 65}}), 63, 61, 1},
    };
    for (const auto &c : cases) {
        const QList<BracketCheck::Fault> faults =
            BracketCheck::faults(topology, kTeams, c.picks, Rule::Entry);
        ASSERT_FALSE(faults.isEmpty()) << c.name;
        EXPECT_EQ(faults.first().game, c.game) << c.name;
        EXPECT_EQ(faults.first().kind, Kind::LostBefore) << c.name;
        EXPECT_EQ(faults.first().earlierGame, c.earlierGame) << c.name;
        EXPECT_EQ(faults.first().earlierTeam, c.earlierTeam) << c.name;
    }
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
        {{49, 1, Kind::LostBefore, 33, 65},
         "game 49 is won by Florida, but game 33 on its way there is won by Albany"},
        {{33, 65, Kind::Undecided}, "game 33 is won by Albany before both of its teams are known"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BracketCheck::describe(c.fault, teams), QString::fromLatin1(c.words));
}

} // namespace
