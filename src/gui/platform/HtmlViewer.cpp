/*
 * Wraps a QWebEngineView so that its owner decides what loads. A Page subclass asks the CancelLoad
 * callback about each navigation and reports refusals through the NavigationRefused signal. An
 * Interceptor installed on the page checks every request against the RequestFilter. All viewers
 * share one in-memory profile. The constructor builds the page on that profile, installs the
 * interceptor, sets the engine options and then connects the signal relays; the two callbacks can
 * be set at any time afterwards.
 */
#include "gui/platform/HtmlViewer.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

// Blocks every request the owner's filter does not allow. The engine may
// call it off the GUI thread, so the filter is read under a lock.
class HtmlViewer::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(QObject *parent) : QWebEngineUrlRequestInterceptor(parent) {}

    void setFilter(RequestFilter filter) {
        QMutexLocker locker(&mutex_);
        filter_ = std::move(filter);
    }

    // An empty filter blocks everything, so a viewer loads nothing until it is given a filter that
    // allows the page's addresses.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        QMutexLocker locker(&mutex_);
        if (!filter_ || !filter_(info.requestUrl()))
            info.block(true);
    }

private:
    QMutex mutex_;
    RequestFilter filter_;
};

// Asks the owner before each navigation; opens no window.
class HtmlViewer::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}

    CancelLoad cancelLoad;
    std::function<void(const QUrl &url)> refused;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        Navigation navigation;
        navigation.url = url;
        navigation.mainFrame = isMainFrame;
        // Redirects and history moves are flagged so CancelLoad can tell them apart from fresh
        // navigations.
        navigation.historyOrRedirect = type == NavigationTypeBackForward || type == NavigationTypeRedirect;
        // The engine's own history is not the owner's: its Back and Forward
        // (a mouse button, for one) go nowhere.
        const bool refuse =
            (isMainFrame && type == NavigationTypeBackForward) || (cancelLoad && cancelLoad(navigation));
        if (refuse && refused)
            refused(url);
        return !refuse;
    }

    // Returning null for every window type makes new-window links and window.open do nothing.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

QWebEngineProfile *HtmlViewer::privateProfile() {
    // The lambda runs once, on the first call. The profile is a child of the application object,
    // so it lasts until the application ends and is shared by every viewer.
    static QWebEngineProfile *profile = [] {
        // No storage name: off the record, nothing written to the disk.
        auto *p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        // A download is never saved: nobody accepts it.
        return p;
    }();
    return profile;
}

HtmlViewer::HtmlViewer(QWidget *parent) : QWebEngineView(parent) {
    setObjectName(QStringLiteral("HtmlViewer"));
    // The page is a child of the view; setPage below makes the view show it in place of a default
    // page.
    page_ = new Page(privateProfile(), this);
    interceptor_ = new Interceptor(this);
    page_->setUrlRequestInterceptor(interceptor_);
    QWebEngineSettings *s = page_->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    setPage(page_);
    page_->refused = [this](const QUrl &url) { emit NavigationRefused(url); };
    connect(page_, &QWebEnginePage::loadFinished, this,
            [this](bool ok) { emit DocumentComplete(url(), ok); });
}

// The page, made first, is deleted before the interceptor it uses.
HtmlViewer::~HtmlViewer() = default;

void HtmlViewer::setCancelLoad(CancelLoad cancelLoad) {
    page_->cancelLoad = std::move(cancelLoad);
}

void HtmlViewer::setRequestFilter(RequestFilter mayRequest) {
    interceptor_->setFilter(std::move(mayRequest));
}

void HtmlViewer::LoadURL(const QUrl &url) {
    page_->load(url);
}

void HtmlViewer::LoadPage(const QString &html, const QUrl &location) {
    page_->setHtml(html, location);
}

// Cut, Copy, Paste and Select All trigger the page's own actions; Clear runs a script that deletes
// the current selection.
bool HtmlViewer::editCommand(const QString &itemName) {
    if (itemName == QLatin1String("EditCut"))
        page_->triggerAction(QWebEnginePage::Cut);
    else if (itemName == QLatin1String("EditCopy"))
        page_->triggerAction(QWebEnginePage::Copy);
    else if (itemName == QLatin1String("EditPaste"))
        page_->triggerAction(QWebEnginePage::Paste);
    else if (itemName == QLatin1String("EditSelectAll"))
        page_->triggerAction(QWebEnginePage::SelectAll);
    else if (itemName == QLatin1String("EditClear"))
        page_->runJavaScript(QStringLiteral("document.execCommand('delete')"));
    else
        return false;
    return true;
}

void HtmlViewer::contextMenuEvent(QContextMenuEvent *event) {
    // Replaces the engine's default menu with only the page's Copy and Select All actions, run
    // modally at the cursor.
    QMenu menu(this);
    menu.addAction(page_->action(QWebEnginePage::Copy));
    menu.addAction(page_->action(QWebEnginePage::SelectAll));
    menu.exec(event->globalPos());
}
