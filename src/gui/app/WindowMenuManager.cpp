/*
 * Keeps the application's window order front to back and performs the Window menu's operations on
 * it. An application-wide event filter moves each shown or activated top-level window to the front
 * of a static list of QPointers; windowOrder() reads that list, dropping destroyed and hidden
 * windows and appending visible windows it never saw. BringAllToFront, frontWindow and Zoom work
 * from that order or from screen geometry. trackWindowOrder must run after the QApplication
 * exists, or nothing is followed.
 */
#include "gui/app/WindowMenuManager.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "core/platform/BackgroundTask.h"
#include "gui/app/WindowMenuItem.h"
#include "gui/app/WindowMenuWindow.h"

namespace WindowMenuManager {

namespace {
QList<QPointer<QWidget>> &order() {
    static QList<QPointer<QWidget>> list;
    return list;
}

void moveToFront(QWidget *window) {
    // Drops destroyed windows along with any earlier place of window, so each window appears once.
    order().removeIf([window](const QPointer<QWidget> &w) { return w.isNull() || w == window; });
    order().prepend(window);
}

class OrderTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) &&
            watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::Popup &&
                widget->windowType() != Qt::ToolTip)
                moveToFront(widget);
        }
        // Returning false lets every event go on to its receiver; the filter only observes.
        return false;
    }
};
} // namespace

void trackWindowOrder() {
    static OrderTracker *tracker = nullptr;
    // Installs once; without a QApplication it does nothing and can be called again later.
    if (tracker || !qApp)
        return;
    tracker = new OrderTracker(qApp);
    qApp->installEventFilter(tracker);
}

QList<QWidget *> windowOrder() {
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : order())
        if (!w.isNull() && w->isVisible())
            out << w.data();
    // Windows shown before tracking began go to the back.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !out.contains(w) && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop)
            out << w;
    return out;
}

QWidget *frontWindow() {
    const QList<QWidget *> windows = windowOrder();
    return windows.isEmpty() ? nullptr : windows.first();
}

void Add(QWidget *window) {
    new WindowMenuItem(window);
}

void BringAllToFront() {
    const QList<QWidget *> windows = windowOrder();
    QList<QWidget *> current = windows;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Takes the rearmost window each round and raises it, so the old front ends on top: with
        // A, B, C (front first), C, then B, then A come forward, leaving A, B, C.
        QWidget *rear = current.takeLast();
        rear->show();
        rear->raise();
        rear->activateWindow();
        moveToFront(rear);
        current.prepend(rear);
        BackgroundTask::yield();
    }
}

int FindBestScreen(const QRect &window, const QList<QRect> &screens) {
    if (screens.size() == 1)
        return 0;
    int best = 0;
    int bestOverlap = 0;
    for (qsizetype i = screens.size() - 1; i >= 0; --i) {
        const QRect &s = screens.at(i);
        // Only screens whose vertical span holds the window's top edge qualify; overlap is the
        // shared horizontal width, zero or negative when the two do not meet.
        if (s.top() <= window.top() && window.top() < s.top() + s.height()) {
            const int overlap = std::min(s.left() + s.width(), window.left() + window.width()) -
                                std::max(s.left(), window.left());
            if (overlap > bestOverlap) {
                best = int(i);
                bestOverlap = overlap;
            }
        }
        BackgroundTask::yield();
    }
    return best;
}

int FindBestScreen(QWidget *window) {
    QList<QRect> bounds;
    for (QScreen *screen : QGuiApplication::screens())
        bounds << screen->geometry();
    return FindBestScreen(window->geometry(), bounds);
}

void Minimize(QWidget *window) {
    if (window && (window->windowFlags() & Qt::WindowMinimizeButtonHint))
        window->showMinimized();
}

void Zoom(WindowMenuWindow *window) {
    const int s = FindBestScreen(window);
    // Zooming back restores the saved bounds and keeps them stored.
    if (window->IsZoomed()) {
        window->setGeometry(window->boundsBeforeZoom());
        window->setZoomed(false, window->boundsBeforeZoom());
    } else {
        const QRect before = window->geometry();
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (s < screens.size()) {
            // 22 pixels leave room for the window's title bar above its top edge.
            const QRect area = screens.at(s)->availableGeometry();
            window->setGeometry(area.left(), area.top() + 22, area.width(), area.height() - 22);
        }
        window->setZoomed(true, before);
    }
}

} // namespace WindowMenuManager
