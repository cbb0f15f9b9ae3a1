#include "core/session/AccountSaver.h"

#include <utility>

#include "core/platform/BusyGate.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/ServerRequest.h"

AccountSaver::AccountSaver(PoolDocument &pool, BusyGate *gate, QObject *parent)
    : QObject(parent), pool_(pool), gate_(gate), request_(new ServerRequest(this)) {
    qRegisterMetaType<AccountSaver::Outcome>();
    connect(request_, &ServerRequest::finished, this, &AccountSaver::replyArrived);
}

AccountSaver::~AccountSaver() = default;

bool AccountSaver::save(const OnlineDatabase::Account &account, const QString &currentCode, Keyring &keyring,
                        QObject *watcher) {
    if (running())
        return false;
    if (!account.ownServer && !request_->start(OnlineDatabase::passwordRequest(
                                  pool_.store(), account.mgrKey, currentCode, account.password)))
        return false;
    // What is stored is what the server was sent, whatever the window shows later.
    account_ = account;
    changingCode_ = !account.ownServer && !currentCode.isEmpty() && currentCode != account.password;
    keyring_ = &keyring;
    watcher_ = watcher;
    if (account.ownServer) {
        store();
        return true;
    }
    setStage(Stage::Asking);
    return true;
}

void AccountSaver::replyArrived(const Http::Result &result) {
    // The server holds another code than the pool's (a reply that never
    // came, a keyring that refused the code): the code typed is sent as the
    // login, once. The server checks it against its own, so it sets nothing
    // unless the code typed is the one it holds.
    if (std::exchange(changingCode_, false) && OnlineDatabase::otherCodeRefused(result) &&
        request_->start(
            OnlineDatabase::passwordRequest(pool_.store(), account_.mgrKey, QString(), account_.password)))
        return;
    const OnlineDatabase::PasswordReply reply = OnlineDatabase::judgePasswordReply(result);
    if (!reply.ok) {
        finish(Outcome{false, reply.message, false});
        return;
    }
    account_.mgrId = reply.mgrId;
    store();
}

// The account goes into the pool only while no long task of the session runs
// (an upload lets events through): until then it waits, and it is never
// withdrawn, since the server has its code.
void AccountSaver::store() {
    if (!gate_) {
        keep();
        return;
    }
    gate_->enter(this, [this] { keep(); });
    if (gate_->waits(this))
        setStage(Stage::Waiting);
}

void AccountSaver::keep() {
    QString error;
    if (!account_.saveCode(*keyring_, &error)) {
        const Outcome refused{
            false, QStringLiteral("The security code could not be kept in the keyring: ") + error, false};
        // With its window gone nobody else would tell the manager.
        const bool told = !watcher_.isNull();
        finish(refused);
        if (!told)
            TallyhouseGlobals::MsgBoxTh(pool_.prompter(), refused.message, QString());
        return;
    }
    pool_.changeSettings([this](FileClass &settings) { account_.writeTo(settings); });
    finish(Outcome{true, QString(),
                   !account_.password.isEmpty() && keyring_->sessionOnly(OnlineDatabase::Account::keyringKey(
                                                       account_.mgrKey, account_.server()))});
}

QString AccountSaver::waitingText() const {
    switch (stage_) {
    case Stage::Asking:
        return QStringLiteral("Contacting the database...");
    case Stage::Waiting:
        return gate_ ? gate_->waitingText() : QString();
    case Stage::Idle:
        break;
    }
    return QString();
}

QString AccountSaver::savingText() {
    return QStringLiteral("The database settings are being saved...");
}

void AccountSaver::setStage(Stage stage) {
    if (stage_ == stage)
        return;
    stage_ = stage;
    emit stageChanged(stage);
}

void AccountSaver::finish(const Outcome &outcome) {
    stage_ = Stage::Idle;
    changingCode_ = false;
    keyring_ = nullptr;
    watcher_ = nullptr;
    emit stageChanged(stage_);
    emit finished(outcome);
}
