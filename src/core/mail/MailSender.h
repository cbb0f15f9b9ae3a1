#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/mail/EmailSend.h"
#include "core/platform/Smtp.h"

class Keyring;

// The pool's outgoing mail: sends the messages of one planned send to the
// SMTP server over one connection, off the GUI thread, one send at a time, and
// reports its progress and outcome. The pool session owns it; the mail page
// asks it to send and shows what it reports.
class MailSender : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailSender)

public:
    struct Outcome {
        Smtp::BatchResult result;
        QString status;   // the status line (EmailSend::summary)
        QString failures; // each failure on a line of its own, empty when none (EmailSend::failures)
    };

    explicit MailSender(QObject *parent = nullptr);
    ~MailSender() override;

    // Adjusts the connection of every send (tests: a trusted authority, short
    // time-outs).
    void setConnectionAdjuster(std::function<void(Smtp::Account &)> adjust) { adjust_ = std::move(adjust); }

    // Sends the plan's messages, each stamped as it is handed over, through
    // account. keepPasswordIn: the keyring that keeps the password typed for
    // this send once the server took it (nullptr when the password was not
    // asked for); it must outlive the send. False, with nothing started, while
    // a send runs.
    bool send(EmailSend::Plan plan, const Smtp::Account &account, Keyring *keepPasswordIn = nullptr);
    // Drops what is not sent yet; the outcome still arrives as finished.
    void cancel();
    bool isSending() const;

signals:
    // The server greeted us.
    void connected();
    // Message index of count went out (or was refused).
    void messageDone(int index, int count);
    void finished(const MailSender::Outcome &outcome);

private:
    void batchFinished(const Smtp::BatchResult &result);

    SmtpClient *client_;
    std::function<void(Smtp::Account &)> adjust_;
    EmailSend::Plan sending_; // the plan of the send under way
    // The account of the send under way when its password was asked for, and
    // the keyring that keeps that password once the server took it.
    std::optional<Smtp::Account> asked_;
    Keyring *keyring_ = nullptr;
};

Q_DECLARE_METATYPE(MailSender::Outcome)
