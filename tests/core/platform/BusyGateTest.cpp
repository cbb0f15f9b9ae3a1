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

} // namespace
