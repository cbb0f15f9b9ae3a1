#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QToolTip>
#include <QWidget>

// The tooltip a widget shows for the pointer resting at `at` (its own
// coordinates), or an empty text when it shows none. A tooltip still shown
// from before is hidden first (hiding takes a moment).
inline QString toolTipAt(QWidget *widget, QPoint at) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("<an earlier tooltip stays shown>");
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
