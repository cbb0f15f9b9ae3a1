/*
 * A menu action for one recently used file: it lists itself in the Open Recent submenu and opens
 * its file when chosen, unless that file is already open. Whenever its registered enabler runs, it
 * removes and deletes itself once the file no longer exists.
 */
#include "app/RecentMenuItem.h"

#include <QFileInfo>
#include <QMenu>

#include "app/AppClass.h"
#include "app/MenuAccessors.h"
#include "app/MenuCommands.h"
#include "app/RecentFilesMgr.h"
#include "store/TallyhouseGlobalsGui.h"

RecentMenuItem::RecentMenuItem(const QString &File, bool AtTop) : QAction(nullptr), m_file(File) {
    // An empty path leaves the action without a parent, outside any menu and unconnected.
    if (m_file.isEmpty())
        return;
    QMenu *submenu = menuOf(FileOpenRecent());
    setParent(submenu);
    setText(QFileInfo(m_file).fileName());
    const QList<QAction *> actions = submenu->actions();
    // Without AtTop, or with an empty submenu, the item is appended after the last action.
    if (AtTop && !actions.isEmpty())
        submenu->insertAction(actions.first(), this);
    else
        submenu->addAction(this);
    connect(this, &QAction::triggered, this, &RecentMenuItem::Event_Action);
    MenuCommands::addItemEnabler(this, [this] { Event_EnableMenu(); });
}

void RecentMenuItem::Event_Action() {
    if (TallyhouseGlobals::IsFileOpen(m_file))
        return;
    if (AppClass *app = App())
        app->openDocument(m_file);
}

void RecentMenuItem::Event_EnableMenu() {
    if (QFileInfo::exists(m_file)) {
        setEnabled(true);
        return;
    }
    if (QMenu *submenu = menuOf(FileOpenRecent()))
        submenu->removeAction(this);
    RecentFilesMgr::Remove(this);
    // Deferred deletion keeps this object alive until the enabling pass that called it has
    // returned.
    deleteLater();
}
