#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "core/bracket/EntryListRows.h"

class PoolDocument;

// The bracket page's entry list as an item model over the pool's entries:
// row 0 is The Results, then the entries the two filters let through, in the
// order of the sort mode. Columns: 0 the quick-pick marker "*", 1 the entry's
// index in the pool (hidden by the page), 2 the name. Every row carries its
// entry's index in EntryIndexRole, so a row is never identified by its text.
//
// The rows follow the rules of the list: a rebuild filters and sorts; an entry
// added to the pool afterwards is appended unsorted; a changed name or flag
// shows at once in its row and moves nothing until the next rebuild.
class EntryListModel : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryListModel)

public:
    enum Column { MarkerColumn = 0, IndexColumn = 1, NameColumn = 2, ColumnCount = 3 };
    enum Role {
        EntryIndexRole = Qt::UserRole + 1, // int: the index in the pool's entries
        IsResultsRole,                     // bool: the row of The Results
        BogusRole,                         // bool: the entry is marked bogus
        ZiviRazRole,                       // bool: a quick-pick entry
    };

    explicit EntryListModel(PoolDocument &doc, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Sorts by a column (0 marker, 1 pool index, 2 name); The Results stays
    // first in either order and rows that compare equal keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rebuilds the rows from the pool with the filters, sorted by the mode of
    // "Listbox Sort Index" (0 name, 1 type, 2 pool ID).
    void rebuild(bool showMains, bool showQuickPicks, int sortMode);
    // Re-sorts the rows as they are by the mode.
    void sortByMode(int sortMode);

    // The entry index of a row (-1 outside), and the row of an entry (-1 when not listed).
    int entryAt(int row) const;
    int rowOf(int entryIndex) const;
    // "Brackets (n)": the rows besides The Results.
    QString caption() const;

private:
    void entriesChanged();
    void entryChanged(int entryIndex);
    void sortRows(int mode, Qt::SortOrder order);
    void indexRows();

    PoolDocument &doc_;
    QList<int> rows_;       // entry index of each row
    QList<int> rowOfEntry_; // row of each entry index, -1 when not listed
    int knownEntries_ = 0;  // entries in the pool at the last rebuild or append
    bool showMains_ = true;
    bool showQuickPicks_ = true;
    int sortMode_ = EntryListRows::ByName;
};
