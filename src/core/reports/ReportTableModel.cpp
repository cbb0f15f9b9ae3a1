/*
 * Shows a shared DataSourceClass table to Qt views as a flat model: counts and cells are read from
 * the table itself, and sorting reorders that same table between layout signals. setTable and
 * tableChanged reset the model and then emit columnWidthsChanged, so width listeners act on the
 * new shape. The sort indicator and the visibility flag are kept here, not in the table.
 */
#include "core/reports/ReportTableModel.h"

#include "core/reports/DataSourceClass.h"

ReportTableModel::ReportTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setTable(std::shared_ptr<DataSourceClass> table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
    emit columnWidthsChanged();
}

void ReportTableModel::tableChanged() {
    beginResetModel();
    endResetModel();
    emit columnWidthsChanged();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !table_ ? 0 : table_->ListCount();
}

int ReportTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() || !table_ ? 0 : table_->ColumnCount();
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const {
    // Indexes beyond the table's current size give an empty value instead of reaching cellAt.
    if (!table_ || !index.isValid() || index.row() >= table_->ListCount() ||
        index.column() >= table_->ColumnCount())
        return {};
    const ReportCell &cell = table_->cellAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: {
        QString text = cell.text;
        // Character 31 in a cell's text is shown as a line break; only the copy is changed, the
        // stored text is not.
        return text.replace(QChar(31), QLatin1Char('\n'));
    }
    case Qt::TextAlignmentRole:
        // Alignment code 2 centres and 3 right-aligns; any other code, or a column without one,
        // aligns left.
        switch (table_->ColumnAlignment.value(index.column())) {
        case 2:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        case 3:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case ItalicRole:
        return cell.italic;
    case KindRole:
        return int(cell.kind);
    case TargetRole:
        return cell.target;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && table_ && section < table_->ColumnCount())
        return table_->Heading.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ReportTableModel::sort(int column, Qt::SortOrder order) {
    if (!table_)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Ascending passes 1 and descending -1 to the table; the indicator is set only after the rows
    // have moved.
    table_->SortRows(column, order == Qt::AscendingOrder ? 1 : -1);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    setSortIndicator(column, order == Qt::AscendingOrder ? 1 : -1);
}

QString ReportTableModel::columnWidths() const {
    return table_ ? table_->ColumnWidths : QString();
}

void ReportTableModel::setColumnWidths(const QString &widths) {
    if (!table_)
        return;
    table_->ColumnWidths = widths;
    emit columnWidthsChanged();
}

bool ReportTableModel::columnHidden(int column) const {
    // For widths "100, 0,80" column 1 trims to "0" and is hidden; a column past the list gets an
    // empty entry and shows.
    return columnWidths().split(QLatin1Char(',')).value(column).trimmed() == QLatin1String("0");
}

void ReportTableModel::setSortIndicator(int column, int direction) {
    sortedColumn_ = column;
    // Any non-negative direction, zero included, is kept as 1.
    sortDirection_ = direction >= 0 ? 1 : -1;
}

void ReportTableModel::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    emit visibleChanged(visible);
}
