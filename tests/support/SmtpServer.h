#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// SMTP servers on 127.0.0.1 for the mail tests: tests/support/smtp_server.py
// under Debian's python3 with aiosmtpd. One process serves four listeners (see
// the script): plain, STARTTLS with login, SMTPS with login, and STARTTLS with
// a certificate for another host name. Every message the servers accept is
// kept as a file, read back by received().
class SmtpServer {
public:
    static inline const QString kUser = QStringLiteral("pool");
    static inline const QString kPassword = QStringLiteral("secret");

    // refuse: recipients the servers refuse with 550.
    explicit SmtpServer(const QStringList &refuse = {});
    ~SmtpServer();
    SmtpServer(const SmtpServer &) = delete;
    SmtpServer &operator=(const SmtpServer &) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    int port(const QString &listener) const { return m_ready.value(listener).toInt(); }
    // The test authority's certificate, which every listener's certificate chains to.
    QString caFile() const { return m_ready.value(QStringLiteral("ca")).toString(); }

    struct Message {
        QString listener;
        QString connection; // the client's address and port: one per connection
        QString from;
        QStringList recipients;
        QByteArray data;
        // As Python's MIME parser reads the message: "headers" (lower-case name
        // -> list of decoded values), "body", "bodyType", "attachments" (list of
        // "filename", "type", "charset", "content" decoded) and "defects".
        QJsonObject parsed;

        // The decoded values of a header (lower-case name).
        QStringList header(const QString &name) const;
        QString body() const { return parsed.value(QStringLiteral("body")).toString(); }
        QJsonArray attachments() const { return parsed.value(QStringLiteral("attachments")).toArray(); }
    };
    // The messages accepted so far, oldest first.
    QList<Message> received() const;
    // The AUTH commands that reached a server, one "listener MECHANISM" line each.
    QStringList authAttempts() const;
    // Forgets the messages and AUTH commands received so far.
    void clear();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QJsonObject m_ready;
    bool m_running = false;
    QString m_error;
};
