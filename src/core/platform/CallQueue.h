#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Calls handed from any thread to the thread this object lives on, run there
// one per event, in the order posted. A call still waiting when the object is
// deleted is dropped with it.
//
// The calls wait in a queue of our own under a std::mutex rather than inside
// the queued event: Qt's event queue is locked inside libQt6Core, where
// ThreadSanitizer cannot see it, so a functor handed over inside the event
// looked to it like memory shared without a lock. Through this queue the
// hand-over of a call and everything it carries is seen for what it is.
class CallQueue : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CallQueue)

public:
    explicit CallQueue(QObject *parent = nullptr) : QObject(parent) {}

    // Thread-safe.
    void post(std::function<void()> call);

private:
    Q_INVOKABLE void runNext();

    std::mutex lock_;
    std::deque<std::function<void()>> calls_;
};
