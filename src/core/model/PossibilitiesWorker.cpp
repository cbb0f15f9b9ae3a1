/*
 * Starts one possibilities run at a time on its WorkerThread and hands the finished result back as
 * a signal. start takes the program-wide run lock, and the run's own thread releases it once
 * RunLocked returns. The run writes into a Result that it shares with result_, and progress is
 * posted back through worker_->post. When the thread's finished signal arrives, the handler moves
 * that Result out and emits it.
 */
#include "core/model/PossibilitiesWorker.h"

PossibilitiesWorker::PossibilitiesWorker(QObject *parent) : QObject(parent), worker_(new WorkerThread(this)) {
    connect(worker_, &WorkerThread::finished, this, [this] {
        // Moving out empties result_, so a finished signal with no started run emits a default
        // Result, whose status is Failed.
        const std::shared_ptr<Possibilities::Result> result = std::move(result_);
        emit finished(result ? *result : Possibilities::Result());
    });
}

PossibilitiesWorker::~PossibilitiesWorker() {
    // The run may still post progress to this object: stop it first.
    worker_->cancel();
    worker_->wait();
}

bool PossibilitiesWorker::start(const Possibilities::Input &input, int threads) {
    if (worker_->isRunning())
        return false;
    if (!Possibilities::TryLockRun())
        return false;
    auto result = std::make_shared<Possibilities::Result>();
    const bool started = worker_->start([this, input, threads, result](const std::atomic<bool> &cancel) {
        auto onProgress = [this](qint64 done, qint64 total) {
            worker_->post([this, done, total] { emit progress(done, total); });
        };
        *result = Possibilities::RunLocked(input, &cancel, onProgress, threads);
        Possibilities::UnlockRun();
    });
    // When the thread does not start, the lambda never runs and never unlocks, so the lock taken
    // above is released here.
    if (started)
        result_ = result;
    else
        Possibilities::UnlockRun();
    return started;
}

void PossibilitiesWorker::cancel() {
    worker_->cancel();
}
