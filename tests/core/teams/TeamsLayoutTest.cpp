// The Teams page's mappings and the First Four picks rewrite.
#include <gtest/gtest.h>

#include "core/model/EntryClass.h"
#include "core/teams/TeamsLayout.h"

using namespace TeamsLayout;

namespace {

// The expected IDs fit row × 16 + column + 1 for a region row, so row 2, column 15 gives 48. The
// First Four row holds only the four teams 65 to 68, so column 4 there gives -1, as does any
// negative row, and teamIdsOfRegion of a bad row is empty.
TEST(TeamsLayout, RowsAndTeams) {
    EXPECT_EQ(teamIdFor(0, 0), 1);
    EXPECT_EQ(teamIdFor(2, 15), 48);
    EXPECT_EQ(teamIdFor(kFirstFourRow, 3), 68);
    EXPECT_EQ(teamIdFor(kFirstFourRow, 4), -1);
    EXPECT_EQ(teamIdFor(-1, 0), -1);
    EXPECT_EQ(teamIdsOfRegion(2).first(), 33);
    EXPECT_EQ(teamIdsOfRegion(2).last(), 48);
    EXPECT_EQ(teamIdsOfRegion(kFirstFourRow), (QList<int>{65, 66, 67, 68}));
    EXPECT_TRUE(teamIdsOfRegion(-1).isEmpty());
}

// splitRecord cuts at the first dash only, so "1-2-3" keeps "2-3" as its losses and joins back
// unchanged. A record with no dash is all losses, and joinRecord writes the dash even between two
// empty halves. seedFromText takes "7.5" as 7 and gives 0 for empty or non-numeric text.
TEST(TeamsLayout, RecordsAndSeeds) {
    const struct {
        const char *record, *wins, *losses;
    } cases[] = {{"25-7", "25", "7"}, {"", "", ""}, {"-", "", ""}, {"1-2-3", "1", "2-3"}, {"25", "", "25"}};
    for (const auto &c : cases) {
        const Record r = splitRecord(QLatin1String(c.record));
        EXPECT_EQ(r.wins, QLatin1String(c.wins)) << c.record;
        EXPECT_EQ(r.losses, QLatin1String(c.losses)) << c.record;
    }
    EXPECT_EQ(joinRecord(QStringLiteral("26"), QStringLiteral("7")), "26-7");
    EXPECT_EQ(joinRecord(QString(), QString()), "-");
    EXPECT_EQ(
        joinRecord(splitRecord(QStringLiteral("1-2-3")).wins, splitRecord(QStringLiteral("1-2-3")).losses),
        "1-2-3");
    EXPECT_EQ(seedFromText(QStringLiteral("9")), 9);
    EXPECT_EQ(seedFromText(QStringLiteral("7.5")), 7);
    EXPECT_EQ(seedFromText(QStringLiteral("")), 0);
    EXPECT_EQ(seedFromText(QStringLiteral("abc")), 0);
}

// Each region takes 17 popup rows: a heading at row 0, 17, 34 or 51, then its 16 teams. Team t
// therefore sits at row t + (t - 1) / 16, so team 50 gives 50 + 3 = 53. Targets outside 1 to 64
// map to row 0, and every heading row maps back to target 0.
TEST(TeamsLayout, FirstFourTargetsAndPopupRows) {
    // Teams 6, 22, 34 and 50 sit in popup rows 6, 23, 36 and 53.
    const QList<QPair<int, int>> rows{{6, 6}, {22, 23}, {34, 36}, {50, 53},
                                      {1, 1}, {64, 67}, {0, 0},   {65, 0}};
    for (const auto &c : rows) {
        EXPECT_EQ(popupRowForTarget(c.first), c.second) << c.first;
        if (c.first >= 1 && c.first <= 64) {
            EXPECT_EQ(targetForPopupRow(c.second), c.first);
        }
    }
    for (int heading : {0, 17, 34, 51})
        EXPECT_EQ(targetForPopupRow(heading), 0);
    // withTarget blanks the third of the four comma fields. targetOf reads an empty or negative
    // field as 0, and targetPieces pads a short list out to four pieces.
    EXPECT_EQ(withTarget(kDefaultTargets, 2, QString()), "6,22,,50");
    EXPECT_EQ(targetOf(QStringLiteral("6,22,,50"), 2), 0);
    EXPECT_EQ(targetOf(QStringLiteral("6,22,-3,50"), 2), 0);
    EXPECT_EQ(targetOf(kDefaultTargets, 3), 50);
    EXPECT_EQ(targetPieces(QStringLiteral("1,2")), (QStringList{"1", "2", "", ""}));
}

// Builds a 67-game entry holding only the given (game, pick) pairs, so every other game stays at
// its initial value.
EntryClass entryWith(const QList<QPair<int, qint32>> &picks) {
    EntryClass e(67);
    for (const auto &p : picks)
        e.setPicks(p.first, p.second);
    return e;
}

TEST(TeamsLayout, EliminateFirstFourFromPicks) {
    struct Case {
        const char *name;
        QString working;
        bool on;
        QList<QPair<int, qint32>> expected; // game, pick after the rewrite
        bool moved;
    };
    // Team 65 won game 64 and game 3; team 66 won game 65; team 6 won game 66
    // (a pick of another team for a play-in game); team 67 won game 20 as a
    // pick that does not count.
    const QList<QPair<int, qint32>> before{{64, 65}, {3, 65}, {65, 66}, {66, 6}, {20, -67}, {1, 1}};
    // Team 65 + k stands for target k, and game 64 + k is its play-in game. Moving target 0 from 6
    // to 7 clears game 64 and gives game 3 back to team 6. Blanking target 2 clears game 66 and
    // turns the uncounted -67 into 34. Turning the First Four off puts each extra team's target in
    // its place, yet the call returns false.
    const QList<Case> cases{
        {"nothing changed", QStringLiteral("6,22,34,50"), true, before, false},
        {"team 65 moved to team 7",
         QStringLiteral("7,22,34,50"),
         true,
         {{64, 0}, {3, 6}, {65, 66}, {66, 6}, {20, -67}, {1, 1}},
         true},
        {"game 66 removed",
         QStringLiteral("6,22,,50"),
         true,
         {{64, 65}, {3, 65}, {65, 66}, {66, 0}, {20, 34}, {1, 1}},
         true},
        {"First Four off",
         QStringLiteral(",,,"),
         false,
         {{64, 6}, {3, 6}, {65, 22}, {66, 6}, {20, 34}, {1, 1}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal entries check that every entry in the list is rewritten, not just the first.
        QList<EntryClass> entries{entryWith(before), entryWith(before)};
        EXPECT_EQ(EliminateFirstFourFromPicks(entries, kDefaultTargets, c.working, c.on), c.moved);
        for (const EntryClass &e : entries)
            for (const auto &p : c.expected)
                EXPECT_EQ(e.picksArray.at(p.first), p.second) << "game " << p.first;
    }
    // The First Four turned on from ",,,": every pick of an extra team and every play-in pick goes.
    QList<EntryClass> entries{entryWith(before)};
    EXPECT_TRUE(EliminateFirstFourFromPicks(entries, kNoTargets, kNoTargets, true));
    for (int g : {64, 65, 66, 3})
        EXPECT_EQ(entries.first().picks(g), 0) << g;
}

} // namespace
