#pragma once

#include <memory>

#include "core/controls/AKMoveTask.h"

class QWidget;

// Moving windows and controls with the animation engine.
namespace AKWidgetAnimation {

// Reads and places a widget: a window by its content position and size,
// assigning only the values that change (top, left, width, height in that
// order); a control by all four every time.
std::shared_ptr<AKRectAccess> rectAccess(QWidget *widget);

// Moves a window or control to target over duration seconds along an easing
// curve, on the shared engine. Nothing when the widget is none.
std::shared_ptr<AKMoveTask> Animate(QWidget *widget, const Rect &target, double duration, int easingMethod);

} // namespace AKWidgetAnimation
