#include "core/platform/CallQueue.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Texts made on another thread arrive whole, in the order posted, and run on
// the queue's thread. (The ThreadSanitizer build checks the hand-over of what
// each call carries: it reported one for every call posted inside a queued
// event.)
TEST(CallQueue, CallsFromAnotherThreadRunHereInOrder) {
    CallQueue queue;
    QStringList received;
    bool allOnThisThread = true;
    constexpr int kCalls = 200;
    std::thread poster([&queue, &received, &allOnThisThread] {
        for (int i = 0; i < kCalls; ++i) {
            const QString text = QStringLiteral("call %1").arg(i);
            queue.post([text, &received, &allOnThisThread] {
                allOnThisThread = allOnThisThread && QThread::currentThread() == qApp->thread();
                received.append(text);
            });
        }
    });
    poster.join();
    ASSERT_TRUE(QTest::qWaitFor([&received] { return received.size() == kCalls; }, 10000))
        << received.size() << " calls arrived";
    for (int i = 0; i < kCalls; ++i)
        ASSERT_EQ(received.at(i), QStringLiteral("call %1").arg(i));
    EXPECT_TRUE(allOnThisThread);
}

// A call that deletes the queue drops the calls posted after it.
TEST(CallQueue, CallsAfterOneThatDeletesTheQueueAreDropped) {
    auto *queue = new CallQueue;
    QStringList ran;
    queue->post([&ran, queue] {
        ran.append(QStringLiteral("first"));
        delete queue;
    });
    queue->post([&ran] { ran.append(QStringLiteral("second")); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList{QStringLiteral("first")});
}

} // namespace
