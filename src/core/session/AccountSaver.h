#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/webdb/OnlineDatabase.h"

class BusyGate;
class Keyring;
class PoolDocument;
class ServerRequest;
namespace Http {
struct Result;
}

// The save of the pool's database account: sets the security code on our web
// server (the password request, which answers with the manager ID) and keeps
// the account the server answered for: its code in the keyring, its other
// keys in the pool. The pool session holds it, so a save goes on when the
// account window that asked for it closes: a code the server took always
// reaches the pool, and the pool and the server never disagree about it. The
// answered account waits for the session's long task (gate) like every other
// change of the pool. One save at a time.
class AccountSaver : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountSaver)

public:
    enum class Stage {
        Idle,
        Asking,  // the password request runs
        Waiting, // the account waits for the session's long task
    };

    struct Outcome {
        bool saved = false;
        QString message;          // why it was not saved, for the window's status line
        bool sessionOnly = false; // saved, and its code is held for this session only
    };

    AccountSaver(PoolDocument &pool, BusyGate *gate = nullptr, QObject *parent = nullptr);
    ~AccountSaver() override;

    // Saves account: one that keeps its database on its own server is kept
    // as it is, any other once the server has taken its code (currentCode:
    // the code of the stored account, sent with a change of code so that the
    // server can check it; a change the server refuses because it holds
    // another code is sent once more with the new code alone, which the
    // server then checks against its own, so that the code it already holds
    // is set again). keyring keeps the code and must outlive the save. watcher: the window that shows the
    // outcome; once it has gone, a code the server took but the keyring refused is told through the pool's
    // prompter. False, with nothing started, while a save runs.
    bool save(const OnlineDatabase::Account &account, const QString &currentCode, Keyring &keyring,
              QObject *watcher);
    // Another window shows the outcome of the save under way.
    void watch(QObject *watcher) { watcher_ = watcher; }

    Stage stage() const { return stage_; }
    bool running() const { return stage_ != Stage::Idle; }
    // What a window that waits for the save says: the request running
    // ("Contacting the database..."), or what the answered account waits for
    // (the gate's waiting text); empty when idle.
    QString waitingText() const;
    // What a window says of a save that goes on without the account window.
    static QString savingText();
    // The account of the save under way (or of the last one).
    const OnlineDatabase::Account &account() const { return account_; }
    BusyGate *gate() const { return gate_; }

signals:
    void stageChanged(AccountSaver::Stage stage);
    void finished(const AccountSaver::Outcome &outcome);

private:
    void replyArrived(const Http::Result &result);
    void store();
    void keep();
    void setStage(Stage stage);
    void finish(const Outcome &outcome);

    PoolDocument &pool_;
    BusyGate *gate_ = nullptr;
    ServerRequest *request_ = nullptr;
    Keyring *keyring_ = nullptr;
    QPointer<QObject> watcher_;
    OnlineDatabase::Account account_;
    Stage stage_ = Stage::Idle;
    bool changingCode_ = false; // the request sent the current code with a new one
};

Q_DECLARE_METATYPE(AccountSaver::Outcome)
