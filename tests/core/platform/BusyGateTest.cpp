#include "core/platform/BusyGate.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// What asks while a long task runs waits for it, once per asker, and runs
// in the order asked once the task has ended; an asker that goes first is
// forgotten. What asks while the gate is free runs at once.
TEST(BusyGate, AsksWaitForTheLongTaskOncePerAskerInOrder) {
    BusyGate gate;
    QObject update;
    QObject reply;
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    const int made = gate.run([&] {
        EXPECT_TRUE(gate.busy());
        gate.enter(&update, [&] { ran << QStringLiteral("update"); });
        gate.enter(&reply, [&] { ran << QStringLiteral("reply"); });
        gate.enter(&update, [&] { ran << QStringLiteral("update again"); });
        gate.enter(gone.get(), [&] { ran << QStringLiteral("gone"); });
        EXPECT_TRUE(gate.waits(&update));
        gone.reset();
        return 7;
    });
    EXPECT_EQ(made, 7);
    EXPECT_FALSE(gate.busy());
    EXPECT_TRUE(ran.isEmpty()); // not inside the task's caller
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gate.waits(&reply); }, 5000));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("update"), QStringLiteral("reply")}));
    EXPECT_FALSE(gate.waits(&update));

    gate.enter(&update, [&] { ran << QStringLiteral("free"); });
    EXPECT_EQ(ran.last(), QStringLiteral("free"));
}

// A withdrawn ask never runs, and the others keep their turn. Those who wait
// are told what the first holder that said so is doing, also while a task
// without a name runs inside it, and nothing once the gate is free.
TEST(BusyGate, AWithdrawnAskNeverRunsAndWaitersAreToldWhatHoldsTheGate) {
    BusyGate gate;
    QObject update;
    QObject reply;
    QStringList ran;
    EXPECT_EQ(gate.task(), QString());
    {
        BusyGate::Hold upload = gate.hold(QStringLiteral("the upload of the web site"));
        gate.enter(&update, [&] { ran << QStringLiteral("update"); });
        gate.enter(&reply, [&] { ran << QStringLiteral("reply"); });
        gate.withdraw(&update);
        EXPECT_FALSE(gate.waits(&update));
        EXPECT_TRUE(gate.waits(&reply));
        gate.run([&] {
            const BusyGate::Hold build = gate.hold(QStringLiteral("the build of the web site"));
            EXPECT_EQ(gate.waitingText(), QStringLiteral("Waiting for the upload of the web site to end..."));
        });
        BusyGate::Hold moved = std::move(upload);
        EXPECT_EQ(gate.task(), QStringLiteral("the upload of the web site"));
        moved.release();
        EXPECT_EQ(gate.task(), QString());
        EXPECT_TRUE(ran.isEmpty());
    }
    {
        const BusyGate::Hold unnamed = gate.hold();
        EXPECT_EQ(gate.waitingText(), QStringLiteral("Waiting for the pool's current work to end..."));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gate.waits(&reply); }, 5000));
    EXPECT_EQ(ran, QStringList{QStringLiteral("reply")});
}

} // namespace
