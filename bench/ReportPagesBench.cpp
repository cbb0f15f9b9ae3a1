// Writing the web pages of a pool's standings: every table page of a pool of
// 10,000 entries into a folder, as building the web site does.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/platform/Prompter.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "support/ReportFixtures.h"
#include "support/SamplePool.h"

namespace {

class SilentPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};

void BM_ReportPages(benchmark::State &state) {
    const int entries = int(state.range(0));
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    SilentPrompter prompter;
    ReportManager manager(pool, prompter);
    manager.AddDataSource(ReportFixtures::standingsRows(SamplePool::entries(entries), SamplePool::teams()),
                          0);
    manager.InitializeReports();
    manager.LoadReportList();
    QTemporaryDir folder;
    for (auto _ : state) {
        const QString error = manager.CreateWebReport(folder.path(), 0, 1000, 0);
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ReportPages)->Arg(10000)->Unit(benchmark::kMillisecond);

// Sorting the standings table of 10,000 rows by a column, as a heading click does.
void BM_ReportTableSort(benchmark::State &state) {
    ReportFixtures::MemoryReportPool pool;
    ReportManager::LoadDefaultReportsArray(pool.set);
    SilentPrompter prompter;
    ReportManager manager(pool, prompter);
    manager.AddDataSource(
        ReportFixtures::standingsRows(SamplePool::entries(int(state.range(0))), SamplePool::teams()), 0);
    ReportTableModel model;
    model.setTable(manager.dataSource(0));
    int direction = 1;
    for (auto _ : state) {
        model.sort(2, direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        direction = -direction;
    }
}
BENCHMARK(BM_ReportTableSort)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
