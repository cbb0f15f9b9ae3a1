#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/Possibilities.h"
#include "core/model/ScoringSettings.h"
#include "core/model/TeamClass.h"
#include "core/reports/ReportCell.h"
#include "core/reports/ReportClass.h"
#include "core/store/FileClass.h"

// The pool as the report builders read it: a copy taken on the pool's own
// thread, so the tables can be built anywhere while the pool stays in use.
struct ReportSnapshot {
    FileClass store;
    QList<EntryClass> entries; // element 0 The Results, scored
    QList<TeamClass> teams;
    QStringList regionNames;
    QList<ReportClass> reports;
    qint32 teamsLeft = 0;
    qint32 tiebreaker = 0;
    ScoringSettings settings;
    BracketTopology topology;
    quint64 revision = 0; // the pool's revision when the copy was taken
};

// The tables of every built-in report, in data-source order, with what the
// report set needs to show them.
struct ReportTables {
    struct Table {
        qint32 reportIndex = 0; // the report the table is built for
        ReportRows rows;
    };
    QList<Table> tables;        // data source d is tables[d]
    QList<ReportClass> reports; // the report set with the comparison's columns and the what-if tables
    // A completed possibilities analysis, to be put into the pool.
    std::optional<Possibilities::Result> possibilities;
    QStringList errors;       // one message per builder that failed (its table is empty)
    QStringList linkWarnings; // entries whose bracket link is incomplete
    bool cancelled = false;
    quint64 revision = 0; // the revision of the pool they were built from
};

namespace ReportBuilders {

// The link of an entry's bracket page; may add the entry's name to warnings.
using LinkFn = std::function<QString(const EntryClass &entry, QStringList &warnings)>;
using ProgressFn = std::function<void(int value, int maximum, const QString &status)>;

struct Callbacks {
    // Asked only when 2 to 16 teams are left and "Dont Ask for Possible
    // Outcomes" is off; true runs the analysis. Unset: the analysis runs.
    std::function<bool()> askPossibilities;
    ProgressFn progress;
    const std::atomic<bool> *cancel = nullptr;
    LinkFn bracketLink; // unset: BracketLinks::GetBracketWebLink
    int threads = 0;    // for the possibilities analysis; 0: every core
};

// Every table of the built-in reports: the standings of both groups (with
// the possibilities analysis when 2 to 16 teams are left), the pick
// summaries, the comparison and the what-if tables. A builder that fails
// leaves its error in the result and an empty table in its place, so every
// report keeps its own table. Nothing of the pool is changed: the what-if
// scenarios are scored on copies.
ReportTables CreateDataSources(ReportSnapshot snapshot, const Callbacks &callbacks = {});

// ---- the builders ----
// Standings of one group, ranked: 34 cells per row with the outcomes, else
// 29 (the last empty). The Results is added as an unranked italic key row
// when "Include Key on Reports" is on and the group has entries.
ReportRows CreateDSstandings(const ReportSnapshot &pool, bool quickPicks, bool withOutcomes,
                             const LinkFn &link = {}, QStringList *warnings = nullptr);
// Pick summary of one group: one row per listed team, 12 cells.
ReportRows CreateDSsummary(const ReportSnapshot &pool, bool quickPicks);

// The entries chosen for the comparison (indexes into the entry list), read
// from the pool: entry IDs under "Reports Compare ID Array" (-1 for The
// Results), or, in a pool that has only the older list of positions,
// "Reports Compare Index Array". Entries no longer in the pool are left out;
// at most 61.
QList<int> compareIndexes(const FileClass &store, const QList<EntryClass> &entries);
// What the choice of entries is stored as: their IDs, -1 for The Results.
QList<qint32> compareIds(const QList<EntryClass> &entries, const QList<int> &indexes);
// Report 4's columns for the chosen entries: its first two, then one per entry.
void setCompareColumns(ReportClass &report, const QList<EntryClass> &entries, const QList<int> &indexes);
// The 63 rows of the comparison: game, round label, one pick per chosen entry.
ReportRows CompareReportCreateDS(const ReportSnapshot &pool, const QList<int> &indexes);

// The what-if tables of both groups: one per scenario of the last games with
// four or two teams left (labels "A over B"), none otherwise. The scenarios
// are scored on copies of the entries. error: why the scoring failed.
struct WhatIfTables {
    QStringList labels;
    QList<ReportRows> main;
    QList<ReportRows> quickPicks;
    QString error;
};
WhatIfTables CreateDSwhatIfs(const ReportSnapshot &pool, const std::atomic<bool> *cancel = nullptr);

// The seed sums of every entry (The Results first): name, empty, the sums of
// rounds 1 to 6. A view of its own: never a report table.
ReportRows SeedSums(const QList<EntryClass> &entries, const QList<TeamClass> &teams);
QStringList seedSumHeadings();

} // namespace ReportBuilders
