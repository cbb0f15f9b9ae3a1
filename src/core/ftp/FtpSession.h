#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "core/ftp/SiteBuilder.h"
#include "core/platform/BusyGate.h"
#include "core/platform/FtpClient.h"

class UploadStaging;

// The FTP page's session with the pool's server, without the page: logging
// in, attended or unattended, answering the client's events, the folder shown
// (myPath), what is listed again after each operation, and the upload of the
// web site. The page shows what the signals say; an unattended session shows
// nothing and ends with one summary.
class FtpSession : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtpSession)

public:
    enum class State {
        Closed,    // not connected
        LoggingIn, // the login runs
        LoggedIn,  // connected
        Broken,    // the connection was lost after a login; the page still offers "Disconnect"
    };
    struct Login {
        QString server;
        int port = 21;
        QString user;
        QString password;
        bool anonymous = false;
        bool secure = false;
        QString startFolder; // listed after the login
        // The account's password could not be read this session (no keyring
        // kept it) and none was typed: the session is refused with a message
        // that says so rather than trying the login without it.
        bool passwordUnknown = false;
    };

    static inline const QString kPasswordUnknownMessage =
        QStringLiteral("The FTP password is not known in this session (no keyring could keep it): enter it "
                       "on the FTP page.");

    explicit FtpSession(QObject *parent = nullptr);
    ~FtpSession() override;

    FtpClient &client() { return *client_; }
    void setSiteBuilder(SiteBuilder builder) { builder_ = std::move(builder); }
    // The gate of the pool session's long tasks. The upload of the web site
    // is one: it waits for a running one to end, and holds the gate from the
    // build of the site to the end of its sending.
    void setBusyGate(BusyGate *gate) { gate_ = gate; }

    // Opens a session. Refused (false, with the message shown through
    // errorOccurred or, unattended, unattendedFinished) when no server is
    // named, when the user name is empty and the anonymous login was not
    // chosen, when the password is unknown this session, or while the web
    // site is being uploaded (that upload goes on). An unattended login asked
    // for while the connection is busy (the page's transfer, or the listing
    // that follows an operation) waits until the connection is idle or closed,
    // and then logs in: nothing the connection is doing is dropped. Until it
    // is sent, withdrawWaitingLogin takes it back.
    bool StartSession(const Login &login, bool unattended);
    // Takes back the unattended login that waits for the connection: it is
    // never sent, what the connection is doing goes on, and no summary comes
    // of it (whoever asked for it ends its run). False when no login waits:
    // none was asked for, or it has been sent.
    bool withdrawWaitingLogin();
    // Ends the session; the folder shown and the status stay. An unattended
    // session ended this way ends with its summary.
    void DisconnectSession();
    // Abort while the login runs: the session ends as DisconnectSession ends
    // it, an unattended one with the summary that its transfer was stopped.
    void AbortLogin();

    // Abort of the progress window while logged in: stops what the
    // connection is doing, all of a batch. An upload of the web site that it
    // ends starts nothing on the server afterwards: the folder shown is
    // listed again at the page's next Refresh or command.
    void Abort();

    // Requests of the page; each is ignored while another runs or no login
    // is active (false).
    bool ListFiles(const QString &path, bool all);
    bool Refresh() { return ListFiles(myPath_, false); }
    // Builds the web site into a private temporary folder and uploads its
    // files into myPath.
    void UploadReports();

    State state() const { return state_; }
    bool AutoLogin() const { return autoLogin_; }
    QString myPath() const { return myPath_; }
    bool uploadRunning() const { return siteFolder_ != nullptr; }

signals:
    void stateChanged(FtpSession::State state);
    // A listing for the page: the visible entries of the folder shown.
    void listingArrived(const FtpListing &listing);
    // The label under the list: the server's address followed by myPath.
    void locationChanged(const QString &text);
    void statusChanged(const QString &text);
    // A failure to show (attended sessions only): title and message.
    void errorOccurred(const QString &title, const QString &message);
    // The progress sheet: texts, byte counts, hide it, drop it.
    void progressTask(const QString &task, const QString &step);
    void progressBytes(qint64 done, qint64 total);
    void progressHidden();
    void progressDropped();
    // The end of an unattended session, with its one summary.
    void unattendedFinished(bool ok, const QString &summary);

private:
    // The summary of an unattended session that ended before its upload.
    static inline const QString kDisconnectedSummary =
        QStringLiteral("The FTP session was disconnected before the web site was uploaded.");

    // The summary of an upload, or an unattended session, that Abort
    // stopped before the site's files were sent.
    static inline const QString kStoppedSummary =
        QStringLiteral("The transfer was stopped before the web site was uploaded.");

    void setState(State state);
    void aborted();
    void loggedIn();
    void failure(const QString &title, const QString &message, bool hideProgress);
    void listReceived(const FtpListing &listing, bool all);
    void queueCompleted(const QList<FtpResult> &results);
    void uploadNow();
    void startSiteBatch(const FtpListing &remote);
    void endUpload(bool ok, const QString &summary);
    void finishUnattended(bool ok, const QString &summary);
    void endSession(const QString &unattendedSummary);
    void closeSession();
    void loginWhenIdle();

    std::unique_ptr<FtpClient> client_;
    SiteBuilder builder_;
    BusyGate *gate_ = nullptr;
    State state_ = State::Closed;
    bool autoLogin_ = false;
    QString myPath_;
    QString startFolder_;
    std::unique_ptr<UploadStaging> siteFolder_; // the running site upload's files
    BusyGate::Hold uploadHold_;                 // held while the site upload runs
    bool awaitingSiteListing_ = false;
    bool siteBatchRunning_ = false;
    bool uploadAborted_ = false;        // Abort was pressed while the site upload used the connection
    std::optional<Login> waitingLogin_; // an unattended login waiting for the connection to be idle
};
