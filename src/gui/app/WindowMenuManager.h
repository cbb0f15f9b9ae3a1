#pragma once

#include <QList>
#include <QRect>

class QWidget;
class WindowMenuWindow;

// The Window menu's operations, and the application's window order (front to
// back), which Qt does not report: every top-level window that is shown or
// activated moves to the front of it.
namespace WindowMenuManager {

// Appends an entry for window at the end of the Window menu.
void Add(QWidget *window);

// Brings every visible top-level window to the front, keeping their order.
void BringAllToFront();

// The index into screens (full bounds) of the screen for zooming a window
// with bounds window: the screen holding the window's top edge that overlaps
// it most horizontally; ties go to the higher index; 0 when none qualifies.
int FindBestScreen(const QRect &window, const QList<QRect> &screens);
int FindBestScreen(QWidget *window);

// Minimises window when the window system allows it.
void Minimize(QWidget *window);

// Toggles between the saved bounds and the usable area of the best screen.
void Zoom(WindowMenuWindow *window);

// The visible top-level windows, front to back.
QList<QWidget *> windowOrder();
QWidget *frontWindow();

// Starts following window activation (once; called by the application).
void trackWindowOrder();

} // namespace WindowMenuManager
