#pragma once

#include "gui/app/WindowMenuWindow.h"

#include <functional>

class Keyring;
class PoolDocument;
class PrefsHost;
class Prompter;
class QPushButton;
class ccPrefs;

// "Preferences": the settings of one pool over its main window, with OK and
// Cancel. OK runs the checks and, when they pass, applies every setting and
// closes; Cancel closes without writing what the pages hold.
class wPrefsWin : public WindowMenuWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wPrefsWin)

public:
    // How the window is shown (modal until it closes by default); tests drive
    // it instead.
    static std::function<void(wPrefsWin &window)> &showHook();

    wPrefsWin(PoolDocument &pool, Prompter &prompter, Keyring &keyring, PrefsHost *host,
              QWidget *parent = nullptr);

    // Shows the window (on the page of a toolbar button when one is named)
    // and returns when it has closed; true when OK applied the settings.
    bool run(const QString &page = QString());

    ccPrefs *cclPrefs() const { return prefs_; }
    QPushButton *bOK() const { return ok_; }
    QPushButton *bCancel() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void bOK_Action();

    ccPrefs *prefs_;
    QPushButton *ok_;
    QPushButton *cancel_;
    bool applied_ = false;
    bool closing_ = false;
    class QEventLoop *loop_ = nullptr;
};
