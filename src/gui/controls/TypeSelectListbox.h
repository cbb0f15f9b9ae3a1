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

    // The column whose text the typed keys search.
    void setTypeSelectColumn(int column) { typeSelectColumn_ = column; }

    // The owner sees every key first; answering true means it dealt with the
    // key and no type-ahead happens for it.
    void setOnKeyDown(std::function<bool(const QString &key)> handler) { onKeyDown = std::move(handler); }

    // Test seam: the tick clock (sixtieths of a second).
    void setTickSource(std::function<qint64()> ticks) { mTicks = std::move(ticks); }
    const TypeAheadSearch &search() const { return mSearch; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool(const QString &key)> onKeyDown;
    int typeSelectColumn_ = 0;
    TypeAheadSearch mSearch;
    std::function<qint64()> mTicks;
};
