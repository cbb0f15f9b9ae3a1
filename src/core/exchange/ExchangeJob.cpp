/*
 * Wraps each run's work so that it sees the worker's cancel flag and a progress callback that
 * posts to this object's thread.
 */
#include "core/exchange/ExchangeJob.h"

#include <memory>

ExchangeJob::ExchangeJob(QObject *parent) : WorkerThread(parent) {}

ExchangeJob::~ExchangeJob() {
    // The work may still post progress to this object: stop it first.
    cancel();
    wait();
}

bool ExchangeJob::start(std::function<void(const ImportControl &control)> work) {
    return WorkerThread::start([this, work = std::move(work)](const std::atomic<bool> &cancel) {
        ImportControl control;
        control.cancel = &cancel;
        auto lastShown = std::make_shared<qint64>(-1);
        control.progress = [this, lastShown](qint64 done, qint64 total) {
            // Progress is reduced to thousandths and posted only when that value changes; for
            // example, 5 of 2000 gives 2, and a total of 0 gives 0.
            const qint64 permille = total > 0 ? qBound(qint64(0), done * 1000 / total, qint64(1000)) : 0;
            if (permille == *lastShown)
                return;
            *lastShown = permille;
            post([this, done, total] { emit progress(done, total); });
        };
        work(control);
    });
}
