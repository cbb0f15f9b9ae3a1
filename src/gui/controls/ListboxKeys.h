#pragma once

#include <QString>

class QKeyEvent;

// The key text the list boxes and fields work with: the typed character, or
// for keys that type nothing the control character of the old key codes
// (3 Enter, 8 Backspace, 9 Tab, 13 Return, 27 Escape, 28 to 31 the arrows
// left, right, up, down, 127 Delete).
namespace ListboxKeys {

QString keyText(const QKeyEvent *event);
int keyCode(const QString &key);
// Option, Alt, Control or Command held (Shift does not count).
bool hasCommandModifiers(const QKeyEvent *event);

} // namespace ListboxKeys
