#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// What a long export or import run is given: a cancel flag that it checks
// between items, and where it reports how far it has come. Both may be absent.
struct ImportControl {
    const std::atomic<bool> *cancel = nullptr;
    std::function<void(qint64 done, qint64 total)> progress;

    bool canceled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void report(qint64 done, qint64 total) const {
        if (progress)
            progress(done, total);
    }
};
