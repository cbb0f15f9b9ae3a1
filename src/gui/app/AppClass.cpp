#include "gui/app/AppClass.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <exception>
#include <utility>

#include "core/app/AppPreferences.h"
#include "core/app/FileTypes.h"
#include "core/app/FileTypesReports.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/RecentFilesMgr.h"
#include "gui/app/WindowMenuManager.h"
#include "gui/app/WindowMenuWindow.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/QtPrompter.h"

namespace {
AppClass *&appSlot() {
    static AppClass *slot = nullptr;
    return slot;
}
} // namespace

AppClass *App() {
    return appSlot();
}

AppClass::AppClass() : hooks_(defaultHooks()) {}

AppClass::Hooks AppClass::defaultHooks() {
    Hooks hooks;
    // The main window installs itself here (wMainWin::installAsMainWindow):
    // the application library knows no window class.
    hooks.reassignIDs = [](WindowMenuWindow *) {};
    hooks.showMessage = [](const QString &message) {
        QtPrompter prompter;
        TallyhouseGlobals::MsgBoxTh(prompter, message, QString());
    };
    hooks.showAbout = [] {
        PromptRequest about;
        about.title = QStringLiteral("About Tallyhouse");
        about.message = QStringLiteral("Tallyhouse 2014\nVersion ") + shortVersion();
        QtPrompter().ask(about);
    };
    return hooks;
}

AppClass *AppClass::Startup() {
    if (appSlot())
        return appSlot();
    // The file types exist before any window or dialog.
    FileTypes::Initialize();
    FileTypesReports::Initialize();
    // The application object and its menu bar.
    appSlot() = new AppClass;
    appSlot()->setParent(qApp);
    Menu::instance();
    WindowMenuManager::trackWindowOrder();
    appSlot()->ApplicationAddMenuHandlers();
    return appSlot();
}

void AppClass::ApplicationAddMenuHandlers() {
    const struct {
        const char *name;
        bool (AppClass::*handler)();
    } table[] = {
        {"AppleAbout", &AppClass::AppleAbout_Action},
        {"FileNew", &AppClass::FileNew_Action},
        {"FileOpen", &AppClass::FileOpen_Action},
        {"FileOpenPreviousVersions", &AppClass::FileOpenPreviousVersions_Action},
        {"OpenRecentClearMenu", &AppClass::OpenRecentClearMenu_Action},
        {"WindowBringAlltoFront", &AppClass::WindowBringAlltoFront_Action},
        {"FileQuit", &AppClass::FileQuit_Action},
    };
    for (const auto &row : table) {
        const auto handler = row.handler;
        MenuCommands::addApplicationHandler(QString::fromLatin1(row.name),
                                            [this, handler] { return (this->*handler)(); });
    }
}

void AppClass::launch(const QStringList &documents) {
    Event_Open();
    if (documents.isEmpty()) {
        Event_NewDocument();
        return;
    }
    bool opened = false;
    for (const QString &document : documents)
        opened = Event_OpenDocument(QFileInfo(document).absoluteFilePath()) || opened;
    // Nothing named could be opened (the refusals have been shown): the launch
    // goes on as one without a file, never leaving the program without a window.
    if (!opened)
        Event_NewDocument();
}

void AppClass::Event_Open() {
    RecentFilesMgr::Load();
}

void AppClass::Event_Close() {
    RecentFilesMgr::Save();
}

void AppClass::Event_NewDocument() {
    OpenApplication();
    const QString last = AppPreferences::lastFileOpened();
    const QFileInfo info(last);
    if (!last.isEmpty() && QDir::isAbsolutePath(last) && info.exists() && !info.isDir() &&
        Event_OpenDocument(info.absoluteFilePath()))
        return;
    // No last pool, or it no longer opens (Event_OpenDocument forgot it): a new pool.
    MenuAction_FileNew();
}

bool AppClass::Event_OpenDocument(const QString &file) {
    OpenApplication();
    if (newMainWindow(file))
        return true;
    // A last pool that cannot be opened would be refused again at every start.
    const QString last = AppPreferences::lastFileOpened();
    if (!last.isEmpty() && QFileInfo(last).absoluteFilePath() == QFileInfo(file).absoluteFilePath()) {
        AppPreferences::setValue(QString::fromLatin1(AppPreferences::kLastFileOpened), QString());
        AppPreferences::write();
    }
    return false;
}

void AppClass::openDocument(const QString &file) {
    Event_OpenDocument(file);
}

void AppClass::OpenApplication() {
    QString error;
    if (AppPreferences::open(&error))
        return;
    // The first time there is nothing to keep: work on with an empty store
    // that is never written.
    if (!AppPreferences::isOpen())
        AppPreferences::useEmptyStore();
    hooks_.showMessage(QStringLiteral("ERROR: Problem in OpenApp function."));
}

WindowMenuWindow *AppClass::newMainWindow(const QString &file) {
    return hooks_.newMainWindow ? hooks_.newMainWindow(file) : nullptr;
}

bool AppClass::AppleAbout_Action() {
    if (hooks_.showAbout)
        hooks_.showAbout();
    return true;
}

bool AppClass::FileNew_Action() {
    MenuAction_FileNew();
    return true;
}

bool AppClass::FileOpen_Action() {
    MenuAction_FileOpen();
    return true;
}

bool AppClass::FileOpenPreviousVersions_Action() {
    MenuAction_FileOpenPrevVers();
    return true;
}

bool AppClass::OpenRecentClearMenu_Action() {
    RecentFilesMgr::Clear();
    return true;
}

bool AppClass::WindowBringAlltoFront_Action() {
    WindowMenuManager::BringAllToFront();
    return true;
}

bool AppClass::FileQuit_Action() {
    // Each window may refuse to close (unsaved changes); quit only when all did.
    {
        const QScopedValueRollback<bool> asking(quitting_, true);
        // The pool windows are asked first, in turn: one that closes only once
        // work of its pool has ended keeps what belongs to it on screen (an
        // upload's progress and its Abort).
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : WindowMenuManager::windowOrder())
            if (!window->parentWidget()) // a pool's own dialogs go with it
                windows.append(window);
        bool closed = true;
        for (const QPointer<QWidget> &window : std::as_const(windows)) {
            if (window && !window->close()) {
                closed = false;
                break;
            }
        }
        if (closed)
            QApplication::closeAllWindows();
    }
    if (WindowMenuManager::windowOrder().isEmpty())
        QCoreApplication::quit();
    return true;
}

void AppClass::MenuAction_FileNew() {
    try {
        newMainWindow(QString());
    } catch (const std::exception &) {
        hooks_.showMessage(QStringLiteral("ERROR: Problem in MenuAction_FileNew function."));
    }
}

bool AppClass::chooseAndOpen(const QString &title, const QString &filter, const QString &failureMessage,
                             WindowMenuWindow **opened) {
    try {
        const QString chosen = FileDialogs::chooseOpenFile(
            nullptr, title, AppPreferences::defaultFileDirectory(), FileTypeRegistry::nameFilters(filter));
        if (chosen.isEmpty())
            return false;
        const QFileInfo info(chosen);
        AppPreferences::setDefaultFileDirectory(info.absolutePath());
        *opened = newMainWindow(info.absoluteFilePath());
        return true;
    } catch (const std::exception &) {
        hooks_.showMessage(failureMessage);
        return false;
    }
}

void AppClass::MenuAction_FileOpen() {
    WindowMenuWindow *opened = nullptr;
    chooseAndOpen(
        QStringLiteral("Select a File to Open"), QString::fromLatin1(TallyhouseGlobals::DIALOG_FILTER),
        QStringLiteral("Problem occured opening a file. Be sure this is a Tallyhouse 2014 file."), &opened);
}

void AppClass::MenuAction_FileOpenPrevVers() {
    WindowMenuWindow *opened = nullptr;
    if (chooseAndOpen(QStringLiteral("Select a Tallyhouse file"),
                      QString::fromLatin1(TallyhouseGlobals::DIALOG_FILTER_2005),
                      QStringLiteral("Problem occured opening a file. Be sure this is a 2005 through 2009 "
                                     "Tallyhouse file."),
                      &opened) &&
        opened && hooks_.reassignIDs)
        hooks_.reassignIDs(opened);
}

QString AppClass::shortVersion() {
    return QStringLiteral("2014.1.0");
}
