#pragma once

#include <QHash>
#include <QList>
#include <QString>

class EntryClass;

// One row of the mail page's entrant list. A row names its entry by ID, so it
// still finds it (or knows it is gone) after entries were added or removed.
struct EntrantRow {
    qint32 id = 0;
    QString name;
    QString email; // as stored: neither trimmed nor checked
    bool paid = false;
    bool bogus = false;

    // "Paid" or "Not Paid".
    QString status() const;
};

namespace EntrantRows {

// The display choices (the items of the page's popup).
enum Display { All = 0, PaidOnly = 1, UnpaidOnly = 2 };

// The entrants the display choice admits, in pool order; The Results is never
// listed, and a choice outside the three lists nobody.
QList<EntrantRow> build(const QList<EntryClass> &entries, int display);

// The index in the pool's list of each entry by ID (The Results left out).
QHash<qint32, int> indexById(const QList<EntryClass> &entries);

} // namespace EntrantRows
