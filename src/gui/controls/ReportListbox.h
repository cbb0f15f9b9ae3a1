#pragma once

#include "gui/controls/SortableListbox.h"

// The list box of a report table: every column sorts as a number unless told
// otherwise, and the totals row and the "--" rows of the sorted column stay
// at the bottom in both directions.
class ReportListbox : public SortableListbox {
    Q_OBJECT
public:
    explicit ReportListbox(QWidget *parent = nullptr);

    // Every column a number column with column 0 as tie-breaker.
    void InitSort();

protected:
    bool TotalsRow(int row) const;
    ListboxSortRules::Family family() const override { return ListboxSortRules::Family::Report; }
};
