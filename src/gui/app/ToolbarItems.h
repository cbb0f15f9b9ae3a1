#pragma once

#include <QString>

class QAction;
class QPixmap;
class QToolBar;

namespace ToolbarItems {

// Appends a push button (icon from picture, none when it is nullptr) or, with
// a null picture accessor, a separator; every item is enabled, without a help
// tag, and carries its name as object name.
QAction *append(QToolBar *bar, const char *name, const char *caption, QPixmap *(*picture)());

// The item at position of bar, separators counted.
QAction *at(const QToolBar *bar, int position);

} // namespace ToolbarItems
