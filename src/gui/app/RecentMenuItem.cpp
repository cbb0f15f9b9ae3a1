/*
 * Open Recent entries: the constructor places each one in the submenu and registers its enabler,
 * choosing one hands its path to the application unless that file is open already, and the
 * enabling pass removes an entry whose file is gone from the submenu and from RecentFilesMgr.
 */
#include "gui/app/RecentMenuItem.h"

#include <QFileInfo>
#include <QMenu>

#include "gui/app/AppClass.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/RecentFilesMgr.h"
#include "gui/store/TallyhouseGlobalsGui.h"

RecentMenuItem::RecentMenuItem(const QString &File, bool AtTop) : QAction(nullptr), m_file(File) {
    // An empty path leaves the action unparented, untitled and in no menu.
    if (m_file.isEmpty())
        return;
    QMenu *submenu = menuOf(FileOpenRecent());
    setParent(submenu);
    setText(QFileInfo(m_file).fileName());
    const QList<QAction *> actions = submenu->actions();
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
    deleteLater();
}
