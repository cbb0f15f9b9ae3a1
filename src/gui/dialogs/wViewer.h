#pragma once

#include <QString>

#include "gui/app/WindowMenuWindow.h"

class HtmlViewer;
class PoolDocument;
class QEventLoop;
class QPushButton;

// The preview window: one HTML page as a browser shows it, scripts included,
// and nothing else. The page's own files (style sheets, scripts, pictures in
// its folder or below it) load with it; nothing else on the disk and nothing
// on the network is fetched. Once the page has loaded, every further
// navigation is refused: links in it do nothing.
//
// Done, File > Close and the close box only hide the window (CloseMe); the
// opener then reads what it needs and closes it. Open() and OpenFile() are
// the whole opening protocol, bounds kept in the pool under "HTML Viewer
// Window".
class wViewer : public WindowMenuWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wViewer)

public:
    static inline const QString kCannotLaunch = QStringLiteral("The HTML Viewer could not be launched. ");

    explicit wViewer(QWidget *parent = nullptr);
    ~wViewer() override;

    // True once the page has loaded: every further navigation is refused.
    bool CancelLoadingPage() const { return cancelLoadingPage_; }
    // True once the window has hidden itself: the close that follows goes through.
    bool CloseMe() const { return closeMe_; }

    HtmlViewer *htmlPreview() const { return htmlPreview_; }
    QPushButton *bDone() const { return bDone_; }
    QPushButton *bPrint() const { return bPrint_; }

    // Shows a page file; the files of its folder may load with it.
    void showPage(const QString &pageFile);
    // Shows a page text whose relative references resolve in baseFolder, and
    // may load the files of that folder (none when it is empty). Pages above
    // 2 MB must be written to a file and shown with showPage.
    void showHtml(const QString &html, const QString &baseFolder);

    // Shows the window application-modal; returns once it has hidden itself.
    void ShowModal();

    // The opening protocol for a page text (the help pages, previews): the
    // text is written to "Tallyhouse Temp.htm" in a private temporary folder
    // and shown from there; the window opens at the bounds kept in the pool,
    // shows modally, and its bounds are kept in the pool (not marking it
    // modified) before it closes. False, after saying so, when the page could
    // not be written. title: the window's title ("Preview" when empty).
    static bool Open(QWidget *parent, PoolDocument &document, const QString &html,
                     const QString &title = QString());
    // The same for a page file the opener wrote (a report preview with its
    // style sheet and pictures beside it).
    static bool OpenFile(QWidget *parent, PoolDocument &document, const QString &pageFile,
                         const QString &title = QString());

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void EnableMenuItems() override;

private:
    static void run(wViewer &viewer, PoolDocument &document);
    void dismiss();

    HtmlViewer *htmlPreview_ = nullptr;
    QPushButton *bDone_ = nullptr;
    QPushButton *bPrint_ = nullptr;
    QString folder_;
    QEventLoop *modalLoop_ = nullptr;
    bool cancelLoadingPage_ = false;
    bool closeMe_ = false;
};
