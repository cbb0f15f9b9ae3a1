#include "core/controls/AKTask.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

double AKTask::systemMicroseconds() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    // Never 0, so that a reading can always mark a started task.
    return double(timer.nsecsElapsed()) / 1000.0 + 1.0;
}

AKTask::AKTask() {
    qint64 id = 1;
    for (int i = 0; i < 7; ++i)
        id = id * 10 + Rand(0, 9);
    mIdentifier = qint32(id);
}

AKTask::AKTask(QObject *item) : AKTask() {
    Q_ASSERT(item);
    pItem = item;
    pHadItem = item != nullptr;
}

AKTask::~AKTask() = default;

qint32 AKTask::Rand(qint32 lowest, qint32 highest) {
    return qint32(QRandomGenerator::global()->bounded(qint64(lowest), qint64(highest) + 1));
}

void AKTask::SetNextTask(const AKTaskPtr &task) {
    // A task that is already in the chain, or whose own chain leads back
    // here, would make a loop.
    for (const AKTask *t = task.get(); t; t = t->pNextTask.get()) {
        if (t == this)
            return;
    }
    AKTask *at = this;
    while (at->pNextTask) {
        if (at->pNextTask.get() == task.get())
            return;
        at = at->pNextTask.get();
    }
    if (task && task.get() != at)
        at->pNextTask = task;
}

int AKTask::Operator_Compare(const AKTask *other) const {
    if (!other)
        return 1;
    return UniqueID() == other->UniqueID() ? 0 : -1;
}

void AKTask::Perform(bool) {}

double AKTask::now() const {
    return mClock ? mClock() : systemMicroseconds();
}

double AKTask::RunTime() const {
    return now() - pStartTime;
}

void AKTask::Start() {
    pStartTime = now();
    if (pStartTime == 0)
        pStartTime = 1e-3; // 0 means not started
    Started();
}
