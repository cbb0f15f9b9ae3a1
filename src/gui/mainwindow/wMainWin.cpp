#include "gui/mainwindow/wMainWin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "core/app/AppPreferences.h"
#include "core/app/TipsText.h"
#include "core/ftp/FtpSession.h"
#include "core/mail/SmtpAccount.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/NewPoolWizard.h"
#include "core/prefs/ProxySettings.h"
#include "core/resources/ResourceText.h"
#include "core/session/AccountSaver.h"
#include "core/session/PoolSession.h"
#include "core/session/ResultsDownload.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/MakerServer.h"
#include "core/webdb/OnlineDatabase.h"
#include "gui/app/AppClass.h"
#include "gui/app/MainToolbar.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/RecentFilesMgr.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/bracket/ccBracketInfo.h"
#include "gui/dialogs/wBrowser.h"
#include "gui/dialogs/wMessage.h"
#include "gui/dialogs/wTips.h"
#include "gui/exchange/ExchangeCommands.h"
#include "gui/exchange/ccImportPage.h"
#include "gui/ftp/AutoUpdateControl.h"
#include "gui/ftp/ccFTP.h"
#include "gui/mail/ccEmailManager.h"
#include "gui/mainwindow/dCloseWait.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/QtProgress.h"
#include "gui/platform/QtPrompter.h"
#include "gui/prefs/ccScoring.h"
#include "gui/prefs/dHTTP_Settings.h"
#include "gui/prefs/wPrefsWin.h"
#include "gui/print/PrintModule.h"
#include "gui/print/dPrint.h"
#include "gui/reports/ccReports.h"
#include "gui/resources/ResourcePictures.h"
#include "gui/scoringui/wBaselines.h"
#include "gui/store/TallyhouseGlobalsGui.h"
#include "gui/teams/ccTeamsPage.h"
#include "gui/teams/wImportTeams.h"
#include "gui/webdb/ccDatabase.h"
#include "gui/webdb/wDatabaseSettings.h"
#include "gui/webform/ccWebEntryForm.h"
#include "gui/wizard/WizardPanels.h"
#include "gui/wizard/wWizard.h"

namespace {
constexpr int kPages = 6;
const char *const kPageNames[kPages] = {"pageBracket", "cclReports",      "cclEmailManager",
                                        "pageImport",  "cclWebEntryForm", "cclFTP"};

// Calls closed once, when the popup hides or goes.
class PopupClosing : public QObject {
public:
    PopupClosing(QWidget *popup, std::function<void()> closed) : QObject(popup), closed_(std::move(closed)) {
        popup->installEventFilter(this);
    }
    ~PopupClosing() override { fire(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            fire();
            deleteLater();
        }
        return false;
    }

private:
    void fire() {
        if (const std::function<void()> closed = std::exchange(closed_, {}))
            closed();
    }
    std::function<void()> closed_;
};

} // namespace

wMainWin::Hooks &wMainWin::hooks() {
    static Hooks h{{}, nullptr};
    return h;
}

// ---------------------------------------------------------------- construction

wMainWin::wMainWin(Prompter *prompter) : WindowMenuWindow(nullptr) {
    if (!prompter) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;
    session_ = std::make_unique<PoolSession>(*prompter_);
    doc_ = &session_->document();
    setObjectName(QStringLiteral("wMainWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout: a resizable document window, hidden until its pool is loaded.
    setWindowTitle(QStringLiteral("Untitled"));
    resize(976, 725);
    setMinimumSize(550, 400);
    setMaximumSize(32000, 32000);
    setMenuBar(Menu::instance()->createMenuBar(this));
    CreateControls();
    AddMenuHandlers();
    connect(doc_, &PoolDocument::savedChanged, this, &wMainWin::savedChanged);
    connect(doc_, &PoolDocument::entriesChanged, this, [] { MenuCommands::requestUpdate(); });
    connect(doc_, &PoolDocument::socketStatusChanged, this, [this](const QString &status, bool busy) {
        socketStatus_->setText(status);
        socketProgress_->setVisible(busy);
    });
    connect(session_.get(), &PoolSession::resultsDownloaded, this, &wMainWin::downloadFinished);
    // Results a download stored (the manager's or an automatic update's) are
    // what the bracket page shows next.
    connect(&session_->resultsDownload(), &ResultsDownload::resultsStored, this,
            &wMainWin::showStoredResults);
    // Offered after a click or a download: opened once that work has ended.
    connect(doc_, &PoolDocument::baselinesOffered, this, &wMainWin::openBaselines, Qt::QueuedConnection);
}

wMainWin::~wMainWin() {
    // The pages and the automatic-update toggle show the session's services:
    // they go before it.
    delete autoUpdate_;
    delete ppWindow_;
}

void wMainWin::CreateControls() {
    ppWindow_ = new QStackedWidget(this);
    ppWindow_->setObjectName(QStringLiteral("ppWindow"));
    // Each page holds the panel of its subsystem once that panel exists.
    for (int page = 0; page < kPages; ++page) {
        auto *pane = new QWidget(ppWindow_);
        pane->setObjectName(QLatin1String(kPageNames[page]));
        ppWindow_->addWidget(pane);
    }
    setCentralWidget(ppWindow_);
    connect(ppWindow_, &QStackedWidget::currentChanged, this, &wMainWin::ppWindow_Change);

    // Page 3: the import page.
    exchange_ = new ExchangeCommands(this, *doc_, *prompter_, this);
    exchange_->setBusyGate(&session_->busyGate());
    auto *importLayout = new QVBoxLayout(ppWindow_->widget(3));
    importLayout->setContentsMargins(0, 0, 0, 0);
    importPage_ = new ccImportPage(*exchange_, ppWindow_->widget(3));
    importLayout->addWidget(importPage_);
    connect(exchange_, &ExchangeCommands::poolEntriesChanged, this, &wMainWin::entriesImported);
    auto *databaseLayout = new QVBoxLayout(importPage_->databaseArea());
    databaseLayout->setContentsMargins(0, 0, 0, 0);
    cclDatabase_ = new ccDatabase(importPage_->databaseArea());
    databaseLayout->addWidget(cclDatabase_);
    connect(exchange_, &ExchangeCommands::teamsImported, this, &wMainWin::teamsImported);
    exchange_->setImportTeamsWindow([this] {
        int outcome = wImportTeams::Closed;
        {
            wImportTeams window(
                *doc_, [this] { return CheckHTTPSettings(); }, this, &session_->busyGate());
            outcome = window.run();
        }
        if (outcome == wImportTeams::Imported)
            teamsImported();
        else if (outcome == wImportTeams::ImportFromFile)
            exchange_->File_Import_Teams();
    });

    toolbar_ = new MainToolbar(this);
    toolbar_->setObjectName(QStringLiteral("MainToolbar1"));
    addToolBar(Qt::TopToolBarArea, toolbar_);
    connect(toolbar_, &QToolBar::actionTriggered, this, &wMainWin::MainToolbar1_Action);

    // The download's status line and progress bar; the line is empty until a
    // download has something to say.
    socketStatus_ = new QLabel(this);
    socketStatus_->setObjectName(QStringLiteral("socket_status"));
    // The status comes from the server: never markup.
    socketStatus_->setTextFormat(Qt::PlainText);
    socketProgress_ = new QProgressBar(this);
    socketProgress_->setObjectName(QStringLiteral("socket_pb"));
    socketProgress_->setRange(0, 0);
    socketProgress_->setMaximumWidth(120);
    socketProgress_->hide();
    statusBar()->addWidget(socketStatus_, 1);
    statusBar()->addPermanentWidget(socketProgress_);
}

void wMainWin::AddMenuHandlers() {
    AddFileMenuHandlers();
    AddHelpMenuHandlers();
    AddPageMenuHandlers();
}

void wMainWin::bind(const char *name, std::function<bool()> handler) {
    MenuCommands::addHandler(this, this, QLatin1String(name), std::move(handler));
}

// Results, imports, the web entry form, closing, saving and printing.
void wMainWin::AddFileMenuHandlers() {
    bind("BracketsDownloadResults", [this] {
        Download_Results_Action(true);
        return true;
    });
    bind("BracketsImport", [this] {
        ppWindow_->setCurrentIndex(3);
        return true;
    });
    bind("FileCreateWebEntryForm", [this] {
        MenuAction_CreateWebForm();
        return true;
    });
    bind("FileClose", [this] {
        close();
        return true;
    });
    bind("FileSave", [this] {
        MenuAction_SaveFile();
        return true;
    });
    bind("FileSaveAs", [this] {
        SaveFileAs();
        return true;
    });
    bind("FilePrint", [this] { return MenuAction_FilePrint(); });
    // Building the web site from another page runs on the Reports page (which
    // brings the report data up to date as it is entered); the page shown
    // before comes back afterwards.
    for (const char *name : {"WebReportsCreateAll", "WebReportsReBuildWebsite"}) {
        bind(name, [this, name] {
            const int page = ppWindow_->currentIndex();
            if (page == 1 || !ccReports_)
                return false; // the Reports page's own command
            ppWindow_->setCurrentIndex(1);
            const bool done = MenuCommands::dispatch(QLatin1String(name));
            ppWindow_->setCurrentIndex(page);
            return done;
        });
    }
    bind("FilePageSetup", [] {
        PrintModule::CallPageSetup();
        return true;
    });
}

// The documentation, the tips, the links to our web site and the help tags.
void wMainWin::AddHelpMenuHandlers() {
    bind("HelpDocumentation", [] {
        wBrowser::OpenDocumentation();
        return true;
    });
    bind("HelpShowTips", [this] {
        // Reading the tips changes nothing in the pool (the window remembers its own state).
        wTips::ShowTips(*doc_, Resources::_x_TallyhouseTips::TallyhouseTips(), this);
        return true;
    });
    bind("HelpCheckForLatestRelease", [this] { return openLink(QString()); });
    bind("HelpContactUs", [this] { return openLink(QStringLiteral("mail/contactus.php")); });
    bind("HelpSubmitBugReport", [this] { return openLink(QStringLiteral("mail/bugreport.php")); });
    bind("HelpSubmitFeatureRequest", [this] { return openLink(QStringLiteral("mail/feature_request.php")); });
    bind("OnTheWebQuickStart", [this] { return openLink(QStringLiteral("documentation/quickstart.htm")); });
    bind("HelpHelpTags", [this] {
        // The item has already toggled its own check mark.
        const bool on = HelpHelpTags()->isChecked();
        ToggleHelpTags(on);
        doc_->changeSettings([on](FileClass &store) { PoolSettings::displayHelpTags.set(store, on); });
        return true;
    });
}

// The pages of the window, the preferences, the baselines and the splitters.
void wMainWin::AddPageMenuHandlers() {
    bind("ShowBrackets", [this] {
        GotoBracket();
        return true;
    });
    bind("ShowReports", [this] {
        ppWindow_->setCurrentIndex(1);
        return true;
    });
    bind("EditPreferences", [this] {
        openPreferences();
        return true;
    });
    // The reports page's print options: the preferences on their Reports page.
    bind("EditPreferencesReports", [this] {
        openPreferences(QStringLiteral("tbReports"));
        return true;
    });
    bind("ToolsBaselines", [this] {
        openBaselines();
        return true;
    });
    bind("ShowPoolManager", [this] {
        ppWindow_->setCurrentIndex(2);
        return true;
    });
    exchange_->AddMenuHandlers();
    bind("ViewResetSplitterViews", [this] {
        if (ccBracket_)
            ccBracket_->setSplitterPosition(150);
        if (ccEmail_)
            ccEmail_->setSplitterPosition(ccEmailManager::kSplitterResetPosition);
        if (ccReports_)
            ccReports_->setSplitterPosition(190);
        // Resetting the splitters counts as a change of the pool.
        doc_->markModified();
        return true;
    });
}

wMainWin *wMainWin::Constructor(const QString &file, Prompter *prompter) {
    auto *window = new wMainWin(prompter);
    window->initializingFile = true;
    auto progress = std::make_unique<QtProgress>(window);
    window->doc_->setProgress(progress.get());
    const PoolDocument::OpenResult opened = window->doc_->OpenFileData(file);
    window->doc_->setProgress(nullptr);
    if (!opened.opened()) {
        // The one text of a refused open, from the document.
        if (!opened.message.isEmpty())
            TallyhouseGlobals::MsgBoxTh(*window->prompter_, opened.message, opened.explanation);
        delete window;
        return nullptr;
    }
    loadBracketPictures();
    window->SetMyWindowTitle();
    window->SuperWindowOnOpen();
    // A page this program does not have opens as the bracket page.
    window->GoToPanel(window->doc_->storedPage());
    RecentFilesMgr::Add(QFileInfo(file).absoluteFilePath());
    window->doc_->SetSaved(true);
    // The repair changes picks: the pool is then modified.
    window->CheckFillToResultsBug();
    if (PoolSettings::showTipsAtStartup.get(window->doc_->store()))
        wTips::ShowTips(*window->doc_, Resources::_x_TallyhouseTips::TallyhouseTips(), window);
    return window;
}

wMainWin *wMainWin::Constructor(Prompter *prompter) {
    if (hooks().newPoolTeams) {
        const std::optional<QString> teams = hooks().newPoolTeams();
        if (!teams)
            return nullptr;
        auto *window = new wMainWin(prompter);
        window->doc_->OpenNewFile(*teams);
        window->ShowNewPool();
        return window;
    }
    return OpenNewStartupWizard(prompter);
}

wMainWin *wMainWin::OpenNewStartupWizard(Prompter *prompter) {
    // The window is made hidden with a new, empty pool that the wizard writes into.
    auto *window = new wMainWin(prompter);
    try {
        int result = wWizard::Cancelled;
        QString file;
        {
            wWizard wizard(*window->doc_, Keyrings::applicationKeyring(), nullptr, prompter);
            result = wizard.exec();
            file = wizard.state().file();
            if (result == wWizard::NewPool)
                wizard.state().createPool();
        }
        switch (result) {
        case wWizard::NewPool:
            window->ShowNewPool();
            return window;
        case wWizard::OpenFile:
            // The chosen file replaces the new pool whole, in a window of its own.
            delete window;
            return Constructor(file, prompter);
        default:
            break;
        }
    } catch (const std::exception &) {
        TallyhouseGlobals::MsgBoxTh(*window->prompter_, QStringLiteral("ERROR: Problem occured in Wizard"),
                                    QString());
    }
    delete window;
    return nullptr;
}

void wMainWin::ShowNewPool() {
    loadBracketPictures();
    SetMyWindowTitle();
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        QRect bounds = geometry();
        if (area.width() < bounds.width())
            bounds.setLeft(area.left()), bounds.setWidth(area.width());
        if (area.height() < bounds.height())
            bounds.setHeight(area.height() - 50), bounds.moveTop(area.top() + 50);
        setGeometry(bounds);
    }
    SuperWindowOnOpen();
}

void wMainWin::installAsMainWindow() {
    // The settings panels that the new-pool wizard hosts are lent to it here,
    // one WizardPanels registration each, by the parts that own them.
    WizardPanels::setScoringPanel([](PoolDocument &pool, QWidget *parent) {
        auto *panel = new ccScoring(parent);
        panel->Initialize(pool);
        return WizardPanels::Panel{panel, [panel] { panel->ApplyScoringChanges(); }};
    });
    WizardPanels::setInternetSettings([](PoolDocument &pool, QWidget *) {
        dHTTP_Settings dialog(pool);
        dialog.run();
    });
    if (AppClass *app = App()) {
        app->hooks().newMainWindow = [](const QString &file) -> WindowMenuWindow * {
            return file.isEmpty() ? Constructor(hooks().prompter) : Constructor(file, hooks().prompter);
        };
        // A pool of an earlier edition gets consecutive IDs in list order.
        app->hooks().reassignIDs = [](WindowMenuWindow *window) {
            if (auto *main = qobject_cast<wMainWin *>(window))
                main->document().ReAssignIDs();
        };
    }
}

void wMainWin::loadBracketPictures() {
    using Accessor = QPixmap *(*)();
    static const Accessor pictures[10] = {
        &Pictures::_x_BlueLtRd::BlueLtRd,     &Pictures::_x_BlueDkRd::BlueDkRd,
        &Pictures::_x_SilverLtSq::SilverLtSq, &Pictures::_x_SilverDkSq::SilverDkSq,
        &Pictures::_x_BlueLtSq::BlueLtSq,     &Pictures::_x_BlueDkSq::BlueDkSq,
        &Pictures::_x_LimeLtRd::LimeLtRd,     &Pictures::_x_LimeDkRd::LimeDkRd,
        &Pictures::_x_RedltSq::RedltSq,       &Pictures::_x_RedDkSq::RedDkSq};
    QList<QImage> &images = TallyhouseGlobals::button_image();
    for (int i = 0; i < 10; ++i) {
        const QPixmap *picture = pictures[i]();
        images[i] = picture ? picture->toImage() : QImage();
    }
    // The choice comes from the preferences file: anything but 0-9 takes the default.
    const auto chosen = [](const char *key, int fallback) {
        const int n = TallyhouseGlobals::SystemPrefs().GetInteger(QLatin1String(key), fallback);
        return n >= 0 && n <= 9 ? n : fallback;
    };
    const auto slotPicture = [&images](int n) {
        QImage picture = images.at(n);
        if (TallyhouseGlobals::Set_Transparency(n) == 1 && !picture.isNull()) {
            // White shows the window behind the slot.
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                        line[x] = 0;
            }
        }
        return picture;
    };
    TallyhouseGlobals::bkt_pic1() = slotPicture(chosen("Bracket Bkgd Empty", 8));
    TallyhouseGlobals::bkt_pic2() = slotPicture(chosen("Bracket Bkgd With Text", 2));
}

QRect wMainWin::placeOnScreen(QRect bounds, const QRect &area, int minimumHeight) {
    // Clear of the top of the screen, where the menu bar and title sit.
    constexpr int margin = 78;
    if (bounds.top() < area.top() + margin)
        bounds.moveTop(area.top() + margin);
    if (area.width() < bounds.left() + bounds.width()) {
        bounds.setWidth(area.width());
        bounds.moveLeft(area.left());
    }
    if (area.height() < bounds.height()) {
        bounds.setHeight(area.height() - margin);
        bounds.moveTop(area.top() + margin);
    }
    // Whatever was stored or adjusted, the window lies on the screen's free area.
    bounds.setWidth(qMin(bounds.width(), area.width()));
    if (bounds.right() > area.right())
        bounds.moveRight(area.right());
    if (bounds.left() < area.left())
        bounds.moveLeft(area.left());
    if (bounds.bottom() > area.bottom())
        bounds.setBottom(area.bottom());
    if (bounds.height() < minimumHeight) {
        // Too short after the margin: the margin gives way first.
        bounds.setTop(qMax(area.top(), area.bottom() - minimumHeight + 1));
        bounds.setBottom(area.bottom());
    }
    return bounds;
}

void wMainWin::SuperWindowOnOpen() {
    // Every pool starts bracket printing from the platform's page setup.
    PrintModule::ResetPageSetup();
    // Page 0 is the bracket editor, which then shows The Results.
    ccBracket_ = ccBracketControl::attachTo(*this);
    ccBracket_->setResultsUploader(session_->resultsUploader());
    importPage_->setSplitterPosition(PoolSettings::splitterDatabasePosition.get(doc_->store()));
    // The database panel reads "Import New Only" from the pool now in the window.
    cclDatabase_->SetInterfaces(*doc_, *prompter_, Keyrings::applicationKeyring(),
                                {[this] { return CheckHTTPSettings(); },
                                 [this] { return SetDatabaseSettings(); },
                                 [this](const QList<int> &select) { entriesImported(select, true); },
                                 &session_->busyGate(), &session_->accountSaver()});
    attachReportsPage();
    attachMailPage();
    attachFtpPage();
    attachWebFormPage();
    toolbar_->tbWebForm()->setEnabled(pageAvailable(4));
    ToggleHelpTags(PoolSettings::displayHelpTags.get(doc_->store()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        QRect bounds = geometry();
        if (!PoolSettings::bracketWindow.present(doc_->store()))
            // The entry list opens wider than the bracket page's design: so does the window.
            bounds.setWidth(bounds.width() + qMax(0, ccBracket_->splitterPosition() - 140));
        PoolSettings::bracketWindow.get(doc_->store(), bounds, area);
        bounds = placeOnScreen(bounds, area, minimumHeight());
        setGeometry(bounds);
    }
    DrawBracketBackdrop();
    show();
}

void wMainWin::attachReportsPage() {
    QWidget *pane = ppWindow_->widget(1);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    ccReports_ = new ccReports(pane);
    layout->addWidget(ccReports_);
    ccReports_->Initialize(*session_, *prompter_, this, [this] { return ppWindow_->currentIndex() == 1; });
    ccReports_->setEntrySelection(
        [this] { return ccBracket_ ? ccBracket_->selectedEntries() : QList<int>(); });
}

void wMainWin::attachMailPage() {
    QWidget *pane = ppWindow_->widget(2);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    ccEmail_ = new ccEmailManager(pane);
    layout->addWidget(ccEmail_);
    ccEmail_->setAttachmentProvider(session_.get());
    ccEmail_->Initialize(*doc_, session_->mailSender(), Keyrings::applicationKeyring());
}

void wMainWin::attachWebFormPage() {
    QWidget *pane = ppWindow_->widget(4);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    ccWebForm_ = new ccWebEntryForm(pane);
    layout->addWidget(ccWebForm_);
    // A database option needs the online database account: a cancelled
    // account window falls back to no database.
    ccWebForm_->setDatabaseSettings([this] { return SetDatabaseSettings(); });
    ccWebForm_->Initialize(*doc_, *prompter_);
}

void wMainWin::attachFtpPage() {
    QWidget *pane = ppWindow_->widget(5);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    ccFTP_ = new ccFTP(pane);
    layout->addWidget(ccFTP_);
    ccFTP_->setShowPage([this] { GoToPanel(5); });
    ccFTP_->Initialize(*doc_, session_->ftpSession(), Keyrings::applicationKeyring(), this);
    autoUpdate_ = new AutoUpdateControl(*session_, *ccFTP_, this, [this] { GoToPanel(5); });
    toolbar_->addAction(autoUpdate_->action());
    if (ccReports_)
        ccReports_->followAutoUpdate(autoUpdate_->action());
    MenuCommands::addHandler(this, this, QStringLiteral("ReportsAutoUpdate"), [this] {
        autoUpdate_->AutoUpdateAction();
        return true;
    });
}

void wMainWin::CheckFillToResultsBug() {
    if (!doc_->HasFillToResultsFault())
        return;
    PromptRequest request;
    request.title = QStringLiteral("Save");
    request.message =
        QStringLiteral("Fill To Results Fix: Brackets do not match results, would you like to fix this?");
    request.explanation = QStringLiteral("Picks will be changed on all brackets which have this problem.");
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    if (prompter_->ask(request) == Prompter::kAction)
        doc_->FixFillToResults();
}

QString wMainWin::documentPath() const {
    return doc_->filePath();
}

// ---------------------------------------------------------------- pages

void wMainWin::ppWindow_Change(int page) {
    if (page == 1) {
        CheckReportStatus();
        if (ccReports_)
            ccReports_->selectReportRow(PoolSettings::lastSelectedReport.get(doc_->store()));
    }
    if (page == 2 && ccReports_)
        ccReports_->Inactivate();
    if (page == 2 && ccEmail_)
        ccEmail_->DisplayChanged();
    lastPage_ = page;
    // The page shown is kept with the pool; showing a page changes nothing in it.
    doc_->rememberSettings(
        [page](FileClass &store) { PoolSettings::pagePanelValue.set(store, page == 1 ? 0 : page); });
}

QWidget *wMainWin::bracketPage() const {
    return ppWindow_->widget(0);
}

bool wMainWin::pageAvailable(int page) const {
    const QWidget *pane = page >= 0 && page < kPages ? ppWindow_->widget(page) : nullptr;
    return pane && pane->layout() && pane->layout()->count() > 0;
}

void wMainWin::GoToPanel(int page) {
    if (!pageAvailable(page) || page == ppWindow_->currentIndex())
        return;
    ppWindow_->setCurrentIndex(page);
}

void wMainWin::CheckReportStatus() {
    if (ccReports_)
        ccReports_->CheckReportStatus();
}

void wMainWin::MainToolbar1_Action(QAction *item) {
    const QString name = item->objectName();
    const auto is = [&name](const char *n) {
        return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    if (is("tbNew")) {
        if (App())
            App()->MenuAction_FileNew();
    } else if (is("tbOpen")) {
        if (App())
            App()->MenuAction_FileOpen();
    } else if (is("tbSave")) {
        MenuAction_SaveFile();
    } else if (is("tbPrint")) {
        MenuCommands::dispatch(QStringLiteral("FilePrint"));
    } else if (is("tbBrackets")) {
        GotoBracket();
    } else if (is("tbReports")) {
        ReportsButton();
    } else if (is("tbManager")) {
        GoToPanel(2);
    } else if (is("tbTeams")) {
        exchange_->GetTournamentTeams();
    } else if (is("tbDatabase")) {
        GoToPanel(3);
    } else if (is("tbFTP")) {
        GoToPanel(5);
    } else if (is("tbPrefs")) {
        openPreferences();
    } else if (is("tbWebForm")) {
        MenuAction_CreateWebForm();
    }
}

bool wMainWin::MenuAction_FilePrint() {
    if (ppWindow_->currentIndex() == 1 && ccReports_) {
        ccReports_->PrintSelectedReport();
        return true;
    }
    if (ppWindow_->currentIndex() != 0 || !ccBracket_)
        return false;
    dPrint dialog(this);
    // The entries selected now are printed, whatever the list selects once
    // the dialogs are answered (a download shows The Results meanwhile).
    const QList<int> selected = ccBracket_->selectedEntries();
    const EntryTargets chosen = EntryTargets::take(*doc_, selected);
    dialog.prepare(QStringLiteral("Select a Print option..."), !selected.isEmpty());
    const int option = dialog.exec();
    if (option < dPrint::BlankBracket || option > dPrint::AllBrackets)
        return true;
    if (PrintModule::PrintChosenBrackets(option, *doc_, chosen, this) == PrintModule::Result::Failed)
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The brackets could not be printed."),
                                    QStringLiteral("The printer could not be started."));
    return true;
}

void wMainWin::openBaselines() {
    if (doc_->entries().size() < 2)
        return;
    bool goToReports = false;
    {
        wBaselines window(*doc_, *prompter_, this);
        goToReports = window.run() == wBaselines::GoToReports;
    }
    doc_->markModified();
    if (goToReports) {
        if (ccBracket_) {
            ccBracket_->selectEntries({});
            ccBracket_->selectEntries({0});
        }
        ReportsButton();
    }
    // The reports page shown already is not entered again: it shows the new
    // baselines' movement now.
    if (ppWindow_->currentIndex() == 1)
        CheckReportStatus();
}

void wMainWin::openPreferences(const QString &page) {
    prefsEntry_ = EntryTargets();
    bool applied = false;
    {
        wPrefsWin window(*doc_, *prompter_, Keyrings::applicationKeyring(), this, this);
        applied = window.run(page);
    }
    // The preferences cleared the bracket page while they were open: closed
    // without applying, it shows the entry it showed before again, where it
    // is now (none when it is gone), so the entry's commands work on it
    // (applying reselects it itself).
    if (!applied && ccBracket_) {
        ccBracket_->selectEntries({});
        ccBracket_->selectEntries(prefsEntry_.find(*doc_).indexes);
        MenuCommands::requestUpdate();
    }
}

int wMainWin::prefsTakeSelectedEntry() {
    if (!ccBracket_)
        return -1;
    const QList<int> selected = ccBracket_->selectedEntries();
    ccBracket_->ResetEntry();
    prefsEntry_ = EntryTargets::take(*doc_, selected.mid(0, 1));
    return selected.isEmpty() ? -1 : selected.first();
}

void wMainWin::prefsApplied(const PrefsApplied &applied) {
    const FileClass &fc = doc_->store();
    if (applied.appearanceChanged) {
        loadBracketPictures();
        DrawBracketBackdrop();
        update();
    }
    ToggleHelpTags(PoolSettings::displayHelpTags.get(fc));
    if (applied.teamsChanged)
        GoToPanel(0);
    if (ccBracket_) {
        ccBracket_->stFld(0)->setText(PoolSettings::entryFieldNames.get(fc, 0));
        ccBracket_->stFld(1)->setText(PoolSettings::entryFieldNames.get(fc, 1));
        if (ccBracket_->ccInfo())
            ccBracket_->ccInfo()->UpdateAttributes();
        const int rule = PoolSettings::tiebreaker.get(fc);
        const bool tiebreaker = rule == 1 || rule == 2;
        ccBracket_->efTiebreaker()->setVisible(tiebreaker);
        ccBracket_->stTiebreaker()->setVisible(tiebreaker);
        if (applied.teamsChanged)
            ccBracket_->DrawTeamNames();
        ccBracket_->selectEntries({});
        // The entry the preferences took, where it is now.
        if (applied.selectEntry >= 0)
            ccBracket_->selectEntries(prefsEntry_.find(*doc_).indexes);
        ccBracket_->bUploadResults()->setVisible(applied.updateResults);
    }
    ppWindow_->setCurrentIndex(ppWindow_->currentIndex());
}

void wMainWin::ReportsButton() {
    if (doc_->entries().size() < 2) {
        TallyhouseGlobals::MsgBoxTh(
            *prompter_, QStringLiteral("File must have at least one entry to view reports."), QString());
        return;
    }
    GoToPanel(1);
}

// ---------------------------------------------------------------- saving and closing

PoolDocument::WindowState wMainWin::windowState() const {
    PoolDocument::WindowState state;
    state.bounds = geometry();
    state.page = ppWindow_->currentIndex();
    state.splitterDatabase = importPage_->splitterPosition();
    return state;
}

namespace {

// Passwords that a pool of an earlier edition kept in the file go into the
// keyring (or this session's memory) before the pool is written without them.
void moveSecretsToKeyring(PoolDocument &doc) {
    Keyring &keyring = Keyrings::applicationKeyring();
    bool sessionOnly = SmtpConnection::movePasswordToKeyring(doc, keyring);
    if (doc.store().HasKey(OnlineDatabase::kPasswordKey))
        doc.changeSettings(
            [&](FileClass &store) { sessionOnly |= OnlineDatabase::moveCodeToKeyring(store, keyring); });
    if (sessionOnly)
        TallyhouseGlobals::MsgBoxTh(doc.prompter(), Keyrings::kSessionOnlyNotice, QString());
}

} // namespace

void wMainWin::MenuAction_SaveFile() {
    moveSecretsToKeyring(*doc_);
    if (ccFTP_)
        ccFTP_->SavePrefs();
    if (ccReports_)
        ccReports_->SaveReportPrefs();
    if (doc_->canSaveInPlace()) {
        const PoolDocument::SaveStatus status = saveUnderProgress(doc_->filePath());
        if (status == PoolDocument::SaveStatus::NeedsSaveAs)
            SaveFileAs();
        SetMyWindowTitle();
        return;
    }
    SaveFileAs();
}

bool wMainWin::SaveFileAs() {
    for (;;) {
        const QString typed = FileDialogs::chooseSaveFile(
            this, QStringLiteral("Save Tallyhouse File As..."), AppPreferences::defaultFileDirectory(),
            doc_->suggestedSaveName(), {QStringLiteral("2011 Document (*.thl)")});
        // A name typed without the extension gets it, so that Save can write in place later.
        const QString chosen = PoolDocument::withPoolExtension(typed);
        if (chosen.isEmpty())
            return false;
        // The dialog asked about replacing the name typed; a file that the
        // added extension names was never asked about.
        if (chosen != typed && QFileInfo::exists(chosen) && !confirmReplace(chosen))
            continue; // not replaced: choose another name
        moveSecretsToKeyring(*doc_);
        if (ccFTP_)
            ccFTP_->SavePrefs();
        if (ccReports_)
            ccReports_->SaveReportPrefs();
        const PoolDocument::SaveStatus status = saveUnderProgress(chosen);
        AppPreferences::setDefaultFileDirectory(QFileInfo(chosen).absolutePath());
        if (status == PoolDocument::SaveStatus::NeedsSaveAs)
            continue; // another unwritable choice: ask again
        if (status == PoolDocument::SaveStatus::Saved)
            RecentFilesMgr::Add(doc_->filePath());
        SetMyWindowTitle();
        return status == PoolDocument::SaveStatus::Saved;
    }
}

BusyGate &wMainWin::busyGate() const {
    return session_->busyGate();
}

// The progress window lets events through while the pool is written: the
// session is busy meanwhile, so nothing changes the pool under the save (an
// automatic update that falls due waits for it), but not while a failure is
// shown.
PoolDocument::SaveStatus wMainWin::saveUnderProgress(const QString &path) {
    QtProgress progress(this);
    doc_->setProgress(&progress);
    const PoolDocument::SaveStatus status = doc_->SaveFile(path, windowState(), &session_->busyGate());
    doc_->setProgress(nullptr);
    return status;
}

bool wMainWin::confirmReplace(const QString &path) {
    const QFileInfo file(path);
    PromptRequest request;
    request.message =
        QLatin1Char('"') + file.fileName() + QStringLiteral("\" already exists. Do you want to replace it?");
    request.explanation = QStringLiteral("A file with the same name already exists in \"") +
                          file.dir().dirName() +
                          QStringLiteral("\". Replacing it will overwrite its current contents.");
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Replace");
    request.cancelCaption = QStringLiteral("Cancel");
    // As the file dialog's own question: Return and Escape keep the file.
    request.cancelIsDefault = true;
    return prompter_->ask(request) == Prompter::kAction;
}

void wMainWin::SetMyWindowTitle() {
    setWindowTitle(doc_->windowTitle());
    // Open Recent finds an open pool by this property (TallyhouseGlobals::IsFileOpen);
    // it follows the file through Save As.
    setProperty(TallyhouseGlobals::kPoolFileProperty, doc_->filePath());
}

void wMainWin::savedChanged(bool saved) {
    toolbar_->tbSave()->setEnabled(!saved);
    MenuCommands::requestUpdate();
}

void wMainWin::closeEvent(QCloseEvent *event) {
    // The account the server took goes into the pool before the pool closes:
    // the close waits for its save, and then asks again (the stored account
    // is a change, so the save question comes).
    if (session_->accountSaver().running()) {
        event->ignore();
        closeAfterAccountSave();
        return;
    }
    const bool closing = askToClose();
    event->setAccepted(closing);
    // A Quit that waited here goes on once this window has closed.
    if (std::exchange(quitAfterClose_, false) && closing)
        QTimer::singleShot(0, App(), [] {
            if (App())
                App()->FileQuit_Action();
        });
}

void wMainWin::closeAfterAccountSave() {
    if (App() && App()->quitting())
        quitAfterClose_ = true;
    if (closeWait_)
        return;
    AccountSaver &saver = session_->accountSaver();
    closeWait_ = new dCloseWait(AccountSaver::savingText(), this);
    closeWait_->setAttribute(Qt::WA_DeleteOnClose);
    closeWait_->setWaiting(saver.waitingText());
    // The upload the save may wait for keeps its progress and its Abort in
    // reach, also a progress sheet made anew meanwhile.
    const auto keepProgressInReach = [this] {
        if (ccFTP_ && closeWait_)
            closeWait_->keepInReach(ccFTP_->progressSheet());
    };
    keepProgressInReach();
    FtpSession &ftp = session_->ftpSession();
    connect(&ftp, &FtpSession::progressTask, closeWait_, keepProgressInReach);
    connect(&ftp, &FtpSession::progressBytes, closeWait_, keepProgressInReach);
    // This window tells how the save ended, not the pool's message box,
    // unless the account window is open and tells it itself.
    const auto accountWindowOpen = [this] {
        return findChild<wDatabaseSettings *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    };
    if (!accountWindowOpen())
        saver.watch(closeWait_);
    connect(&saver, &AccountSaver::stageChanged, closeWait_, [this, &saver] {
        if (saver.running())
            closeWait_->setWaiting(saver.waitingText());
    });
    connect(&saver, &AccountSaver::finished, closeWait_,
            [this, &saver, accountWindowOpen](const AccountSaver::Outcome &outcome) {
                closeWait_->accept();
                if (outcome.saved) {
                    QTimer::singleShot(0, this, [this] { close(); });
                    return;
                }
                // Not saved (refused, timed out, not kept): the close stops, and the
                // account window shows why with the account that was sent, so that
                // Save can send it again. A Quit stops with it.
                quitAfterClose_ = false;
                if (accountWindowOpen())
                    return; // it shows the outcome already
                const OnlineDatabase::Account sent = saver.account();
                // The page tells how the window ends, and how a save that goes on
                // after it ends, as for a save from its own Settings... button.
                QTimer::singleShot(0, this, [this, sent, why = outcome.message] {
                    const auto run = [&] {
                        return SetDatabaseSettings(
                            [&](wDatabaseSettings &window) { window.showUnsaved(sent, why); });
                    };
                    if (cclDatabase_)
                        cclDatabase_->tellAccountWindow(run, why);
                    else
                        run();
                });
            });
    // Cancelled: the window stays open (the save goes on), and so does the program.
    connect(closeWait_, &QDialog::rejected, this, [this] { quitAfterClose_ = false; });
    closeWait_->open();
}

bool wMainWin::askToClose() {
    QString name = QStringLiteral("Untitled");
    if (!doc_->filePath().isEmpty()) {
        AppPreferences::setValue(QString::fromLatin1(AppPreferences::kLastFileOpened), doc_->filePath());
        name = QFileInfo(doc_->filePath()).fileName();
    }
    AppPreferences::write();
    if (doc_->isSaved())
        return true;
    PromptRequest request;
    request.title = QStringLiteral("Save");
    request.message = QStringLiteral("Do you want to save the changes you made in the document '") + name +
                      QStringLiteral("'?");
    request.explanation = QStringLiteral("Your changes will be lost if you don\u2019t save them.");
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Save");
    request.cancelCaption = QStringLiteral("Cancel");
    request.alternateCaption = QStringLiteral("Don't Save");
    switch (prompter_->ask(request)) {
    case Prompter::kAction:
        MenuAction_SaveFile();
        // The window closes only once the pool is safely saved.
        return doc_->isSaved();
    case Prompter::kAlternate:
        return true;
    default:
        return false;
    }
}

void wMainWin::resizeEvent(QResizeEvent *event) {
    WindowMenuWindow::resizeEvent(event);
    // Only a size change the user makes counts; the opening sequence's do not.
    if (event->spontaneous() && isVisible())
        initializingFile = false;
    if (!initializingFile) {
        DrawBracketBackdrop();
        // The window's bounds are kept with the pool, but are no change of it.
        const QRect bounds = geometry();
        doc_->rememberSettings(
            [bounds](FileClass &store) { PoolSettings::bracketWindow.set(store, bounds); });
    }
}

// ---------------------------------------------------------------- results download

bool wMainWin::CheckHTTPSettings() {
    if (ProxySettings::chosen(doc_->store()))
        return true;
    dHTTP_Settings dialog(*doc_, nullptr, prompter_);
    if (!dialog.run())
        return false;
    doc_->markModified();
    return true;
}

bool wMainWin::SetDatabaseSettings(const std::function<void(wDatabaseSettings &)> &prepare) {
    if (!CheckHTTPSettings())
        return false;
    wDatabaseSettings window(*doc_, Keyrings::applicationKeyring(), this, &session_->accountSaver());
    if (prepare)
        prepare(window);
    if (!window.run())
        return false;
    doc_->markModified();
    return true;
}

bool wMainWin::Download_Results_Action(bool asynchronous) {
    GotoBracket();
    if (!CheckHTTPSettings())
        return false;
    const bool done = session_->downloadResults(asynchronous);
    // Results stored at once: the bracket page shows them (an asynchronous
    // download shows them when they arrive).
    if (!asynchronous && done && ccBracket_)
        ccBracket_->ShowTheResults();
    return done;
}

void wMainWin::showStoredResults() {
    if (!ccBracket_)
        return;
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup) {
        resultsWaitForMenu_ = false;
        ccBracket_->ShowTheResults();
        return;
    }
    // A menu is open (the menu bar's, a slot's, any popup): the manager is
    // choosing a command, which takes the entry shown and the selection as
    // they are. The page changes once the menu has closed. A menu hides
    // before it triggers the item chosen, so the call queued at its hiding
    // comes after the command has acted. A command that showed an entry or a
    // selection of its own (New Bracket shows its bracket, with the name
    // field to type in) keeps it, and the entry it shows is drawn afresh from
    // the stored results; where the command left the entry shown and the
    // selection as the menu found them (it showed another page, say), The
    // Results shows. Either way the bracket page shows what is stored.
    if (std::exchange(resultsWaitForMenu_, true))
        return; // already waiting for this menu
    new PopupClosing(popup, [window = QPointer<wMainWin>(this)] {
        if (!window)
            return;
        const QList<int> shownAtClose = window->whatTheBracketShows();
        QMetaObject::invokeMethod(
            window,
            [window, shownAtClose] {
                window->resultsWaitForMenu_ = false;
                if (window->whatTheBracketShows() == shownAtClose)
                    window->showStoredResults();
                else if (window->ccBracket_)
                    window->ccBracket_->ShowStoredPicks();
            },
            Qt::QueuedConnection);
    });
}

QList<int> wMainWin::whatTheBracketShows() const {
    QList<int> shown{ccBracket_ ? ccBracket_->currentIndex() : -1};
    if (ccBracket_)
        shown.append(ccBracket_->selectedEntries());
    return shown;
}

void wMainWin::downloadFinished(bool, const QString &message, const QString &explanation) {
    if (!message.isEmpty())
        TallyhouseGlobals::MsgBoxTh(*prompter_, message, explanation);
}

// ---------------------------------------------------------------- imports

void wMainWin::entriesImported(const QList<int> &select, bool showBracketPage) {
    if (!ccBracket_)
        return;
    ccBracket_->PopulateListbox();
    if (!select.isEmpty())
        ccBracket_->selectEntries(select);
    if (showBracketPage)
        GotoBracket();
}

void wMainWin::teamsImported() {
    if (!ccBracket_)
        return;
    ccBracket_->DrawTeamNames();
    ccBracket_->selectEntries({});
    ccBracket_->selectEntries({0});
}

// ---------------------------------------------------------------- appearance and help

void wMainWin::ToggleHelpTags(bool on) {
    HelpHelpTags()->setChecked(on);
    if (ccReports_)
        ccReports_->ToggleHelpTags(on);
    doc_->rememberSettings([on](FileClass &store) { PoolSettings::displayHelpTags.set(store, on); });
}

void wMainWin::DrawBracketBackdrop() {
    const int state = PoolSettings::backgroundAppearanceState.get(doc_->store());
    QPalette palette = this->palette();
    switch (state) {
    case 0: {
        const QPixmap *tile = Pictures::_x_background::background();
        const QImage backdrop =
            TallyhouseGlobals::Draw_Picture(width(), height(), tile ? tile->toImage() : QImage(), *prompter_);
        if (backdrop.isNull())
            return;
        palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(backdrop)));
        break;
    }
    case 1: {
        const RgbColor color = PoolSettings::backgroundAppearanceColor.get(doc_->store());
        palette.setColor(QPalette::Window, QColor(color.red, color.green, color.blue));
        break;
    }
    case 2:
        palette = QPalette();
        break;
    default:
        return;
    }
    setPalette(palette);
}

bool wMainWin::ConfirmDelete(const QString &kind) {
    PromptRequest request;
    request.message =
        QStringLiteral("Are you sure you want to delete the selected ") + kind + QStringLiteral("?");
    request.explanation = QStringLiteral("This action cannot be undone.");
    request.actionCaption = QStringLiteral("Delete");
    request.cancelCaption = QStringLiteral("Cancel");
    return prompter_->ask(request) == Prompter::kAction;
}

bool wMainWin::openLink(const QString &path) {
    DesktopLinks::open(QUrl(MakerServer::url(path)), *prompter_);
    return true;
}

void wMainWin::MenuAction_CreateWebForm() {
    wMessage::BeforeWebForm(*doc_, this);
    if (ccWebForm_)
        ccWebForm_->Initialize(*doc_, *prompter_);
    GoToPanel(4);
}

void wMainWin::EnableMenuItems() {
    FileSave()->setEnabled(!doc_->isSaved());
    const bool hasEntries = doc_->entries().size() > 1;
    for (QAction *item :
         {ShowReports(), ToolsBaselines(), BracketsRemoveDuplicates(), BracketsRemoveDuplicatesbyEmail()})
        item->setEnabled(hasEntries);
}
