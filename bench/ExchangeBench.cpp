// The tab-delimited entry text of a pool of 10,000 entries: the export, and
// the import (read into a staging list, committed over the pool's entries and
// rescored), as the File menu's export and import run them.
#include <benchmark/benchmark.h>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/TabImport.h"
#include "core/platform/Prompter.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "support/SamplePool.h"

namespace {

class QuietPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};

// A pool of the 2014 field with the First Four and count sample entries.
std::unique_ptr<PoolDocument> samplePool(Prompter &prompter, int count) {
    auto doc = std::make_unique<PoolDocument>(prompter);
    doc->OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men_FF.tms")));
    doc->changeSettings([](FileClass &store) {
        store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
    });
    QList<EntryClass> entries = SamplePool::entries(count);
    entries.removeFirst();
    doc->appendEntries(entries);
    for (int g = 1; g <= 40; ++g)
        doc->SetPick(0, g, (g * 5) % 68 + 1);
    doc->CalculateAllScores();
    return doc;
}

void BM_ExportTabText(benchmark::State &state) {
    QuietPrompter prompter;
    const auto doc = samplePool(prompter, int(state.range(0)));
    for (auto _ : state) {
        const QString text = EntryTabText::exportText(doc->store(), doc->entries(), doc->teams());
        const QByteArray bytes = text.toUtf8();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ExportTabText)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ImportTabText(benchmark::State &state) {
    QuietPrompter prompter;
    const auto doc = samplePool(prompter, int(state.range(0)));
    const QByteArray bytes = EntryTabText::exportText(doc->store(), doc->entries(), doc->teams()).toUtf8();
    const QString header = EntryTabText::CreateImportExportHeader(doc->store(), 67);
    for (auto _ : state) {
        const QString text = QString::fromUtf8(bytes);
        TabImport::Staged staged =
            TabImport::ImportBracketsFromTextFile(text, u'\t', header, 67, int(doc->teams().size()));
        const EntryImports::Report report = EntryImports::commitTabImport(*doc, std::move(staged), false);
        benchmark::DoNotOptimize(report.added.size());
    }
}
BENCHMARK(BM_ImportTabText)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
