/*
 * Base window that joins the Window menu when shown and handles Minimize and Zoom. The constructor
 * registers both command handlers and the enabler with MenuCommands; event() adds a WindowMenuItem
 * on the first show and again after an accepted close, and marks the window closed so that item
 * removes itself at the next enabling pass.
 */
#include "gui/app/WindowMenuWindow.h"

#include <QAction>
#include <QEvent>

#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/WindowMenuManager.h"

WindowMenuWindow::WindowMenuWindow(QWidget *parent) : QMainWindow(parent) {
    MenuCommands::addHandler(this, this, QStringLiteral("WindowMinimize"),
                             [this] { return WindowMinimize_Action(); });
    MenuCommands::addHandler(this, this, QStringLiteral("WindowZoom"),
                             [this] { return WindowZoom_Action(); });
    MenuCommands::addEnabler(this, this, [this] { Event_EnableMenuItems(); });
}

WindowMenuWindow::~WindowMenuWindow() {
    MenuCommands::requestUpdate();
}

bool WindowMenuWindow::event(QEvent *event) {
    const QEvent::Type type = event->type();
    // A window shown again after closing has lost its entry, so it is listed and opened anew; the
    // base class handles the Show afterwards.
    if (type == QEvent::Show && (!m_opened || m_closed)) {
        m_opened = true;
        m_closed = false;
        Event_Open();
    }
    const bool result = QMainWindow::event(event);
    // Checked after the base class has run the close handling, which may reject the event.
    if (type == QEvent::Close && event->isAccepted()) {
        m_closed = true;
        MenuCommands::requestUpdate();
    }
    return result;
}

void WindowMenuWindow::Event_Open() {
    WindowMenuManager::Add(this);
    Open();
}

void WindowMenuWindow::Event_EnableMenuItems() {
    WindowMinimize()->setEnabled(true);
    WindowZoom()->setEnabled(bool(windowFlags() & Qt::WindowMaximizeButtonHint));
    EnableMenuItems();
}

bool WindowMenuWindow::WindowMinimize_Action() {
    WindowMenuManager::Minimize(this);
    return false;
}

void WindowMenuWindow::setZoomed(bool zoomed, const QRect &boundsBeforeZoom) {
    isZoomed_ = zoomed;
    boundsBeforeZoom_ = boundsBeforeZoom;
}

bool WindowMenuWindow::WindowZoom_Action() {
    WindowMenuManager::Zoom(this);
    return false;
}
