#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

#include "core/controls/AKRect.h"
#include "core/controls/AKTask.h"

class AKTimer;
class AKMoveTask;
class AKRectAccess;

// The animation engine: the running tasks and one repeating frame timer that
// exists only while tasks run. Each tick starts new tasks, lets each draw a
// frame at most FPS times a second, and finishes the completed ones (final
// frame, follow-on task, completion callback).
//
// The tick is a QTimer (AKTimer) and the clock a QElapsedTimer; the rest is
// not QVariantAnimation's: tasks throttle themselves to FPS on the 10 ms
// tick, wait behind a running task for the same item and start where it
// ended, and finish in the order above, on a clock that tests can set.
//
// The application uses shared(); tests make their own engine, give it a clock
// and call FrameStep themselves.
class AKCore {
public:
    static constexpr int kTimerPeriodMs = 10;

    AKCore();
    ~AKCore();
    Q_DISABLE_COPY_MOVE(AKCore)

    static AKCore &shared();

    int FPS = 32;

    // Puts a task to work: behind an older task for the same item, in place
    // of it, or beside it, as the older task's ConflictResolutionAction says.
    void Run(const AKTaskPtr &task);
    // Removes every running task equal to the given one, without a final frame.
    void Cancel(const AKTaskPtr &task);
    double FramePeriod() const;
    void Start();
    void Stop();
    // One tick of the frame timer.
    void FrameStep();

    // A task that moves the item from where it stands when it starts to
    // target over duration seconds along the easing method. Nothing when the
    // item is none.
    static std::shared_ptr<AKMoveTask> NewMoveTask(QObject *item, std::shared_ptr<AKRectAccess> access);
    std::shared_ptr<AKMoveTask> Animate(QObject *item, std::shared_ptr<AKRectAccess> access,
                                        const Rect &target, double duration, int easingMethod);

    // Test seam: the microsecond clock (tasks read it too).
    void setClock(std::function<double()> clock);
    bool timerRunning() const;
    const QList<AKTaskPtr> &Tasks() const { return mTasks; }

private:
    double now() const;

    QList<AKTaskPtr> mTasks;
    QPointer<AKTimer> AnimTimer;
    std::function<double()> mClock;
};
