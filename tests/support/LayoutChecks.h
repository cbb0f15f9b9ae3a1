#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// For tests of laid-out windows: the labels and buttons inside a window that
// are smaller than their text needs (named "objectName: width x height < needed").
inline QStringList clippedControls(const QWidget *window) {
    QStringList clipped;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (!qobject_cast<const QLabel *>(control) && !qobject_cast<const QAbstractButton *>(control))
            continue;
        const QSize needed = control->minimumSizeHint();
        if (control->width() < needed.width() || control->height() < needed.height())
            clipped << QStringLiteral("%1: %2 x %3 < %4 x %5")
                           .arg(control->objectName())
                           .arg(control->width())
                           .arg(control->height())
                           .arg(needed.width())
                           .arg(needed.height());
    }
    return clipped;
}

// Sets the application's font to a larger size for its lifetime.
class LargerApplicationFont {
public:
    explicit LargerApplicationFont(qreal factor) : saved_(QApplication::font()) {
        QFont larger = saved_;
        larger.setPointSizeF(saved_.pointSizeF() * factor);
        QApplication::setFont(larger);
    }
    ~LargerApplicationFont() { QApplication::setFont(saved_); }
    LargerApplicationFont(const LargerApplicationFont &) = delete;
    LargerApplicationFont &operator=(const LargerApplicationFont &) = delete;

private:
    QFont saved_;
};
