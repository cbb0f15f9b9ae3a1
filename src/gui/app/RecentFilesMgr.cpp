/*
 * Keeps the newest-first list of recent pool files as RecentMenuItem objects, loads it from
 * RecentItemsFile and saves it there, and removes dropped entries from the File Open Recent
 * submenu. The long loops yield to BackgroundTask between steps.
 */
#include "gui/app/RecentFilesMgr.h"

#include <QDir>
#include <QMenu>

#include "core/app/RecentItemsFile.h"
#include "core/platform/BackgroundTask.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/RecentMenuItem.h"

namespace RecentFilesMgr {

namespace {
QList<RecentMenuItem *> &items() {
    static QList<RecentMenuItem *> list;
    return list;
}

// Compares cleaned absolute paths ignoring case, so "A/x/../B.pool" and "a/b.pool" match.
bool samePath(const QString &a, const QString &b) {
    return QDir::cleanPath(QDir(a).absolutePath())
               .compare(QDir::cleanPath(QDir(b).absolutePath()), Qt::CaseInsensitive) == 0;
}

void removeAt(qsizetype n) {
    RecentMenuItem *item = items().takeAt(n);
    if (QMenu *submenu = menuOf(FileOpenRecent()))
        submenu->removeAction(item);
    item->deleteLater();
}
} // namespace

const QList<RecentMenuItem *> &Items() {
    return items();
}

QStringList paths() {
    QStringList out;
    for (RecentMenuItem *item : items())
        out << item->File();
    return out;
}

// The new entry goes in first. A scan from the end down to index 1 then removes older copies of
// the same path, and any tail beyond kMaxItems is cut. For example, adding a path already at index
// 3 leaves it only at index 0.
void Add(const QString &f) {
    const QString path = QDir::cleanPath(QDir(f).absolutePath());
    items().prepend(new RecentMenuItem(path, true));
    for (qsizetype n = items().size() - 1; n >= 1; --n) {
        if (samePath(items().at(n)->File(), path))
            removeAt(n);
        BackgroundTask::yield();
    }
    for (qsizetype n = items().size() - 1; n >= RecentItemsFile::kMaxItems; --n)
        removeAt(n);
}

void Clear() {
    for (qsizetype n = items().size() - 1; n >= 0; --n) {
        removeAt(n);
        BackgroundTask::yield();
    }
}

void Load() {
    const QStringList newestFirst = RecentItemsFile::load();
    // Prepending from the last path back to the first keeps the file's newest-first order.
    for (qsizetype n = newestFirst.size() - 1; n >= 0; --n) {
        items().prepend(new RecentMenuItem(newestFirst.at(n), true));
        BackgroundTask::yield();
    }
}

// Only unlinks the item from the list; it neither deletes the item nor touches the submenu.
void Remove(RecentMenuItem *item) {
    items().removeOne(item);
}

bool Save() {
    QString error;
    // A failed save is logged and returned as false, and the list itself is left unchanged.
    if (!RecentItemsFile::save(paths(), &error)) {
        qWarning("The recent items could not be saved: %s", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace RecentFilesMgr
