/*
 * Builds each layout as tab-separated, CR-separated text, parses it back into a Table, and turns
 * the Table into slot corners and label heights. choose is tableText followed by parse.
 * slotPositions walks the seven round columns in slot order and then places the eight First Four
 * slots, 128-135. labelTops reads the Top row of columns 5-7. parse finds rows by line position
 * and fields by tab position, so the three header lines and the order of the six data rows must
 * stay as written.
 */
#include "core/bracket/BracketLayout.h"

#include <QStringList>

namespace BracketLayout {

namespace {
// All three layouts share the header lines and the Left and Right rows. Only the Top, Bracket
// Spacing and Group Spacing rows differ.
QString table(const char *top, const char *spacing, const char *group) {
    QString text =
        QStringLiteral("\t1\t2\t3\t4\t5\t6\t7\t8\r"
                       "\tRnd of 64\tRnd of 32\tSweet 16\tGreat 8\tFinal Four\tFinals\tChamp\tFirst Four\r"
                       "Number of brackets\t64\t32\t16\t8\t4\t2\t1\t8\r");
    text += QStringLiteral("Position - Top\t") + QLatin1String(top) + u'\r';
    text += QStringLiteral("Position - Left\t20\t113\t175\t236\t286\t358\t358\t20\r");
    text += QStringLiteral("Position - Right\t695\t601\t541\t480\t430\t358\t0\t695\r");
    text += QStringLiteral("Bracket Spacing\t") + QLatin1String(spacing) + u'\r';
    text += QStringLiteral("Group Spacing\t") + QLatin1String(group);
    return text;
}
} // namespace

QString tableText(bool usingFirstFour, bool firstFourOnTop) {
    if (!usingFirstFour)
        return table("35\t44\t64\t102\t182\t290\t366\t19", "17\t40\t80\t160\t296\t30\t0\t17",
                     "23\t40\t80\t160\t20\t0\t0\t310");
    return table(firstFourOnTop ? "80\t89\t107\t143\t215\t310\t386\t30"
                                : "60\t69\t87\t123\t195\t290\t366\t19",
                 "17\t37\t74\t148\t296\t30\t0\t17", "20\t37\t74\t148\t20\t0\t0\t310");
}

Table parse(const QString &text) {
    Table t;
    // Data row r is text line r+2, after the column-number and round-name lines. Element 0 is set
    // to 0 so that element c is column c. A missing or non-numeric field reads as 0.
    QList<int> *rows[] = {&t.bracketCount, &t.posTop,       &t.posLeft,
                          &t.posRight,     &t.spaceBracket, &t.spaceGroup};
    const QStringList lines = text.split(u'\r');
    for (int r = 0; r < 6; ++r) {
        QList<int> &row = *rows[r];
        row = {0};
        const QStringList fields = lines.value(r + 2).split(u'\t');
        for (int c = 1; c <= 8; ++c)
            row.append(fields.value(c).trimmed().toInt());
    }
    return t;
}

Table choose(bool usingFirstFour, bool firstFourOnTop) {
    return parse(tableText(usingFirstFour, firstFourOnTop));
}

int halfOffset(bool usingFirstFour, bool firstFourOnTop) {
    // The halves sit 320 apart only when the First Four is used and shown on top. Otherwise they
    // sit 350 apart.
    return usingFirstFour && firstFourOnTop ? 320 : 350;
}

QList<QPoint> slotPositions(const Table &t, int half, bool firstFourOnTop) {
    QList<QPoint> at(136, QPoint(0, 0));
    int count = 0;
    for (int j = 1; j <= 7; ++j) {
        int y = t.posTop.at(j);
        int x = t.posLeft.at(j);
        const int n = t.bracketCount.at(j);
        // Columns of two or fewer slots (Finals, Champ) are not split into quarters; their slots
        // only step down.
        const bool split = n > 2;
        // In a split column of n slots, the slot at the first or third quarter sends the next slot
        // into the lower half, and the slot at the half sends it to the right column's top.
        // Example: round 1 (count 0, n 64) puts 1-16 upper left, 17-32 lower left, 33-48 upper
        // right and 49-64 lower right.
        const int firstQuarter = count + n / 4;
        const int halfSlot = count + n / 2;
        const int thirdQuarter = count + 3 * n / 4;
        // The columns hold 64+32+16+8+4+2+1 = 127 slots (1-127), so the i < 136 bound is never
        // reached with these tables.
        for (int i = count + 1; i <= count + n && i < 136; ++i) {
            at[i] = QPoint(x, y);
            if (split && (i == firstQuarter || i == thirdQuarter)) {
                y = t.posTop.at(j) + half;
            } else if (split && i == halfSlot) {
                x = t.posRight.at(j);
                y = t.posTop.at(j);
            } else {
                // Odd slots step by bracket spacing to their game partner; even slots step by
                // group spacing to the next game. Example: Finals slot 125 puts 126 thirty below
                // it.
                y += i % 2 == 1 ? t.spaceBracket.at(j) : t.spaceGroup.at(j);
            }
        }
        count += n;
    }
    int y = t.posTop.at(8);
    int x = t.posLeft.at(8);
    // First Four slots come in pairs, and an even slot steps down to its partner. Shown on top,
    // the four pairs sit in a row across the top, at column 8 left, column 2 left, column 2 right
    // and column 8 right. Otherwise they fill upper left, lower left, upper right and lower right,
    // as the regions do.
    for (int i = 128; i <= 135; ++i) {
        at[i] = QPoint(x, y);
        if (i % 2 == 0) {
            y += t.spaceBracket.at(8);
        } else if (firstFourOnTop) {
            if (i == 129)
                x = t.posLeft.at(2);
            else if (i == 131)
                x = t.posRight.at(2);
            else if (i == 133)
                x = t.posRight.at(8);
            y = t.posTop.at(8);
        } else {
            if (i == 129 || i == 133)
                y = t.posTop.at(8) + half;
            else if (i == 131) {
                x = t.posRight.at(8);
                y = t.posTop.at(8);
            }
        }
    }
    return at;
}

LabelTops labelTops(const Table &t, int half) {
    LabelTops tops;
    // The labels hang off the Finals (6), Champ (7) and Final Four (5) tops. Example without the
    // First Four: Champ top 366 gives champion 346, tiebreaker 416 and its field 436.
    tops.finalGame = t.posTop.at(6) - 20;
    tops.vs = t.posTop.at(6) + 15;
    tops.champion = t.posTop.at(7) - 20;
    tops.tiebreaker = t.posTop.at(7) + 50;
    tops.tiebreakerField = tops.tiebreaker + 20;
    tops.regionUpper = t.posTop.at(5) - 3;
    tops.regionLower = t.posTop.at(5) - 3 + half;
    return tops;
}

bool cornerWithin(const QRect &control, const QRect &area) {
    const int l = control.x(), t = control.y();
    const int r = l + control.width(), b = t + control.height();
    const int al = area.x(), at = area.y();
    const int ar = al + area.width(), ab = at + area.height();
    // Bounds are closed, so a corner lying on the area's edge counts. Only the control's corners
    // are tested, so an area lying wholly inside the control without containing one of those
    // corners gives false.
    const auto inside = [&](int x, int y) { return x >= al && x <= ar && y >= at && y <= ab; };
    return inside(l, t) || inside(l, b) || inside(r, t) || inside(r, b);
}

} // namespace BracketLayout
