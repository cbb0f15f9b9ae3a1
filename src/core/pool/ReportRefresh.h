#pragma once

#include "core/reports/ReportBuilders.h"

class PoolDocument;
class ReportManager;

// The report data of an open pool: a snapshot of the pool for the builders,
// the whole refresh in one call, and putting the tables it made into the
// pool's report manager.
namespace ReportRefresh {

// A copy of what the builders read, with the pool's revision; taken on the
// pool's thread.
ReportSnapshot snapshot(const PoolDocument &doc);

// Every table of the pool's built-in reports (see ReportBuilders::CreateDataSources).
ReportTables CreateDataSources(const PoolDocument &doc, const ReportBuilders::Callbacks &callbacks = {});

// Puts a finished refresh into the pool: the possibilities figures into the
// entries, the comparison's columns and the what-if tables into the report
// set (bookkeeping, not a change of the user's), the tables into the report
// manager, which loads them and refills the report list. The reports are
// then current. False, with nothing changed, for a cancelled refresh and for
// tables built from a pool that has changed since (another revision).
bool apply(PoolDocument &doc, ReportManager &manager, const ReportTables &tables);

// Rebuilds stale report tables here and now and puts them in; built again
// while the pool changes under the build (a nested event loop, a hook).
// True when tables were put in; false when the reports were current or the
// build was cancelled.
bool bringUpToDate(PoolDocument &doc, ReportManager &manager, const ReportBuilders::Callbacks &callbacks);

} // namespace ReportRefresh
