/*
 * Wraps one SmtpClient. send() turns the plan into envelopes and starts the client, then keeps the
 * plan and the keyring target until the client's finished signal. batchFinished() builds the
 * Outcome from that same plan, then clears the stored state before reporting it.
 */
#include "core/mail/MailSender.h"

#include "core/mail/EmailMessage.h"
#include "core/mail/SmtpAccount.h"

MailSender::MailSender(QObject *parent) : QObject(parent), client_(new SmtpClient(this)) {
    // Registers Outcome so it can travel through queued signal connections.
    qRegisterMetaType<MailSender::Outcome>();
    connect(client_, &SmtpClient::connected, this, &MailSender::connected);
    connect(client_, &SmtpClient::messageDone, this,
            [this](int index, int count) { emit messageDone(index, count); });
    connect(client_, &SmtpClient::finished, this, &MailSender::batchFinished);
}

MailSender::~MailSender() = default;

bool MailSender::send(EmailSend::Plan plan, const Smtp::Account &account, Keyring *keepPasswordIn) {
    // A call made while a send runs is refused, and its plan is discarded.
    if (isSending())
        return false;
    QList<Smtp::Envelope> envelopes;
    for (const EmailMessage &m : std::as_const(plan.messages))
        envelopes << m.envelope(EmailMessage::Stamp::fresh(m.fromAddress));
    Smtp::Account connection = account;
    // The adjuster changes only this copy; the unadjusted account is the one kept for the keyring.
    if (adjust_)
        adjust_(connection);
    // If the client does not start, the previous state is left untouched and nothing is kept.
    if (!client_->start(connection, envelopes))
        return false;
    sending_ = std::move(plan);
    // The password is kept under the account as the pool names it.
    asked_ = keepPasswordIn ? std::optional<Smtp::Account>(account) : std::nullopt;
    keyring_ = keepPasswordIn;
    return true;
}

void MailSender::cancel() {
    client_->cancel();
}

bool MailSender::isSending() const {
    return client_->isBusy();
}

void MailSender::batchFinished(const Smtp::BatchResult &result) {
    Outcome outcome;
    outcome.result = result;
    outcome.status = EmailSend::summary(result, sending_);
    outcome.failures = EmailSend::failures(result, sending_);
    // Cleared before finished is emitted, so a slot that starts another send finds none of this
    // send's state.
    sending_ = {};
    // A password asked for is kept once the server took it; a refused one is asked for again.
    if (asked_ && keyring_ && result.connectionError.isEmpty() &&
        (!result.cancelled || result.sentCount() > 0))
        SmtpConnection::keepPassword(*asked_, *keyring_);
    asked_.reset();
    keyring_ = nullptr;
    emit finished(outcome);
}
