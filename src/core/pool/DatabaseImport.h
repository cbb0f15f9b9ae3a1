#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PoolDocument;

// The import of the online database panel: rows of the downloaded list as
// entries of the pool, through the web-entry import.
namespace DatabaseImport {

struct ImportResult {
    int added = 0;     // rows imported
    int invalid = 0;   // rows that held no web-entry record
    QList<int> select; // indexes of the new entries
    QString message;   // the summary
    QString explanation;
};
// Imports the chosen rows (seven cells each, in display order): rows without a
// web-entry record, and rows whose brackets are all refused because their
// picks cannot all come true in this pool (explanation names them),
// are counted as invalid; with newOnly, rows not newer than
// "lastRowIDImported2014" are skipped. Raises "lastRowIDImported2014" to the
// highest ID imported.
ImportResult importRows(PoolDocument &pool, const QList<QStringList> &rows, bool newOnly);

} // namespace DatabaseImport
