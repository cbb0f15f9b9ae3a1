/*
 * Turns a flat table of rows into one tree of menus and actions in a single pass, then hands those
 * same menus to each window's QMenuBar. A row's parent must come earlier in the table than the row
 * itself, because parents are found in a local name-to-menu map that is filled as the loop goes.
 * Every action except separators is indexed by name, and choosing any command action sends its
 * name to MenuCommands::dispatch.
 */
#include "gui/app/MenuBarModel.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "gui/app/MenuCommands.h"

MenuBarModel::MenuBarModel(const QList<MenuTable::Row> &rows, QObject *parent) : QObject(parent) {
    using MenuTable::Kind;
    // Lives only during construction; a parent name that is unknown or not yet seen makes value()
    // return nullptr.
    QHash<QString, QMenu *> menus;
    for (const MenuTable::Row &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromLatin1(row.caption);
        QAction *action = nullptr;
        // Titles and submenus each get a QMenu owned through m_owned, and opening any of them runs
        // the enabling pass first so its items are current.
        if (row.kind == Kind::Title || row.kind == Kind::Submenu) {
            auto *menu = new QMenu(caption);
            menu->setObjectName(name);
            m_owned << menu;
            menus.insert(name, menu);
            action = menu->menuAction();
            QObject::connect(menu, &QMenu::aboutToShow, this, [] { MenuCommands::enableMenuItems(); });
            if (row.kind == Kind::Title)
                m_titles << menu;
            else
                menus.value(QString::fromLatin1(row.parent))->addMenu(menu);
        } else {
            QMenu *parentMenu = menus.value(QString::fromLatin1(row.parent));
            // A separator's "-" in the table only marks it: the menu shows a line, no text.
            action = new QAction(row.kind == Kind::Separator ? QString() : caption, parentMenu);
            if (row.kind == Kind::Separator) {
                action->setSeparator(true);
            } else {
                if (row.shortcut)
                    action->setShortcut(
                        QKeySequence(MenuTable::toPortableShortcut(QString::fromLatin1(row.shortcut)),
                                     QKeySequence::PortableText));
                // Checkability comes from MenuTable by item name, not from the row, and Qt then
                // toggles such items itself when they are chosen.
                action->setCheckable(MenuTable::isCheckable(name));
                // An explicit role replaces Qt's default caption-based guess, so only the rows
                // marked Quit, Preferences or About get those roles.
                if (row.kind == Kind::Quit)
                    action->setMenuRole(QAction::QuitRole);
                else if (row.kind == Kind::Preferences)
                    action->setMenuRole(QAction::PreferencesRole);
                else if (row.kind == Kind::About)
                    action->setMenuRole(QAction::AboutRole);
                else
                    action->setMenuRole(QAction::NoRole);
                QObject::connect(action, &QAction::triggered, this, [name] { MenuCommands::dispatch(name); });
            }
            parentMenu->addAction(action);
        }
        action->setObjectName(name);
        // The flag is stored both on the action and in m_autoEnable; the enabling pass reads it
        // from the hash through autoEnable().
        action->setProperty("autoEnable", row.autoEnable);
        m_actions << action;
        // Separators stay in m_actions but are left out of the name index, so item() never returns
        // one. If two rows share a name, the later row wins in m_byName.
        if (row.kind != Kind::Separator)
            m_byName.insert(name, action);
        m_autoEnable.insert(name, row.autoEnable);
    }
}

// Only the menus are deleted explicitly; command actions were created with their menu as QObject
// parent, so they go with it.
MenuBarModel::~MenuBarModel() {
    qDeleteAll(m_owned);
}

QAction *MenuBarModel::item(const QString &name) const {
    return m_byName.value(name, nullptr);
}

QList<QMenu *> MenuBarModel::allMenus() const {
    return m_owned;
}

bool MenuBarModel::autoEnable(const QString &name) const {
    return m_autoEnable.value(name, false);
}

QMenuBar *MenuBarModel::createMenuBar(QWidget *window) const {
    auto *bar = new QMenuBar(window);
    // Qt's native bar is turned off so each window shows its own QMenuBar. Each bar holds the
    // shared menus themselves, not copies.
    bar->setNativeMenuBar(false);
    for (QMenu *menu : m_titles)
        bar->addMenu(menu);
    return bar;
}
