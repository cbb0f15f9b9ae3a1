#include "core/platform/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TH_PAUSE() _mm_pause()
#else
#define TH_PAUSE() std::this_thread::yield()
#endif

namespace {

constexpr int kMostParts = 16;
// How long a thread looks for the next job before it sleeps.
constexpr auto kSpin = std::chrono::microseconds(200);

// The processors this process may run on.
int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Spins until ready() or kSpin has passed; true when ready.
template <typename Ready> bool spinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int k = 0;; ++k) {
        if (ready())
            return true;
        if (k % 64 == 63 && std::chrono::steady_clock::now() >= until)
            return false;
        TH_PAUSE();
    }
}

class Pool {
public:
    ~Pool() {
        stop_.store(true, std::memory_order_release);
        for (const std::unique_ptr<Slot> &slot : slots_) {
            slot->ticket.fetch_add(1, std::memory_order_release);
            slot->ticket.notify_one();
        }
        for (std::thread &t : threads_)
            t.join();
    }

    bool tryRun(int parts, const std::function<void(int)> &part) {
        const std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        grow(parts - 1);
        errors_.assign(size_t(parts), nullptr);
        job_ = &part;
        pending_.store(parts - 1, std::memory_order_relaxed);
        // Only the threads of this job's parts are woken.
        for (int k = 1; k < parts; ++k) {
            Slot &slot = *slots_[size_t(k - 1)];
            slot.ticket.fetch_add(1, std::memory_order_release);
            slot.ticket.notify_one();
        }
        runPart(0);
        if (!spinFor([this] { return pending_.load(std::memory_order_acquire) == 0; })) {
            for (int left = pending_.load(std::memory_order_acquire); left != 0;
                 left = pending_.load(std::memory_order_acquire))
                pending_.wait(left, std::memory_order_acquire);
        }
        job_ = nullptr;
        for (const std::exception_ptr &error : errors_)
            if (error)
                std::rethrow_exception(error);
        return true;
    }

private:
    // A thread's call to work: its ticket goes up by one per job (and once
    // more to stop), on a cache line of its own.
    struct alignas(64) Slot {
        std::atomic<unsigned> ticket{0};
    };

    // Makes sure threads for parts 1 to `workers` exist.
    void grow(int workers) {
        while (int(threads_.size()) < workers) {
            const int index = int(threads_.size()) + 1;
            slots_.push_back(std::make_unique<Slot>());
            Slot *slot = slots_.back().get();
            threads_.emplace_back([this, index, slot] { loop(index, *slot); });
        }
    }

    void runPart(int index) {
        try {
            (*job_)(index);
        } catch (...) {
            errors_[size_t(index)] = std::current_exception();
        }
    }

    void loop(int index, Slot &slot) {
        unsigned seen = 0;
        for (;;) {
            // Wait for a call: spin a moment, then sleep.
            if (!spinFor([&] { return slot.ticket.load(std::memory_order_acquire) != seen; }))
                slot.ticket.wait(seen, std::memory_order_acquire);
            const unsigned now = slot.ticket.load(std::memory_order_acquire);
            if (now == seen)
                continue; // woken for nothing
            seen = now;
            if (stop_.load(std::memory_order_acquire))
                return;
            runPart(index);
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1)
                pending_.notify_one();
        }
    }

    std::mutex busy_; // held for the whole of a job
    std::atomic<int> pending_{0};
    std::atomic<bool> stop_{false};
    const std::function<void(int)> *job_ = nullptr;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::thread> threads_;
};

Pool &pool() {
    static Pool instance;
    return instance;
}

} // namespace

namespace WorkerPool {

void run(int parts, const std::function<void(int)> &part) {
    if (parts <= 1) {
        if (parts == 1)
            part(0);
        return;
    }
    if (parts <= kMostParts && pool().tryRun(parts, part))
        return;
    // The kept threads are busy with another job: threads of its own.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    auto runPart = [&](int k) {
        try {
            part(k);
        } catch (...) {
            errors[size_t(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int k = 1; k < parts; ++k)
        threads.emplace_back(runPart, k);
    runPart(0);
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

int maxParts() {
    static const int most = std::clamp(usableProcessors(), 1, kMostParts);
    return most;
}

} // namespace WorkerPool
