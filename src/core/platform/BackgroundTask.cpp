/*
 * Keeps one hook per thread: setHook replaces the calling thread's hook, and yield calls it when
 * set.
 */
#include "core/platform/BackgroundTask.h"

namespace BackgroundTask {

namespace {
std::function<void()> &hook() {
    thread_local std::function<void()> h;
    return h;
}
} // namespace

void setHook(std::function<void()> h) {
    hook() = std::move(h);
}

void yield() {
    if (auto &h = hook())
        h();
}

} // namespace BackgroundTask
