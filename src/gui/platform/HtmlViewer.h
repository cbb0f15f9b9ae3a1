#pragma once

#include <QUrl>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

// The HTML viewer control of the viewer windows: a web view that shows a page
// as a browser shows it, scripts included, and asks its owner before every
// navigation and every request.
//
// - CancelLoad decides each navigation the page announces (a link, a form, a
//   script, load()): true cancels it. Without one, navigations go ahead.
// - mayRequest decides every request (the page itself, its style sheets,
//   scripts, pictures, frames): false blocks it. Without one, nothing loads.
//
// The view opens no other window (links to new windows, window.open), saves
// no download, keeps no cookies or cache on the disk and offers only Copy and
// Select All on its context menu; the engine's own Back and Forward are
// refused. The Edit menu's commands reach it through editCommand().
class HtmlViewer : public QWebEngineView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlViewer)

public:
    // url, whether it loads the whole page (not a frame inside it), and
    // whether it is the engine's own Back or Forward, or a redirect.
    struct Navigation {
        QUrl url;
        bool mainFrame = true;
        bool historyOrRedirect = false;
    };
    using CancelLoad = std::function<bool(const Navigation &navigation)>;
    using RequestFilter = std::function<bool(const QUrl &url)>;

    explicit HtmlViewer(QWidget *parent = nullptr);
    ~HtmlViewer() override;

    void setCancelLoad(CancelLoad cancelLoad);
    void setRequestFilter(RequestFilter mayRequest);

    // Loads an address, or a page text whose relative references resolve
    // against location (pages above 2 MB must be loaded from a file).
    void LoadURL(const QUrl &url);
    void LoadPage(const QString &html, const QUrl &location);

    // Edit menu items ("EditCut", "EditCopy", "EditPaste", "EditClear",
    // "EditSelectAll"); false for any other item.
    bool editCommand(const QString &itemName);

    // The profile every viewer shares: kept in memory only.
    static QWebEngineProfile *privateProfile();

signals:
    // A load of the whole page ended (ok: it loaded).
    void DocumentComplete(const QUrl &url, bool ok);
    // A navigation was refused (by CancelLoad, or the engine's own Back or
    // Forward): the page stays as it was.
    void NavigationRefused(const QUrl &url);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class Page;
    class Interceptor;
    Page *page_ = nullptr;
    Interceptor *interceptor_ = nullptr;
};
