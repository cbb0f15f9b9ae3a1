#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "core/exchange/ImportControl.h"

// Runs one export or import off the GUI thread: the work gets an ImportControl
// whose cancel flag cancel() sets and whose progress reaches this object's
// thread as the progress signal (at most once per thousandth). finished comes
// last, on this object's thread, once the work has returned; the work hands
// its result over through data it captured. One run at a time.
class ExchangeJob : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExchangeJob)

public:
    explicit ExchangeJob(QObject *parent = nullptr);
    ~ExchangeJob() override; // cancels a run in progress and waits for it

    // False when a run is in progress.
    bool start(std::function<void(const ImportControl &control)> work);
    bool isRunning() const { return running_; }
    void cancel();
    // Waits for the work to return (finished still arrives through the event loop).
    void wait();

signals:
    void progress(qint64 done, qint64 total);
    // canceled: the run was asked to stop; its result is not to be used.
    void finished(bool canceled);

private:
    std::atomic<bool> cancel_{false};
    std::thread thread_;
    bool running_ = false;
};
