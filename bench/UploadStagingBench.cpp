// The end of an upload of the web site of a 10,000-entry pool: its work
// folder of 10,014 pages goes. What the caller's thread (the window's) spends
// there, and how long the removal itself takes, off that thread, while the
// folder's lock is held. The pages are on the disk (synced) before the end.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

#include "core/ftp/UploadStaging.h"

namespace {

// A staged site of count pages of a bracket page's size, synced to the disk.
std::unique_ptr<UploadStaging> stagedSite(const QString &temp, int count) {
    auto staging = std::make_unique<UploadStaging>(temp);
    const QByteArray page(17000, 'x');
    for (int i = 1; i <= count; ++i) {
        QFile file(staging->path() + QStringLiteral("/bracket%1.htm").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            return nullptr;
    }
    ::sync();
    return staging;
}

// Ends the staging of a site of state.range(0) pages, once an iteration;
// with whole set, the time runs until the folder has gone, else only while the
// caller's thread ends it.
void endStaging(benchmark::State &state, bool whole) {
    QTemporaryDir temp;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<UploadStaging> staging = stagedSite(temp.path(), int(state.range(0)));
        if (!staging) {
            state.SkipWithError("the pages could not be written");
            break;
        }
        state.ResumeTiming();
        staging.reset();
        if (!whole)
            state.PauseTiming();
        UploadStaging::waitForRemovals();
        if (!whole)
            state.ResumeTiming();
    }
}

// What the window's thread spends when the upload's work folder goes.
void BM_UploadStagingEnd(benchmark::State &state) {
    endStaging(state, false);
}
BENCHMARK(BM_UploadStagingEnd)->Arg(10014)->Unit(benchmark::kMillisecond)->Iterations(3);

// The removal itself, from the end of the upload until the folder and its
// lock have gone.
void BM_UploadStagingRemoval(benchmark::State &state) {
    endStaging(state, true);
}
BENCHMARK(BM_UploadStagingRemoval)->Arg(10014)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
