/*
 * Repeating timer that runs core.FrameStep every kTimerPeriodMs; core must outlive it.
 */
#include "controls/AKTimer.h"

#include "controls/AKCore.h"

AKTimer::AKTimer(AKCore &core) {
    setInterval(AKCore::kTimerPeriodMs);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, [&core] { core.FrameStep(); });
}
