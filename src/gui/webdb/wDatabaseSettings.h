#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "core/session/AccountSaver.h"
#include "core/webdb/OnlineDatabase.h"

class Keyring;
class PoolDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The database account window: the pool manager's e-mail address that names
// the account, the security code (masked, kept in the keyring) and the pool
// file's index. Save checks them and asks the session's AccountSaver to set
// the code on the web server (which answers with the manager ID; changing the
// code sends the current one with the new one, and the server checks it) and
// to store the account in the pool. A pool that keeps its database on its own
// server stores the account without a request. The window shows the save's
// progress with Save disabled: the request running, then what the answered
// account waits for while a long task of the session runs. Cancel always
// closes the window at once; a save already asked for goes on without it, so
// the pool keeps the code the server took. Opened while a save runs, the
// window shows that save and sends no other.
class wDatabaseSettings : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wDatabaseSettings)

public:
    // How the window is shown and how it ended (exec by default:
    // QDialog::Accepted once the account was saved); tests drive it instead.
    static std::function<int(wDatabaseSettings &window)> &showHook();

    // saver: the session's (without one the window saves through its own,
    // which goes with it).
    wDatabaseSettings(PoolDocument &pool, Keyring &keyring, QWidget *parent = nullptr,
                      AccountSaver *saver = nullptr);
    ~wDatabaseSettings() override;

    // Shows the window; true when the account was saved.
    bool run();
    // The window over a save that failed after it had gone (the close of the
    // pool waited for it): the account that was sent, and why it was not
    // saved, as the window shows it; Save sends it again.
    void showUnsaved(const OnlineDatabase::Account &account, const QString &outcome);

    QLineEdit *efpoolMgrKey() const { return efpoolMgrKey_; }
    QLineEdit *efPassword() const { return efPassword_; }
    QPushButton *bbShow() const { return bbShow_; }
    QLineEdit *efFileIndex() const { return efFileIndex_; }
    QLabel *stStatusMessage() const { return stStatusMessage_; }
    QPushButton *bSave() const { return bSave_; }
    QPushButton *bCancel() const { return bCancel_; }
    QCheckBox *cbMyServer() const { return cbMyServer_; }
    QLineEdit *efPath() const { return efPath_; }
    // True while a save runs: its password request, or its account waiting
    // for the session's long task.
    bool waiting() const;

    void bSave_Action();
    void bCancel_Action();
    void bbShow_Action();
    void cbMyServer_Action();

private:
    void CreateAccountFields(const OnlineDatabase::Account &account);
    void CreateStatusMessage(const OnlineDatabase::Account &account, const QString &unreadable);
    void CreateServerFields(const OnlineDatabase::Account &account);
    void LayOutControls();
    void ConnectHandlers();
    void showStage(AccountSaver::Stage stage);
    // Closes the window once the account was stored; else says why.
    void saveEnded(const AccountSaver::Outcome &outcome);
    OnlineDatabase::Account typed() const;

    PoolDocument &pool_;
    Keyring &keyring_;
    std::unique_ptr<AccountSaver> ownSaver_;
    AccountSaver *saver_;
    QString currentCode_; // the code of the stored account, for a change of code
    QString storedKey_;
    QLineEdit *efpoolMgrKey_ = nullptr;
    QLineEdit *efPassword_ = nullptr;
    QPushButton *bbShow_ = nullptr;
    QLineEdit *efFileIndex_ = nullptr;
    QLabel *stStatusMessage_ = nullptr;
    QPushButton *bSave_ = nullptr;
    QPushButton *bCancel_ = nullptr;
    QCheckBox *cbMyServer_ = nullptr;
    QLabel *stPath_ = nullptr;
    QLineEdit *efPath_ = nullptr;
};
