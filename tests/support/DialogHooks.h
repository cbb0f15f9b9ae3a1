#pragma once

#include <functional>

// For the show hooks of dialogs that answer how they ended: a hook that lets
// drive work the dialog (clicks, typing, waiting for replies), then answers
// the dialog's result as exec() would have.
template <typename Dialog> std::function<int(Dialog &)> resultAfter(std::function<void(Dialog &)> drive) {
    return [drive](Dialog &dialog) {
        drive(dialog);
        return dialog.result();
    };
}
