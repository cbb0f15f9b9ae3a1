#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>

// The built-in reports, one row each, in the order of every pool's report
// set. The refresh (ReportBuilders::CreateDataSources), the report manager and
// the Reports page read their numbers, their tables, the refresh's jobs and
// its progress count from here.
//
// A report's number is its position in the set and is stored in pools: a row
// is never moved or taken out, and a new one goes at the end. The definitions
// themselves (columns, web name, table position) are data: ReportsList.txt
// and the "Reports" records of DefaultPreferences.txt, which a test holds to
// this table.
namespace BuiltInReports {

// What builds a report's table.
enum class Builder {
    Standings,   // ReportBuilders::CreateDSstandings
    PickSummary, // ReportBuilders::CreateDSsummary
    Comparison,  // ReportBuilders::CompareReportCreateDS, and the report's columns
    WhatIfs,     // ReportBuilders::CreateDSwhatIfs: one table per scenario, set at each refresh
    None,        // no table (a custom report, the results bracket)
};

struct Report {
    qint32 index;          // its number in every pool's set
    std::string_view name; // its name in ReportsList.txt
    Builder builder;
    bool quickPicks; // the table is of the quick-pick group
};

inline constexpr std::array kReports{
    Report{0, "Pool Standings", Builder::Standings, false},
    Report{1, "Quick Pick Standings", Builder::Standings, true},
    Report{2, "Pick Summary", Builder::PickSummary, false},
    Report{3, "Quick Pick Summary", Builder::PickSummary, true},
    Report{4, "Bracket Comparison", Builder::Comparison, false},
    Report{5, "What If", Builder::WhatIfs, false},
    Report{6, "Quick Pick What If", Builder::WhatIfs, true},
    Report{7, "Pool Rules", Builder::None, false},
    Report{8, "Tournament Results", Builder::None, false},
};

inline constexpr qint32 kCount = qint32(kReports.size());

// The number of the report of that name (-1: none).
constexpr qint32 indexOf(std::string_view name) {
    for (const Report &r : kReports)
        if (r.name == name)
            return r.index;
    return -1;
}

// A report with one table of its own: it stands at a fixed position of the
// refresh's list of tables, its place among these reports. The what-if
// tables, whose number changes with the scenarios, follow all of them.
constexpr bool hasFixedTable(const Report &r) {
    return r.builder != Builder::None && r.builder != Builder::WhatIfs;
}
inline constexpr int kFixedTables = [] {
    int n = 0;
    for (const Report &r : kReports)
        n += hasFixedTable(r) ? 1 : 0;
    return n;
}();

// The position of a report's table in the refresh's list (the `table` value
// of its definition): -1 for a report without one, and for the what-ifs,
// whose position is set at each refresh.
constexpr qint32 tablePosition(qint32 index) {
    qint32 position = 0;
    for (const Report &r : kReports) {
        if (r.index == index)
            return hasFixedTable(r) ? position : -1;
        position += hasFixedTable(r) ? 1 : 0;
    }
    return -1;
}

// The refresh's jobs, run side by side: job 0 builds the what-if tables of
// both groups (the longest, so it starts first), job k the table of the k-th
// report with a fixed table.
inline constexpr int kWhatIfJob = 0;
inline constexpr int kJobs = 1 + kFixedTables;

// The refresh's progress: one step after each report's tables are in, and a
// last one while the reports are loaded ("Generating Reports...").
inline constexpr int kProgressSteps = [] {
    int n = 0;
    for (const Report &r : kReports)
        n += r.builder != Builder::None ? 1 : 0;
    return n + 1;
}();

// The reports the Reports page and the web site treat on their own.
inline constexpr qint32 kComparisonReport = indexOf("Bracket Comparison");
inline constexpr qint32 kResultsBracketReport = indexOf("Tournament Results");

namespace detail {
constexpr bool wellFormed() {
    int builders[int(Builder::None) + 1] = {};
    bool scenarios = false;
    for (qint32 i = 0; i < kCount; ++i) {
        const Report &r = kReports[size_t(i)];
        if (r.index != i || r.name.empty() || indexOf(r.name) != i)
            return false; // numbered in order, no name twice
        ++builders[int(r.builder)];
        scenarios = scenarios || r.builder == Builder::WhatIfs;
    }
    // One comparison (its columns are set by the refresh) and the what-ifs
    // of at most the two groups (one job builds both).
    return builders[int(Builder::Comparison)] == 1 && builders[int(Builder::WhatIfs)] <= 2 && scenarios;
}
} // namespace detail
static_assert(detail::wellFormed(),
              "the built-in reports are numbered 0, 1, 2, ... in order, each name once");
static_assert(kComparisonReport >= 0 && kResultsBracketReport >= 0);

} // namespace BuiltInReports
