#pragma once

#include <QList>
#include <QString>

class EntryClass;

// The rows of the bracket page's entry list: row 0 The Results, then the
// entries the two filters let through. Every row names its entry by its index
// in the pool's entry list, never by its row number.
struct EntryListRow {
    QString marker; // "*" for a quick-pick entry
    int index = 0;  // in the pool's entry list
    QString name;
    bool bogus = false;
};

namespace EntryListRows {

// Sort modes of "Listbox Sort Index".
enum SortMode { ByName = 0, ByType = 1, ByPoolId = 2 };

// The Results, then each entry in pool order whose group is shown.
QList<EntryListRow> build(const QList<EntryClass> &entries, bool showMains, bool showQuickPicks);
EntryListRow rowFor(const QList<EntryClass> &entries, int index);

// Sorts ascending by the mode; The Results stays first and rows that compare
// equal keep their order. Entry IDs are never touched. An unknown mode sorts by name.
void sort(QList<EntryListRow> &rows, int mode);
// Whether row a sorts before row b under the mode (a strict weak ordering).
bool lessThan(const EntryListRow &a, const EntryListRow &b, int mode);

// "Brackets (n)", n the rows besides The Results.
QString caption(int rowCount);

} // namespace EntryListRows
