#include "core/platform/CallQueue.h"

void CallQueue::post(std::function<void()> call) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
    }
    // One event per call, so a call that deletes this object leaves the
    // later ones to be dropped with it.
    QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
}

void CallQueue::runNext() {
    std::function<void()> call;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (calls_.empty())
            return;
        call = std::move(calls_.front());
        calls_.pop_front();
    }
    call();
}
