/*
 * Runs animation tasks: Run adds a task, or chains it behind another for the same item, and starts
 * the frame timer. Each timer tick calls FrameStep, and FrameStep stops the timer once no task is
 * left. A clock set on the engine is handed to every task Run receives.
 */
#include "core/controls/AKCore.h"

#include <QCoreApplication>

#include "core/controls/AKMoveTask.h"
#include "core/controls/AKTimer.h"

AKCore::AKCore() = default;
AKCore::~AKCore() {
    // The application object may already have deleted the timer; the QPointer then reads null and
    // nothing is deleted.
    delete AnimTimer.data();
}

bool AKCore::timerRunning() const {
    return !AnimTimer.isNull();
}

AKCore &AKCore::shared() {
    static AKCore core;
    return core;
}

void AKCore::setClock(std::function<double()> clock) {
    mClock = std::move(clock);
}

double AKCore::now() const {
    return mClock ? mClock() : AKTask::systemMicroseconds();
}

double AKCore::FramePeriod() const {
    // At the default 32 FPS the period is 31250 microseconds; an FPS of 0 or less gives 0, so
    // every tick draws.
    return FPS > 0 ? 1000000.0 / FPS : 0.0;
}

void AKCore::Start() {
    if (!AnimTimer) {
        // Owned by the application object when there is one, so that a timer
        // still running at exit goes with it.
        AnimTimer = new AKTimer(*this);
        AnimTimer->setParent(QCoreApplication::instance());
        AnimTimer->start();
    }
}

void AKCore::Stop() {
    if (AnimTimer) {
        AnimTimer->stop();
        // The timer may be the sender of the tick that stops it.
        AnimTimer->deleteLater();
        // Cleared at once so that the next Start makes a new timer instead of finding the one
        // being deleted.
        AnimTimer.clear();
    }
}

void AKCore::Run(const AKTaskPtr &task) {
    if (!task)
        return;
    if (mClock)
        task->setClock(mClock);
    if (!AnimTimer)
        Start();
    if (task->hasItem()) {
        for (int i = 0; i < mTasks.size(); ++i) {
            const AKTaskPtr entry = mTasks.at(i);
            if (entry->Item() != task->Item() || entry == task)
                continue;
            // The first other task for this item with action 0 or 1 decides; any other value lets
            // the scan go on, and both tasks run.
            if (entry->ConflictResolutionAction == 0) {
                // The newcomer is not added to the list here; it is run when the task ahead of it
                // in the chain completes.
                entry->SetNextTask(task);
                return;
            }
            if (entry->ConflictResolutionAction == 1) {
                Cancel(entry);
                break;
            }
        }
    }
    if (!mTasks.contains(task))
        mTasks.append(task);
}

void AKCore::Cancel(const AKTaskPtr &task) {
    if (!task)
        return;
    for (qsizetype i = mTasks.size() - 1; i >= 0; --i) {
        if (i < mTasks.size() && mTasks.at(i)->Operator_Compare(task.get()) == 0)
            mTasks.removeAt(i);
    }
}

void AKCore::FrameStep() {
    for (int i = 0; i < mTasks.size(); ++i) {
        const AKTaskPtr task = mTasks.at(i);
        if (!task->HasStarted())
            task->Start();
        // A task that has drawn no frame yet draws one on the tick it starts.
        if (task->LastFrameTime == 0 || now() - task->LastFrameTime >= FramePeriod()) {
            task->Perform(false);
            task->LastFrameTime = now();
        }
    }
    // Goes backwards so that a removal does not shift tasks still to be visited. The follow-on
    // tasks that Run appends lie past the index and wait for the next tick.
    for (qsizetype i = mTasks.size() - 1; i >= 0; --i) {
        if (i >= mTasks.size())
            continue;
        const AKTaskPtr task = mTasks.at(i);
        if (!task->HasCompleted())
            continue;
        task->Perform(true);
        // Removed before the follow-on runs, so Run's conflict search cannot chain the follow-on
        // behind this finished task.
        const qsizetype at = mTasks.indexOf(task);
        if (at >= 0)
            mTasks.removeAt(at);
        if (const AKTaskPtr next = task->NextTask())
            Run(next);
        if (task->OnCompleteAction)
            task->OnCompleteAction(task);
    }
    if (mTasks.isEmpty())
        Stop();
}

std::shared_ptr<AKMoveTask> AKCore::NewMoveTask(QObject *item, std::shared_ptr<AKRectAccess> access) {
    if (!item)
        return nullptr;
    return std::make_shared<AKMoveTask>(item, std::move(access));
}

std::shared_ptr<AKMoveTask> AKCore::Animate(QObject *item, std::shared_ptr<AKRectAccess> access,
                                            const Rect &target, double duration, int easingMethod) {
    std::shared_ptr<AKMoveTask> task = NewMoveTask(item, std::move(access));
    if (!task)
        return nullptr;
    task->Duration = duration;
    task->NewRect = target;
    task->EasingMethod = easingMethod;
    Run(task);
    return task;
}
