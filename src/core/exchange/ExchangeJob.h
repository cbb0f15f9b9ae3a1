#pragma once

#include <functional>

#include "core/exchange/ImportControl.h"
#include "core/platform/WorkerThread.h"

// Runs one export or import off the GUI thread (a WorkerThread): the work
// gets an ImportControl whose cancel flag cancel() sets and whose progress
// reaches this object's thread as the progress signal (at most once per
// thousandth). finished comes last, on this object's thread, once the work
// has returned; the work hands its result over through data it captured. One
// run at a time.
class ExchangeJob : public WorkerThread {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExchangeJob)

public:
    explicit ExchangeJob(QObject *parent = nullptr);
    ~ExchangeJob() override; // cancels a run in progress and waits for it

    // False when a run is in progress.
    bool start(std::function<void(const ImportControl &control)> work);

signals:
    void progress(qint64 done, qint64 total);
};
