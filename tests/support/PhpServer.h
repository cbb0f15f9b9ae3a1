#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Our web server (server/ under php -S) on 127.0.0.1 and a free port, with a fresh
// data folder, and mail caught by a stand-in for sendmail into a folder of files.
class PhpServer {
public:
    // Extra environment for the server (TH_ADMIN_TOKEN, TH_POST_LIMIT, ...;
    // PHP_CLI_SERVER_WORKERS=n answers requests in n processes at once;
    // TEST_MAIL_DELAY_SECONDS=s makes the mail stand-in take s seconds a message).
    // documentRoot: the folder served instead of server/ (a test's own files).
    explicit PhpServer(const QMap<QString, QString> &environment = {},
                       const QString &documentRoot = QString());
    ~PhpServer();
    PhpServer(const PhpServer &) = delete;
    PhpServer &operator=(const PhpServer &) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    QString dataDir() const;
    // The messages sent so far, oldest first, each as the whole text handed to sendmail.
    QStringList sentMail() const;
    // The same messages byte for byte, as the mail program took them.
    QList<QByteArray> sentMailBytes() const;
    // How many messages were sent so far (cheaper than sentMail() when polled).
    qsizetype sentMailCount() const;
    // While held, the mail stand-in keeps each message and then does not return until
    // mail is let go (as a mail program that hangs once it has the message).
    bool holdMail(bool hold);
    // Makes each later run of the mail stand-in deliver its message `seconds` after it
    // took it, itself or (`forked`) from a child that it starts and waits for; with 0
    // it delivers at once again.
    bool setLateMail(int seconds, bool forked = false);
    // The runs of the mail stand-in so far, and the children they forked: for each, its
    // line of /proc/<pid>/stat and then the descriptors it was given, as "ls -l" lists them.
    QStringList mailRuns() const;
    // Waits up to `ms` milliseconds until every run of mailRuns() has ended (delivered,
    // failed or was stopped); false when one still runs then.
    bool waitForMailRunsToEnd(int ms) const;
    // What the server printed so far (its request log and its error log).
    QString log() const;
    // Holds the server and its workers still where they are (SIGSTOP), and lets
    // them go on (SIGCONT): a request sent meanwhile waits, unanswered, and is
    // answered after resume().
    bool pause();
    bool resume();
    // Kills the server and every worker at once (SIGKILL), as a crash or a host
    // that ends a request would: requests in progress stop where they are.
    void kill();

private:
    void stop();
    QString logPath() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};
