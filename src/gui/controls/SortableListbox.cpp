/*
 * Keeps a flat list of top-level rows in a QTreeWidget and reorders them itself instead of using
 * Qt's sorting. SortRows copies the cell texts out through rows() and asks
 * ListboxSortRules::sortedOrder for a row order built from the column types and tie-breakers. It
 * then takes every item out and puts them back in that order. A header click goes through
 * headerClicked, which picks the direction and calls SortRows. Row access by index (ListIndex,
 * Cell, setCell) covers top-level items only.
 */
#include "gui/controls/SortableListbox.h"

#include <QHeaderView>

SortableListbox::SortableListbox(QWidget *parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // Qt's own sorting stays off, so rows are reordered only by SortRows.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sectionClicked, this, &SortableListbox::headerClicked);
}

int SortableListbox::ListIndex() const {
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // Only the first selected item counts.
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void SortableListbox::setListIndex(int row) {
    // An out-of-range row, such as -1, leaves no row selected and no current item.
    if (row < 0 || row >= topLevelItemCount()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem *item = topLevelItem(row);
    setCurrentItem(item);
    // Clearing after setCurrentItem and then selecting item leaves that row as the only selected
    // one.
    clearSelection();
    item->setSelected(true);
}

QString SortableListbox::Cell(int row, int column) const {
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void SortableListbox::setCell(int row, int column, const QString &text) {
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setText(column, text);
}

void SortableListbox::AddRow(const QStringList &cells) {
    addTopLevelItem(new QTreeWidgetItem(cells));
}

QList<QStringList> SortableListbox::rows() const {
    QList<QStringList> out;
    out.reserve(topLevelItemCount());
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << topLevelItem(r)->text(c);
        out << cells;
    }
    return out;
}

void SortableListbox::SortRows(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    ListboxSortRules::SortSettings settings;
    settings.family = family();
    settings.colType = ColType;
    settings.tieBreaker = ColumnTieBreaker;
    // order_ lists original row indices in their new order; for example [2, 0, 1] puts the third
    // row first.
    const QList<int> order_ =
        ListboxSortRules::sortedOrder(rows(), column, order == Qt::AscendingOrder, settings);

    // The current item and selection are saved before the rows come out, so they can be put back
    // on the same item objects.
    QTreeWidgetItem *current = currentItem();
    const QList<QTreeWidgetItem *> selected = selectedItems();
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < topLevelItemCount(); ++r)
        items << topLevelItem(r);
    // Widget signals stay blocked for the rest of the call, so the removals and re-adds emit no
    // selection or current-item signals.
    const QSignalBlocker block(this);
    // takeTopLevelItem detaches without deleting, so the pointers kept in items stay valid for
    // re-adding.
    while (topLevelItemCount() > 0)
        takeTopLevelItem(topLevelItemCount() - 1);
    for (int i : order_)
        addTopLevelItem(items.at(i));
    setCurrentItem(current);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
    mSortColumn = column;
    mSortOrder = order;
    header()->setSortIndicator(column, order);
    emit sorted(column, order);
}

void SortableListbox::headerClicked(int column) {
    if (!mHeaderSort)
        return;
    // A click on the sorted column while it is ascending makes it descending; any other click
    // sorts ascending. Three clicks on column 2 give ascending, descending, then ascending again.
    const Qt::SortOrder order =
        column == mSortColumn && mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    SortRows(column, order);
}
