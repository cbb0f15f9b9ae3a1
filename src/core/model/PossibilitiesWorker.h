#pragma once

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

#include "core/model/Possibilities.h"

// Runs the possibilities analysis off the GUI thread: one run at a time, a
// cancel flag polled after every outcome, progress and the result delivered to
// the worker's thread by queued signals. The caller applies a completed result
// (Possibilities::Apply); a cancelled or failed run leaves the pool's figures
// as they were.
class PossibilitiesWorker : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PossibilitiesWorker)

public:
    explicit PossibilitiesWorker(QObject *parent = nullptr);
    ~PossibilitiesWorker() override; // cancels a run in progress and waits for it

    // False when a run (of this or any other worker) is in progress.
    bool start(const Possibilities::Input &input, int threads = 0);
    bool isRunning() const { return m_running; }

public slots:
    void cancel();

signals:
    void progress(qint64 done, qint64 total);
    void finished(const Possibilities::Result &result);

private:
    void join();

    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    bool m_running = false;
};
