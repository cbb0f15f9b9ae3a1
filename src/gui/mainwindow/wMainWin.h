#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/pool/EntryTargets.h"
#include "core/pool/PoolDocument.h"
#include "gui/app/WindowMenuWindow.h"
#include "gui/bracket/BracketHost.h"
#include "gui/prefs/PrefsHost.h"

class AutoUpdateControl;
class ExchangeCommands;
class PoolSession;
class MainToolbar;
class ccFTP;
class ccWebEntryForm;
class ccReports;
class Prompter;
class ccImportPage;
class ccDatabase;
class dCloseWait;
class wDatabaseSettings;
class QLabel;
class QProgressBar;
class QStackedWidget;

// The document window: one pool while it is open. It owns the pool's
// PoolSession (the document and the services over it) and shows it: the page panel (bracket editor, reports,
// e-mail manager, import, web entry form, FTP), the main toolbar and the commands of the shared menu bar. It
// is made hidden, loads its pool, and shows itself only when the pool was accepted.
class ccBracketControl;
class ccEmailManager;
class wMainWin : public WindowMenuWindow, public BracketHost, public PrefsHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wMainWin)

public:
    // Where the window goes on a screen's free area: clear of its top by a
    // margin, never wider or taller than the area, never past its edges.
    static QRect placeOnScreen(QRect bounds, const QRect &area, int minimumHeight);
    // Seams for what the window asks of its surroundings (the file dialogs
    // are answered through FileDialogs).
    struct Hooks {
        // Tests: when set, replaces the new-pool wizard with the team list a
        // new pool starts from (nothing: cancelled). Empty runs the wizard.
        std::function<std::optional<QString>()> newPoolTeams;
        // The message boxes of the windows the application opens (nullptr:
        // window-modal boxes of each window).
        Prompter *prompter = nullptr;
    };
    static Hooks &hooks();

    // A window for a pool file: shown when the pool was accepted, else
    // nullptr after the refusal was shown. prompter: the message boxes
    // (nullptr: window-modal boxes of the window).
    static wMainWin *Constructor(const QString &file, Prompter *prompter = nullptr);
    // A window for a new pool set up by the new-pool wizard, or for the pool
    // file chosen in it instead; nullptr when the wizard was cancelled or the
    // chosen pool was refused.
    static wMainWin *Constructor(Prompter *prompter = nullptr);
    // Runs the new-pool wizard over a new hidden window and acts on how it ended.
    static wMainWin *OpenNewStartupWizard(Prompter *prompter);
    // Makes the application open its main windows as this class.
    static void installAsMainWindow();

    ~wMainWin() override;

    PoolDocument &document() const override { return *doc_; }
    PoolSession &session() const { return *session_; }
    // The pool file (absolute path), empty while the pool has none.
    QString documentPath() const;

    // Page panel.
    QStackedWidget *ppWindow() const { return ppWindow_; }
    QWidget *bracketPage() const override;
    QWidget *commandWindow() override { return this; }
    // The bracket editor on page 0 (set once the window has opened).
    ccBracketControl *ccBracket() const { return ccBracket_; }
    // The e-mail manager on page 2 (set once the window has opened).
    ccEmailManager *cclEmailManager() const { return ccEmail_; }
    // The Reports page (page 1; set once the window has opened).
    ccReports *cclReports() const { return ccReports_; }
    MainToolbar *MainToolbar1() const { return toolbar_; }
    // The import page (page 3) and the import and export commands.
    ccImportPage *importPage() const { return importPage_; }
    // The online bracket database panel of the import page.
    ccDatabase *cclDatabase() const { return cclDatabase_; }
    ExchangeCommands *exchange() const { return exchange_; }
    // Shows a page; a page whose panel is not part of the program stays hidden.
    void GoToPanel(int page) override;
    bool pageAvailable(int page) const;
    void GotoBracket() { GoToPanel(0); }

    // Commands.
    void MenuAction_SaveFile();
    bool SaveFileAs();
    bool Download_Results_Action(bool asynchronous) override;
    BusyGate &busyGate() const override;
    bool CheckHTTPSettings();
    // The preferences of this pool (on the page of a toolbar button when one is
    // named); OK applies them and rescores.
    void openPreferences(const QString &page = QString());
    int prefsTakeSelectedEntry() override;
    void prefsApplied(const PrefsApplied &applied) override;
    // The database account window over this window, after the connection
    // question; true when the account was saved. prepare: what the window
    // shows first, when not the pool's account.
    bool SetDatabaseSettings(const std::function<void(wDatabaseSettings &)> &prepare = {});
    void CheckReportStatus();
    void ToggleHelpTags(bool on);
    void DrawBracketBackdrop();
    // The title from the pool's file, and the file for Open Recent.
    void SetMyWindowTitle();
    // Create Web Entry Form: the notice while the pool's teams are not the
    // current year's, then the web entry form page (page 4).
    void MenuAction_CreateWebForm();
    // The online database account window (true when its settings were saved).
    // Asks before a deletion of the selected items of a kind ("Item(s)").
    bool ConfirmDelete(const QString &kind);
    // File > Print: on the bracket page the print options dialog, then the
    // brackets chosen; false on the other pages (their panels print).
    bool MenuAction_FilePrint();
    // The FTP transfer's Abort button; the transfer stops itself.
    void AbortTransfer() {}
    // The FTP page (page 5) and the automatic updates' toggle.
    ccFTP *cclFTP() const { return ccFTP_; }
    AutoUpdateControl *autoUpdate() const { return autoUpdate_; }

protected:
    void EnableMenuItems() override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // True while the opening sequence sizes the window (its resizes are not kept).
    bool initializingFile = true;
    explicit wMainWin(Prompter *prompter);
    void CreateControls();
    void AddMenuHandlers();
    // Binds a menu item, by its name, to a handler of this window.
    void bind(const char *name, std::function<bool()> handler);
    void AddFileMenuHandlers();
    void AddHelpMenuHandlers();
    void AddPageMenuHandlers();
    void SuperWindowOnOpen();
    // The steps after a new pool is in the window.
    void ShowNewPool();
    void attachMailPage();
    void attachReportsPage();
    void attachFtpPage();
    void attachWebFormPage();
    static void loadBracketPictures();
    void CheckFillToResultsBug();
    void ppWindow_Change(int page);
    void MainToolbar1_Action(QAction *item);
    void ReportsButton();
    void savedChanged(bool saved);
    void downloadFinished(bool accepted, const QString &message, const QString &explanation);
    // Shows the results a download stored on the bracket page, once no menu is open.
    void showStoredResults();
    // The entry the bracket page shows and the entries selected.
    QList<int> whatTheBracketShows() const;
    void entriesImported(const QList<int> &select, bool showBracketPage);
    void teamsImported();
    // Rescores and shows the baselines window; afterwards the pool counts as modified.
    void openBaselines();
    PoolDocument::WindowState windowState() const;
    // Asks whether an existing file may be replaced by the save; true for "Replace".
    bool confirmReplace(const QString &path);
    PoolDocument::SaveStatus saveUnderProgress(const QString &path);
    // Whether the window may close: the save question for a modified pool.
    bool askToClose();
    // A close asked while the account's save runs waits for it in a window,
    // then is asked again.
    void closeAfterAccountSave();
    bool openLink(const QString &path);

    std::unique_ptr<Prompter> ownPrompter_;
    Prompter *prompter_ = nullptr;
    std::unique_ptr<PoolSession> session_;
    PoolDocument *doc_ = nullptr; // the session's document
    QStackedWidget *ppWindow_ = nullptr;
    ccBracketControl *ccBracket_ = nullptr;
    ccEmailManager *ccEmail_ = nullptr;
    ccReports *ccReports_ = nullptr;
    ccFTP *ccFTP_ = nullptr;
    ccWebEntryForm *ccWebForm_ = nullptr;
    AutoUpdateControl *autoUpdate_ = nullptr;
    ExchangeCommands *exchange_ = nullptr;
    ccImportPage *importPage_ = nullptr;
    ccDatabase *cclDatabase_ = nullptr;
    MainToolbar *toolbar_ = nullptr;
    QLabel *socketStatus_ = nullptr;
    QProgressBar *socketProgress_ = nullptr;
    int lastPage_ = 0;
    EntryTargets prefsEntry_;         // the entry shown when the preferences opened
    QPointer<dCloseWait> closeWait_;  // a close that waits for the account's save
    bool quitAfterClose_ = false;     // that close was a Quit's
    bool resultsWaitForMenu_ = false; // stored results wait for an open menu to close
};
