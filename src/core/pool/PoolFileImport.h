#pragma once

#include <QList>
#include <QString>

#include "core/exchange/ImportControl.h"
#include "core/model/EntryClass.h"

// The entries of another pool file (this edition, an earlier one, or a file
// of exported brackets), read into a staging list; the other pool is never
// opened in a window and nothing of it but its entries is used.
namespace PoolFileImport {

inline const QString kDialogTitle = QStringLiteral("Select a Tallyhouse file");
inline const QString kDialogFilter = QStringLiteral(
    "2011 Document;2009 Document;2008 Document;2007 Document;2006 Document;2005 Document;2004 Document");
inline const QString kFailedMessage =
    QStringLiteral("Problem occured with import. Be sure this is a 2004 or newer Tallyhouse file.");

struct Staged {
    bool ok = false;             // false: the file could not be read as a pool (nothing to add)
    QString problem;             // why, when not ok
    bool earlierEdition = false; // a 65-team pool whose picks were converted
    // Every entry but the other pool's The Results, in order, with the
    // current number of games; IDs are replaced when they are added.
    QList<EntryClass> entries;
    int clearedPicks = 0; // picks of teams this pool does not have
    QList<int> clearedIn; // the entries (indexes in entries) that had such picks
};

// Reads the file: the pool container or plain key/value text. A pool of an
// earlier edition (65 teams, 64 picks an entry) has its entries converted to
// the current games; a team list of any other size, damaged entry records or
// a file that is not key/value text refuse the file.
Staged Import_File(const QString &path, int teamCount, const ImportControl &control = {});

} // namespace PoolFileImport
