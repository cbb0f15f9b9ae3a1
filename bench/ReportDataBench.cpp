// Building every report table of a pool: a 10,000-entry pool with eight teams
// left, the possibilities analysis included, as a refresh of the Reports page does.
#include <benchmark/benchmark.h>

#include <random>

#include "core/model/PoolSettings.h"
#include "core/model/RandomPool.h"
#include "core/reports/ReportBuilders.h"
#include "core/reports/ReportManager.h"

namespace {

void BM_CreateDataSources(benchmark::State &state) {
    std::mt19937 rng(2014);
    RandomPoolOptions options;
    options.entries = int(state.range(0));
    options.teamsLeft = 8;
    options.randomSettings = false;
    RandomPool random = makeRandomPool(rng, options);
    scoreAll(random);
    ReportSnapshot pool;
    pool.entries = random.entries;
    pool.teams = random.teams;
    pool.settings = random.settings;
    pool.topology = random.topology;
    pool.teamsLeft = random.teamsLeft;
    pool.regionNames = {QStringLiteral("East"), QStringLiteral("South"), QStringLiteral("Midwest"),
                        QStringLiteral("West"), QString()};
    ReportManager::LoadDefaultReportsArray(pool.reports);
    // Two entries chosen for the comparison.
    pool.store.SetArrayInteger(PoolSettings::reportsCompareIdArray.name(),
                               {random.entries.at(1).ID, random.entries.at(2).ID});
    for (auto _ : state) {
        const ReportTables tables = ReportBuilders::CreateDataSources(pool);
        if (!tables.possibilities || !tables.errors.isEmpty())
            state.SkipWithError("the refresh did not complete");
        benchmark::DoNotOptimize(tables.tables.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateDataSources)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
