#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "core/platform/Http.h"
#include "core/webdb/OnlineDatabase.h"

class BusyGate;
class Keyring;
class PoolDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ServerRequest;

// The database account window: the pool manager's e-mail address that names
// the account, the security code (masked, kept in the keyring) and the pool
// file's index. Save checks them, sets the code on the web server (which
// answers with the manager ID; changing the code sends the current one with
// the new one, and the server checks it) and stores the account in the pool.
// A pool that keeps its database on its own server stores the account
// without a request. The request runs off the GUI thread; the window waits
// for it with Save disabled. Given the session's gate, the account the
// server answered for is stored only while no long task of the session runs;
// the window waits for that too, and a close waits until it is stored.
class wDatabaseSettings : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wDatabaseSettings)

public:
    // How the window is shown and how it ended (exec by default:
    // QDialog::Accepted once the account was saved); tests drive it instead.
    static std::function<int(wDatabaseSettings &window)> &showHook();

    // gate: the session's gate of long tasks.
    wDatabaseSettings(PoolDocument &pool, Keyring &keyring, QWidget *parent = nullptr,
                      BusyGate *gate = nullptr);
    ~wDatabaseSettings() override;

    // Shows the window; true when the account was saved.
    bool run();

    QLineEdit *efpoolMgrKey() const { return efpoolMgrKey_; }
    QLineEdit *efPassword() const { return efPassword_; }
    QPushButton *bbShow() const { return bbShow_; }
    QLineEdit *efFileIndex() const { return efFileIndex_; }
    QLabel *stStatusMessage() const { return stStatusMessage_; }
    QPushButton *bSave() const { return bSave_; }
    QPushButton *bCancel() const { return bCancel_; }
    QCheckBox *cbMyServer() const { return cbMyServer_; }
    QLineEdit *efPath() const { return efPath_; }
    // True while the password request runs or its account waits for the gate.
    bool waiting() const;

    void done(int result) override;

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
    void replyArrived(const Http::Result &result);
    OnlineDatabase::Account typed() const;
    // Keeps the code and stores the account, then closes; false when the
    // keyring refused the code (the window says so and stays).
    bool store(const OnlineDatabase::Account &account);

    PoolDocument &pool_;
    Keyring &keyring_;
    BusyGate *gate_;
    ServerRequest *request_;
    OnlineDatabase::Account asked_; // the account the running request sets the code of
    std::optional<int> closeAsked_; // a close asked for while the account waits
    QString currentCode_;           // the code of the stored account, for a change of code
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
