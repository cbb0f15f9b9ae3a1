/*
 * Checks the bracket layout's geometry. For each of three layouts, choose gives a table and
 * halfOffset gives an offset from the same two flags. These feed slotPositions, and its points are
 * compared with sampled corner tables. labelTops is checked for two layouts, and cornerWithin is
 * checked for rectangles that touch, miss or span an info area.
 */
#include <gtest/gtest.h>

#include "core/bracket/BracketLayout.h"

namespace {

// One layout under test: the two flags that both choose and halfOffset take, plus a name used only
// in failure messages.
struct Layout {
    const char *name;
    bool firstFour;
    bool onTop;
};

// Slot corners of the three layouts, one column per layout (A, B, C).
struct Expected {
    // Index into the list slotPositions returns; the table samples slots rather than listing every
    // one.
    int slot;
    QPoint at[3];
};

// A sets both flags, B keeps the First Four but is not on top, C drops the First Four; halfOffset
// gives 320, 350 and 350 for them.
const Layout kLayouts[3] = {{"A", true, true}, {"B", true, false}, {"C", false, true}};

// Slots 1 to 64 sit in the outer columns at x 20 and 695, later rounds step inward, and 125 to 127
// share x 358; C's centre slots 125 to 127 match B's, while its upper slots sit highest of the
// three.
const Expected kSlots[] = {
    {1, {{20, 80}, {20, 60}, {20, 35}}},         {2, {{20, 97}, {20, 77}, {20, 52}}},
    {3, {{20, 117}, {20, 97}, {20, 75}}},        {17, {{20, 400}, {20, 410}, {20, 385}}},
    {33, {{695, 80}, {695, 60}, {695, 35}}},     {49, {{695, 400}, {695, 410}, {695, 385}}},
    {65, {{113, 89}, {113, 69}, {113, 44}}},     {66, {{113, 126}, {113, 106}, {113, 84}}},
    {73, {{113, 409}, {113, 419}, {113, 394}}},  {113, {{236, 143}, {236, 123}, {236, 102}}},
    {114, {{236, 291}, {236, 271}, {236, 262}}}, {115, {{236, 463}, {236, 473}, {236, 452}}},
    {121, {{286, 215}, {286, 195}, {286, 182}}}, {122, {{286, 535}, {286, 545}, {286, 532}}},
    {123, {{430, 215}, {430, 195}, {430, 182}}}, {124, {{430, 535}, {430, 545}, {430, 532}}},
    {125, {{358, 310}, {358, 290}, {358, 290}}}, {126, {{358, 340}, {358, 320}, {358, 320}}},
    {127, {{358, 386}, {358, 366}, {358, 366}}},
};
// Play-in slots 128 to 135 for A sit in pairs 17 apart at y 30 and 47, above slot 1 at y 80 and
// spread over four columns.
const QPoint kPlayInA[8] = {{20, 30},  {20, 47},  {113, 30}, {113, 47},
                            {601, 30}, {601, 47}, {695, 30}, {695, 47}};
// B puts its play-in pairs only in the outer columns, two pairs per side, one near the top and one
// near y 370.
const QPoint kPlayInB[8] = {{20, 19},  {20, 36},  {20, 369},  {20, 386},
                            {695, 19}, {695, 36}, {695, 369}, {695, 386}};

TEST(BracketLayoutTest, SlotsStandWhereTheLayoutTablesSay) {
    for (int l = 0; l < 3; ++l) {
        const Layout &layout = kLayouts[l];
        const BracketLayout::Table table = BracketLayout::choose(layout.firstFour, layout.onTop);
        // The offset passed in is the one halfOffset reports for the same flags, so table and
        // offset always agree in this test.
        const QList<QPoint> at = BracketLayout::slotPositions(
            table, BracketLayout::halfOffset(layout.firstFour, layout.onTop), layout.onTop);
        for (const Expected &e : kSlots)
            EXPECT_EQ(at.at(e.slot), e.at[l]) << layout.name << " slot " << e.slot;
        // Only A and B carry play-in tables; slots 128 and up of C are not compared.
        for (int i = 0; i < 8; ++i) {
            if (l == 0) {
                EXPECT_EQ(at.at(128 + i), kPlayInA[i]) << "A slot " << 128 + i;
            } else if (l == 1) {
                EXPECT_EQ(at.at(128 + i), kPlayInB[i]) << "B slot " << 128 + i;
            }
        }
        // Every game's two slots stand one above the other in one column.
        for (int g = 1; g <= 63; ++g)
            EXPECT_EQ(at.at(2 * g - 1).x(), at.at(2 * g).x()) << layout.name << " game " << g;
    }
}

// labelTops takes a table and a half offset; A gets 320 and C 350, the same values halfOffset
// returns for those flags, as the last three checks confirm.
TEST(BracketLayoutTest, LabelsFollowTheRoundsAndTheHalfOffset) {
    const BracketLayout::LabelTops a = BracketLayout::labelTops(BracketLayout::choose(true, true), 320);
    EXPECT_EQ(a.finalGame, 290);
    EXPECT_EQ(a.vs, 325);
    EXPECT_EQ(a.champion, 366);
    EXPECT_EQ(a.tiebreaker, 436);
    EXPECT_EQ(a.tiebreakerField, 456);
    EXPECT_EQ(a.regionUpper, 212);
    EXPECT_EQ(a.regionLower, 532);
    // C's final, vs, champion and tiebreaker tops sit 20 above A's although its offset is 30
    // larger, while its region tops move by other amounts, 212 to 179 and 532 to 529.
    const BracketLayout::LabelTops c = BracketLayout::labelTops(BracketLayout::choose(false, true), 350);
    EXPECT_EQ(c.finalGame, 270);
    EXPECT_EQ(c.vs, 305);
    EXPECT_EQ(c.champion, 346);
    EXPECT_EQ(c.tiebreaker, 416);
    EXPECT_EQ(c.regionUpper, 179);
    EXPECT_EQ(c.regionLower, 529);
    EXPECT_EQ(BracketLayout::halfOffset(true, true), 320);
    EXPECT_EQ(BracketLayout::halfOffset(true, false), 350);
    EXPECT_EQ(BracketLayout::halfOffset(false, true), 350);
}

// Only corners count: a rectangle whose edge lies on the area's edge is inside, but one covering
// the whole area with all corners outside is not.
TEST(BracketLayoutTest, InfoAreaCountsTouchingCornersOnly) {
    // Taking edges as position plus size, the area runs from x 381 to 725 and from y 99 to 369.
    const QRect area(381, 99, 344, 270);
    // Right edge here is x plus width, 286 + 95 = 381, so one pixel to the left, as on the next
    // line, stops at 380 and misses.
    EXPECT_TRUE(BracketLayout::cornerWithin(QRect(286, 100, 95, 16), area)); // right edge touches at x 381
    EXPECT_FALSE(BracketLayout::cornerWithin(QRect(285, 100, 95, 16), area));
    EXPECT_TRUE(BracketLayout::cornerWithin(QRect(500, 369, 10, 10), area));   // top on the bottom edge
    EXPECT_FALSE(BracketLayout::cornerWithin(QRect(300, 50, 600, 400), area)); // spans it, corners outside
}

} // namespace
