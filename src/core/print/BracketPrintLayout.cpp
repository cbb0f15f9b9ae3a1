#include "core/print/BracketPrintLayout.h"

#include <cmath>

namespace BracketPrintLayout {

namespace {
using Kind = GridShape::Kind;

void line(QList<GridShape> &out, int x1, int y1, int x2, int y2) {
    out.append({Kind::Line, x1, y1, x2, y2});
}

// The left half in drawing order: the first-round boxes; the stubs, joins and
// second-round lines; the third and fourth rounds; the Final Four lines and
// their joins.
QList<QList<GridShape>> leftHalf() {
    QList<QList<GridShape>> steps(4);
    for (int k = 0; k < 16; ++k) {
        steps[0].append({Kind::GreyBox, 0, 34 * k, bx[1], by[1]});
        steps[0].append({Kind::GreyBox, 0, 34 * k + 15, bx[1], by[1]});
        line(steps[1], 70, 34 * k + 6, 75, 34 * k + 6);
        line(steps[1], 70, 34 * k + 21, 75, 34 * k + 21);
        line(steps[1], 75, 34 * k + 6, 75, 34 * k + 21);
        line(steps[1], 75, 34 * k + 14, 137, 34 * k + 14);
    }
    for (int m = 0; m < 4; ++m) {
        const int z = 14 + 136 * m;
        line(steps[2], 137, z, 137, z + 34);
        line(steps[2], 137, z + 68, 137, z + 102);
        line(steps[2], 137, z + 17, 199, z + 17);
        line(steps[2], 137, z + 85, 199, z + 85);
        line(steps[2], 199, z + 17, 199, z + 85);
        line(steps[2], 199, z + 51, 261, z + 51);
    }
    line(steps[3], 261, 65, 261, 201);
    line(steps[3], 261, 337, 261, 473);
    line(steps[3], 261, 133, 323, 133);
    line(steps[3], 261, 405, 323, 405);
    return steps;
}

// A shape reflected about the bracket's centre line (picture x 354).
GridShape mirrored(GridShape s) {
    if (s.kind == Kind::Line) {
        s.x1 = kGridWidth - s.x1;
        s.x2 = kGridWidth - s.x2;
    } else {
        s.x1 = kGridWidth - s.x1 - s.x2;
    }
    return s;
}
} // namespace

QList<GridShape> gridShapes() {
    const QList<QList<GridShape>> left = leftHalf();
    QList<GridShape> out;
    for (const QList<GridShape> &step : left)
        out += step;
    // The centre: left semifinal join, left finalist, right semifinal join,
    // champion (over both joins), right finalist.
    line(out, 323, 133, 323, 405);
    out.append({Kind::FramedBox, 303, 222, 70, 12});
    line(out, 385, 133, 385, 405);
    out.append({Kind::GreyBox, 303, 257, 102, 24});
    out.append({Kind::FramedBox, 335, 302, 70, 12});
    // The right half mirrors the left, drawn from the centre outwards.
    for (qsizetype i = left.size() - 1; i >= 0; --i)
        for (const GridShape &shape : left.at(i))
            out.append(mirrored(shape));
    return out;
}

double leftEdge(const PrintText &text, double width) {
    switch (text.align) {
    case Align::Left:
        return text.x;
    case Align::Right:
        return std::trunc(text.x - width);
    case Align::Centre:
        return std::trunc(text.x - width / 2);
    case Align::CentreTitle:
        return text.x - std::trunc(width / 2);
    }
    return text.x;
}

namespace {
PrintText arial7(int x, int baseline, Align align, int maxWidth) {
    PrintText t;
    t.font = PrintFont{QStringLiteral("Arial"), 7, false, false};
    t.x = x;
    t.baseline = baseline;
    t.align = align;
    t.maxWidth = maxWidth;
    return t;
}

// The room of a first-round team (its grey box, 70 wide, less the text's
// inset), of a pick on a round's line (62 wide, less the stub and a margin),
// of a finalist (its framed box) and of the champion (its box, 102 wide).
constexpr int kTeamRoom = 68;
constexpr int kPickRoom = 58;
constexpr int kFinalistRoom = 66;
constexpr int kChampionRoom = 98;

int slotBaseline(int slot, int firstOfHalf) {
    const int k = (slot - firstOfHalf) / 2;
    return ((slot - firstOfHalf) % 2 == 0 ? 14 : 29) + 34 * k;
}
} // namespace

PrintText teamAnchor(int slot) {
    if (slot <= 32)
        return arial7(11, slotBaseline(slot, 1), Align::Left, kTeamRoom);
    return arial7(650, slotBaseline(slot, 33), Align::Left, kTeamRoom);
}

PrintText seedAnchor(int slot) {
    if (slot <= 32)
        return arial7(8, slotBaseline(slot, 1), Align::Right, 0);
    return arial7(720, slotBaseline(slot, 33), Align::Left, 0);
}

PrintText winnerAnchor(int game) {
    if (game <= 16)
        return arial7(88, 17 + 34 * (game - 1), Align::Left, kPickRoom);
    if (game <= 32)
        return arial7(640, 17 + 34 * (game - 17), Align::Right, kPickRoom);
    if (game <= 40)
        return arial7(150, 34 + 68 * (game - 33), Align::Left, kPickRoom);
    if (game <= 48)
        return arial7(578, 34 + 68 * (game - 41), Align::Right, kPickRoom);
    if (game <= 52)
        return arial7(212, 68 + 136 * (game - 49), Align::Left, kPickRoom);
    if (game <= 56)
        return arial7(516, 68 + 136 * (game - 53), Align::Right, kPickRoom);
    if (game <= 58)
        return arial7(274, game == 57 ? 136 : 408, Align::Left, kPickRoom);
    if (game <= 60)
        return arial7(454, game == 59 ? 136 : 408, Align::Right, kPickRoom);
    if (game == 61)
        return arial7(316, 236, Align::Left, kFinalistRoom);
    if (game == 62)
        return arial7(412, 316, Align::Right, kFinalistRoom);
    PrintText champion = arial7(xCenter, 279, Align::Centre, kChampionRoom);
    champion.font.pointSize = 12;
    return champion;
}

} // namespace BracketPrintLayout
