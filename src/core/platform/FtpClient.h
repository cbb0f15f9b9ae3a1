#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "core/platform/FtpListing.h"
#include "core/platform/FtpQueue.h"

class CallQueue;
class QThread;

// An FTP client on libcurl for one control connection: login (plain, or
// explicit TLS with the certificate verified and the data connections
// protected too), folder listings, uploads and downloads of files and
// folders, delete, rename and new folders by absolute path, and batches.
// Data connections are passive. Files whose names have a text extension move
// in text mode with CR LF line ends on the wire.
//
// The work runs on one thread of the client's own, which owns the curl
// handles; the outcome of every request comes back as a signal on the thread
// that owns the client. While logged in the client runs one operation or
// batch at a time: a request made while another runs, or while no login is
// active, is refused (the call returns false) and raises no signal.
class FtpClient : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtpClient)

public:
    static constexpr int kDefaultTimeoutSeconds = 30;
    // Error code of tcpError when the server's name could not be resolved.
    static constexpr int kErrorHostNotFound = 103;

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    // Seconds without progress before an operation gives up (timedOut).
    void setTimeout(int seconds) { timeout_ = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }
    int Timeout() const { return timeout_; }
    // Explicit TLS for the next logins: the certificate must verify, and
    // commands and data are both protected.
    void setSecure(bool secure) { secure_ = secure; }
    bool secure() const { return secure_; }
    // A file of certificates to trust besides the system's (tests).
    void setCaFile(const QString &path) { caFile_ = path; }

    // Closes an open connection, then connects and logs in; an empty user
    // name logs in as "anonymous". Ends in loggedIn, loginFailed, timedOut or
    // tcpError.
    bool Login(const QString &host, int port, const QString &user, const QString &password);
    // Drops the connection and anything still running; raises no signal.
    void Disconnect();
    // Lists a folder (relative paths are taken from the current folder),
    // which becomes the current folder; answers with listReceived. With all
    // unset the entries whose names begin with "." are left out.
    bool ListFiles(const QString &path, bool all);
    bool UploadFile(const QString &localFile, const QString &remoteFolder, const QString &name,
                    bool customMode, bool text);
    bool UploadFolder(const QString &localFolder, const QString &remoteFolder, const QString &name,
                      bool customMode, bool text);
    bool DownloadFile(const QString &remotePath, const QString &localFile, bool customMode, bool text);
    bool Rename(const QString &oldPath, const QString &newPath);
    bool MakeDirectory(const QString &path);
    bool Delete(const QString &path, bool isDirectory);
    // Runs the batch; answers with queueCompleted and every operation's result.
    bool Perform(const FtpQueue &queue);
    // Stops the running operation (with all, also the rest of a batch);
    // abortSuccess follows, at once when nothing runs.
    void Abort(bool all);

    bool LoggedIn() const { return state_ == State::LoggedIn; }
    bool LoggingIn() const { return state_ == State::LoggingIn; }
    bool IsConnected() const { return state_ != State::Closed; }
    bool IsIdle() const { return !busy_; }
    // The server named at the last login.
    QString Address() const { return host_; }
    QString CurrentDirectory() const { return current_; }

signals:
    void loggedIn();
    // The refusing reply ("530 Login incorrect."), or what failed.
    void loginFailed(const QString &reply);
    void listReceived(const FtpListing &listing, bool all);
    void fileComplete(const QString &remotePath, const QString &localPath, bool isUpload);
    void directoryComplete(const QString &remotePath, const QString &localPath, bool isUpload);
    void queueCompleted(const QList<FtpResult> &results);
    void operationCompleted();
    void transferProgress(qint64 done, qint64 total);
    void progressChange(const QString &task, const QString &step);
    void timedOut();
    void protocolError(const QString &reply);
    void tcpError(int code, const QString &message);
    void abortSuccess();
    // Every command sent, the password masked.
    void commandSent(const QString &line);

private:
    enum class State { Closed, LoggingIn, LoggedIn };
    struct Outcome;
    class Worker;

    bool startJob(std::function<void(Worker &)> job);
    bool acceptsRequest() const { return state_ == State::LoggedIn && !busy_; }
    bool runSingle(const FtpOperation &op, std::function<void(FtpClient *)> onSuccess);
    void closeConnection();
    // Runs on the GUI thread with what a job produced.
    void finishLogin(quint64 generation, const Outcome &outcome, const QString &home);
    void finishOperation(quint64 generation, const Outcome &outcome, std::function<void()> onSuccess);
    QString absolute(const QString &path) const;

    QThread *thread_ = nullptr;
    CallQueue *jobs_ = nullptr;    // lives on the thread; jobs are posted to it
    CallQueue *replies_ = nullptr; // lives on the client's thread; outcomes are posted to it
    std::unique_ptr<Worker> worker_;
    std::shared_ptr<std::atomic<bool>> abort_;
    std::shared_ptr<std::atomic<bool>> abortAll_;
    quint64 generation_ = 0;
    State state_ = State::Closed;
    bool busy_ = false;
    int timeout_ = kDefaultTimeoutSeconds;
    bool secure_ = false;
    QString caFile_;
    QString host_;
    QString current_ = QStringLiteral("/");
};
