#pragma once

#include "gui/app/MenuBarModel.h"

// The application menu bar: File, Edit, View, Brackets, Reports, FTP, Window
// and Help. One shared instance is the menu bar of every main window.
class Menu : public MenuBarModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Menu)

public:
    // The shared instance, built at the first call.
    static Menu *instance();
    // The instance when it has been built, else nullptr.
    static Menu *instanceIfBuilt();

private:
    Menu();
};

// The wizard window's menu bar: File with Quit, and Edit.
class MenuBar1 : public MenuBarModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuBar1)

public:
    static MenuBar1 *instance();

private:
    MenuBar1();
};
