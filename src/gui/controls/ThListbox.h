#pragma once

#include "gui/controls/SortableListbox.h"

// A list box that sorts by column types with a tie-breaker column and can
// tell a real change of selection from a repeated one.
class ThListbox : public SortableListbox {
    Q_OBJECT
public:
    explicit ThListbox(QWidget *parent = nullptr);

    // One type and tie-breaker entry per column (new ones 0); forgets the
    // selection seen last.
    void Initialize();
    // True when the selected row differs from the one seen on the last call.
    bool ListIndexChanged();

private:
    int currentListIndex = 0;
};
