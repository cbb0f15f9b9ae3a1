/*
 * Adds online-database rows to the pool as brackets. Each row's data column is checked and read
 * into one reader, and all rows are then committed together through EntryImports. The stored
 * last-row number lets a "new only" import skip rows already taken. The stored number only ever
 * rises, and the resulting counts become the user's message.
 */
#include "core/mainwindow/DatabaseImport.h"

#include "core/exchange/WebEntryText.h"
#include "core/mainwindow/EntryImports.h"
#include "core/mainwindow/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"

namespace DatabaseImport {

using namespace OnlineDatabase;

ImportResult importRows(PoolDocument &pool, const QList<QStringList> &rows, bool newOnly) {
    ImportResult r;
    // The highest row number taken by an earlier import; 0 when none was recorded.
    const qint32 last = pool.store().GetInteger(kLastRowKey, 0);
    WebEntryText::Reader reader(int(pool.teams().size()));
    qint32 highest = 0;
    for (const QStringList &row : rows) {
        const QString data = row.value(kDataColumn);
        // Invalid rows are counted even when newOnly would have skipped them as old.
        if (!WebEntryText::Valid_Pool_File(data)) {
            ++r.invalid;
            continue;
        }
        // With newOnly, rows numbered at or below the stored mark are passed over. For example,
        // with last 10 and rows 9, 11 and 12, row 9 is skipped and two brackets are added.
        const qint32 id = rowId(row.value(0));
        if (newOnly && id <= last)
            continue;
        reader.Import_Java_File(data);
        ++r.added;
        // Only rows actually added can raise the mark, so skipped or invalid rows never move it.
        highest = qMax(highest, id);
    }
    if (r.added > 0) {
        const EntryImports::Report report = EntryImports::commitWebEntries(pool, reader.take());
        r.select = report.added;
        r.explanation = report.message;
        // The mark only ever grows. In the example above it becomes 12, and a later import of rows
        // up to 11 leaves it there.
        if (pool.store().GetInteger(kLastRowKey, 0) < highest)
            pool.rememberSettings([highest](FileClass &store) { store.SetInteger(kLastRowKey, highest); });
        r.message = QString::number(r.added) + QStringLiteral(" Brackets were added to this file. ");
    } else {
        r.message = QStringLiteral("No Brackets were added to this file. ");
    }
    if (r.invalid > 0)
        r.message += QString::number(r.invalid) +
                     QStringLiteral(" Brackets could not be added because they were not valid entries.");
    return r;
}

} // namespace DatabaseImport
