/*
 * Reads and writes a window's geometry through a PoolSettings::BoundsKey over a FileClass store.
 * restore measures against the window's own screen, or the primary screen when the window has none
 * yet. store writes the current geometry as it stands.
 */
#include "gui/dialogs/StoredBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace StoredBounds {

bool restore(const FileClass &store, const PoolSettings::BoundsKey &key, QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || !key.present(store))
        return false;
    QRect bounds = window->geometry();
    if (!key.get(store, bounds, screen->availableGeometry()))
        return false;
    // The stored position is kept, but the size is grown to at least the window's minimum size, so
    // small stored bounds cannot squeeze the layout.
    window->setGeometry(QRect(bounds.topLeft(), bounds.size().expandedTo(window->minimumSize())));
    return true;
}

void store(FileClass &store, const PoolSettings::BoundsKey &key, const QWidget *window) {
    key.set(store, window->geometry());
}

} // namespace StoredBounds
