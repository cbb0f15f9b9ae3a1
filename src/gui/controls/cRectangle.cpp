/*
 * Paints a rounded rectangle in two passes, fill first and border second, from the arc and colours
 * set by setLook. It then emits Paint after each repaint.
 */
#include "gui/controls/cRectangle.h"

#include <QPainter>
#include <QPainterPath>

cRectangle::cRectangle(QWidget *parent) : QWidget(parent) {}

void cRectangle::setLook(int arc, const QColor &background, const QColor &border) {
    arc_ = arc;
    backgroundColor_ = background;
    borderColor_ = border;
    update();
}

void cRectangle::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The half-pixel offsets centre the one-pixel border on whole pixel rows, keeping it sharp and
    // inside the widget.
    const QRectF r(0.5, 0.5, width() - 1, height() - 1);
    // The arc is the corner's width and height; Qt takes radii.
    const qreal radius = arc_ / 2.0;
    // Antialiasing is turned on only when the corners are rounded; square corners stay sharp
    // without it.
    p.setRenderHint(QPainter::Antialiasing, radius > 0);
    p.setPen(Qt::NoPen);
    p.setBrush(backgroundColor_);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(borderColor_);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
    emit Paint();
}
