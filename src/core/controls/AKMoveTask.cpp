/*
 * Moves an item's rectangle through an AKRectAccess. Started records the start rectangle, each
 * ordinary frame eases every field from it toward NewRect, and the final frame sets NewRect
 * exactly.
 */
#include "core/controls/AKMoveTask.h"

#include <cmath>
#include <limits>

#include "core/controls/AKEasing.h"
#include "core/controls/Int32Conversion.h"

AKRectAccess::~AKRectAccess() = default;

AKMoveTask::AKMoveTask(QObject *item, std::shared_ptr<AKRectAccess> access)
    : AKTask(item), mAccess(std::move(access)) {
    NewRect = GetCurrentRect();
}

AKMoveTask::AKMoveTask(QObject *item, std::shared_ptr<AKRectAccess> access, const Rect &target,
                       double duration, int easingMethod)
    : AKTask(item), Duration(duration), EasingMethod(easingMethod), NewRect(target),
      mAccess(std::move(access)) {}

Rect AKMoveTask::Delta() const {
    Rect d;
    d.Top = NewRect.Top - pStartRect.Top;
    d.Left = NewRect.Left - pStartRect.Left;
    d.Width = NewRect.Width - pStartRect.Width;
    d.Height = NewRect.Height - pStartRect.Height;
    return d;
}

Rect AKMoveTask::GetCurrentRect() const {
    return mAccess && Item() ? mAccess->get() : Rect{};
}

void AKMoveTask::SetRectNow(const Rect &rect) {
    if (mAccess && Item())
        mAccess->set(rect);
}

bool AKMoveTask::HasCompleted() const {
    // Duration is in seconds and RunTime in microseconds; the negated test also counts a NaN
    // duration as complete.
    return !(RunTime() < Duration * 1000000.0);
}

void AKMoveTask::Started() {
    // Taken at start, not at construction, so a task chained behind another begins where that one
    // left the item.
    pStartRect = GetCurrentRect();
}

Rect AKMoveTask::frameAt(double t) const {
    const double d = Duration * 1000000.0;
    if (!(d > 0))
        return NewRect; // no time to animate in: the frame is the target
    const Rect start = OriginalRect();
    const Rect change = Delta();
    const int m = EasingMethod;
    auto ease = [&](qint32 b, qint32 c) { return AKEasing::getEaseValue(m, t, b, c, d); };
    Rect r;
    // Position floors and size ceils. A linear Top going from 10 to 0 at a quarter of the time is
    // 7.5, giving 7. A Width going from 100 to 110 at the same point is 102.5, shown as 103.
    r.Top = clampToInt32(std::floor(ease(start.Top, change.Top)));
    r.Left = clampToInt32(std::floor(ease(start.Left, change.Left)));
    r.Width = clampToInt32(std::ceil(ease(start.Width, change.Width)));
    r.Height = clampToInt32(std::ceil(ease(start.Height, change.Height)));
    return r;
}

void AKMoveTask::Perform(bool final) {
    SetRectNow(final ? NewRect : frameAt(RunTime()));
}
