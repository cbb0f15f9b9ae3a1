#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "core/platform/WorkerThread.h"

// Mail delivery on libcurl: a batch of finished messages goes to one SMTP
// server over one connection, each message to its own envelope recipients.
// `Smtp::sendBatch` runs a batch on the calling thread; `SmtpClient` runs one
// batch at a time on a worker thread and reports by queued signals.
namespace Smtp {

enum class Security {
    None,     // plain text throughout
    StartTls, // plain greeting, then STARTTLS before anything else; refused when the server offers none
    Tls,      // TLS from the first byte (SMTPS)
};

struct Account {
    QString host;
    int port = 25; // 0 is taken as 25
    Security security = Security::None;
    // With a user name the client authenticates, and only ever over TLS: an
    // account without security is then sent with mandatory STARTTLS.
    QString username;
    QString password;
    // Extra certificate authorities to trust (PEM), besides the system's; empty:
    // the system's alone. Certificates and host names are always verified.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // How long the server may take to answer any command.
    int responseTimeoutSeconds = 60;

    // "host:port" as messages name the server.
    QString displayName() const;
};

// One finished message (RFC 5322 text with CRLF line ends) and its envelope.
struct Envelope {
    QString from;
    QStringList recipients;
    QByteArray data;
};

struct Refusal {
    QString address;
    QString reply; // the server's reply, code included
};

struct MessageResult {
    bool attempted = false; // false: the batch stopped before this message
    bool sent = false;      // the server took it for at least one recipient
    QString error;          // why it was not sent: the server's reply or the connection failure
    QList<Refusal> refused; // recipients the server refused
};

struct BatchResult {
    QList<MessageResult> messages; // one per envelope, in order
    // What stopped the batch before its end (the connection could not be made,
    // broke, timed out, TLS or the login failed); empty otherwise.
    QString connectionError;
    bool cancelled = false;

    int sentCount() const;
    QList<Refusal> refusals() const; // of every message, in order
};

struct Callbacks {
    std::function<void()> connected; // the server greeted us (once per batch)
    std::function<void(int index, const MessageResult &result)> messageDone;
};

// True when the text can name an SMTP server: a host name or an IPv4 or IPv6
// address, nothing else (no blank, port, user or path).
bool validHost(const QString &host);

// Sends the messages in order over one connection. A message the server
// refuses (sender, every recipient or the data) is skipped and the batch goes
// on; a failure of the connection itself stops the batch. `cancel`, when given,
// stops the batch soon after it becomes true; the message then in transfer is
// abandoned and the rest are not sent.
BatchResult sendBatch(const Account &account, const QList<Envelope> &messages,
                      const std::atomic<bool> *cancel = nullptr, const Callbacks &callbacks = {});

} // namespace Smtp

Q_DECLARE_METATYPE(Smtp::MessageResult)
Q_DECLARE_METATYPE(Smtp::BatchResult)

// One batch at a time on a worker thread of its own (WorkerThread).
// Destroying the client cancels a running batch and waits for its thread.
class SmtpClient : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmtpClient)

public:
    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    // Starts the batch; false while another one runs.
    bool start(const Smtp::Account &account, const QList<Smtp::Envelope> &messages);
    // Stops the running batch; `finished` still reports it (cancelled).
    void cancel();
    bool isBusy() const { return worker_->isRunning(); }

signals:
    void connected();
    void messageDone(int index, int count, const Smtp::MessageResult &result);
    void finished(const Smtp::BatchResult &result);

private:
    WorkerThread *worker_;
    // What the running batch reports; sent with finished once its thread is done.
    std::shared_ptr<Smtp::BatchResult> result_;
};
