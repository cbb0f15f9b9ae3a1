#pragma once

#include <QTreeWidget>

#include "core/controls/ListboxSortRules.h"

// A multi-column list box that sorts its rows by the typed rules of the list
// boxes when a column header is clicked or a sort is asked for. Base of
// ThListbox and ReportListbox.
class SortableListbox : public QTreeWidget {
    Q_OBJECT
public:
    explicit SortableListbox(QWidget *parent = nullptr);

    // How a column sorts (ListboxSortRules' column types).
    void setColumnType(int column, int type) { ColType[column] = type; }
    const QList<int> &columnTypes() const { return ColType; }

    int ColumnCount() const { return columnCount(); }
    void setColumnCount(int count) { QTreeWidget::setColumnCount(count); }
    int ListCount() const { return topLevelItemCount(); }
    // The selected row, -1 for none; setting it selects that row.
    int ListIndex() const;
    void setListIndex(int row);
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void AddRow(const QStringList &cells);
    void DeleteAllRows() { clear(); }
    QList<QStringList> rows() const;

    // Sorts the rows by a column; the selection stays on the same rows.
    void SortRows(int column, Qt::SortOrder order);
    int sortedColumn() const { return mSortColumn; }
    Qt::SortOrder sortOrder() const { return mSortOrder; }
    // Whether a header click sorts (an owner may refuse them).
    void setHeaderSortEnabled(bool enabled) { mHeaderSort = enabled; }

signals:
    void sorted(int column, Qt::SortOrder order);

protected:
    virtual ListboxSortRules::Family family() const { return ListboxSortRules::Family::Typed; }

    // Per column: its sort type and the column that breaks its ties. The
    // subclasses size them with their columns.
    QList<int> ColType;
    QList<int> ColumnTieBreaker;

private:
    void headerClicked(int column);

    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    bool mHeaderSort = true;
};
