// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmar {
namespace {

// Checks RunInParallel by counting the tasks it runs: plain batches from 0 to 1000 tasks, batches
// with throwing tasks, calls made inside tasks or from several threads, and the number of tasks
// running at once. The counters are atomic because tasks may run on different threads. They are
// read right after the call returns, so the checks also rely on it waiting for its tasks.
TEST(ParallelTest, EveryTaskRunsExactlyOnce) {
    for (const std::size_t count : {0u, 1u, 2u, 3u, 17u, 1000u}) {
        std::vector<std::atomic<int>> runs(count);
        for (int round = 0; round < 20; ++round)
            RunInParallel(count, [&](std::size_t k) { runs[k].fetch_add(1); });
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(runs[k].load(), 20) << "task " << k << " of " << count;
    }
}

TEST(ParallelTest, AThrowingTaskLetsTheOthersFinishAndIsRethrown) {
    std::atomic<int> finished{0};
    EXPECT_THROW(RunInParallel(64,
                               [&](std::size_t k) {
                                   if (k % 7 == 3)
                                       throw std::runtime_error("task failed");
                                   finished.fetch_add(1);
                               }),
                 std::runtime_error);
    // Of k = 0..63 the nine values 3, 10, 17, ..., 59 leave 3 modulo 7 and throw before counting.
    EXPECT_EQ(finished.load(), 64 - 9);
    // The pool is whole again afterwards.
    std::atomic<int> after{0};
    RunInParallel(8, [&](std::size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 8);
}

TEST(ParallelTest, NestedAndConcurrentCallsComplete) {
    std::atomic<int> inner{0};
    // The inner calls start from within tasks, so a pool whose waiting tasks held up the inner
    // ones would hang here.
    RunInParallel(4,
                  [&](std::size_t) { RunInParallel(5, [&](std::size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 20);

    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                RunInParallel(6, [&](std::size_t) { total.fetch_add(1); });
        });
    for (std::thread& t : callers)
        t.join();
    EXPECT_EQ(total.load(), 4 * 50 * 6);
}

TEST(ParallelTest, WidthCountsTheCallerToo) {
    EXPECT_GE(ParallelWidth(), 1u);
    // Every thread of the pool may take a task at once.
    std::atomic<std::size_t> most{0};
    std::atomic<std::size_t> running{0};
    RunInParallel(4 * ParallelWidth(), [&](std::size_t) {
        const std::size_t now = running.fetch_add(1) + 1;
        std::size_t seen = most.load();
        // A failed exchange reloads seen with the current peak, so the loop ends once now is
        // stored or another task has recorded at least as much.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        running.fetch_sub(1);
    });
    // Only the upper limit is checked, as such short tasks need not overlap at all.
    EXPECT_LE(most.load(), ParallelWidth());
}

} // namespace
} // namespace velmar
