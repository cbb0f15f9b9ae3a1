/*
 * Counts the gate's holds and queues asks that come while it is held or while others wait; once
 * the last hold goes, one queued event runs them in order. Each hold's task text is kept under its
 * own id and removed when it goes, so task() names the earliest holder still holding.
 */
#include "core/platform/BusyGate.h"

#include <algorithm>
#include <utility>

BusyGate::Hold::Hold(BusyGate &gate, const QString &task) : gate_(&gate), id_(++gate.nextId_) {
    ++gate.holds_;
    if (!task.isEmpty())
        gate.tasks_.append({id_, task});
}

// The hold moved from keeps no gate, so its destructor lets nothing go and the count stays one.
BusyGate::Hold::Hold(Hold &&other) noexcept
    : gate_(std::exchange(other.gate_, nullptr)), id_(std::exchange(other.id_, 0)) {}

BusyGate::Hold &BusyGate::Hold::operator=(Hold &&other) noexcept {
    if (this != &other) {
        release();
        gate_ = std::exchange(other.gate_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

BusyGate::Hold::~Hold() {
    release();
}

// Clearing gate_ first makes a second release, or the destructor after one, do nothing; a
// destroyed gate is skipped.
void BusyGate::Hold::release() {
    if (BusyGate *gate = gate_.data()) {
        gate_ = nullptr;
        gate->let(id_);
    }
}

BusyGate::BusyGate(QObject *parent) : QObject(parent) {}

BusyGate::~BusyGate() = default;

void BusyGate::enter(QObject *asker, std::function<void()> action) {
    if (waits(asker))
        return;
    whenFree(asker, std::move(action));
}

bool BusyGate::waits(const QObject *asker) const {
    return asker && std::any_of(waiting_.cbegin(), waiting_.cend(),
                                [asker](const Waiting &w) { return w.context == asker; });
}

void BusyGate::withdraw(const QObject *asker) {
    if (asker)
        waiting_.removeIf([asker](const Waiting &w) { return w.context == asker; });
}

QString BusyGate::task() const {
    return tasks_.isEmpty() ? QString() : tasks_.constFirst().second;
}

QString BusyGate::waitingText() const {
    const QString what = task();
    return what.isEmpty() ? QStringLiteral("Waiting for the pool's current work to end...")
                          : QStringLiteral("Waiting for %1 to end...").arg(what);
}

void BusyGate::whenFree(QObject *context, std::function<void()> action) {
    // Running at once only when nothing waits keeps asks in order: a new one cannot pass those
    // queued.
    if (!busy() && waiting_.isEmpty()) {
        action();
        return;
    }
    waiting_.append(Waiting{context, std::move(action)});
}

void BusyGate::let(quint64 id) {
    tasks_.removeIf([id](const std::pair<quint64, QString> &t) { return t.first == id; });
    // posted_ keeps a second let before the queued run from posting it twice.
    if (--holds_ > 0 || waiting_.isEmpty() || posted_)
        return;
    // What waited runs after the task has returned to its caller, not inside it.
    posted_ = true;
    QMetaObject::invokeMethod(this, &BusyGate::runWaiting, Qt::QueuedConnection);
}

void BusyGate::runWaiting() {
    posted_ = false;
    // An action may hold the gate again (the update's site build): the rest
    // then waits for that to end.
    while (!busy() && !waiting_.isEmpty()) {
        const Waiting next = waiting_.takeFirst();
        // An ask whose asker has been destroyed is dropped here without running.
        if (next.context)
            next.action();
    }
}
