/*
 * Sizes the inherited per-column sort tables and remembers the last selected row seen, so callers
 * can tell a new selection from a repeated one.
 */
#include "gui/controls/ThListbox.h"

ThListbox::ThListbox(QWidget *parent) : SortableListbox(parent) {}

void ThListbox::Initialize() {
    ColType.resize(columnCount(), 0);
    ColumnTieBreaker.resize(columnCount(), 0);
    // -1 is ListIndex's value for no selection, so an empty selection right after Initialize does
    // not count as a change.
    currentListIndex = -1;
}

bool ThListbox::ListIndexChanged() {
    const int index = ListIndex();
    if (index == currentListIndex)
        return false;
    currentListIndex = index;
    return true;
}
