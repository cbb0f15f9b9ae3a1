#pragma once

#include <QList>
#include <QString>

#include "core/exchange/TabImport.h"
#include "core/exchange/TabUpdate.h"
#include "core/exchange/WebEntryText.h"
#include "core/pool/PoolFileImport.h"

class PoolDocument;

// Where a staged import meets the pool: one function per kind, each changing
// the pool in one step (or not at all), rescoring it after a change, and
// returning what to tell the manager.
namespace EntryImports {

struct Report {
    bool changed = false; // the pool was changed and rescored
    QList<int> added;     // indexes of the entries added, in order
    QString message;      // the message to show; empty: nothing to show
    QString explanation;
    // Web entries only: the numbers of the records (counted from 0 in the
    // whole read) refused because their picks cannot all come true in this
    // pool or because a field holds a record label, in order.
    QList<int> refusedRecords;
};

// The whole-bracket, update and pool-file imports clear every pick that
// cannot come true in the pool's bracket and name those brackets in the
// explanation (the pool-file import in the message); the web-entry import
// refuses such a record whole. A game without a pick stays without one.
//
// Whole brackets from tab-delimited text. Append keeps each line's ID unless
// an entry of the pool or an earlier line holds it already, and raises "Next
// ID" past the largest ID kept; Overwrite replaces every entry but The
// Results, with new IDs, and only when at least one line was read.
Report commitTabImport(PoolDocument &pool, TabImport::Staged staged, bool append);
// Entries updated by column names.
Report commitUpdate(PoolDocument &pool, TabUpdate::Staged staged);
// Web-entry records: every record read, kept or skipped, uses up one ID of
// "Next ID". This is what the import page and the online database panel
// call once the records of their texts or rows are read; the caller then
// rebuilds the entry list and selects Report::added.
Report commitWebEntries(PoolDocument &pool, WebEntryText::Staged staged);
// Entries of another pool file, with new IDs; each keeps its rank history as
// read, however many baselines this pool holds.
Report commitPoolFile(PoolDocument &pool, PoolFileImport::Staged staged);

} // namespace EntryImports
