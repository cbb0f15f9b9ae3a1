#include "gui/dialogs/StoredBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/store/FileClass.h"

namespace StoredBounds {

bool restore(const FileClass &store, const QString &key, QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || !store.HasKey(key))
        return false;
    QRect bounds = window->geometry();
    if (!store.GetWindow(key, bounds, screen->availableGeometry()))
        return false;
    window->setGeometry(QRect(bounds.topLeft(), bounds.size().expandedTo(window->minimumSize())));
    return true;
}

void store(FileClass &store, const QString &key, const QWidget *window) {
    store.SetWindow(key, window->geometry());
}

} // namespace StoredBounds
