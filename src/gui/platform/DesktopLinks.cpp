/*
 * Opens a web address with the desktop's handler, or with a test opener when one is set, and tells
 * the user through the given Prompter when that fails.
 */
#include "gui/platform/DesktopLinks.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/platform/Prompter.h"

namespace DesktopLinks {

namespace {
std::function<bool(const QUrl &)> &opener() {
    // The opener is empty until setOpener is called, so QDesktopServices is used by default.
    static std::function<bool(const QUrl &)> open;
    return open;
}
} // namespace

bool open(const QUrl &address, Prompter &prompter) {
    const bool opened = opener() ? opener()(address) : QDesktopServices::openUrl(address);
    if (!opened) {
        PromptRequest request = PromptRequest::fromCode(kCannotOpen, 48, QString());
        // The message names the address so the user can open it by hand.
        request.explanation = QStringLiteral("No web browser could be started for ") +
                              address.toDisplayString() +
                              QStringLiteral(". Open it in your browser yourself.");
        prompter.ask(request);
    }
    return opened;
}

void setOpener(std::function<bool(const QUrl &)> open) {
    opener() = std::move(open);
}

} // namespace DesktopLinks
