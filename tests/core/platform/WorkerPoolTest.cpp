/*
 * Tests WorkerPool::run(parts, fn), which calls fn once with each part index from 0 to parts − 1.
 * Every part must run exactly once. Part 0 runs on the calling thread, and for jobs of up to 16
 * parts each other index stays on one thread from job to job. An exception thrown by a part comes
 * out of run only after the other parts have finished, and the pool still works afterwards. Jobs
 * started from inside a part, or from several threads at once, all complete.
 */
#include "core/platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, EveryPartRunsOnceAndKeepsItsThread) {
    std::map<int, std::thread::id> threadOf;
    // The part counts go up and down, so an index is checked against the thread first seen for it
    // in a job of a different size; 17 is the one count above the 16 where the thread checks stop.
    for (int parts : {4, 2, 5, 4, 1, 3, 17}) {
        for (int job = 0; job < 20; ++job) {
            SCOPED_TRACE(testing::Message() << parts << " parts, job " << job);
            // Each counter starts at zero. Parts touch these slots from different threads, so they
            // are atomic; a duplicate or missed call shows as a count other than 1.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
            // Each part writes only its own slot, and the slots are read only after run has
            // returned.
            std::vector<std::thread::id> ran(static_cast<size_t>(parts));
            WorkerPool::run(parts, [&](int k) {
                runs[size_t(k)].fetch_add(1);
                ran[size_t(k)] = std::this_thread::get_id();
            });
            for (int k = 0; k < parts; ++k) {
                ASSERT_EQ(runs[size_t(k)].load(), 1) << "part " << k;
                // Jobs of more than 16 parts are only checked for running each part once.
                if (parts > 16)
                    continue; // threads started for the job
                // Part 0 is the caller's; part k is always the same thread.
                if (k == 0)
                    EXPECT_EQ(ran[0], std::this_thread::get_id());
                else if (threadOf.count(k) != 0)
                    EXPECT_EQ(ran[size_t(k)], threadOf[k]) << "part " << k;
                else
                    threadOf[k] = ran[size_t(k)];
            }
        }
        // Let the threads fall asleep between some jobs.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Part 1 throws at once while parts 0 and 2 sleep 20 ms and then count. A count of 2 after the
// catch shows run waited for both before it passed on the part's own exception, with its message
// unchanged.
TEST(WorkerPool, AFailedPartIsReportedAfterAllReturned) {
    std::atomic<int> finished{0};
    try {
        WorkerPool::run(3, [&](int k) {
            if (k == 1)
                throw std::runtime_error("part 1 failed");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished.fetch_add(1);
        });
        // Reached only if run returned without rethrowing.
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "part 1 failed");
    }
    EXPECT_EQ(finished.load(), 2);
    // The pool still works afterwards.
    std::atomic<int> runs{0};
    WorkerPool::run(3, [&](int) { runs.fetch_add(1); });
    EXPECT_EQ(runs.load(), 3);
}

TEST(WorkerPool, JobsFromWithinAPartAndFromOtherThreadsAllRun) {
    std::atomic<int> inner{0};
    // Each of the two outer parts starts a job of three parts from inside the pool, so 2 × 3 = 6
    // inner calls must be counted.
    WorkerPool::run(2, [&](int) { WorkerPool::run(3, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 6);

    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    // Four plain threads each start 200 three-part jobs at the same time: 4 × 200 × 3 = 2400 calls
    // in all.
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int job = 0; job < 200; ++job)
                WorkerPool::run(3, [&](int) { total.fetch_add(1); });
        });
    for (std::thread &t : callers)
        t.join();
    EXPECT_EQ(total.load(), 4 * 200 * 3);
}

} // namespace
