/*
 * Lays out exactly two layouts, leading then trailing, held in items_. side() reads their size
 * hints. oneLine() decides from the row width whether they fit side by side with the gap, and
 * sizeHint, heightForWidth and setGeometry all rely on that same decision. A hidden or missing
 * group counts as zero size, which always allows one line.
 */
#include "gui/controls/TwoSidedRow.h"

#include <algorithm>

TwoSidedRow::TwoSidedRow(QLayout *leading, QLayout *trailing) {
    for (QLayout *group : {leading, trailing}) {
        // addChildLayout makes each group a child of this layout, and the destructor later deletes
        // them through takeAt.
        addChildLayout(group);
        items_ << group;
    }
}

TwoSidedRow::~TwoSidedRow() {
    // takeAt(0) shrinks items_ each time, and it returns nullptr once the list is empty, which
    // ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TwoSidedRow::addItem(QLayoutItem *item) {
    items_ << item;
    invalidate();
}

QLayoutItem *TwoSidedRow::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem *item = items_.takeAt(index);
    invalidate();
    return item;
}

QSize TwoSidedRow::side(int index) const {
    const QLayoutItem *item = items_.value(index);
    return item && !item->isEmpty() ? item->sizeHint() : QSize(0, 0);
}

bool TwoSidedRow::oneLine(int width) const {
    const QSize leading = side(0);
    const QSize trailing = side(1);
    // With one group empty there is nothing to wrap, so one line is reported.
    if (leading.isEmpty() || trailing.isEmpty())
        return true;
    const QMargins m = contentsMargins();
    // For example, groups 120 and 80 wide with a gap of 6 fit a 220-wide row with 5-pixel side
    // margins, because 206 <= 210.
    return leading.width() + gap() + trailing.width() <= width - m.left() - m.right();
}

QSize TwoSidedRow::sizeHint() const {
    const QSize leading = side(0);
    const QSize trailing = side(1);
    const QMargins m = contentsMargins();
    const int between = leading.isEmpty() || trailing.isEmpty() ? 0 : gap();
    return QSize(leading.width() + between + trailing.width() + m.left() + m.right(),
                 std::max(leading.height(), trailing.height()) + m.top() + m.bottom());
}

int TwoSidedRow::gap() const {
    // A negative spacing() is treated as no gap.
    return std::max(0, spacing());
}

QSize TwoSidedRow::minimumSize() const {
    // As narrow as the wider group needs; the second line's height is
    // heightForWidth's.
    const QSize leading = side(0);
    const QSize trailing = side(1);
    const QMargins m = contentsMargins();
    return QSize(std::max(leading.width(), trailing.width()) + m.left() + m.right(),
                 std::max(leading.height(), trailing.height()) + m.top() + m.bottom());
}

int TwoSidedRow::heightForWidth(int width) const {
    const QSize leading = side(0);
    const QSize trailing = side(1);
    const QMargins m = contentsMargins();
    // Wrapped, the height is the two groups stacked with the gap between them; groups 20 and 24
    // high with a gap of 6 give 50 plus the margins.
    const int lines = oneLine(width) ? std::max(leading.height(), trailing.height())
                                     : leading.height() + gap() + trailing.height();
    return lines + m.top() + m.bottom();
}

void TwoSidedRow::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QSize leading = side(0);
    const QSize trailing = side(1);
    // The full rect width is passed because oneLine subtracts the margins itself.
    const bool one = oneLine(rect.width());
    const int lineHeight = one ? std::max(leading.height(), trailing.height()) : leading.height();
    const int trailingTop = one ? area.top() : area.top() + leading.height() + gap();
    // Neither group is given more than the area's width, even when its hint is wider.
    const int trailingWidth = std::min(trailing.width(), area.width());
    if (QLayoutItem *item = items_.value(0))
        item->setGeometry(
            QRect(area.left(), area.top(), std::min(leading.width(), area.width()), lineHeight));
    if (QLayoutItem *item = items_.value(1))
        item->setGeometry(QRect(area.right() + 1 - trailingWidth, trailingTop, trailingWidth,
                                one ? lineHeight : trailing.height()));
}
