/*
 * Turns chosen rows of the downloaded list into pool entries. Each row's data cell is checked and
 * read into one shared web-entry reader, and the range of record numbers the row produced is
 * noted. All records are then committed to the pool in one step. The refused record numbers from
 * that commit are matched back to rows to decide which rows count as added or invalid, and the
 * highest added row ID is stored so a later new-only run skips it.
 */
#include "core/pool/DatabaseImport.h"

#include "core/exchange/WebEntryText.h"
#include "core/model/PoolSettings.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"

namespace DatabaseImport {

using namespace OnlineDatabase;

ImportResult importRows(PoolDocument &pool, const QList<QStringList> &rows, bool newOnly) {
    ImportResult r;
    // Read once before any row is handled, so the new-only filter compares every row against the
    // value stored when the import began.
    const qint32 last = PoolSettings::dbLastRowImported.get(pool.store());
    WebEntryText::Reader reader(int(pool.teams().size()));
    struct Read {
        qint32 id;
        int firstRecord;
        int endRecord;
    };
    QList<Read> read;
    for (const QStringList &row : rows) {
        const QString data = row.value(kDataColumn);
        if (!WebEntryText::Valid_Pool_File(data)) {
            ++r.invalid;
            continue;
        }
        const qint32 id = rowId(row.value(0));
        if (newOnly && id <= last)
            continue;
        // Record numbers run on across rows, so a row owns the half-open range from the count
        // before its read to the count after; with 3 records already staged and a row holding 2,
        // the row gets 3 to 5.
        const int first = reader.staged().records;
        reader.Import_Java_File(data);
        read.append({id, first, reader.staged().records});
    }
    if (!read.isEmpty()) {
        const EntryImports::Report report = EntryImports::commitWebEntries(pool, reader.take());
        r.select = report.added;
        r.explanation = report.message;
        // A row whose every record was refused adds nothing: it counts as not valid.
        qint32 highest = 0;
        for (const Read &row : read) {
            int refused = 0;
            for (int record = row.firstRecord; record < row.endRecord; ++record)
                refused += report.refusedRecords.contains(record) ? 1 : 0;
            // A row that yielded no records (first equals end) cannot be wholly refused, so it
            // counts as added.
            if (row.endRecord > row.firstRecord && refused == row.endRecord - row.firstRecord) {
                ++r.invalid;
                continue;
            }
            ++r.added;
            highest = qMax(highest, row.id);
        }
        // The comparison is with the value stored now, not with last, so the setting is only ever
        // raised, never lowered.
        if (r.added > 0 && PoolSettings::dbLastRowImported.get(pool.store()) < highest)
            pool.rememberSettings(
                [highest](FileClass &store) { PoolSettings::dbLastRowImported.set(store, highest); });
    }
    if (r.added > 0)
        r.message = QString::number(r.added) + QStringLiteral(" Brackets were added to this file. ");
    else
        r.message = QStringLiteral("No Brackets were added to this file. ");
    if (r.invalid > 0)
        r.message += QString::number(r.invalid) +
                     QStringLiteral(" Brackets could not be added because they were not valid entries.");
    return r;
}

} // namespace DatabaseImport
