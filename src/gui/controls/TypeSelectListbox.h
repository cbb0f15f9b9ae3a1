#pragma once

#include <functional>

#include "core/controls/TypeAheadSearch.h"
#include "gui/controls/SortableListbox.h"

// A list box that selects the row whose text in TypeSelectColumn begins with
// what the user types; keys less than half a second apart build one search.
class TypeSelectListbox : public SortableListbox {
    Q_OBJECT
public:
    explicit TypeSelectListbox(QWidget *parent = nullptr);

    int TypeSelectColumn = 0;

    // The owner sees every key first; answering true means it dealt with the
    // key and no type-ahead happens for it.
    std::function<bool(const QString &key)> onKeyDown;

    // Test seam: the tick clock (sixtieths of a second).
    void setTickSource(std::function<qint64()> ticks) { mTicks = std::move(ticks); }
    const TypeAheadSearch &search() const { return mSearch; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TypeAheadSearch mSearch;
    std::function<qint64()> mTicks;
};
