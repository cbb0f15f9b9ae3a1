#pragma once

#include <QString>

#include "core/controls/HistoryClass.h"
#include "gui/app/WindowMenuWindow.h"

class HtmlViewer;
class QLineEdit;
class QPushButton;
class QToolButton;

// A small browser held to the documentation on our web server: it follows an
// address only while it is a page of the server (DocumentationSite), loads
// nothing from elsewhere, opens no other window, and refuses everything else
// without a word. Back and Forward walk the addresses followed (URLhistory);
// Home goes back to homepage. Not modal; each one has its own history.
class wBrowser : public WindowMenuWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wBrowser)

public:
    explicit wBrowser(QWidget *parent = nullptr);
    ~wBrowser() override;

    // Help > Documentation: a new browser, titled "Documentation Browser",
    // on the documentation's start page, without address field and Go.
    static wBrowser *OpenDocumentation();

    // The addresses followed, for Back and Forward.
    const HistoryClass &URLhistory() const { return urlHistory_; }

    QToolButton *bBack() const { return bBack_; }
    QToolButton *bForward() const { return bForward_; }
    QToolButton *bHome() const { return bHome_; }
    QLineEdit *efUrl() const { return efUrl_; }
    QPushButton *bGo() const { return bGo_; }
    HtmlViewer *hViewer() const { return hViewer_; }

private:
    void CreateNavigationButtons(QWidget *central);
    void CreateAddressAndViewer(QWidget *central);
    void LayOutControls(QWidget *central);
    void ConnectHandlers();
    // The site filter and history recorder: true cancels the load.
    bool hViewer_CancelLoad(const QUrl &url, bool mainFrame, bool historyOrRedirect);
    void load(const QString &address);
    void followHistory();

    QString homepage;
    HistoryClass urlHistory_;
    QToolButton *bBack_ = nullptr;
    QToolButton *bForward_ = nullptr;
    QToolButton *bHome_ = nullptr;
    QLineEdit *efUrl_ = nullptr;
    QPushButton *bGo_ = nullptr;
    HtmlViewer *hViewer_ = nullptr;
};
