#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// Menu commands found by item name. A window, and each panel placed in it,
// registers handlers under item names on its window; the application object
// registers its own. Choosing an item runs the front window's handlers (the
// window's own first, then its panels') until one returns true, then the
// application's. Registrations end with their owner.
//
// The enabling pass runs before any menu of the bar shows, before a key is
// matched against the shortcuts, when the focus changes, and after
// requestUpdate(): items with automatic
// enabling are enabled exactly when the front window or the application has a
// handler for them, the others are disabled; then the item enablers (entries
// of Open Recent and Window) and the front window's enablers
// (EnableMenuItems) run, and may enable, check or retitle any item; last,
// an item that nothing answers (answers()) is disabled again.
namespace MenuCommands {

using Handler = std::function<bool()>;
using Enabler = std::function<void()>;

void addHandler(QWidget *window, QObject *owner, const QString &itemName, Handler handler);
void addApplicationHandler(const QString &itemName, Handler handler);
// The front window's EnableMenuItems step, registered by the window or a panel.
void addEnabler(QWidget *window, QObject *owner, Enabler enabler);
// An item's own EnableMenu step, run in every pass whatever window is in front.
void addItemEnabler(QObject *owner, Enabler enabler);

bool hasHandler(QWidget *window, const QString &itemName);
// Whether choosing the item with window in front would run something: a
// handler of the window or the application, or the focused control's editing
// command. The enabling pass leaves every other item disabled.
bool answers(QWidget *window, const QString &itemName);

// Runs the command of an item name; false when nothing handled it.
bool dispatch(const QString &itemName);

// The enabling pass, now.
void enableMenuItems();
// The enabling pass, once, when control returns to the event loop.
void requestUpdate();

// The window whose handlers serve the menu: the active window, else the
// front-most open window of the Window menu's order.
QWidget *frontWindow();

// Tests: forget the application handlers.
void clearApplicationHandlers();

} // namespace MenuCommands
