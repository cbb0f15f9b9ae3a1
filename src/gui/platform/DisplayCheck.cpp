/*
 * Checks the environment before any window is made. A non-empty QT_QPA_PLATFORM, DISPLAY or
 * WAYLAND_DISPLAY counts as a usable display; otherwise it returns the message to print.
 */
#include "gui/platform/DisplayCheck.h"

namespace DisplayCheck {

QString missingDisplayMessage() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral(
        "Tallyhouse 2014 needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are "
        "not set).\nStart it from a desktop session, or run it under a virtual display, for example:\n"
        "  xvfb-run -a scripts/run.sh");
}

} // namespace DisplayCheck
