/*
 * Window menu entries that follow their window through a QPointer: choosing one shows, raises and
 * activates the window, and each enabling pass refreshes the title or removes the entry.
 */
#include "gui/app/WindowMenuItem.h"

#include <QMenu>
#include <QWidget>

#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/WindowMenuWindow.h"

WindowMenuItem::WindowMenuItem(QWidget *window) : QAction(menuOf(WindowMenu())), mWindow(window) {
    setText(window->windowTitle());
    menuOf(WindowMenu())->addAction(this);
    connect(this, &QAction::triggered, this, &WindowMenuItem::Event_Action);
    MenuCommands::addItemEnabler(this, [this] { Event_EnableMenu(); });
}

void WindowMenuItem::Event_Action() {
    if (!mWindow)
        return;
    mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
}

void WindowMenuItem::Event_EnableMenu() {
    // Null for windows that are not a WindowMenuWindow, so for those only destruction, which nulls
    // mWindow, removes the entry.
    auto *listed = qobject_cast<WindowMenuWindow *>(mWindow.data());
    if (!mWindow || (listed && listed->isClosed())) {
        if (QMenu *menu = menuOf(WindowMenu()))
            menu->removeAction(this);
        deleteLater();
        return;
    }
    setText(mWindow->windowTitle());
    setEnabled(true);
}
