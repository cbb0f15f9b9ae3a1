#pragma once

#include <QList>
#include <QString>

// The menu bars as data: every item with its place, name, caption, shortcut
// and automatic-enabling flag, in the order the bar is built. The menu bar
// classes build their Qt menus from these rows and nothing else.
namespace MenuTable {

enum class Kind {
    Title,       // a menu of the bar
    Submenu,     // a submenu inside a menu
    Item,        // a plain command
    Separator,   // caption "-"
    Quit,        // quits the application
    Preferences, // the preferences item
    About,       // the application-menu item
};

struct Row {
    const char *parent;   // name of the title or submenu it is appended to; nullptr for a title
    const char *name;     // the key of handlers and accessors
    const char *caption;  // "-" for a separator
    const char *shortcut; // "Cmd+O" style; "" none set empty; nullptr no shortcut set
    bool autoEnable;
    Kind kind;
};

// The application menu bar (File, Edit, View, Brackets, Reports, FTP, Window, Help).
const QList<Row> &menuRows();
// The new-pool wizard's bar (File, Edit).
const QList<Row> &menuBar1Rows();

// "Cmd+Shift+S" -> "Ctrl+Shift+S", "Option" -> "Alt", a bare key "Q" -> "Ctrl+Q".
QString toPortableShortcut(const QString &shortcut);

// The names of the items that code checks (their Qt actions are checkable).
bool isCheckable(const QString &name);

} // namespace MenuTable
