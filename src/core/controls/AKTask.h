#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AKTask;
using AKTaskPtr = std::shared_ptr<AKTask>;
// Called once when a task has completed.
using AKCompletionDelegate = std::function<void(const AKTaskPtr &)>;

// One unit of animation work for the engine (AKCore). A concrete task says
// when it has completed and draws its frames; the engine starts it, throttles
// its frames and finishes it.
class AKTask : public std::enable_shared_from_this<AKTask> {
public:
    virtual ~AKTask();
    Q_DISABLE_COPY_MOVE(AKTask)

    // What Run does with a newcomer for the same item while this task runs:
    // 0 the newcomer waits behind this task, 1 this task is cancelled, any
    // other value both run.
    int ConflictResolutionAction = 0;
    // Clock reading (microseconds) just after the last ordinary frame.
    double LastFrameTime = 0;
    AKCompletionDelegate OnCompleteAction;

    virtual bool HasCompleted() const = 0;
    bool HasStarted() const { return pStartTime != 0; }
    // The animated item, compared by identity; none only for item-less tasks.
    QObject *Item() const { return pItem.data(); }
    bool hasItem() const { return pHadItem; }
    AKTaskPtr NextTask() const { return pNextTask; }
    // Puts the task at the end of this task's chain of follow-on tasks.
    void SetNextTask(const AKTaskPtr &task);
    // 1 against no task, 0 for equal identifiers, otherwise -1.
    int Operator_Compare(const AKTask *other) const;
    // One frame; final is true for the last one, which lands on the target.
    virtual void Perform(bool final);
    double RunTime() const;
    void Start();
    double StartTime() const { return pStartTime; }
    qint32 UniqueID() const { return mIdentifier; }

    // Microseconds of a monotonic clock, never 0.
    static double systemMicroseconds();
    // The clock that the task reads (microseconds). Set by the engine.
    void setClock(std::function<double()> clock) { mClock = std::move(clock); }

protected:
    // item must not be null (a task for nothing cannot be made).
    explicit AKTask(QObject *item);
    AKTask();
    // Raised by Start after the start time is recorded.
    virtual void Started() {}
    double now() const;

private:
    static qint32 Rand(qint32 lowest, qint32 highest);

    qint32 mIdentifier = 0;
    QPointer<QObject> pItem;
    bool pHadItem = false;
    AKTaskPtr pNextTask;
    double pStartTime = 0;
    std::function<double()> mClock;
};
