/*
 * Keeps a process-wide registry of command handlers and enablers, keyed by window and owner, and
 * runs the dispatch and enabling passes over it. Registrations hold QPointer guards: an entry
 * whose owner is destroyed is skipped at once and removed at the next add, dispatch or pass.
 * Application handlers have no owner and are removed only by clearApplicationHandlers. Adding a
 * handler hooks focus changes and installs an application-wide event filter, and both feed the
 * enabling pass. requestUpdate folds many requests into one deferred pass.
 */
#include "gui/app/MenuCommands.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "gui/app/Menu.h"
#include "gui/app/WindowMenuManager.h"

namespace MenuCommands {

namespace {
// If no owner is given, owner defaults to window. Dispatch and the pass tell a window's own
// entries from its panels' by comparing owner with window.
struct HandlerReg {
    QPointer<QWidget> window;
    QPointer<QObject> owner;
    bool application = false;
    QString name;
    Handler handler;
};

struct EnablerReg {
    QPointer<QWidget> window;
    QPointer<QObject> owner;
    Enabler enabler;
};

// updateQueued is cleared at the start of each pass, so a requestUpdate made during a pass
// schedules another one. focusHooked makes the hook body run only once.
struct Registry {
    QList<HandlerReg> handlers;
    QList<EnablerReg> windowEnablers;
    QList<EnablerReg> itemEnablers;
    bool updateQueued = false;
    bool focusHooked = false;
};

Registry &registry() {
    static Registry r;
    return r;
}

// Drops every entry whose owner QPointer has gone null.
template <typename T> void purge(QList<T> &list) {
    list.removeIf([](const T &reg) { return reg.owner.isNull(); });
}

void purgeHandlers() {
    registry().handlers.removeIf(
        [](const HandlerReg &reg) { return !reg.application && reg.owner.isNull(); });
}

// The standard editing commands go to the focused text control.
const char *editSlot(const QString &name) {
    // Maps only the six standard Edit items to Qt slot signatures. Any other name yields nullptr,
    // which focusHasSlot treats as no.
    static const QHash<QString, const char *> editSlots = {
        {QStringLiteral("EditCut"), "cut()"},     {QStringLiteral("EditCopy"), "copy()"},
        {QStringLiteral("EditPaste"), "paste()"}, {QStringLiteral("EditSelectAll"), "selectAll()"},
        {QStringLiteral("EditUndo"), "undo()"},   {QStringLiteral("EditClear"), "clear()"},
    };
    return editSlots.value(name, nullptr);
}

bool focusHasSlot(const char *signature) {
    QWidget *focus = QApplication::focusWidget();
    // The test looks the signature up in the focused widget's meta-object, so any widget class
    // that declares, say, a copy() slot qualifies.
    return focus && signature && focus->metaObject()->indexOfSlot(signature) >= 0;
}

// Runs the enabling pass just before Qt matches a key against the shortcuts,
// so a shortcut follows the state behind it.
class ShortcutWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // inPass stops the filter from re-entering itself if an enabler sends events. Returning
        // false lets Qt go on to process every event normally.
        if (event->type() == QEvent::ShortcutOverride && !inPass) {
            inPass = true;
            enableMenuItems();
            inPass = false;
        }
        return false;
    }

private:
    bool inPass = false;
};

void hookApplication() {
    // Hooks only once, and only after a QApplication exists; a handler added earlier does not
    // hook, and the next add tries again.
    if (registry().focusHooked || !qApp)
        return;
    registry().focusHooked = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [] { requestUpdate(); });
    qApp->installEventFilter(new ShortcutWatcher(qApp));
}
} // namespace

void addHandler(QWidget *window, QObject *owner, const QString &itemName, Handler handler) {
    hookApplication();
    purgeHandlers();
    // Purging on each add keeps the list from growing with the entries of destroyed panels and
    // windows.
    registry().handlers.append({window, owner ? owner : window, false, itemName, std::move(handler)});
}

void addApplicationHandler(const QString &itemName, Handler handler) {
    hookApplication();
    registry().handlers.append({nullptr, nullptr, true, itemName, std::move(handler)});
}

void addEnabler(QWidget *window, QObject *owner, Enabler enabler) {
    purge(registry().windowEnablers);
    registry().windowEnablers.append({window, owner ? owner : window, std::move(enabler)});
}

void addItemEnabler(QObject *owner, Enabler enabler) {
    purge(registry().itemEnablers);
    registry().itemEnablers.append({nullptr, owner, std::move(enabler)});
}

bool hasHandler(QWidget *window, const QString &itemName) {
    for (const HandlerReg &reg : registry().handlers) {
        if (reg.name != itemName)
            continue;
        // A window handler counts only while its owner lives; when window is null, only
        // application handlers match.
        if (reg.application || (window && reg.window == window && !reg.owner.isNull()))
            return true;
    }
    return false;
}

bool dispatch(const QString &itemName) {
    purgeHandlers();
    QWidget *front = frontWindow();
    // Copies: a handler may register or remove others while it runs.
    QList<HandlerReg> own, panels, app;
    for (const HandlerReg &reg : registry().handlers) {
        if (reg.name != itemName)
            continue;
        if (reg.application)
            app << reg;
        else if (front && reg.window == front)
            (reg.owner == front ? own : panels) << reg;
    }
    // The order is the window's own handlers, then its panels', then the application's. The first
    // handler to return true ends the search, so if the window's FileClose handler returns true,
    // no application FileClose runs.
    for (const QList<HandlerReg> *list : {&own, &panels, &app}) {
        for (const HandlerReg &reg : *list) {
            // Checked again because an earlier handler in this same loop may have destroyed this
            // owner.
            if (!reg.application && reg.owner.isNull())
                continue;
            if (reg.handler && reg.handler())
                return true;
        }
    }
    // Reached only when no handler took the item. "copy()" is cut to "copy", the bare name
    // invokeMethod expects, and the result is whether that call succeeded.
    if (const char *slot = editSlot(itemName); focusHasSlot(slot)) {
        QByteArray method(slot);
        method.chop(2);
        return QMetaObject::invokeMethod(QApplication::focusWidget(), method.constData());
    }
    return false;
}

void enableMenuItems() {
    // Cleared first, so a queued timer that fires after this pass finds nothing left to do.
    registry().updateQueued = false;
    QWidget *front = frontWindow();
    // Only the shared application bar takes part, so MenuBar1's items are never touched here. If
    // that bar is not built yet, this step is skipped.
    for (MenuBarModel *bar : {static_cast<MenuBarModel *>(Menu::instanceIfBuilt())}) {
        if (!bar)
            continue;
        for (QAction *action : bar->tableActions()) {
            if (action->isSeparator())
                continue;
            const QString name = action->objectName();
            // Menu and submenu actions are always enabled so a menu can open and start its own
            // pass.
            if (action->menu()) {
                action->setEnabled(true);
                continue;
            }
            // An item with autoEnable true and a handler on the front window or the application
            // starts enabled. With autoEnable false it starts disabled whatever handlers exist,
            // until an enabler turns it on.
            bool enabled = bar->autoEnable(name) && hasHandler(front, name);
            if (const char *slot = editSlot(name))
                enabled = enabled || focusHasSlot(slot);
            if (name == QLatin1String("FileQuit"))
                enabled = true;
            action->setEnabled(enabled);
        }
    }
    purge(registry().itemEnablers);
    // Iterates a copy because an enabler may register or purge enablers while it runs.
    const QList<EnablerReg> items = registry().itemEnablers;
    for (const EnablerReg &reg : items)
        if (!reg.owner.isNull())
            reg.enabler();
    purge(registry().windowEnablers);
    QList<EnablerReg> own, panels;
    for (const EnablerReg &reg : registry().windowEnablers) {
        if (front && reg.window == front)
            (reg.owner == front ? own : panels) << reg;
    }
    for (const QList<EnablerReg> *list : {&own, &panels})
        for (const EnablerReg &reg : *list)
            if (!reg.owner.isNull())
                reg.enabler();
    // Whatever an enabler decided, an item that nothing would answer stays off.
    for (MenuBarModel *bar : {static_cast<MenuBarModel *>(Menu::instanceIfBuilt())}) {
        if (!bar)
            continue;
        // This overrides any enabler that switched on an item with neither a handler nor a focused
        // editing slot behind it. FileQuit always survives because answers() accepts it
        // unconditionally.
        for (QAction *action : bar->tableActions())
            if (action->isEnabled() && !action->isSeparator() && !action->menu() &&
                !answers(front, action->objectName()))
                action->setEnabled(false);
    }
}

bool answers(QWidget *window, const QString &itemName) {
    if (itemName == QLatin1String("FileQuit") || hasHandler(window, itemName))
        return true;
    const char *slot = editSlot(itemName);
    return slot && focusHasSlot(slot);
}

void requestUpdate() {
    // While one pass is queued, further calls return at once; without a qApp nothing is scheduled.
    if (registry().updateQueued || !qApp)
        return;
    registry().updateQueued = true;
    QTimer::singleShot(0, qApp, [] {
        // The flag is tested again because a direct enableMenuItems call made in between has
        // already done the work.
        if (registry().updateQueued)
            enableMenuItems();
    });
}

QWidget *frontWindow() {
    // Falls back to the Window menu's order when no window is active, for example while the
    // application is in the background.
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return WindowMenuManager::frontWindow();
}

void clearApplicationHandlers() {
    registry().handlers.removeIf([](const HandlerReg &reg) { return reg.application; });
}

} // namespace MenuCommands
