#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

// Drags a splitter bar by dx pixels across in steps mouse moves, as the
// window system reports a drag: the pointer follows one path on the screen,
// and each event carries its place relative to where the bar is at that
// moment (the bar moves under the pointer while it is dragged).
inline void dragBar(QWidget *bar, int dx, int steps = 8) {
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    const QPoint start = bar->mapToGlobal(grip);
    const auto send = [bar](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPoint local = global - bar->mapToGlobal(QPoint(0, 0));
        QMouseEvent e(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int k = 1; k <= steps; ++k)
        send(QEvent::MouseMove, start + QPoint(dx * k / steps, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
}
