#pragma once

#include <QAbstractTableModel>

#include <memory>

#include "core/reports/ReportCell.h"

class DataSourceClass;

// The view side of one report table: an item model over the table itself,
// so a view of 10,000 rows reads the cells where they are. Sorting sorts the
// table; web pages and printouts then follow the order on screen. A column
// whose width entry is "0" is hidden.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Extra roles a view reads: whether a cell is italic, its kind
    // (ReportCell::Kind as int), the link address or image markup.
    enum Role { ItalicRole = Qt::UserRole + 1, KindRole, TargetRole };

    explicit ReportTableModel(QObject *parent = nullptr);

    // The table shown (nothing: an empty list).
    void setTable(std::shared_ptr<DataSourceClass> table);
    const std::shared_ptr<DataSourceClass> &table() const { return table_; }
    // Tells views that the table's columns or cells changed in place.
    void tableChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts the table (ascending or descending) by a column.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The column-width text of the table and whether a column is hidden.
    QString columnWidths() const;
    void setColumnWidths(const QString &widths);
    bool columnHidden(int column) const;

    // The sort last asked for: column (-1 none) and direction (1 or -1).
    int sortedColumn() const { return sortedColumn_; }
    int sortDirection() const { return sortDirection_; }
    void setSortIndicator(int column, int direction);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

signals:
    void columnWidthsChanged();
    void visibleChanged(bool visible);

private:
    std::shared_ptr<DataSourceClass> table_;
    int sortedColumn_ = -1;
    int sortDirection_ = 1;
    bool visible_ = false;
};
