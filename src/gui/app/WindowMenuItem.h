#pragma once

#include <QAction>
#include <QPointer>

// An entry of the Window menu bound to one window: choosing it shows the
// window; at each enabling pass it takes the window's current title, or
// removes itself once the window has closed.
class WindowMenuItem : public QAction {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowMenuItem)

public:
    // Binds the entry to window and appends it to the Window menu.
    explicit WindowMenuItem(QWidget *window);

    QWidget *window() const { return mWindow.data(); }

private:
    void Event_Action();
    void Event_EnableMenu();

    QPointer<QWidget> mWindow;
};
