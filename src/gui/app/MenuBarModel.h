#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include "core/app/MenuTable.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// A menu bar built once from its table and shared by every window that shows
// it: the menus and their actions exist once, and each window's QMenuBar only
// holds the shared menus, so a check mark, caption or enabled state set
// through one window shows in all of them. Every action carries its item name
// as object name; choosing it runs MenuCommands::dispatch with that name.
class MenuBarModel : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuBarModel)

public:
    ~MenuBarModel() override;

    // The item of that name anywhere in the tree (titles and submenus
    // included, as their menu actions); nullptr when no item has it.
    QAction *item(const QString &name) const;
    // The menus of the bar in bar order.
    const QList<QMenu *> &titles() const { return m_titles; }
    // Every menu and submenu of the bar.
    QList<QMenu *> allMenus() const;
    // The automatic-enabling flag of a named item (false for unknown names).
    bool autoEnable(const QString &name) const;
    // The actions built from the table (separators and menus included).
    const QList<QAction *> &tableActions() const { return m_actions; }

    // A new menu bar for window, holding the shared menus.
    QMenuBar *createMenuBar(QWidget *window) const;

protected:
    explicit MenuBarModel(const QList<MenuTable::Row> &rows, QObject *parent = nullptr);

private:
    QList<QMenu *> m_titles;
    QList<QMenu *> m_owned;
    QList<QAction *> m_actions;
    QHash<QString, QAction *> m_byName;
    QHash<QString, bool> m_autoEnable;
};
