/*
 * Each timeout runs core's FrameStep; core is captured by reference and must outlive the timer.
 */
#include "core/controls/AKTimer.h"

#include "core/controls/AKCore.h"

AKTimer::AKTimer(AKCore &core) {
    setInterval(AKCore::kTimerPeriodMs);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, [&core] { core.FrameStep(); });
}
