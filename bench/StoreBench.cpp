// Reading and writing a pool of 10,000 entries: the key/value text, the
// records and the enciphered container, as opening and saving do.
#include <QBuffer>
#include <benchmark/benchmark.h>

#include "core/model/PoolRecords.h"
#include "core/reports/ReportRecords.h"
#include "core/store/ThCrypt.h"
#include "support/SamplePool.h"

namespace {

// The entry count shared by the read and write benchmarks.
constexpr int kEntries = 10000;

const QByteArray &savedPool() {
    // Built once on first use: the sample store's data string wrapped by WriteCheckedContainer,
    // and the same bytes are read on every pass.
    static const QByteArray bytes = [] {
        const FileClass pool = SamplePool::store(kEntries);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ThCrypt::WriteCheckedContainer(&buffer, pool.WriteDataString());
        return buffer.data();
    }();
    return bytes;
}

void BM_PoolRead(benchmark::State &state) {
    const QByteArray &bytes = savedPool();
    for (auto _ : state) {
        const ThCrypt::ReadResult read = ThCrypt::ReadContainerBytes(bytes);
        QString text = read.text;
        // Every line feed is removed from the text before it is handed to FileClass.
        text.remove(QChar(10));
        const FileClass store(text, nullptr);
        QList<TeamClass> teams;
        QList<EntryClass> entries;
        QList<ReportClass> reports;
        // The teams, entries and reports are each read from their own named array in the store.
        PoolRecords::Get_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
        PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
        ReportRecords::Get_Report_Array(store, QStringLiteral("Reports"), reports);
        benchmark::DoNotOptimize(entries.data());
    }
    // Records the container's size in bytes beside the timing.
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PoolRead)->Unit(benchmark::kMillisecond);

void BM_PoolWrite(benchmark::State &state) {
    FileClass store = SamplePool::store(kEntries);
    const QList<EntryClass> entries = SamplePool::entries(kEntries);
    for (auto _ : state) {
        // The entry array is written back into the same store on every pass, so record writing and
        // enciphering are timed together.
        PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ThCrypt::WriteCheckedContainer(&buffer, store.WriteDataString());
        benchmark::DoNotOptimize(buffer.data().data());
    }
}
BENCHMARK(BM_PoolWrite)->Unit(benchmark::kMillisecond);

} // namespace
