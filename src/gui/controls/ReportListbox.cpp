/*
 * Sets up the report list's sort columns and detects its totals row, leaving the actual sorting to
 * SortableListbox and ListboxSortRules.
 */
#include "gui/controls/ReportListbox.h"

#include "core/platform/BackgroundTask.h"

ReportListbox::ReportListbox(QWidget *parent) : SortableListbox(parent) {}

void ReportListbox::InitSort() {
    // Both per-column tables are resized to the current column count, so InitSort must run again
    // after columns are added.
    ColType.resize(columnCount());
    ColumnTieBreaker.resize(columnCount());
    for (int c = 0; c < columnCount(); ++c) {
        ColType[c] = ListboxSortRules::kNumberColumn;
        ColumnTieBreaker[c] = 0;
        BackgroundTask::yield();
    }
}

bool ReportListbox::TotalsRow(int row) const {
    QStringList cells;
    for (int c = 0; c < columnCount(); ++c)
        cells << Cell(row, c);
    // Collects every cell text of the row, so the shared rule decides from the whole row.
    return ListboxSortRules::isTotalsRow(cells);
}
