#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "core/platform/CallQueue.h"

// One piece of long work at a time on a thread of its own, for an owner that
// lives on another thread (the GUI's): the work polls the cancel flag it is
// given and hands what it makes to this object's thread through post();
// finished comes last, on this object's thread, once the work has returned.
// Destroying the object cancels a run in progress and waits for it.
class WorkerThread : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkerThread)

public:
    using Work = std::function<void(const std::atomic<bool> &cancel)>;

    explicit WorkerThread(QObject *parent = nullptr);
    ~WorkerThread() override;

    // Starts the work; false (nothing started) while a run is in progress.
    bool start(Work work);
    // True from start() until finished has been emitted.
    bool isRunning() const { return running_; }
    // Asks the running work to stop; finished still comes.
    void cancel();
    // Waits for the work to return (finished still arrives through the event loop).
    void wait();
    // From the work: runs f on this object's thread, in the order posted and
    // before finished; dropped when the object is gone by then.
    void post(std::function<void()> f);

signals:
    // canceled: cancel() was called during the run; its result is not to be used.
    void finished(bool canceled);

private:
    std::atomic<bool> cancel_{false};
    CallQueue calls_; // what the work posts; dies with this object
    std::thread thread_;
    bool running_ = false;
};
