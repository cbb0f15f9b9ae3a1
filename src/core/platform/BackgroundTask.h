#pragma once

#include <functional>

// The hook that long loops call between iterations (one pass of the store's
// lines, one entry, one outcome). The application leaves it empty: long work
// runs off the GUI thread instead of pumping events. Tests may install a hook
// to count or interrupt passes.
namespace BackgroundTask {

void setHook(std::function<void()> hook);
void yield();

} // namespace BackgroundTask
