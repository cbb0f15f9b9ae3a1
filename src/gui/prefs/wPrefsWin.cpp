/*
 * A main window that hosts ccPrefs above a separator and OK and Cancel buttons, modal for the
 * whole application. run picks the starting page, shows the window through the hook and returns
 * applied_. The default hook spins a local event loop that closeEvent quits. OK, and also Return
 * or Enter, runs ccPrefs::check and only on a clean result hides, saves and closes; Cancel and
 * Escape just close. Every way out goes through closeEvent, which calls ppPrefs_Close once.
 */
#include "gui/prefs/wPrefsWin.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/prefs/ccPrefs.h"

std::function<void(wPrefsWin &window)> &wPrefsWin::showHook() {
    static std::function<void(wPrefsWin &)> hook = [](wPrefsWin &window) {
        QEventLoop loop;
        // loop_ lets closeEvent end this loop. It is cleared afterwards so that a close outside
        // run quits nothing.
        window.loop_ = &loop;
        window.show();
        loop.exec();
        window.loop_ = nullptr;
    };
    return hook;
}

wPrefsWin::wPrefsWin(PoolDocument &pool, Prompter &prompter, Keyring &keyring, PrefsHost *host,
                     QWidget *parent)
    : WindowMenuWindow(parent) {
    setObjectName(QStringLiteral("wPrefsWin"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowModality(Qt::ApplicationModal);
    auto *central = new QWidget(this);
    prefs_ = new ccPrefs(pool, prompter, keyring, central);
    auto *separator = new QFrame(central);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    auto *buttons = new QDialogButtonBox(central);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("bOK"));
    ok_->setDefault(true);
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("bCancel"));
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(prefs_, 1);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    setCentralWidget(central);
    resize(657, 540);
    // With more than one screen the window opens 100 pixels right of its main
    // window's left edge (on whichever screen that is); with one it keeps the
    // place the window system gives it.
    if (parent && QGuiApplication::screens().size() > 1)
        move(parent->window()->x() + 100, y());
    connect(ok_, &QPushButton::clicked, this, &wPrefsWin::bOK_Action);
    connect(cancel_, &QPushButton::clicked, this, &wPrefsWin::close);
    prefs_->Initialize(host, this);
}

bool wPrefsWin::run(const QString &page) {
    // Reset on each run, so a Cancel after an earlier OK returns false.
    applied_ = false;
    if (!page.isEmpty())
        prefs_->GoToPanel(page);
    showHook()(*this);
    return applied_;
}

void wPrefsWin::bOK_Action() {
    if (prefs_->check().stop != PrefsOk::Stop::None)
        return;
    hide();
    prefs_->SavePreferences();
    applied_ = true;
    close();
}

void wPrefsWin::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        bOK_Action();
        return;
    }
    WindowMenuWindow::keyPressEvent(event);
}

void wPrefsWin::closeEvent(QCloseEvent *event) {
    // closing_ makes ppPrefs_Close run only on the first close event, so the page and height are
    // stored once.
    if (!closing_) {
        closing_ = true;
        prefs_->ppPrefs_Close();
    }
    WindowMenuWindow::closeEvent(event);
    if (loop_)
        loop_->quit();
}
