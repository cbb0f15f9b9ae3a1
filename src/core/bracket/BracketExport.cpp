/*
 * Builds and writes a bracket export. entriesToWrite turns the selected table rows into entry
 * indexes, and exportText stores the chosen entries as the "Pool Entries" array of a FileClass
 * store and returns its text. writeExport hands that text to ThCrypt::EncryptFile. ExportBrackets
 * chains the last two, and it refuses an empty entry list or an empty path before anything is
 * built.
 */
#include "core/bracket/BracketExport.h"

#include <QSet>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"

namespace BracketExport {

QList<int> entriesToWrite(const QList<int> &rowEntries, const QList<int> &selectedRows, int entryCount) {
    // Index 0 (The Results) always leads, so an export with no selected rows still holds one
    // entry.
    QList<int> indexes{0};
    const QSet<int> selected(selectedRows.cbegin(), selectedRows.cend());
    const int rows = int(rowEntries.size());
    // Row 0 is never read, and a selected row whose index falls outside 1 to entryCount-1 adds
    // nothing. Example: rowEntries {7,3,9}, selectedRows {1,2} and 5 entries give {0,3}, because 9
    // names no entry.
    for (int row = 1; row < rows; ++row) {
        const int index = rowEntries.at(row);
        if (selected.contains(row) && index >= 1 && index < entryCount)
            indexes.append(index);
        BackgroundTask::yield();
    }
    return indexes;
}

QString exportText(const QList<EntryClass> &entries, const QList<int> &indexes, Progress *progress) {
    QList<EntryClass> chosen;
    chosen.reserve(indexes.size());
    // An index outside the list is dropped without notice, so chosen may be shorter than indexes.
    for (int index : indexes)
        if (index >= 0 && index < entries.size())
            chosen.append(entries.at(index));
    FileClass store;
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), chosen);
    return store.WriteDataString(progress);
}

bool ExportBrackets(const QList<EntryClass> &entries, const QList<int> &indexes, const QString &path,
                    Prompter &prompter, Progress *progress) {
    if (entries.isEmpty() || path.isEmpty())
        return false;
    return writeExport(exportText(entries, indexes, progress), path, prompter);
}

bool writeExport(const QString &text, const QString &path, Prompter &prompter) {
    return !path.isEmpty() && ThCrypt::EncryptFile(text, path, prompter);
}

} // namespace BracketExport
