/*
 * Drives move tasks through an AKCore whose clock is a test-controlled count of microseconds, so
 * every frame lands at a known time. FakeAccess holds an item's rectangle and records each set,
 * and Engine advances the clock and calls FrameStep once per tick. A task handed to Run does
 * nothing until the first tick starts it. It then draws at most one frame per frame period until
 * its duration has passed, when it lands on its target and leaves Tasks. Later tests cover
 * chaining tasks for one item, conflict actions, cancelling and task identifiers.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "core/controls/AKCore.h"
#include "core/controls/AKMoveTask.h"

namespace {

// An item's rectangle, with a record of every rectangle placed on it.
struct FakeAccess : AKRectAccess {
    Rect rect;
    // Every rectangle passed to set, in order; tests count it to see how many frames were drawn.
    QList<Rect> placed;
    Rect get() const override { return rect; }
    void set(const Rect &r) override {
        rect = r;
        placed << r;
    }
};

struct Engine {
    // Microseconds, starting above zero; the core reads it through the lambda set below, so only
    // tick moves time.
    double clock = 1000;
    AKCore core;
    Engine() {
        // The lambda captures this, so an Engine must not be copied or moved while its core still
        // holds the clock.
        core.setClock([this] { return clock; });
    }
    // Advances the clock and runs one tick.
    void tick(double micros) {
        clock += micros;
        core.FrameStep();
    }
};

// Wraps the AKMoveTask constructor; method picks the easing curve, and 0 is the linear one the
// frame tests trace.
std::shared_ptr<AKMoveTask> moveTask(QObject *item, const std::shared_ptr<FakeAccess> &access, Rect target,
                                     double seconds, int method = 0) {
    return std::make_shared<AKMoveTask>(item, access, target, seconds, method);
}

} // namespace

TEST(AKMoveTask, LinearFramesRoundTopDownAndHeightUp) {
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    access->rect = {10, 100, 400, 300};
    // Top falls by 50 and height grows by 200 over 150 ms.
    auto task = moveTask(&item, access, {10, 50, 400, 500}, 0.15);
    e.core.Run(task);
    EXPECT_TRUE(e.core.timerRunning());
    // Run only starts the timer; no frame is drawn before the first tick.
    EXPECT_TRUE(access->placed.isEmpty());

    // Frames at run times 0, 50 ms (a third), 100 ms, then past the end.
    struct Frame {
        double advance;
        Rect expected;
    } frames[] = {
        {0, {10, 100, 400, 300}},
        {50000, {10, 83, 400, 367}},
        {50000, {10, 66, 400, 434}},
    };
    // At 50 ms a third has passed: top 100 − 16.67 = 83.33 is drawn as 83 and height 300 + 66.67 =
    // 366.67 as 367; at 100 ms, 66.67 becomes 66 and 433.33 becomes 434.
    for (const Frame &f : frames) {
        const qsizetype before = access->placed.size();
        e.tick(f.advance);
        // Exactly one frame per tick, since each 50 ms advance is longer than the 31 250 µs frame
        // period.
        ASSERT_EQ(access->placed.size(), before + 1);
        EXPECT_EQ(access->placed.last(), f.expected);
    }
    // A tick within the frame period draws nothing.
    e.tick(10000);
    // The clock is now 110 ms after the start, only 10 ms after the last frame.
    EXPECT_EQ(access->placed.size(), 3);
    e.tick(50000);
    // At 160 ms the duration is over, so the target is placed exactly and the task ends, which
    // also stops the timer.
    EXPECT_EQ(access->rect, (Rect{10, 50, 400, 500}));
    EXPECT_TRUE(e.core.Tasks().isEmpty());
    EXPECT_FALSE(e.core.timerRunning());
}

TEST(AKMoveTask, LinearFrameOnAWholePixelStaysOnIt) {
    // 150 x 34 ms / 100 ms is 51 exactly. Scaling 150 by the fraction 0.34
    // instead gives a hair over 51, which the ceiling would turn into 52.
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    access->rect = {0, 0, 0, 0};
    e.core.Run(moveTask(&item, access, {0, 0, 150, 150}, 0.1));
    // The first tick starts the task at clock 1000 and draws the start rectangle; the second tick
    // is 34 ms later.
    e.tick(0);
    e.tick(34000);
    EXPECT_EQ(access->placed.last(), (Rect{0, 0, 51, 51}));
}

TEST(AKMoveTask, ShrinkingDeltaIsNegativeAndFramesRoundUp) {
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    access->rect = {0, 0, 300, 300};
    // Width falls by 200 and height by 100 over 300 ms.
    auto task = moveTask(&item, access, {0, 0, 100, 200}, 0.3);
    e.core.Run(task);
    e.tick(0);
    // Delta is the target minus the rectangle at start, so it can be read once the first tick has
    // started the task.
    EXPECT_EQ(task->Delta(), (Rect{0, 0, -200, -100}));
    e.tick(100000);
    EXPECT_EQ(access->rect, (Rect{0, 0, 234, 267})); // 233.3 and 266.7 rounded up
}

TEST(AKMoveTask, ZeroOrNegativeDurationLandsOnTheTargetAtOnce) {
    // A duration of zero or less is treated as already over.
    for (double seconds : {0.0, -1.0}) {
        Engine e;
        QObject item;
        auto access = std::make_shared<FakeAccess>();
        access->rect = {5, 5, 50, 50};
        e.core.Run(moveTask(&item, access, {20, 30, 40, 60}, seconds));
        e.tick(0);
        ASSERT_FALSE(access->placed.isEmpty());
        // However many frames are drawn, none shows an in-between rectangle, and the task leaves
        // Tasks on that first tick.
        for (const Rect &r : access->placed)
            EXPECT_EQ(r, (Rect{20, 30, 40, 60}));
        EXPECT_TRUE(e.core.Tasks().isEmpty());
    }
}

TEST(AKMoveTask, ElasticCurveWithoutChangeKeepsTheField) {
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    access->rect = {5, 5, 50, 50};
    // Curve 23 on a height change of 40 over 200 ms; left, top and width have zero change.
    e.core.Run(moveTask(&item, access, {5, 5, 50, 90}, 0.2, 23));
    e.tick(0);
    e.tick(40000);
    e.tick(40000);
    // Only height changes, so the curve must leave left, top and width at their start values on
    // every frame drawn.
    for (const Rect &r : access->placed) {
        EXPECT_EQ(r.Left, 5);
        EXPECT_EQ(r.Top, 5);
        EXPECT_EQ(r.Width, 50);
    }
}

TEST(AKMoveTask, OneArgumentTaskTargetsWhereTheItemWas) {
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    access->rect = {1, 2, 3, 4};
    // The one-argument factory takes the item's rectangle at creation as its target.
    auto task = AKCore::NewMoveTask(&item, access);
    ASSERT_TRUE(task);
    // Moving the rectangle after creation does not change that target, so running the task brings
    // it back.
    access->rect = {9, 9, 9, 9};
    e.core.Run(task);
    e.tick(0);
    EXPECT_EQ(access->rect, (Rect{1, 2, 3, 4}));
    // A null item yields no task, and Animate with a null item returns a false value.
    EXPECT_FALSE(AKCore::NewMoveTask(nullptr, access));
    EXPECT_FALSE(e.core.Animate(nullptr, access, {}, 1, 0));
}

TEST(AKCore, SecondTaskForAnItemWaitsAndStartsFromTheFirstTarget) {
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    access->rect = {0, 0, 100, 100};
    QStringList log;
    auto first = moveTask(&item, access, {0, 0, 100, 200}, 0.1);
    auto second = moveTask(&item, access, {0, 0, 100, 400}, 0.1);
    auto third = moveTask(&item, access, {0, 0, 100, 50}, 0.1);
    // Runs on completion and records whether the next task in the chain is already in Tasks at
    // that moment.
    first->OnCompleteAction = [&](const AKTaskPtr &) {
        log << QStringLiteral("first done, second running: %1").arg(e.core.Tasks().contains(second));
    };
    e.core.Run(first);
    // A second task for an item that already has one running is not added to Tasks but chained
    // after it; a third goes to the end of that chain.
    e.core.Run(second);
    e.core.Run(third);
    EXPECT_EQ(e.core.Tasks().size(), 1);
    EXPECT_EQ(first->NextTask(), second);
    EXPECT_EQ(second->NextTask(), third);

    e.tick(0);
    e.tick(100000); // the first completes: final frame, then the second is run, then the callback
    EXPECT_EQ(log, QStringList({"first done, second running: 1"}));
    EXPECT_EQ(access->rect.Height, 200);
    // Being in Tasks is not the same as being started: the second task waits for its own first
    // tick.
    EXPECT_FALSE(second->HasStarted());
    e.tick(10000);
    EXPECT_TRUE(second->HasStarted());
    // Its start rectangle is taken at that tick, so it begins where the first task ended, at
    // height 200.
    EXPECT_EQ(second->OriginalRect().Height, 200);
}

TEST(AKCore, ConflictActions) {
    {
        Engine e;
        QObject item;
        auto access = std::make_shared<FakeAccess>();
        bool called = false;
        auto old = moveTask(&item, access, {0, 0, 1, 1}, 1);
        // With action 1 on the running task, a newer task for the same item replaces it outright.
        old->ConflictResolutionAction = 1;
        old->OnCompleteAction = [&](const AKTaskPtr &) { called = true; };
        old->SetNextTask(moveTask(&item, access, {0, 0, 2, 2}, 1));
        e.core.Run(old);
        auto newer = moveTask(&item, access, {0, 0, 3, 3}, 0);
        e.core.Run(newer);
        // The old task and the task chained after it are both gone, leaving only the newer one.
        EXPECT_EQ(e.core.Tasks(), QList<AKTaskPtr>({newer}));
        e.tick(0);
        // Being replaced does not count as completing, so OnCompleteAction is not called.
        EXPECT_FALSE(called);
        EXPECT_EQ(access->rect, (Rect{0, 0, 3, 3}));
    }
    {
        Engine e;
        QObject item;
        auto access = std::make_shared<FakeAccess>();
        auto a = moveTask(&item, access, {0, 0, 1, 1}, 1);
        // With action 2 the newer task runs alongside instead of being chained, so both are in
        // Tasks.
        a->ConflictResolutionAction = 2;
        auto b = moveTask(&item, access, {0, 0, 2, 2}, 1);
        e.core.Run(a);
        e.core.Run(b);
        EXPECT_EQ(e.core.Tasks().size(), 2);
    }
}

TEST(AKCore, CancelOnlyTouchesRunningTasks) {
    Engine e;
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    auto first = moveTask(&item, access, {0, 0, 1, 1}, 1);
    auto waiting = moveTask(&item, access, {0, 0, 2, 2}, 1);
    e.core.Run(first);
    e.core.Run(waiting);
    // Cancel on a task that is only waiting in a chain changes nothing: it is not in Tasks and
    // stays chained.
    e.core.Cancel(waiting);
    EXPECT_EQ(e.core.Tasks(), QList<AKTaskPtr>({first}));
    EXPECT_EQ(first->NextTask(), waiting);
    // Cancelling the running task empties Tasks without starting the task chained to it.
    e.core.Cancel(first);
    EXPECT_TRUE(e.core.Tasks().isEmpty());
    EXPECT_TRUE(e.core.timerRunning()); // the next tick stops it
    e.tick(0);
    EXPECT_FALSE(e.core.timerRunning());
    // Run restarts the stopped timer.
    e.core.Run(moveTask(&item, access, {0, 0, 1, 1}, 1));
    EXPECT_TRUE(e.core.timerRunning());
}

TEST(AKTask, IdentifiersComparisonAndChains) {
    QObject item;
    auto access = std::make_shared<FakeAccess>();
    for (int i = 0; i < 50; ++i) {
        // Each new task gets an eight-digit identifier from 10 000 000 to 19 999 999; 50 samples
        // check the range.
        const qint32 id = moveTask(&item, access, {}, 1)->UniqueID();
        EXPECT_GE(id, 10000000);
        EXPECT_LE(id, 19999999);
    }
    auto a = moveTask(&item, access, {}, 1);
    auto b = moveTask(&item, access, {}, 1);
    EXPECT_EQ(a->Operator_Compare(nullptr), 1);
    EXPECT_EQ(a->Operator_Compare(a.get()), 0);
    // The unequal case is checked only when the two identifiers differ.
    if (a->UniqueID() != b->UniqueID()) {
        EXPECT_EQ(a->Operator_Compare(b.get()), -1);
    }
    a->SetNextTask(b);
    // A null next task leaves the existing chain as it is.
    a->SetNextTask(nullptr);
    EXPECT_EQ(a->NextTask(), b);
    a->SetNextTask(a); // no loop
    // Setting a task as its own next does not append it to the chain's end, so b still ends the
    // chain.
    EXPECT_EQ(b->NextTask(), nullptr);

    AKCore core;
    // One frame is 31 250 µs, that is 32 frames a second.
    EXPECT_EQ(core.FramePeriod(), 31250.0);
}
