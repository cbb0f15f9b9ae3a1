/*
 * Passes each key press to a TypeAheadSearch together with a tick time and a callback that reads
 * the search column's cells, then selects and scrolls to the row it reports. The owner's onKeyDown
 * handler sees the key first. Keys the search does not consume fall through to normal list box
 * handling.
 */
#include "gui/controls/TypeSelectListbox.h"

#include <QElapsedTimer>
#include <QKeyEvent>

#include "gui/controls/ListboxKeys.h"

namespace {
qint64 systemTicks() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    // Milliseconds since first use become sixtieths of a second plus a fixed offset; 500 ms gives
    // 30 + 1000 = 1030.
    return timer.elapsed() * 60 / 1000 + 1000;
}
} // namespace

TypeSelectListbox::TypeSelectListbox(QWidget *parent) : SortableListbox(parent), mTicks(systemTicks) {}

void TypeSelectListbox::keyPressEvent(QKeyEvent *event) {
    const QString key = ListboxKeys::keyText(event);
    const bool ownerTook = onKeyDown && onKeyDown(key);
    const TypeAheadSearch::Result r =
        mSearch.keyPress(key, ListboxKeys::hasCommandModifiers(event), ownerTook, mTicks(), ListCount(),
                         [this](int row) { return Cell(row, typeSelectColumn_); });
    // A negative selectRow leaves the selection as it is.
    if (r.selectRow >= 0) {
        setListIndex(r.selectRow);
        scrollToItem(topLevelItem(r.selectRow));
    }
    if (r.consumed) {
        event->accept();
        return;
    }
    SortableListbox::keyPressEvent(event);
}
