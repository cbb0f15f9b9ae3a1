#include "core/platform/WorkerThread.h"

WorkerThread::WorkerThread(QObject *parent) : QObject(parent) {}

WorkerThread::~WorkerThread() {
    cancel();
    wait();
}

bool WorkerThread::start(Work work) {
    if (running_)
        return false;
    wait();
    cancel_ = false;
    running_ = true;
    thread_ = std::thread([this, work = std::move(work)] {
        work(cancel_);
        const bool canceled = cancel_.load();
        // The object outlives the thread (its destructor joins it); a call
        // queued for it is dropped if it is deleted before the call is made.
        post([this, canceled] {
            running_ = false;
            emit finished(canceled);
        });
    });
    return true;
}

void WorkerThread::cancel() {
    cancel_ = true;
}

void WorkerThread::wait() {
    if (thread_.joinable())
        thread_.join();
}

void WorkerThread::post(std::function<void()> f) {
    calls_.post(std::move(f));
}
