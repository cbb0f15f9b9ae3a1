#include "gui/controls/cRectangle.h"

#include <QPainter>
#include <QPainterPath>

cRectangle::cRectangle(QWidget *parent) : QWidget(parent) {}

void cRectangle::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRectF r(0.5, 0.5, width() - 1, height() - 1);
    // The arc is the corner's width and height; Qt takes radii.
    const qreal radius = arc / 2.0;
    p.setRenderHint(QPainter::Antialiasing, radius > 0);
    p.setPen(Qt::NoPen);
    p.setBrush(BackgroundColor);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(BorderColor);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
    emit Paint();
}
