/*
 * Benchmarks ListboxSortRules::sortedOrder on one generated table of three columns (a name, a
 * number or "--", a date and time) ending in a totals row. The table is built before timing
 * starts, and each pass sorts the same unchanged rows: once by column 1 under the Report family
 * and once by column 2 under the Typed family.
 */
#include <benchmark/benchmark.h>

#include "core/controls/ListboxSortRules.h"

// Sorting a report table of thousands of entries by a number and by a date
// column, with a totals row and "--" rows.
static QList<QStringList> reportRows(int count) {
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        // Spreads the values over 0 to 999 in a scattered order; for example, i = 1 gives 919 and
        // i = 2 gives 15838 % 1000 = 838.
        const int score = (i * 7919) % 1000;
        // Every 50th row (i = 0, 50, 100, ...) gets "--" in place of a number. The date column for
        // i = 1 reads "3/2/2014 2:01 PM", with the minutes padded to two digits.
        rows << QStringList{QStringLiteral("Entry %1").arg(i),
                            i % 50 == 0 ? QStringLiteral("--") : QString::number(score),
                            QStringLiteral("3/%1/2014 %2:%3 PM")
                                .arg(1 + i % 28)
                                .arg(1 + i % 12)
                                .arg(i % 60, 2, 10, QLatin1Char('0'))};
    }
    // The totals row is appended last, so a sort must place it on its own and not by its "0" or
    // its empty date.
    rows << QStringList{QString::fromLatin1(ListboxSortRules::kTotalsMarker), QStringLiteral("0"), QString()};
    return rows;
}

static void BM_ReportSortByNumber(benchmark::State &state) {
    const QList<QStringList> rows = reportRows(int(state.range(0)));
    ListboxSortRules::SortSettings settings{ListboxSortRules::Family::Report, {0, 1, 2}, {0, 0, 0}};
    for (auto _ : state)
        benchmark::DoNotOptimize(ListboxSortRules::sortedOrder(rows, 1, false, settings));
}
// Arg(5000) gives 5,000 generated rows plus the totals row.
BENCHMARK(BM_ReportSortByNumber)->Arg(5000);

static void BM_TypedSortByDate(benchmark::State &state) {
    const QList<QStringList> rows = reportRows(int(state.range(0)));
    ListboxSortRules::SortSettings settings{ListboxSortRules::Family::Typed, {0, 1, 2}, {1, 1, 1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(ListboxSortRules::sortedOrder(rows, 2, true, settings));
}
BENCHMARK(BM_TypedSortByDate)->Arg(5000);
