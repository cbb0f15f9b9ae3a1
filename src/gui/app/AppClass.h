#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class WindowMenuWindow;

// The single application object: start-up order, the launch rule, the
// application-level menu commands and the opening of main windows.
class AppClass : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppClass)

public:
    // What the application object calls outside itself. Each has a working
    // default; the main window, the wizard and tests replace them.
    struct Hooks {
        // A new main window: with a pool file to load, or without one (empty
        // path), which runs the new-pool wizard. The window shows itself;
        // nullptr when the pool was refused or the wizard cancelled. Set by
        // wMainWin::installAsMainWindow; none by default.
        std::function<WindowMenuWindow *(const QString &file)> newMainWindow;
        // After the earlier-editions command opened a pool: give its entries
        // new IDs when it holds any besides The Results.
        std::function<void(WindowMenuWindow *window)> reassignIDs;
        // A plain modal message with an OK button.
        std::function<void(const QString &message)> showMessage;
        // The About box, shown modally.
        std::function<void()> showAbout;
    };

    // Start-up: file types, the application object with its menu bar, and
    // its menu handlers. Returns the object (the same one if already made).
    static AppClass *Startup();

    // The first events of a run: Open, then NewDocument when documents is
    // empty, else one OpenDocument per document (and NewDocument when none of
    // them opened).
    void launch(const QStringList &documents);

    void Event_Open();
    void Event_Close();
    void Event_NewDocument();
    // False when the pool was refused (the refusal has been shown); a refused
    // last pool is forgotten, so the next start does not try it again.
    bool Event_OpenDocument(const QString &file);

    bool AppleAbout_Action();
    bool FileNew_Action();
    bool FileOpen_Action();
    bool FileOpenPreviousVersions_Action();
    bool OpenRecentClearMenu_Action();
    bool WindowBringAlltoFront_Action();
    bool FileQuit_Action();
    // True while Quit asks the windows to close. A window that closes only
    // once work of its pool has ended quits again after it has closed.
    bool quitting() const { return quitting_; }

    void MenuAction_FileNew();
    void MenuAction_FileOpen();
    void MenuAction_FileOpenPrevVers();

    // Opens a document as if the desktop had asked (the OpenDocument event).
    void openDocument(const QString &file);

    // The application's short version text.
    static QString shortVersion();

    Hooks &hooks() { return hooks_; }
    // The default hooks, for tests that changed them.
    static Hooks defaultHooks();

private:
    AppClass();
    void OpenApplication();
    void ApplicationAddMenuHandlers();
    WindowMenuWindow *newMainWindow(const QString &file);
    bool chooseAndOpen(const QString &title, const QString &filter, const QString &failureMessage,
                       WindowMenuWindow **opened);

    Hooks hooks_;
    bool quitting_ = false;
};

// The application object; nullptr before Startup.
AppClass *App();
