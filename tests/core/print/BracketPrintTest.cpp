/*
 * Pins down the printed bracket sheet and how its pages are chosen. The layout tests check the
 * fixed grid of lines and boxes, the text anchors and how text is placed against them. The page
 * tests build a 68-team pool and one entry, then find each printed string by its exact anchor
 * point to check the team, pick, tiebreaker and entry lines. The last tests check which pages of
 * each kind are printed, and when the print loop prints a page or stops.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/model/EntryClass.h"
#include "core/print/BracketPrintLayout.h"
#include "core/print/BracketPrintPage.h"
#include "core/print/PrintPageRange.h"

namespace {

using BracketPrintLayout::Align;
using BracketPrintLayout::GridShape;
using BracketPrintLayout::PrintText;

// The test pins these values as they are and does not derive one from the other.
TEST(BracketPrintLayoutTest, TheConstantsGiveTheCentreLine) {
    EXPECT_EQ(BracketPrintLayout::xCenter, 364);
    EXPECT_EQ(BracketPrintLayout::kGridWidth, 708);
}

// Every shape must have a partner reflected across the vertical line x = 354, since the grid is
// 708 wide.
TEST(BracketPrintLayoutTest, TheRightHalfMirrorsTheLeftHalf) {
    const QList<GridShape> grid = BracketPrintLayout::gridShapes();
    // A line's key uses sorted end points, so a line and its reflection match whichever end comes
    // first.
    const auto key = [](const GridShape &s) {
        if (s.kind == GridShape::Kind::Line)
            return QStringLiteral("L%1,%2,%3,%4")
                .arg(qMin(s.x1, s.x2))
                .arg(qMin(s.y1, s.y2))
                .arg(qMax(s.x1, s.x2))
                .arg(qMax(s.y1, s.y2));
        // A box's key is its kind followed by left, top, width and height, in that order.
        return QStringLiteral("%1%2,%3,%4,%5").arg(int(s.kind)).arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2);
    };
    const auto mirrored = [](GridShape s) {
        if (s.kind == GridShape::Kind::Line) {
            s.x1 = 708 - s.x1;
            s.x2 = 708 - s.x2;
        } else {
            // Reflecting a box moves its left edge to 708 − left − width. For the champion box
            // (303, width 102) that gives 303 again, so the box is its own mirror.
            s.x1 = 708 - s.x1 - s.x2;
        }
        return s;
    };
    QSet<QString> all;
    for (const GridShape &s : grid)
        all.insert(key(s));
    for (const GridShape &s : grid) {
        if (s.kind == GridShape::Kind::FramedBox) {
            // The finalist boxes mirror each other through (354, 268).
            GridShape other = s;
            // A finalist box is reflected through a point, not across the centre line. (303, 222,
            // 70, 12) must pair with (335, 302, 70, 12), because 708−303−70 = 335 and 536−222−12 =
            // 302.
            other.x1 = 708 - s.x1 - s.x2;
            other.y1 = 536 - s.y1 - s.y2;
            EXPECT_TRUE(all.contains(key(other))) << qPrintable(key(s));
            continue;
        }
        EXPECT_TRUE(all.contains(key(mirrored(s)))) << qPrintable(key(s));
    }
    // 64 first-round boxes, the champion box and the two finalist boxes.
    int grey = 0, framed = 0;
    for (const GridShape &s : grid) {
        grey += s.kind == GridShape::Kind::GreyBox;
        framed += s.kind == GridShape::Kind::FramedBox;
        // This is the lowest point of the shape: y2 for a line, top plus height for a box. It must
        // not pass 537.
        EXPECT_LE(qMax(s.kind == GridShape::Kind::Line ? s.y2 : s.y1 + s.y2, s.y1), 537);
    }
    EXPECT_EQ(grey, 65);
    EXPECT_EQ(framed, 2);
    EXPECT_TRUE(all.contains(key({GridShape::Kind::GreyBox, 303, 257, 102, 24})));
    EXPECT_TRUE(all.contains(key({GridShape::Kind::FramedBox, 303, 222, 70, 12})));
}

TEST(BracketPrintLayoutTest, Anchors) {
    struct Case {
        PrintText anchor;
        int x, baseline;
        Align align;
        int size;
    };
    using namespace BracketPrintLayout;
    const Case cases[] = {
        {teamAnchor(1), 11, 14, Align::Left, 7},         {teamAnchor(2), 11, 29, Align::Left, 7},
        {teamAnchor(32), 11, 539, Align::Left, 7},       {seedAnchor(3), 8, 48, Align::Right, 7},
        {teamAnchor(33), 650, 14, Align::Left, 7},       {seedAnchor(64), 720, 539, Align::Left, 7},
        {winnerAnchor(1), 88, 17, Align::Left, 7},       {winnerAnchor(9), 88, 289, Align::Left, 7},
        {winnerAnchor(17), 640, 17, Align::Right, 7},    {winnerAnchor(33), 150, 34, Align::Left, 7},
        {winnerAnchor(37), 150, 306, Align::Left, 7},    {winnerAnchor(48), 578, 510, Align::Right, 7},
        {winnerAnchor(49), 212, 68, Align::Left, 7},     {winnerAnchor(56), 516, 476, Align::Right, 7},
        {winnerAnchor(58), 274, 408, Align::Left, 7},    {winnerAnchor(59), 454, 136, Align::Right, 7},
        {winnerAnchor(61), 316, 236, Align::Left, 7},    {winnerAnchor(62), 412, 316, Align::Right, 7},
        {winnerAnchor(63), 364, 279, Align::Centre, 12},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.anchor.x, c.x);
        EXPECT_EQ(c.anchor.baseline, c.baseline);
        EXPECT_EQ(c.anchor.align, c.align);
        EXPECT_EQ(c.anchor.font.pointSize, c.size);
    }
    PrintText t;
    t.x = 364;
    t.align = Align::Centre;
    // With width 101, centring on 364 puts the left edge at 313.
    EXPECT_EQ(BracketPrintLayout::leftEdge(t, 101), 313);
    t.align = Align::CentreTitle;
    // CentreTitle puts the same odd-width text one point further right than Centre does.
    EXPECT_EQ(BracketPrintLayout::leftEdge(t, 101), 314);
    t.align = Align::Right;
    t.x = 640;
    // Right alignment subtracts the width: 640 − 30.5 = 609.5, which is expected as 609.
    EXPECT_EQ(BracketPrintLayout::leftEdge(t, 30.5), 609);
}

class BracketPrintPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool.poolTitle = QStringLiteral("Office Pool");
        pool.regionNames = QStringList{"EAST", "WEST", "SOUTH", "MIDWEST"};
        // Index 0 is left default, so it acts as team 0 wherever a pick or slot is zero. Teams 1
        // to 68 fill the bracket.
        pool.teams.resize(69);
        for (int i = 1; i < 69; ++i) {
            pool.teams[i].ID = i;
            pool.teams[i].name = QStringLiteral("Team%1").arg(i);
            // Seeds cycle 1 to 16. Team 1 and team 17 are both seed 1.
            pool.teams[i].seed = (i - 1) % 16 + 1;
            // For example, team 1 gets "21-1", team 6 gets "26-1" and team 65 gets "22-0".
            pool.teams[i].record = QStringLiteral("%1-%2").arg(20 + i % 9).arg(i % 5);
        }
        pool.firstFourTargets = {6, 22, 34, 50};
        entry.name = QStringLiteral("Pat");
        entry.email = QStringLiteral("pat@example.com");
        entry.tie = QStringLiteral("141");
        entry.score = 42.5;
        for (int g = 1; g <= 67; ++g)
            entry.picksArray[g] = g <= 32 ? 2 * g - 1 : 1;
        entry.picksArray[64] = -65; // a pick that does not count prints like any other
        // Game 65 is the second First Four game, and its zero pick prints as team 0 in slot 22.
        entry.picksArray[65] = 0;
    }

    // The texts at an anchor.
    static QStringList textsAt(const QList<PrintText> &texts, int x, int baseline) {
        // Only an exact x and baseline match counts, so each check looks at a single anchor.
        QStringList out;
        for (const PrintText &t : texts)
            if (t.x == x && t.baseline == baseline)
                out << t.text;
        return out;
    }

    BracketPrintPage::Pool pool;
    EntryClass entry;
};

TEST_F(BracketPrintPageTest, ABlankBracketShowsTheTeamsAndNoEntry) {
    const QList<PrintText> texts = BracketPrintPage::pageTexts(pool, nullptr);
    // One title, four region names, and 64 slots that each print a team line and a seed line.
    EXPECT_EQ(texts.size(), 1 + 4 + 128);
    EXPECT_EQ(textsAt(texts, 364, 24), QStringList{"Office Pool"});
    EXPECT_EQ(texts.first().font.pointSize, 24);
    EXPECT_TRUE(texts.first().font.italic);
    EXPECT_EQ(textsAt(texts, 488, 413), QStringList{"MIDWEST"});
    EXPECT_EQ(textsAt(texts, 11, 14), QStringList{"Team1 (21-1)"});
    EXPECT_EQ(textsAt(texts, 8, 14), QStringList{"1"});
    // First Four slots: no team, seed "--".
    EXPECT_EQ(textsAt(texts, 11, 97), QStringList{""}); // slot 6
    // A First Four target slot shows "--" as its seed when there is no entry.
    EXPECT_EQ(textsAt(texts, 8, 97), QStringList{"--"});
    EXPECT_EQ(textsAt(texts, 650, 29), QStringList{""}); // slot 34
    EXPECT_EQ(textsAt(texts, 720, 29), QStringList{"--"});
}

TEST_F(BracketPrintPageTest, AnEntryShowsItsPicksAndItsBlock) {
    pool.tiebreaker = 2;
    entry.ziviRaz = true;
    const QList<PrintText> texts = BracketPrintPage::pageTexts(pool, &entry);
    EXPECT_EQ(textsAt(texts, 88, 17), QStringList{"Team1"});   // game 1
    EXPECT_EQ(textsAt(texts, 640, 17), QStringList{"Team33"}); // game 17
    EXPECT_EQ(textsAt(texts, 364, 279), QStringList{"Team1"}); // champion
    EXPECT_EQ(textsAt(texts, 364, 295), QStringList{"Tiebreaker: 141"});
    EXPECT_EQ(textsAt(texts, 364, 481), QStringList{"Pat"});
    EXPECT_EQ(textsAt(texts, 364, 494), QStringList{"pat@example.com"});
    EXPECT_EQ(textsAt(texts, 364, 507), QStringList{"Current Score: 42.5"});
    EXPECT_EQ(textsAt(texts, 364, 520), QStringList{"(ZiviRaz)"});
    // First Four: the play-in winner the entry picked, with its seed and record;
    // no pick shows team 0.
    EXPECT_EQ(textsAt(texts, 11, 97), QStringList{"Team65 (22-0)"});
    EXPECT_EQ(textsAt(texts, 8, 97), QStringList{"1"});
    // Team 0 has an empty name and an empty record, so only the space and brackets are printed.
    EXPECT_EQ(textsAt(texts, 11, 369), QStringList{" ()"}); // slot 22, team 0
}

TEST_F(BracketPrintPageTest, OptionsAndFaultyData) {
    pool.tiebreaker = 3;
    pool.showEmail = false;
    // With every target set to 0, no slot is a First Four slot, so slot 6 prints its own team,
    // Team6.
    pool.firstFourTargets = {0, 0, 0, 0};
    entry.picksArray[1] = 500;   // names no team
    // Picks beyond the shortened list print as empty text, as does a pick naming no team (500).
    entry.picksArray.resize(40); // an entry of fewer games
    const QList<PrintText> texts = BracketPrintPage::pageTexts(pool, &entry);
    EXPECT_TRUE(textsAt(texts, 364, 295).isEmpty());
    // With email hidden, the score line moves up to the email line's baseline, 494.
    EXPECT_EQ(textsAt(texts, 364, 494), QStringList{"Current Score: 42.5"});
    EXPECT_EQ(textsAt(texts, 88, 17), QStringList{""});
    EXPECT_EQ(textsAt(texts, 364, 279), QStringList{""}); // game 63 beyond the entry's games
    EXPECT_EQ(textsAt(texts, 11, 97), QStringList{"Team6 (26-1)"});
}

TEST_F(BracketPrintPageTest, TheTiebreakerLineOfEachRule) {
    // rule (0 none, 1 manual, 2 closest to a number, 3 pick percentage), the
    // entry's text -> the line printed, none when empty
    struct Case {
        int rule;
        const char *tie;
        const char *line;
    };
    // Only rules 1 and 2 print a line. They print it even when the entry's text is empty, leaving
    // just the label.
    const Case cases[] = {
        {0, "141", ""},
        {1, "141", "Tiebreaker: 141"},
        {1, "", "Tiebreaker: "},
        {1, "Duke by 3", "Tiebreaker: Duke by 3"},
        {2, "141", "Tiebreaker: 141"},
        {2, "", "Tiebreaker: "},
        {3, "141", ""},
    };
    for (const Case &c : cases) {
        pool.tiebreaker = c.rule;
        entry.tie = QString::fromLatin1(c.tie);
        const QStringList lines = textsAt(BracketPrintPage::pageTexts(pool, &entry), 364, 295);
        // An empty expected line means no text at all may sit at the tiebreaker anchor.
        EXPECT_EQ(lines, *c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList())
            << "rule " << c.rule << " tie \"" << c.tie << '"';
    }
}

TEST_F(BracketPrintPageTest, PagesOfEachKind) {
    // Going by these cases, kind 1 yields the single page -1 whatever is selected.
    EXPECT_EQ(BracketPrintPage::pagesOfKind(1, 5, {2}), QList<int>{-1});
    // Kind 2 keeps the selected pages in their given order and drops any not below the count (9 of
    // 5).
    EXPECT_EQ(BracketPrintPage::pagesOfKind(2, 5, {3, 0, 9, 1}), (QList<int>{3, 0, 1}));
    EXPECT_EQ(BracketPrintPage::pagesOfKind(2, 5, {}), QList<int>{});
    // Kind 3 yields every page from 0 to count − 1, and kind 4 yields none.
    EXPECT_EQ(BracketPrintPage::pagesOfKind(3, 3, {}), (QList<int>{0, 1, 2}));
    EXPECT_EQ(BracketPrintPage::pagesOfKind(4, 3, {1}), QList<int>{});
}

TEST(PrintPageRangeTest, PagesOfACopy) {
    // page, text left after it, first, last -> printed, stop
    struct Case {
        int page;
        bool remains;
        int first, last;
        bool print, stop;
    };
    // A range of 0 to 0 means all pages. A page before the first in the range is laid out but not
    // printed.
    const Case cases[] = {
        // Five pages, range 2-3.
        {1, true, 2, 3, false, false},
        {2, true, 2, 3, true, false},
        {3, true, 2, 3, true, true},
        // All pages: the copy ends with the text.
        {4, true, 0, 0, true, false},
        {5, false, 0, 0, true, true},
        // Two pages, range 4-5: nothing reaches paper.
        {1, true, 4, 5, false, false},
        {2, false, 4, 5, false, true},
    };
    for (const Case &c : cases) {
        // The third argument says whether the page took any text.
        const PrintPageRange::Decision d =
            PrintPageRange::afterPage(c.page, c.remains, true, c.first, c.last);
        EXPECT_EQ(d.print, c.print) << c.page << " " << c.first << "-" << c.last;
        // In the range 2–3, page 3 is the last one, so it both prints and stops the copy.
        EXPECT_EQ(d.stop, c.stop) << c.page << " " << c.first << "-" << c.last;
    }
    // A page that took no text ends the copy.
    EXPECT_TRUE(PrintPageRange::afterPage(1, true, false, 0, 0).stop);
}

} // namespace
