// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmar {
namespace {

// More threads than this gain nothing on a pass bound by memory traffic.
constexpr std::size_t MaxWidth = 16;

// Set around each task the pool runs, so that RunInParallel can tell a nested call; one per
// thread, it needs no lock.
thread_local bool InsideTask = false;

// Workers sleep until run publishes a Job, then they and the caller claim indexes from its shared
// counter. m_jobMutex is held for a whole run, m_mutex only for short state changes and not while
// a task executes.
class Pool {
public:
    Pool() {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        // The caller is the remaining thread: 8 cores give 7 workers, 1 core gives none. The max
        // above keeps an unknown core count, reported as 0, from wrapping here.
        const std::size_t workers = std::min(cores, MaxWidth) - 1;
        m_threads.reserve(workers);
        for (std::size_t i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    std::size_t width() const { return m_threads.size() + 1; }

    void run(std::size_t count, const std::function<void(std::size_t)>& task) {
        // One job at a time: a second caller waits for the first.
        const std::lock_guard one(m_jobMutex);
        Job job(task, count);
        {
            const std::lock_guard lock(m_mutex);
            m_job = &job;
            ++m_generation;
        }
        m_wake.notify_all();
        take(job);
        {
            // The job lives on this stack, so no worker may still hold it.
            std::unique_lock lock(m_mutex);
            // No unfinished task is not enough: a worker that woke late may find nothing left to
            // claim and still hold a reference to job.
            m_finished.wait(lock, [&] { return job.unfinished == 0 && job.holders == 0; });
            m_job = nullptr;
        }
        if (job.error)
            std::rethrow_exception(job.error);
    }

private:
    struct Job {
        Job(const std::function<void(std::size_t)>& t, std::size_t n) : task(t), count(n) {}
        const std::function<void(std::size_t)>& task;
        std::size_t count;
        std::atomic<std::size_t> next{0};
        std::size_t unfinished = count; // guarded by m_mutex, as are the rest
        std::size_t holders = 0;        // workers that took the job
        std::exception_ptr error;
    };

    // Runs tasks of the job until none is left.
    void take(Job& job) {
        std::size_t done = 0;
        for (;;) {
            // Each thread overshoots count once, which ends its loop. Relaxed order is enough, as
            // this only hands out indexes; the job and its results pass between threads under
            // m_mutex.
            const std::size_t k = job.next.fetch_add(1, std::memory_order_relaxed);
            if (k >= job.count)
                break;
            InsideTask = true;
            try {
                job.task(k);
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!job.error)
                    job.error = std::current_exception();
            }
            InsideTask = false;
            ++done;
        }
        const std::lock_guard lock(m_mutex);
        job.unfinished -= done;
        if (job.unfinished == 0)
            m_finished.notify_all();
    }

    void work() {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            // The generation keeps a worker from taking the same job again while m_job is still
            // set; a null m_job means the job it was woken for has ended.
            m_wake.wait(lock, [&] { return m_stopping || (m_job && m_generation != seen); });
            if (m_stopping)
                return;
            seen = m_generation;
            Job& job = *m_job;
            ++job.holders;
            lock.unlock();
            take(job);
            lock.lock();
            // The notification in take came while this worker still counted as a holder, so the
            // caller may have gone back to sleep.
            if (--job.holders == 0 && job.unfinished == 0)
                m_finished.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_jobMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    Job* m_job = nullptr;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0)
        return;
    // A nested run would wait for m_jobMutex, which the outer run holds until this very task ends.
    if (count == 1 || InsideTask) {
        for (std::size_t k = 0; k < count; ++k)
            task(k);
        return;
    }
    ThePool().run(count, task);
}

std::size_t ParallelWidth() {
    return ThePool().width();
}

} // namespace velmar
