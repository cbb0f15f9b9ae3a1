// The end of an upload of the web site of a 10,000-entry pool: its work
// folder of 10,014 pages goes. What the caller's thread (the window's) spends
// there, and how long the removal itself takes, off that thread, while the
// folder's lock is held; and what it spends at the next upload's start when
// a quit left such a folder. The pages are on the disk (synced) before.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

#include "core/ftp/UploadStaging.h"

namespace {

// Writes count pages of a bracket page's size into folder and syncs them to
// the disk; false when one could not be written.
bool writePages(const QString &folder, int count) {
    const QByteArray page(17000, 'x');
    for (int i = 1; i <= count; ++i) {
        QFile file(folder + QStringLiteral("/bracket%1.htm").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            return false;
    }
    ::sync();
    return true;
}

// A staged site of count pages.
std::unique_ptr<UploadStaging> stagedSite(const QString &temp, int count) {
    auto staging = std::make_unique<UploadStaging>(temp);
    if (!staging->isValid() || !writePages(staging->path(), count))
        return nullptr;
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

// The next upload after a quit cut the removal of a work folder of
// state.range(0) pages short (the folder left without its lock): what the
// caller's thread spends making the new work folder.
void BM_UploadStagingAfterQuit(benchmark::State &state) {
    QTemporaryDir temp;
    const QString left = UploadStaging::userFolder(temp.path()) + QStringLiteral("/Tallyhouse-upload-quit");
    for (auto _ : state) {
        state.PauseTiming();
        if (!QDir().mkpath(left) || !writePages(left, int(state.range(0)))) {
            state.SkipWithError("the pages could not be written");
            break;
        }
        state.ResumeTiming();
        auto staging = std::make_unique<UploadStaging>(temp.path());
        state.PauseTiming();
        staging.reset();
        UploadStaging::waitForRemovals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UploadStagingAfterQuit)->Arg(10014)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
