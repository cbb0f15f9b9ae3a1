#include <benchmark/benchmark.h>

#include "core/bracket/EntryListModel.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"

namespace {

class QuietPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};

// A new pool of the 2014 field with `count` entries named against pool order,
// every seventh a quick pick.
void fill(PoolDocument &doc, int count) {
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
    QList<EntryClass> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append(doc.blankEntry(QStringLiteral("Entry %1").arg(count - i), i % 7 == 0));
    doc.AddEntries(entries);
}

// The bracket page's entry list rebuilt (filters, then the name order) over the pool.
void BM_EntryList_Rebuild(benchmark::State &state) {
    QuietPrompter prompter;
    PoolDocument doc(prompter);
    fill(doc, int(state.range(0)));
    EntryListModel model(doc);
    for (auto _ : state) {
        model.rebuild(true, true, EntryListRows::ByName);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_EntryList_Rebuild)->Arg(10000)->Unit(benchmark::kMillisecond);

// Sorting the list by each column in turn, The Results kept first.
void BM_EntryList_SortByEachColumn(benchmark::State &state) {
    QuietPrompter prompter;
    PoolDocument doc(prompter);
    fill(doc, int(state.range(0)));
    EntryListModel model(doc);
    model.rebuild(true, true, EntryListRows::ByPoolId);
    for (auto _ : state) {
        for (int column = 0; column < EntryListModel::ColumnCount; ++column)
            model.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(model.entryAt(1));
    }
}
BENCHMARK(BM_EntryList_SortByEachColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
