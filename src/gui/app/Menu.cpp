#include "gui/app/Menu.h"

// The bars live until the process ends: their menus are shown by windows up
// to the last moment, and nothing tears them down before the platform goes.

namespace {
Menu *&menuSlot() {
    static Menu *slot = nullptr;
    return slot;
}
} // namespace

Menu::Menu() : MenuBarModel(MenuTable::menuRows()) {}

Menu *Menu::instance() {
    if (!menuSlot())
        menuSlot() = new Menu;
    return menuSlot();
}

Menu *Menu::instanceIfBuilt() {
    return menuSlot();
}

MenuBar1::MenuBar1() : MenuBarModel(MenuTable::menuBar1Rows()) {}

MenuBar1 *MenuBar1::instance() {
    static MenuBar1 *slot = nullptr;
    if (!slot)
        slot = new MenuBar1;
    return slot;
}
