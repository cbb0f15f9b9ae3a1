#pragma once

#include <QString>

#include <functional>

class Prompter;
class QUrl;

// Web pages opened in the desktop's default browser (the help links, the
// About box's link). When no browser can be started the user is told so.
namespace DesktopLinks {

inline const QString kCannotOpen = QStringLiteral("The web page could not be opened.");

// Opens address; false, after showing kCannotOpen with the address, when the
// desktop could not open it.
bool open(const QUrl &address, Prompter &prompter);

// Tests: what hands an address to the desktop (QDesktopServices by default;
// an empty function restores it).
void setOpener(std::function<bool(const QUrl &)> opener);

} // namespace DesktopLinks
