#pragma once

#include <QList>
#include <QString>

// The fixed drawing of a printed bracket: one landscape page in points, the
// origin at the top-left corner of the printable area. Nothing scales: the
// grid picture (boxes and lines for the 64 first-round teams and every later
// game) is drawn at page position (10, 5), and every text sits at a fixed
// anchor that already includes that offset.
namespace BracketPrintLayout {

// Horizontal constants: box width, round-column width, connector stub.
inline constexpr int bx[4] = {0, 70, 62, 5};
// Vertical constants: box height, upper-to-lower box offset, first-round pitch.
inline constexpr int by[4] = {0, 12, 15, 34};
// Where the grid picture is drawn on the page.
inline constexpr int kGridLeft = 10;
inline constexpr int kGridTop = 5;
// The bracket's vertical centre line on the page:
// (2 * 10 + 2 * (bx1 + bx3) + 9 * bx2) / 2.
inline constexpr int xCenter = (2 * kGridLeft + 2 * (bx[1] + bx[3]) + 9 * bx[2]) / 2;
// The grid covers picture x 0-708 and y 0-537.
inline constexpr int kGridWidth = 2 * (bx[1] + bx[3]) + 9 * bx[2];
inline constexpr int kGridHeight = 537;

// One element of the grid picture, in picture coordinates, in drawing order.
struct GridShape {
    enum class Kind {
        GreyBox,   // filled with RGB 229, 229, 229, no frame: x, y, width, height
        FramedBox, // filled white, then framed black: x, y, width, height
        Line,      // black, one point wide: from (x1, y1) to (x2, y2)
    };
    Kind kind = Kind::Line;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0; // width of a box
    int y2 = 0; // height of a box

    friend bool operator==(const GridShape &, const GridShape &) = default;
};
QList<GridShape> gridShapes();

// How a text stands at its anchor: always one line, never wrapped, the
// anchor's y its baseline.
enum class Align {
    Left,        // starts at x
    Right,       // ends at x: x - width, fraction dropped
    Centre,      // centred on x: x - width / 2, fraction dropped
    CentreTitle, // centred on x the title's way: x - (width / 2 with the fraction dropped)
};

// A font by name: an empty family is the system font.
struct PrintFont {
    QString family;
    int pointSize = 7;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const PrintFont &, const PrintFont &) = default;
};

struct PrintText {
    QString text;
    PrintFont font;
    int x = 0;
    int baseline = 0;
    Align align = Align::Left;
    // The room of the text's slot (points); 0: no limit. A text wider than
    // its room is drawn in a smaller font, down to kSmallestPointSize, and
    // only then shortened with "...".
    int maxWidth = 0;

    friend bool operator==(const PrintText &, const PrintText &) = default;
};

inline constexpr int kSmallestPointSize = 4;
// The room of the entry's block under the bracket: between the pick columns
// of the two regional finals (page x 274 to 454), a point kept on each side.
inline constexpr int kEntryBlockWidth = 178;

// The left edge of a text of the given width at its anchor.
double leftEdge(const PrintText &text, double width);

// Anchors of the team texts: first-round slot s (1-64) and its seed.
PrintText teamAnchor(int slot);
PrintText seedAnchor(int slot);
// The anchor of the winner of game g (1-63).
PrintText winnerAnchor(int game);

} // namespace BracketPrintLayout
