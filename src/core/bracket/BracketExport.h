#pragma once

#include <QList>
#include <QString>

class EntryClass;
class Progress;
class Prompter;

// Export of selected brackets: a file in the pool-file container holding only
// the entry array "Pool Entries", The Results as element 0 and the chosen
// entries after it, which the import of entries from another pool reads.
namespace BracketExport {

inline constexpr const char kDialogTitle[] = "Save File As...";
inline constexpr const char kDialogPrompt[] = "Name your file and choose a location.";
inline constexpr const char kSuggestedName[] = "Brackets Export.thl";

// The entries to write: The Results, then the entries of the selected rows
// in row order (row 0 and indexes that name no entry are skipped).
// rowEntries holds each row's entry index; selectedRows the selected rows.
QList<int> entriesToWrite(const QList<int> &rowEntries, const QList<int> &selectedRows, int entryCount);

// The key/value text of the export.
QString exportText(const QList<EntryClass> &entries, const QList<int> &indexes, Progress *progress);

// Writes the export to path (exactly that name) through a temporary file that
// replaces an existing file only when complete. A failure has been shown
// through the prompter ("File could not be created.") and the old file stays.
bool ExportBrackets(const QList<EntryClass> &entries, const QList<int> &indexes, const QString &path,
                    Prompter &prompter, Progress *progress);
// Writes a text made by exportText to path, as ExportBrackets does.
bool writeExport(const QString &text, const QString &path, Prompter &prompter);

} // namespace BracketExport
