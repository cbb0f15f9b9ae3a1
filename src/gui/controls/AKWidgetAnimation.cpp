/*
 * Adapts a QWidget to AKRectAccess so that AKCore can animate the widget's geometry. A QPointer
 * holds the widget, so once it is deleted get() returns an empty rect and set() does nothing.
 * Animate returns null for a null widget; otherwise it passes a new adapter and the target rect to
 * the shared AKCore.
 */
#include "gui/controls/AKWidgetAnimation.h"

#include <QPointer>
#include <QWidget>

#include "core/controls/AKCore.h"

namespace AKWidgetAnimation {

namespace {
class WidgetRectAccess : public AKRectAccess {
public:
    explicit WidgetRectAccess(QWidget *widget) : mWidget(widget) {}

    Rect get() const override {
        if (!mWidget)
            return {};
        const QRect g = mWidget->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }

    void set(const Rect &r) override {
        if (!mWidget)
            return;
        // Child widgets take the whole rect in one call, with width and height clamped at 0.
        if (!mWidget->isWindow()) {
            mWidget->setGeometry(r.Left, r.Top, std::max(0, r.Width), std::max(0, r.Height));
            return;
        }
        // Windows change only the parts that differ from the current geometry, and setGeometry is
        // called only when the result differs.
        QRect g = mWidget->geometry();
        if (r.Top != g.y())
            g.moveTop(r.Top);
        if (r.Left != g.x())
            g.moveLeft(r.Left);
        if (r.Width != g.width())
            g.setWidth(std::max(0, r.Width));
        if (r.Height != g.height())
            g.setHeight(std::max(0, r.Height));
        if (g != mWidget->geometry())
            mWidget->setGeometry(g);
    }

private:
    QPointer<QWidget> mWidget;
};
} // namespace

std::shared_ptr<AKRectAccess> rectAccess(QWidget *widget) {
    return std::make_shared<WidgetRectAccess>(widget);
}

std::shared_ptr<AKMoveTask> Animate(QWidget *widget, const Rect &target, double duration, int easingMethod) {
    if (!widget)
        return nullptr;
    return AKCore::shared().Animate(widget, rectAccess(widget), target, duration, easingMethod);
}

} // namespace AKWidgetAnimation
