/*
 * Keeps a table model of the pool's entries in step with the document: rows_ maps each row to an
 * entry index and rowOfEntry_ maps back, and indexRows remakes the latter after every change to
 * rows_. rebuild filters and sorts inside a model reset, while sort reorders inside a layout
 * change and moves persistent indexes by entry index. The document's signals append new entries,
 * rebuild when entries leave, or refresh changed rows. knownEntries_ holds the entry count last
 * seen, which is how entriesChanged tells growth from shrinkage.
 */
#include "core/bracket/EntryListModel.h"

#include <algorithm>

#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"

namespace {
// The sort mode that orders the rows by a column.
int modeOfColumn(int column) {
    switch (column) {
    case EntryListModel::MarkerColumn:
        return EntryListRows::ByType;
    case EntryListModel::IndexColumn:
        return EntryListRows::ByPoolId;
    default:
        return EntryListRows::ByName;
    }
}
} // namespace

// A change of results is handled as a change to entry 0, whose row is row 0 after every rebuild.
EntryListModel::EntryListModel(PoolDocument &doc, QObject *parent) : QAbstractTableModel(parent), doc_(doc) {
    connect(&doc_, &PoolDocument::entriesChanged, this, &EntryListModel::entriesChanged);
    connect(&doc_, &PoolDocument::entryChanged, this, &EntryListModel::entryChanged);
    connect(&doc_, &PoolDocument::resultsChanged, this, [this] { entryChanged(0); });
}

int EntryListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int EntryListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// entryAt gives -1 for rows outside, so an invalid or stale index yields an empty variant before
// any entry is read.
QVariant EntryListModel::data(const QModelIndex &index, int role) const {
    const int entryIndex = entryAt(index.row());
    if (!index.isValid() || entryIndex < 0 || entryIndex >= doc_.entries().size())
        return {};
    const EntryClass &entry = doc_.entries().at(entryIndex);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case MarkerColumn:
            // The marker is shown only as display text and never for The Results; tooltips of the
            // marker and index columns are empty, while the name column gives the name for both
            // roles.
            return role == Qt::DisplayRole && entryIndex > 0 && entry.ziviRaz ? QStringLiteral("*")
                                                                              : QString();
        case IndexColumn:
            return role == Qt::DisplayRole ? QString::number(entryIndex) : QString();
        case NameColumn:
            return entry.name;
        }
        return {};
    case EntryIndexRole:
        return entryIndex;
    case IsResultsRole:
        return entryIndex == 0;
    case BogusRole:
        return entry.bogus;
    case ZiviRazRole:
        return entryIndex > 0 && entry.ziviRaz;
    default:
        return {};
    }
}

int EntryListModel::entryAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row) : -1;
}

int EntryListModel::rowOf(int entryIndex) const {
    return entryIndex >= 0 && entryIndex < rowOfEntry_.size() ? rowOfEntry_.at(entryIndex) : -1;
}

QString EntryListModel::caption() const {
    return EntryListRows::caption(int(rows_.size()));
}

void EntryListModel::indexRows() {
    // Sized to cover both the entry count last seen and the current one, so rowOf stays in range
    // for every index the rows may hold; unlisted entries stay -1.
    rowOfEntry_.fill(-1, qMax(knownEntries_, int(doc_.entries().size())));
    for (int row = 0; row < rows_.size(); ++row)
        if (rows_.at(row) >= 0 && rows_.at(row) < rowOfEntry_.size())
            rowOfEntry_[rows_.at(row)] = row;
}

void EntryListModel::rebuild(bool showMains, bool showQuickPicks, int sortMode) {
    beginResetModel();
    showMains_ = showMains;
    showQuickPicks_ = showQuickPicks;
    sortMode_ = sortMode;
    const QList<EntryClass> &entries = doc_.entries();
    rows_.clear();
    rows_.reserve(entries.size());
    // The Results are listed whatever the filters; an empty pool gives no rows at all.
    if (!entries.isEmpty())
        rows_.append(0);
    for (int i = 1; i < entries.size(); ++i) {
        const bool quickPick = entries.at(i).ziviRaz;
        if ((quickPick && showQuickPicks) || (!quickPick && showMains))
            rows_.append(i);
    }
    knownEntries_ = int(entries.size());
    sortRows(sortMode, Qt::AscendingOrder);
    indexRows();
    endResetModel();
}

void EntryListModel::sortRows(int mode, Qt::SortOrder order) {
    const QList<EntryClass> &entries = doc_.entries();
    const auto valid = [&entries](int i) { return i >= 0 && i < entries.size(); };
    // The keys are read once; the comparisons then touch no entry.
    QList<EntryListRow> keyed;
    keyed.reserve(rows_.size());
    for (int index : std::as_const(rows_))
        keyed.append(valid(index) ? EntryListRows::rowFor(entries, index)
                                  : EntryListRow{{}, index, {}, false});
    std::stable_sort(keyed.begin(), keyed.end(), [mode, order](const EntryListRow &a, const EntryListRow &b) {
        // Pins The Results first in both orders, because the descending branch swaps the arguments
        // of lessThan and would otherwise put it last.
        if ((a.index == 0) != (b.index == 0))
            return a.index == 0;
        return order == Qt::AscendingOrder ? EntryListRows::lessThan(a, b, mode)
                                           : EntryListRows::lessThan(b, a, mode);
    });
    for (int row = 0; row < keyed.size(); ++row)
        rows_[row] = keyed.at(row).index;
}

void EntryListModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the view's selection, are remembered by entry index and then
    // placed at that entry's new row; an entry no longer listed gets an invalid index.
    const QModelIndexList before = persistentIndexList();
    QList<int> entriesBefore;
    entriesBefore.reserve(before.size());
    for (const QModelIndex &index : before)
        entriesBefore.append(entryAt(index.row()));
    sortMode_ = modeOfColumn(column);
    sortRows(sortMode_, order);
    indexRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = rowOf(entriesBefore.at(i));
        after.append(row < 0 ? QModelIndex() : createIndex(row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void EntryListModel::sortByMode(int sortMode) {
    switch (sortMode) {
    case EntryListRows::ByType:
        sort(MarkerColumn);
        break;
    case EntryListRows::ByPoolId:
        sort(IndexColumn);
        break;
    default:
        sort(NameColumn);
        break;
    }
}

void EntryListModel::entriesChanged() {
    const QList<EntryClass> &entries = doc_.entries();
    const int count = int(entries.size());
    // An empty row list also forces a rebuild, since nothing else would put The Results back in
    // row 0.
    if (count < knownEntries_ || rows_.isEmpty()) {
        // Entries left the pool: the rows are made again with the same filters and order.
        rebuild(showMains_, showQuickPicks_, sortMode_);
        return;
    }
    if (count > knownEntries_) {
        // New entries are appended as they come, unsorted.
        beginInsertRows({}, int(rows_.size()), int(rows_.size()) + count - knownEntries_ - 1);
        for (int i = knownEntries_; i < count; ++i)
            rows_.append(i);
        knownEntries_ = count;
        indexRows();
        endInsertRows();
        return;
    }
    // Same count: the entries may have changed in place, so every cell is refreshed without moving
    // rows.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, ColumnCount - 1));
}

void EntryListModel::entryChanged(int entryIndex) {
    // An entry that is filtered out has no row, and the change is ignored.
    const int row = rowOf(entryIndex);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
