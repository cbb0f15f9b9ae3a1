/*
 * Draws a bevelled colour swatch whose bevel swaps light and dark while pressed, and fills it with
 * a darker colour. A press emits MouseDown and sets the pressed flag. A release emits Action only
 * when it happens inside the widget, and then always clears the flag.
 */
#include "gui/controls/SimpleCanvasButton.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

SimpleCanvasButton::SimpleCanvasButton(QWidget *parent) : QWidget(parent) {}

void SimpleCanvasButton::setBackcolor(const QColor &color) {
    backcolor_ = color;
    update();
}

QColor SimpleCanvasButton::pressedColor() const {
    const QColor c = backcolor_.toHsv();
    const double value = std::clamp(c.valueF() - 0.13, 0.0, 1.0);
    // Qt gives hue -1 for greys, and max turns it into 0. The value is clamped: value 0.5 becomes
    // 0.37, while value 0.1 becomes 0 rather than -0.03.
    return QColor::fromHsvF(std::max(0.0f, c.hsvHueF()), c.hsvSaturationF(), float(value));
}

void SimpleCanvasButton::mousePressEvent(QMouseEvent *event) {
    // MouseDown goes out before the flag is set, so its handlers still see buttonPressed() as
    // false. repaint draws the pressed look at once rather than at the next event loop pass.
    emit MouseDown();
    buttonPressed_ = true;
    repaint();
    event->accept();
}

void SimpleCanvasButton::mouseReleaseEvent(QMouseEvent *event) {
    const QPointF pos = event->position();
    // The test is strict, so a release on pixel row or column 0 or beyond the edge cancels the
    // click instead of firing Action.
    if (pos.x() > 0 && pos.x() < width() && pos.y() > 0 && pos.y() < height())
        emit Action();
    buttonPressed_ = false;
    repaint();
    event->accept();
}

void SimpleCanvasButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The top and left edges are white when raised and black when pressed. The bottom and right
    // edges use the darker pair, which is what makes the bevel look raised or sunk.
    p.setPen(buttonPressed_ ? QColor(0, 0, 0) : QColor(255, 255, 255));
    p.drawLine(1, 1, w, 1);
    p.drawLine(1, h - 1, 1, 1);
    p.setPen(buttonPressed_ ? QColor(75, 75, 75) : QColor(140, 140, 140));
    p.drawLine(w - 1, 2, w - 1, h);
    p.drawLine(1, h - 1, w, h - 1);
    // The fill starts 2 pixels in, inside the bevel lines.
    p.fillRect(2, 2, w - 3, h - 3, buttonPressed_ ? pressedColor() : backcolor_);
}
