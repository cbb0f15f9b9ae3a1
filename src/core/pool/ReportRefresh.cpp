#include "core/pool/ReportRefresh.h"

#include "core/pool/PoolDocument.h"
#include "core/reports/BuiltInReports.h"
#include "core/reports/ReportManager.h"

namespace ReportRefresh {

ReportSnapshot snapshot(const PoolDocument &doc) {
    ReportSnapshot s;
    // The revision first: a change made while the copy is taken (a message
    // shown by the rescoring runs the event loop) leaves the copy outdated.
    s.revision = doc.revision();
    s.store = doc.store();
    s.entries = doc.entries();
    s.teams = doc.teams();
    s.regionNames = doc.regionNames();
    s.reports = doc.reports();
    s.teamsLeft = doc.teamsLeft();
    s.tiebreaker = doc.tiebreaker();
    s.settings = doc.scoringSettings();
    s.topology = doc.topology();
    return s;
}

ReportTables CreateDataSources(const PoolDocument &doc, const ReportBuilders::Callbacks &callbacks) {
    return ReportBuilders::CreateDataSources(snapshot(doc), callbacks);
}

bool apply(PoolDocument &doc, ReportManager &manager, const ReportTables &tables) {
    if (tables.cancelled || tables.revision != doc.revision())
        return false;
    if (tables.possibilities)
        doc.applyPossibilities(*tables.possibilities);
    // Only what the refresh decides is taken over: the user may have changed
    // the report set while the tables were being built.
    QList<ReportClass> reports = doc.reports();
    for (const BuiltInReports::Report &builtIn : BuiltInReports::kReports) {
        const qint32 i = builtIn.index;
        if (i >= reports.size() || i >= tables.reports.size())
            break;
        const ReportClass &built = tables.reports.at(i);
        ReportClass &r = reports[i];
        switch (builtIn.builder) {
        case BuiltInReports::Builder::Comparison: // the chosen entries' columns
            r.fields = built.fields;
            break;
        case BuiltInReports::Builder::WhatIfs: // where its tables landed, and how many
            r.sourceIndex = built.sourceIndex;
            r.subreportCount = built.subreportCount;
            r.subreport = built.subreport;
            break;
        case BuiltInReports::Builder::Standings:
        case BuiltInReports::Builder::PickSummary:
        case BuiltInReports::Builder::None:
            break;
        }
    }
    doc.keepReports(reports);
    manager.RemoveDataSources();
    for (const ReportTables::Table &table : tables.tables)
        manager.AddDataSource(table.rows, table.reportIndex);
    manager.InitializeReports();
    manager.LoadReportList();
    doc.reportsRebuilt();
    return true;
}

bool bringUpToDate(PoolDocument &doc, ReportManager &manager, const ReportBuilders::Callbacks &callbacks) {
    // Scores made stale by a change leave the reports to rebuild too; the
    // snapshot reads them current.
    while (doc.scoresStale() || doc.reportsStale()) {
        if (apply(doc, manager, CreateDataSources(doc, callbacks)))
            return true;
        if (callbacks.cancel && callbacks.cancel->load())
            return false;
    }
    return false;
}

} // namespace ReportRefresh
