#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// Where the bracket page puts its team slots and labels. Three fixed layouts,
// each a small table of column positions and spacings per round (columns 1-7
// the rounds from the first round to the champion, 8 the First Four), held as
// text and parsed when a layout is loaded. Coordinates are those of the bracket
// canvas before scrolling.
namespace BracketLayout {

constexpr int kSlotWidth = 95;
constexpr int kSlotHeight = 16;

// One layout: element c (1-8) of each row is column c; element 0 is unused.
struct Table {
    QList<int> bracketCount;
    QList<int> posTop;
    QList<int> posLeft;
    QList<int> posRight;
    QList<int> spaceBracket;
    QList<int> spaceGroup;
};

// The layout text for the pool's First Four use and "Display First Four on Top".
QString tableText(bool usingFirstFour, bool firstFourOnTop);
Table parse(const QString &text);
Table choose(bool usingFirstFour, bool firstFourOnTop);

// The distance from the upper half of the bracket to the lower half.
int halfOffset(bool usingFirstFour, bool firstFourOnTop);

// Top-left corner of slots 0-135 (slot 0 stays at 0,0).
QList<QPoint> slotPositions(const Table &table, int halfOffset, bool firstFourOnTop);

struct LabelTops {
    int finalGame = 0;
    int vs = 0;
    int champion = 0;
    int tiebreaker = 0;
    int tiebreakerField = 0;
    int regionUpper = 0; // regions 0 and 2
    int regionLower = 0; // regions 1 and 3
};
LabelTops labelTops(const Table &table, int halfOffset);

// True when a corner of the control lies inside the area, edges included.
bool cornerWithin(const QRect &control, const QRect &area);

} // namespace BracketLayout
