#pragma once

#include <QString>

namespace DisplayCheck {

// Empty when a window can be shown (an X or Wayland display, or a Qt platform
// chosen explicitly); otherwise the message to print before giving up.
QString missingDisplayMessage();

} // namespace DisplayCheck
