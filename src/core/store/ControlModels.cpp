/*
 * Keeps a list box's rows as text cells, each with its own list of tag values; reads outside the
 * rows or columns give an empty value, and writes pad a row up to the column.
 */
#include "core/store/ControlModels.h"

QString ListBoxModel::cell(int row, int column) const {
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).cells.value(column);
}

void ListBoxModel::setCell(int row, int column, const QString &text) {
    if (row < 0 || row >= rows.size() || column < 0)
        return;
    QStringList &cells = rows[row].cells;
    // Example: a row of one cell written at column 3 gets three empty cells appended, so cells[3]
    // exists.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

QVariant ListBoxModel::cellTag(int row, int column) const {
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).tags.value(column);
}

void ListBoxModel::setCellTag(int row, int column, const QVariant &tag) {
    if (row < 0 || row >= rows.size() || column < 0)
        return;
    QVariantList &tags = rows[row].tags;
    while (tags.size() <= column)
        tags.append(QVariant());
    tags[column] = tag;
}

QString ListBoxModel::heading(int column) const {
    return headings.value(column);
}

bool ListBoxModel::columnVisible(int column) const {
    // A column with no width entry counts as visible; only a stored width of 0 hides it.
    return column >= actualWidths.size() || actualWidths.at(column) != 0;
}

void ListBoxModel::addRow(const QString &firstCell) {
    Row row;
    row.cells.append(firstCell);
    rows.append(row);
}
