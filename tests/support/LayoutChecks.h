#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <utility>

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

namespace LayoutChecks {

// The controls of a laid-out page as the user sees them inside window (a
// page of a window that shows it): each named "objectName (class)" with what
// is wrong: a label, button, check box or popup narrower or lower than its
// size hint (its text is cut; a label that wraps its text lower than its
// lines take at its width), a field lower than it needs, two controls that
// overlap, or a control that reaches past its parent's or the window's edge.
inline QStringList misfits(const QWidget *page, const QWidget *window) {
    const auto isControl = [](const QWidget *w) {
        return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
               qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
               qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
               qobject_cast<const QGroupBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
    };
    const auto named = [](const QWidget *w) {
        return QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
    };
    QList<const QWidget *> controls;
    for (const QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !isControl(w))
            continue;
        // The parts of a control (a popup's field, a list's header) belong to it.
        bool part = false;
        for (const QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget())
            if (!qobject_cast<const QGroupBox *>(p) && isControl(p))
                part = true;
        if (!part)
            controls << w;
    }
    QStringList found;
    const QRect windowRect = window->rect();
    for (const QWidget *w : controls) {
        const QSize hint = w->sizeHint();
        const bool textual = qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
                             qobject_cast<const QComboBox *>(w);
        const auto *wrapping = qobject_cast<const QLabel *>(w);
        if (wrapping && !wrapping->wordWrap())
            wrapping = nullptr;
        if (wrapping) {
            // A label that wraps its text needs, at the width it has, the
            // height its lines take (its size hint is for a width it picks).
            const int needed = wrapping->heightForWidth(w->width());
            if (w->width() < w->minimumSizeHint().width() || w->height() < needed)
                found << QStringLiteral("%1: %2 x %3 < wrapped text's %4 x %5")
                             .arg(named(w))
                             .arg(w->width())
                             .arg(w->height())
                             .arg(w->minimumSizeHint().width())
                             .arg(needed);
        } else if (textual && (w->width() < hint.width() || w->height() < hint.height()))
            found << QStringLiteral("%1: %2 x %3 < size hint %4 x %5")
                         .arg(named(w))
                         .arg(w->width())
                         .arg(w->height())
                         .arg(hint.width())
                         .arg(hint.height());
        else if (!textual && w->height() < w->minimumSizeHint().height())
            found << QStringLiteral("%1: %2 high < %3")
                         .arg(named(w))
                         .arg(w->height())
                         .arg(w->minimumSizeHint().height());
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!windowRect.contains(inWindow))
            found << QStringLiteral("%1: reaches past the window's edge").arg(named(w));
        if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
            found << QStringLiteral("%1: reaches past its parent's edge").arg(named(w));
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget *a = controls.at(i);
            const QWidget *b = controls.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                found << QStringLiteral("%1 overlaps %2").arg(named(a), named(b));
        }
    }
    return found;
}

// The controls of a page that take input (buttons, check boxes, fields,
// popups, lists, scroll bars), visible inside window; the parts of a control
// (a list's scroll bar) belong to it and are not named on their own.
inline QList<QWidget *> inputControls(const QWidget *page, const QWidget *window) {
    const auto isInput = [](const QWidget *w) {
        return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
               qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
               qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
               qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w);
    };
    QList<QWidget *> controls;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !isInput(w))
            continue;
        bool part = false;
        for (const QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget())
            if (isInput(p))
                part = true;
        if (!part)
            controls << w;
    }
    return controls;
}

// The controls that a click at their centre does not reach: the widget under
// that point of window is neither the control nor a part of it (another
// control or a label lies on top). Each named "objectName (class): under its
// centre lies objectName (class)".
inline QStringList unclickable(const QWidget *window, const QList<QWidget *> &controls) {
    const auto named = [](const QWidget *w) {
        return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()))
                 : QStringLiteral("nothing");
    };
    QStringList found;
    for (const QWidget *control : controls) {
        const QPoint centre = control->mapTo(window, control->rect().center());
        const QWidget *under = window->childAt(centre);
        if (under != control && !control->isAncestorOf(under))
            found << QStringLiteral("%1: under its centre lies %2").arg(named(control), named(under));
    }
    return found;
}

// A person's click at the centre of control: it arrives at the control's
// window first, where a modal window that blocks that window turns it away
// (a click sent to the widget itself would pass it).
inline void clickAtCentre(QWidget *control) {
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// Waits until the layouts inside window have settled: a round of the event
// loop, with the layout requests still pending delivered, moves, resizes,
// shows or hides none of its widgets. False when they still change after
// timeoutMs. Checks of a laid-out page follow it, so they see the places the
// layouts give and not a moment on the way there.
inline bool waitUntilSettled(const QWidget *window, int timeoutMs = 5000) {
    const auto places = [window] {
        QList<QRect> all;
        for (const QWidget *w : window->findChildren<QWidget *>())
            all << (w->isVisibleTo(window) ? QRect(w->mapTo(window, QPoint(0, 0)), w->size()) : QRect());
        return all;
    };
    QList<QRect> before = places();
    return QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QRect> now = places();
            const bool settled = now == before;
            before = std::move(now);
            return settled;
        },
        timeoutMs);
}

} // namespace LayoutChecks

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
