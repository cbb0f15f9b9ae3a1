#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/exchange/ImportControl.h"
#include "core/model/EntryClass.h"

class TeamClass;

// Entries updated from a tab-delimited text whose header names its columns:
// lines are matched to entries by "Unique ID", and only columns whose titles
// the pool's own header holds are applied. The changes are made on copies.
namespace TabUpdate {

inline const QString kDialogTitle = QStringLiteral("Select a tab-delimited text file");
inline const QString kNoneMessage = QStringLiteral("No Brackets were updated. Is file correctly formatted?");
inline const QString kNoneExplanation =
    QStringLiteral("File must be tab-delimited and contain valid header fields (Hint: Use File -> Export "
                   "File menu item for valid header information)");

// For each column of the pool's header (index into knownNames) the column of
// the file that holds it. Titles are compared ignoring letter case; a title
// the pool's header holds several times (two empty field names, say) is
// matched by order: its first column in the file to its first column in the
// pool's header, and so on. File columns with other titles are left out.
QHash<int, int> GetHeaderMap(const QString &header, QChar delimiter, const QStringList &knownNames);

// Each entry's ID to its index in the list (the highest index for an ID that
// several entries share).
QHash<qint32, int> UpdateIdToIndexMap(const QList<EntryClass> &entries);
// Each team name (letter case ignored) to its team's ID (the highest index
// for a shared name); the empty name is always the no-team, ID 0.
QHash<QString, qint32> UpdateTeamNameIdMap(const QList<TeamClass> &teams);

struct Staged {
    // The pool index of each entry that a line named, with the entry as the
    // lines left it (a later line for the same entry wins, column by column).
    QList<QPair<int, EntryClass>> changed;
    int fields = 0;  // columns applied, less "Unique ID", at most 78
    int matched = 0; // lines whose ID named an entry
    int skipped = 0; // other lines that were not empty
};

// Applies one line's cells to entry; cells past the line's end leave their
// column's value alone.
void UpdateBracketInfo(const QList<QStringView> &cells, const QHash<int, int> &headerMap,
                       const QHash<QString, qint32> &teamNameIdMap, int games, EntryClass &entry);

// knownNames: the pool's header (EntryTabText::headerNames) for games games.
// A line is applied only when its "Unique ID" cell is a whole number that
// names an entry: an empty or other cell skips the line.
Staged UpdateBracketInfoFromTextFile(const QString &text, QChar delimiter, const QStringList &knownNames,
                                     int games, const QList<EntryClass> &entries,
                                     const QList<TeamClass> &teams, const ImportControl &control = {});

} // namespace TabUpdate
