#pragma once

#include <QObject>

#include <memory>

#include "core/model/Possibilities.h"
#include "core/platform/WorkerThread.h"

// Runs the possibilities analysis off the GUI thread (a WorkerThread): one run
// at a time, a cancel flag polled after every outcome, progress and the result
// delivered to the worker's thread by queued signals. The caller applies a
// completed result (Possibilities::Apply); a cancelled or failed run leaves
// the pool's figures as they were.
class PossibilitiesWorker : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PossibilitiesWorker)

public:
    explicit PossibilitiesWorker(QObject *parent = nullptr);
    ~PossibilitiesWorker() override; // cancels a run in progress and waits for it

    // False when a run (of this or any other worker) is in progress.
    bool start(const Possibilities::Input &input, int threads = 0);
    bool isRunning() const { return worker_->isRunning(); }

public slots:
    void cancel();

signals:
    void progress(qint64 done, qint64 total);
    void finished(const Possibilities::Result &result);

private:
    WorkerThread *worker_;
    // What the running analysis found; sent with finished once its thread is done.
    std::shared_ptr<Possibilities::Result> result_;
};
