/*
 * Checks the slot wiring of BracketTopology and how its First Four text becomes play-in games.
 * Game g sits in slot 64+g, and each slot names the slot it feeds and the two slots that feed it.
 * The First Four text gives the target slot of each play-in game 64-67.
 */
#include <gtest/gtest.h>

#include "core/model/BracketTopology.h"

namespace {

TEST(BracketTopology, Wiring) {
    const BracketTopology t;
    // Team slot 64 feeds slot 96, which is game 32. Slot 65 (game 1) feeds slot 97 (game 33). The
    // final's slot 127 feeds 0, meaning nothing.
    EXPECT_EQ(t.nextTeamIdx(64), 96);
    EXPECT_EQ(t.nextTeamIdx(65), 97);
    EXPECT_EQ(t.nextTeamIdx(127), 0);
    EXPECT_EQ(t.highSeed(127), 125);
    EXPECT_EQ(t.lowSeed(127), 126);
    EXPECT_EQ(t.highSeed(97), 65);
    EXPECT_EQ(t.lowSeed(97), 66);
    // A first-round team slot has no feeding slots, so it gives 0.
    EXPECT_EQ(t.highSeed(1), 0);
    for (int g = 1; g <= 63; ++g)
        ASSERT_EQ(t.gameSlot(g), 64 + g);
}

TEST(BracketTopology, FirstFourSettings) {
    struct Case {
        const char *text;
        QList<qint32> map64to67;
        int picks;
        bool uses;
    };
    // Each field names a target slot from 1 to 64. A field that is empty, out of range or repeats
    // an earlier target becomes 0, and that play-in game is not played. Fewer than four fields
    // give no play-in games at all. The picks count is 63 games plus one per played play-in game:
    // "6,22,0,0" gives 65.
    const Case cases[] = {
        {"6,22,34,50", {6, 22, 34, 50}, 67, true}, {",,,", {0, 0, 0, 0}, 63, false},
        {"6,22,0,0", {6, 22, 0, 0}, 65, true},     {"6,22,34", {0, 0, 0, 0}, 63, false}, // not four fields
        {"6,99,34,-3", {6, 0, 34, 0}, 65, true}, // targets outside 1-64 are not played
        {"6,6,34,50", {6, 0, 34, 50}, 66, true}, // nor a second game into the same slot
    };
    for (const Case &c : cases) {
        const BracketTopology t = BracketTopology::fromFirstFourText(QString::fromLatin1(c.text));
        EXPECT_EQ(t.kGameIndexMap().mid(64), c.map64to67) << c.text;
        EXPECT_EQ(t.usesFirstFour(), c.uses) << c.text;
        int picks = 0;
        for (int s = 1; s < BracketTopology::kSlotCount; ++s)
            picks += t.locked(s) ? 0 : 1;
        EXPECT_EQ(picks, c.picks) << c.text;
    }
    const BracketTopology def;
    // With the default 6,22,34,50, target slot 6 is picked in game 64. It is fed by slots 128 and
    // 129, which start with teams 65 and 6, and slot 6 itself starts empty.
    EXPECT_EQ(def.pickIndex(6), 64);
    EXPECT_EQ(def.pickIndex(50), 67);
    EXPECT_EQ(def.initialTeam(128), 65);
    EXPECT_EQ(def.initialTeam(129), 6);
    EXPECT_EQ(def.initialTeam(6), 0) << "a target starts empty";
    EXPECT_EQ(def.nextTeamIdx(128), 6);
    EXPECT_EQ(def.nextTeamIdx(129), 6);
    EXPECT_EQ(def.highSeed(6), 128);
    EXPECT_EQ(def.lowSeed(6), 129);

    // With no First Four, slot 6 keeps its own team and the play-in slots 128-135 stay hidden.
    const BracketTopology none(QList<qint32>{0, 0, 0, 0});
    EXPECT_EQ(none.initialTeam(6), 6);
    const QList<qint32> kept{2, 2, 18, 18, 34, 34, 50, 50};
    for (int s = 128; s <= 135; ++s) {
        EXPECT_EQ(none.nextTeamIdx(s), kept.at(s - 128));
        EXPECT_FALSE(none.visible(s));
    }
    EXPECT_EQ(BracketTopology::normalisedFirstFourText(QStringLiteral("1,2")), QStringLiteral(",,,"));
}

} // namespace
