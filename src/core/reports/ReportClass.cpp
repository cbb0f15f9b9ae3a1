/*
 * Writes report definitions into the Reports page's check-list models. AddFields rebuilds the
 * field list in two passes: first one blank row per listed column, then each column written into
 * the row its order names, so the list shows columns by order rather than by index. AddReportRow
 * fills one row of the report list.
 */
#include "core/reports/ReportClass.h"

#include "core/platform/BackgroundTask.h"
#include "core/reports/CheckListModel.h"

void ReportClass::AddFields(CheckListModel &listbox) const {
    listbox.beginBatch();
    listbox.DeleteAllRows();
    int listed = 0;
    for (const FieldClass &field : fields) {
        // Type-3 columns get no row, so the valid orders run from 0 to listed - 1.
        if (field.columnType != 3) {
            listbox.AddRow(QString());
            ++listed;
        }
    }
    for (const FieldClass &field : fields) {
        if (field.columnType == 3)
            continue;
        const int r = field.order;
        if (r < 0 || r >= listed)
            continue; // an order the list has no row for
        listbox.setCell(r, 0, field.name);
        listbox.setCellCheck(r, field.show);
        listbox.setCell(r, 1, field.webName);
        listbox.setCell(r, 2, QString::number(field.index));
        listbox.setCell(r, 3, QString::number(field.align));
        listbox.setCell(r, 4, field.width);
        listbox.setCell(r, 5, QString::number(field.sourceCol));
        BackgroundTask::yield();
    }
    listbox.endBatch();
}

void ReportClass::AddReportRow(int row, CheckListModel &listbox) const {
    listbox.setCell(row, 0, name);
    listbox.setCellCheck(row, show);
    listbox.setCell(row, 1, webName);
    listbox.setCell(row, 2, QString::number(index));
    listbox.setCell(row, 3, QString::number(sourceIndex));
}
