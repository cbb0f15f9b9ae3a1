#pragma once

#include <memory>

#include "core/controls/AKRect.h"
#include "core/controls/AKTask.h"

// How a move task reads and places its item (a window or a control). The
// widget side supplies one per item kind.
class AKRectAccess {
public:
    virtual ~AKRectAccess();
    virtual Rect get() const = 0;
    virtual void set(const Rect &rect) = 0;
};

// Moves and resizes an item from the rectangle it has when the task starts to
// NewRect over Duration seconds, shaped by an easing curve, and ends exactly
// on NewRect.
class AKMoveTask : public AKTask {
public:
    // The target is where the item stands now.
    AKMoveTask(QObject *item, std::shared_ptr<AKRectAccess> access);
    AKMoveTask(QObject *item, std::shared_ptr<AKRectAccess> access, const Rect &target, double duration,
               int easingMethod);

    double Duration = 0;
    int EasingMethod = 0;
    Rect NewRect;

    // NewRect minus OriginalRect, field by field.
    Rect Delta() const;
    Rect GetCurrentRect() const;
    Rect OriginalRect() const { return pStartRect; }
    void SetRectNow(const Rect &rect);

    bool HasCompleted() const override;
    void Perform(bool final) override;

    // The rectangle an ordinary frame shows at run time t (microseconds).
    Rect frameAt(double t) const;

protected:
    void Started() override;

private:
    std::shared_ptr<AKRectAccess> mAccess;
    Rect pStartRect;
};
