/*
 * Shows an HTML page in a preview window held to the page's folder. Each load must pass
 * ViewerPolicy::mayLoad for folder_, and once a document completes, later main-frame loads are
 * cancelled. Done, the FileClose command and a first close all go through dismiss, which hides the
 * window, and hiding ends the nested loop of ShowModal. Open writes the HTML into a temporary
 * folder and hands the page to OpenFile. OpenFile makes a viewer on the stack and calls run, which
 * restores the stored HTML Viewer Window bounds, shows the window modally, keeps the bounds for
 * the pool's next save and then really closes it.
 */
#include "gui/dialogs/wViewer.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/app/ViewerPolicy.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/dialogs/StoredBounds.h"
#include "gui/platform/HtmlViewer.h"

wViewer::wViewer(QWidget *parent) : WindowMenuWindow(parent) {
    setObjectName(QStringLiteral("wViewer"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Preview"));
    setMenuBar(Menu::instance()->createMenuBar(this));

    auto *central = new QWidget(this);
    htmlPreview_ = new HtmlViewer(central);
    htmlPreview_->setObjectName(QStringLiteral("htmlPreview"));
    bPrint_ = new QPushButton(QStringLiteral("Print"), central);
    bPrint_->setObjectName(QStringLiteral("bPrint"));
    bPrint_->setMinimumWidth(80);
    bDone_ = new QPushButton(QStringLiteral("Done"), central);
    bDone_->setObjectName(QStringLiteral("bDone"));
    bDone_->setMinimumWidth(80);
    bDone_->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bPrint_);
    buttons->addSpacing(12);
    buttons->addWidget(bDone_);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->addWidget(htmlPreview_, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(540, 480);
    setMinimumSize(64, 64);

    // The page shown, and every load announced before it completes, goes
    // ahead when it stays in the page's folder; nothing after that.
    htmlPreview_->setCancelLoad([this](const HtmlViewer::Navigation &n) {
        // Checked first, so a load outside the folder is cancelled in any frame.
        if (!ViewerPolicy::mayLoad(n.url, folder_))
            return true;
        // Main-frame loads are stopped only once DocumentComplete has set cancelLoadingPage_;
        // subframes inside the folder still load.
        return n.mainFrame && cancelLoadingPage_;
    });
    // Until showPage or showHtml names a folder, every request is refused.
    htmlPreview_->setRequestFilter([](const QUrl &) { return false; });
    connect(htmlPreview_, &HtmlViewer::DocumentComplete, this,
            [this](const QUrl &, bool) { cancelLoadingPage_ = true; });
    // Done only hides; the window is closed by run.
    connect(bDone_, &QPushButton::clicked, this, &wViewer::dismiss);
    // Print has no effect.

    MenuCommands::addHandler(this, this, QStringLiteral("FileClose"), [this] {
        dismiss();
        return true;
    });
    for (const char *item : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        const QString name = QLatin1String(item);
        MenuCommands::addHandler(this, this, name, [this, name] { return htmlPreview_->editCommand(name); });
    }
}

wViewer::~wViewer() = default;

void wViewer::showPage(const QString &pageFile) {
    const QFileInfo info(pageFile);
    // folder_ is the absolute folder of the page; the filter gets its own copy of it.
    folder_ = info.absolutePath();
    const QString folder = folder_;
    htmlPreview_->setRequestFilter([folder](const QUrl &url) { return ViewerPolicy::mayLoad(url, folder); });
    // The page is opened through its absolute path as a file URL.
    htmlPreview_->LoadURL(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void wViewer::showHtml(const QString &html, const QString &baseFolder) {
    // With an empty base, folder_ is empty and the page gets about:blank as its location; what
    // mayLoad allows then is ViewerPolicy's to decide.
    folder_ = baseFolder.isEmpty() ? QString() : QFileInfo(baseFolder).absoluteFilePath();
    const QString folder = folder_;
    htmlPreview_->setRequestFilter([folder](const QUrl &url) { return ViewerPolicy::mayLoad(url, folder); });
    // The trailing slash makes relative links resolve inside the folder: with base folder /a/b,
    // "x.png" becomes /a/b/x.png, where without it it would be /a/x.png.
    const QUrl location = folder.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                                           : QUrl::fromLocalFile(folder + QLatin1Char('/'));
    htmlPreview_->LoadPage(html, location);
}

void wViewer::dismiss() {
    // Set before hiding, so the closeEvent that run triggers afterwards is accepted.
    closeMe_ = true;
    hide();
}

void wViewer::closeEvent(QCloseEvent *event) {
    // Only a close asked for through dismiss or run goes through to the base class.
    if (closeMe_) {
        event->accept();
        WindowMenuWindow::closeEvent(event);
        return;
    }
    // The first close only hides the window; the opener closes it.
    event->ignore();
    dismiss();
}

void wViewer::EnableMenuItems() {
    // FileClose is always available here, since its handler only dismisses.
    FileClose()->setEnabled(true);
}

void wViewer::ShowModal() {
    // Modality is set before show so it applies while the window is visible, and it is cleared
    // again below.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // The nested loop runs only if the window actually became visible; otherwise nothing would
    // ever quit it.
    if (isVisible()) {
        QEventLoop loop;
        // modalLoop_ points at this stack loop only while it runs, and is reset afterwards so a
        // later hide does not reach a loop that no longer exists.
        modalLoop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        modalLoop_ = nullptr;
    }
    setWindowModality(Qt::NonModal);
}

void wViewer::hideEvent(QHideEvent *event) {
    WindowMenuWindow::hideEvent(event);
    // Hiding ends the modal display.
    if (modalLoop_)
        modalLoop_->quit();
}

void wViewer::run(wViewer &viewer, PoolDocument &document) {
    // Restored before showing, so the window appears at its stored place when the bounds fit the
    // screen.
    StoredBounds::restore(document.store(), PoolSettings::htmlViewerWindow, &viewer);
    viewer.ShowModal();
    // Taken after ShowModal returns, while the hidden window still holds the geometry it had when
    // dismissed.
    document.rememberSettings(
        [&viewer](FileClass &store) { StoredBounds::store(store, PoolSettings::htmlViewerWindow, &viewer); });
    // Marks the close as wanted, so closeEvent accepts it instead of turning it into another
    // dismiss.
    viewer.closeMe_ = true;
    viewer.close();
}

bool wViewer::Open(QWidget *parent, PoolDocument &document, const QString &html, const QString &title) {
    // The folder and its page are removed when this object goes out of scope, after OpenFile's
    // modal showing has ended.
    QTemporaryDir folder;
    // An invalid temporary folder leaves the page name empty, which OpenFile reports as a failure
    // to launch.
    QString page = folder.isValid() ? folder.filePath(QStringLiteral("Tallyhouse Temp.htm")) : QString();
    // A page that could not be written whole is not shown (the viewer says it cannot be launched).
    if (!page.isEmpty() && !AtomicFile::write(page, html.toUtf8()).ok())
        page.clear();
    // The folder and the page go with the window.
    return OpenFile(parent, document, page, title);
}

bool wViewer::OpenFile(QWidget *parent, PoolDocument &document, const QString &pageFile,
                       const QString &title) {
    // An empty name, or a path that is not an existing regular file, shows the prompt and opens no
    // window.
    if (pageFile.isEmpty() || !QFileInfo(pageFile).isFile()) {
        document.prompter().ask(PromptRequest::fromCode(kCannotLaunch, 48, QString()));
        return false;
    }
    // On the stack: run closes the viewer before this call returns.
    wViewer viewer(parent);
    if (!title.isEmpty())
        viewer.setWindowTitle(title);
    viewer.showPage(pageFile);
    run(viewer, document);
    return true;
}
