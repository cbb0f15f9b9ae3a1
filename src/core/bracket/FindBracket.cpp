/*
 * Finds entries containing a text, letter case aside, in chosen fields, and turns the matches into
 * list rows. Which fields are chosen is kept in the pool's store, one setting per field.
 */
#include "core/bracket/FindBracket.h"

#include <QSet>

#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"

namespace FindBracket {

QString fieldText(const EntryClass &entry, int field) {
    switch (field) {
    case 0:
        return entry.name;
    case 1:
        return entry.email;
    default:
        // Fields 2 to 6 read info 0 to 4; value gives an empty text when the entry has fewer info
        // fields.
        return entry.info.value(field - 2);
    }
}

QList<QString> fieldNames(const FileClass &store) {
    QList<QString> names;
    for (int n = 0; n < kFieldCount; ++n)
        names.append(PoolSettings::entryFieldNames.get(store, n));
    return names;
}

Fields storedFields(const FileClass &store) {
    Fields fields = kDefaultFields;
    for (int n = 0; n < kFieldCount; ++n)
        fields[n] = PoolSettings::findCbValue.get(store, n, kDefaultFields[n]);
    return fields;
}

void storeFields(FileClass &store, const Fields &fields) {
    for (int n = 0; n < kFieldCount; ++n)
        PoolSettings::findCbValue.set(store, n, fields[n]);
}

QList<int> matchingEntries(const QList<EntryClass> &entries, const QString &text, const Fields &fields) {
    QList<int> matches;
    for (int i = 1; i < entries.size(); ++i) {
        for (int n = 0; n < kFieldCount; ++n) {
            // The loop starts at 1 so The Results are never matched; the break adds each entry
            // once however many fields contain the text.
            if (fields[n] && fieldText(entries.at(i), n).contains(text, Qt::CaseInsensitive)) {
                matches.append(i);
                break;
            }
        }
        BackgroundTask::yield();
    }
    return matches;
}

QList<int> rowsToSelect(const QList<int> &rowEntries, const QList<int> &matches) {
    // A set makes each row's lookup constant time; row 0 and any row of entry 0 are skipped.
    const QSet<int> wanted(matches.cbegin(), matches.cend());
    QList<int> rows;
    for (int row = 1; row < rowEntries.size(); ++row)
        if (rowEntries.at(row) != 0 && wanted.contains(rowEntries.at(row)))
            rows.append(row);
    return rows;
}

} // namespace FindBracket
