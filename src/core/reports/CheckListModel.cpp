/*
 * Keeps the rows of a checkable table and tells attached views of each change through Qt's model
 * signals. Code edits rows with setCell, AddRow, RemoveRow and the like, and each edit signals its
 * own change unless a batch is open; beginBatch and the matching endBatch wrap all edits in one
 * model reset. Check boxes live only in column 0. A user click arrives through setData, which
 * stores the state and emits checkToggled, while setCellCheck from code emits no such signal.
 * Disabling the model refuses user checks and drops the enabled flag from every cell.
 */
#include "core/reports/CheckListModel.h"

CheckListModel::CheckListModel(const QStringList &headings, const QString &columnWidths, QObject *parent)
    : QAbstractTableModel(parent), headings_(headings), columnWidths_(columnWidths) {}

int CheckListModel::rowCount(const QModelIndex &parent) const {
    // A flat table: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : int(rows_.size());
}

int CheckListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const {
    // Rows past the end give an empty value; a column a row never set reads as an empty string
    // through Cell.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Cell(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == 0)
        return rows_.at(index.row()).checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only a check box change in column 0 of an enabled model is taken; text edits are refused.
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !enabled_)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // The state is stored before the signal so that a slot of checkToggled reads the new value
    // through CellCheck.
    setCellCheck(index.row(), checked);
    emit checkToggled(index.row(), checked);
    return true;
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size())
        return headings_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be dragged to another place of the list.
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (enabled_)
        f |= Qt::ItemIsEnabled;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QString CheckListModel::Cell(int row, int column) const {
    if (row < 0 || row >= rows_.size())
        return {};
    // A row starts with one cell, so a column not yet set reads as empty rather than out of range.
    return rows_.at(row).cells.value(column);
}

void CheckListModel::setCell(int row, int column, const QString &text) {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= headings_.size())
        return;
    QStringList &cells = rows_[row].cells;
    // Cells are padded up to the column: setting column 3 of a fresh row adds columns 1 and 2
    // empty.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    // Inside a batch no per-cell signal goes out; the reset at endBatch refreshes the views.
    if (!batch_)
        emit dataChanged(index(row, column), index(row, column));
}

bool CheckListModel::CellCheck(int row) const {
    return row >= 0 && row < rows_.size() && rows_.at(row).checked;
}

void CheckListModel::setCellCheck(int row, bool checked) {
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].checked = checked;
    if (!batch_)
        emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void CheckListModel::AddRow(const QString &firstCell) {
    const int row = int(rows_.size());
    if (!batch_)
        beginInsertRows(QModelIndex(), row, row);
    rows_.append(Row{QStringList{firstCell}, false});
    if (!batch_)
        endInsertRows();
}

void CheckListModel::RemoveRow(int row) {
    if (row < 0 || row >= rows_.size())
        return;
    if (!batch_)
        beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    if (!batch_)
        endRemoveRows();
}

void CheckListModel::DeleteAllRows() {
    if (!batch_)
        beginResetModel();
    rows_.clear();
    if (!batch_)
        endResetModel();
}

void CheckListModel::moveRow(int from, int to) {
    if (from < 0 || from >= rows_.size() || to < 0 || to >= rows_.size() || from == to)
        return;
    // Qt wants the destination as the row before which the moved row lands in the old numbering,
    // while QList::move takes the final index: moving row 1 to 3 passes 4, moving 3 to 1 passes 1.
    if (!batch_)
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    rows_.move(from, to);
    if (!batch_)
        endMoveRows();
}

bool CheckListModel::columnHidden(int column) const {
    // A column is hidden only when its comma-separated width entry is exactly "0" after trimming;
    // a missing entry keeps it shown. With "120,0,80" column 1 is hidden.
    return columnWidths_.split(QLatin1Char(',')).value(column).trimmed() == QLatin1String("0");
}

void CheckListModel::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit enabledChanged(enabled);
    // Flags depend on enabled_, so every cell is reported changed to make views redraw it greyed
    // or active.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(headings_.size()) - 1));
}

void CheckListModel::beginBatch() {
    // Batches nest: only the outermost begin starts a reset and only the matching outermost end
    // finishes it; an endBatch with no batch open does nothing.
    if (batch_++ == 0)
        beginResetModel();
}

void CheckListModel::endBatch() {
    if (batch_ > 0 && --batch_ == 0)
        endResetModel();
}
