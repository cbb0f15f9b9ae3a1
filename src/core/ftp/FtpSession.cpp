#include "core/ftp/FtpSession.h"

#include <QDir>

#include <utility>

#include "core/ftp/SiteUploadPlan.h"
#include "core/ftp/UploadStaging.h"
#include "core/platform/AppPaths.h"
#include "core/platform/BusyGate.h"

FtpSession::FtpSession(QObject *parent) : QObject(parent), client_(std::make_unique<FtpClient>()) {
    FtpClient *c = client_.get();
    connect(c, &FtpClient::loggedIn, this, &FtpSession::loggedIn);
    connect(c, &FtpClient::loginFailed, this, [this](const QString &reply) {
        setState(State::Closed);
        failure(QStringLiteral("Login Failure"), reply, true);
    });
    connect(c, &FtpClient::timedOut, this, [this] {
        setState(state_ == State::LoggingIn ? State::Closed : State::Broken);
        failure(QStringLiteral("Connection closed"),
                QStringLiteral("The server exceeded the %1 second timeout.").arg(client_->Timeout()), true);
    });
    connect(c, &FtpClient::tcpError, this, [this](int code, const QString &) {
        setState(state_ == State::LoggingIn ? State::Closed : State::Broken);
        failure(QStringLiteral("Connection Lost"),
                QStringLiteral("A TCP Error %1 was encountered.").arg(code), true);
    });
    connect(c, &FtpClient::protocolError, this, [this](const QString &reply) {
        emit progressDropped();
        if (awaitingSiteListing_) {
            awaitingSiteListing_ = false;
            endUpload(false, QStringLiteral("The folder %1 could not be listed: %2").arg(myPath_, reply));
            return;
        }
        failure(QStringLiteral("Protocol Error"), reply, false);
    });
    connect(c, &FtpClient::abortSuccess, this, &FtpSession::aborted);
    connect(c, &FtpClient::listReceived, this, &FtpSession::listReceived);
    connect(c, &FtpClient::fileComplete, this, [this](const QString &, const QString &, bool isUpload) {
        if (isUpload)
            Refresh();
        autoLogin_ = false;
    });
    connect(c, &FtpClient::directoryComplete, this, [this](const QString &, const QString &, bool isUpload) {
        if (isUpload)
            Refresh();
    });
    connect(c, &FtpClient::queueCompleted, this, &FtpSession::queueCompleted);
    connect(c, &FtpClient::transferProgress, this, &FtpSession::progressBytes);
    connect(c, &FtpClient::progressChange, this, &FtpSession::progressTask);
    connect(c, &FtpClient::operationCompleted, this, [this] {
        if (client_->IsIdle())
            emit progressHidden();
    });
    // The ends of an operation or of the connection, where a waiting login
    // may find the connection idle. Queued, so that what the handlers above
    // start (the listing after an upload) is under way by then.
    connect(c, &FtpClient::operationCompleted, this, &FtpSession::loginWhenIdle, Qt::QueuedConnection);
    connect(c, &FtpClient::loginFailed, this, &FtpSession::loginWhenIdle, Qt::QueuedConnection);
    connect(c, &FtpClient::timedOut, this, &FtpSession::loginWhenIdle, Qt::QueuedConnection);
    connect(c, &FtpClient::tcpError, this, &FtpSession::loginWhenIdle, Qt::QueuedConnection);
    connect(c, &FtpClient::abortSuccess, this, &FtpSession::loginWhenIdle, Qt::QueuedConnection);
}

FtpSession::~FtpSession() = default;

void FtpSession::setState(State state) {
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

bool FtpSession::StartSession(const Login &login, bool unattended) {
    if (siteFolder_) {
        // A new login would drop the connection the upload sends on: the
        // upload goes on and ends with its own summary.
        const QString busy = QStringLiteral("The FTP connection is busy with another operation.");
        if (unattended)
            emit unattendedFinished(false, QStringLiteral("Login Failure: ") + busy);
        else
            emit errorOccurred(QStringLiteral("Login Failure"), busy);
        return false;
    }
    if (unattended && !client_->IsIdle()) {
        // Logging in again now would drop what the connection is doing (a
        // transfer the manager started, or the listing after an operation):
        // the login waits for it to end.
        if (waitingLogin_)
            emit unattendedFinished(false, kDisconnectedSummary); // the waiting one is replaced
        waitingLogin_ = login;
        return true;
    }
    if (autoLogin_)
        DisconnectSession(); // an unattended session this login replaces ends with its summary
    autoLogin_ = unattended;
    QString refusal;
    if (login.server.trimmed().isEmpty() || login.port <= 0 || login.port > 65535)
        refusal = QStringLiteral("Enter the name of the FTP server and a port number.");
    else if (login.user.isEmpty() && !login.anonymous)
        refusal = QStringLiteral("Enter a user name, or tick \"Anonymous Login\" to log in without one.");
    else if (!login.anonymous && login.password.isEmpty() && login.passwordUnknown)
        refusal = kPasswordUnknownMessage;
    if (!refusal.isEmpty()) {
        failure(QStringLiteral("Login Failure"), refusal, true);
        return false;
    }
    startFolder_ = login.startFolder;
    client_->setSecure(login.secure);
    const bool anonymous = login.anonymous || login.user.isEmpty();
    client_->Login(login.server, login.port, anonymous ? QString() : login.user,
                   anonymous ? QString() : login.password);
    setState(client_->LoggingIn() ? State::LoggingIn : State::Closed);
    return true;
}

void FtpSession::DisconnectSession() {
    endSession(kDisconnectedSummary);
}

void FtpSession::AbortLogin() {
    endSession(kStoppedSummary);
}

void FtpSession::endSession(const QString &unattendedSummary) {
    const bool unattended = std::exchange(autoLogin_, false);
    closeSession();
    if (unattended) {
        // An unattended session ended before its summary still reports, so
        // that whoever started it is not left waiting.
        emit statusChanged(unattendedSummary);
        emit unattendedFinished(false, unattendedSummary);
    }
}

void FtpSession::closeSession() {
    client_->Disconnect();
    awaitingSiteListing_ = false;
    siteBatchRunning_ = false;
    uploadAborted_ = false;
    siteFolder_.reset();
    uploadHold_.release();
    setState(State::Closed);
    emit progressHidden();
    // A login that waited for the connection goes on now that it is closed.
    if (waitingLogin_)
        QMetaObject::invokeMethod(this, &FtpSession::loginWhenIdle, Qt::QueuedConnection);
}

bool FtpSession::withdrawWaitingLogin() {
    if (!waitingLogin_)
        return false;
    waitingLogin_.reset();
    return true;
}

void FtpSession::loginWhenIdle() {
    if (!waitingLogin_ || !client_->IsIdle())
        return;
    const Login login = std::move(*waitingLogin_);
    waitingLogin_.reset();
    StartSession(login, true);
}

void FtpSession::loggedIn() {
    setState(State::LoggedIn);
    client_->ListFiles(startFolder_, true);
}

void FtpSession::Abort() {
    if (siteFolder_ && !client_->IsIdle())
        uploadAborted_ = true;
    client_->Abort(true);
}

void FtpSession::aborted() {
    emit progressHidden();
    // Stopped while the site's target folder was listed: the upload ends
    // there, with its summary, and lets go of its folder and the gate. (One
    // stopped while sending ends with the summary of its batch.)
    if (awaitingSiteListing_) {
        awaitingSiteListing_ = false;
        uploadAborted_ = true;
        endUpload(false, kStoppedSummary);
        return;
    }
    // An unattended session stopped before its upload began (the listing of
    // its start folder) ends with its summary.
    if (autoLogin_ && !siteFolder_)
        finishUnattended(false, kStoppedSummary);
}

void FtpSession::failure(const QString &title, const QString &message, bool hideProgress) {
    if (hideProgress)
        emit progressHidden();
    if (siteBatchRunning_ || awaitingSiteListing_ || siteFolder_) {
        // The connection failed under a running upload: it ends with its summary.
        siteBatchRunning_ = awaitingSiteListing_ = false;
        endUpload(false, title + QStringLiteral(": ") + message);
        return;
    }
    if (autoLogin_) {
        finishUnattended(false, title + QStringLiteral(": ") + message);
        return;
    }
    emit errorOccurred(title, message);
}

bool FtpSession::ListFiles(const QString &path, bool all) {
    return client_->ListFiles(path, all);
}

void FtpSession::listReceived(const FtpListing &listing, bool) {
    emit locationChanged(client_->Address() + listing.Path);
    myPath_ = listing.Path;
    if (awaitingSiteListing_) {
        awaitingSiteListing_ = false;
        startSiteBatch(listing);
        return;
    }
    if (autoLogin_) {
        // The first listing of an unattended session starts the upload.
        UploadReports();
        return;
    }
    emit listingArrived(listing.VisibleFiles());
}

void FtpSession::UploadReports() {
    if (siteFolder_) {
        emit statusChanged(QStringLiteral("The web site is being uploaded already."));
        return;
    }
    // The site is built from the pool once a long task of the session has ended.
    if (gate_)
        gate_->enter(this, [this] { uploadNow(); });
    else
        uploadNow();
}

void FtpSession::uploadNow() {
    if (!client_->LoggedIn()) {
        emit statusChanged(QStringLiteral("Not connected to server. Make sure FTP settings are correct."));
        if (autoLogin_)
            finishUnattended(false, QStringLiteral("Not connected to server."));
        return;
    }
    if (siteFolder_) {
        emit statusChanged(QStringLiteral("The web site is being uploaded already."));
        return;
    }
    // The upload is a long task of the session from here to its summary:
    // nothing changes the pool or logs in again meanwhile, and what falls due
    // (an automatic update) waits for it.
    if (gate_)
        uploadHold_ = gate_->hold(QStringLiteral("the upload of the web site"));
    // What killed uploads left in the temporary folder goes first.
    auto folder = std::make_unique<UploadStaging>(AppPaths::temporaryFolder());
    if (!folder->isValid()) {
        endUpload(false, QStringLiteral("No temporary folder could be made for the web site: ") +
                             folder->errorString());
        return;
    }
    siteFolder_ = std::move(folder);
    emit statusChanged(QStringLiteral("Building the web site..."));
    const SiteBuildResult built =
        builder_ ? builder_(siteFolder_->path()) : SiteBuildResult{false, QStringLiteral("No site writer.")};
    // The list of the pages a build keeps in its folder is for the next build
    // there; this folder goes with the run, so the pages go up without it.
    if (!built.ok && !built.pagesWritten) {
        endUpload(false, QStringLiteral("The web site could not be written: ") + built.message);
        return;
    }
    // What is replaced is read from a fresh listing of the target folder. In
    // an unattended session the listing that started the upload is fresh.
    awaitingSiteListing_ = true;
    if (!client_->ListFiles(myPath_, true)) {
        awaitingSiteListing_ = false;
        endUpload(false, QStringLiteral("The FTP connection is busy with another operation."));
    }
}

void FtpSession::startSiteBatch(const FtpListing &remote) {
    const FtpQueue queue = SiteUploadPlan::build(siteFolder_->path(), remote);
    if (queue.operations.isEmpty()) {
        endUpload(false, QStringLiteral("The web site writer wrote no files."));
        return;
    }
    emit statusChanged(
        QStringLiteral("Uploading %1 files to %2...").arg(queue.operations.size()).arg(myPath_));
    siteBatchRunning_ = client_->Perform(queue);
    if (!siteBatchRunning_)
        endUpload(false, QStringLiteral("The FTP connection is busy with another operation."));
}

void FtpSession::queueCompleted(const QList<FtpResult> &results) {
    if (siteBatchRunning_) {
        siteBatchRunning_ = false;
        const SiteUploadPlan::Summary summary = SiteUploadPlan::summarize(results, myPath_);
        endUpload(summary.ok(), summary.text);
        return;
    }
    Refresh();
}

void FtpSession::endUpload(bool ok, const QString &summary) {
    const bool aborted = std::exchange(uploadAborted_, false);
    siteFolder_.reset();
    uploadHold_.release();
    emit statusChanged(summary);
    if (autoLogin_) {
        finishUnattended(ok, summary);
        return;
    }
    // An upload that Abort ended sends nothing more: the connection stays as
    // the Abort left it, and the page lists the folder again when asked.
    if (client_->LoggedIn() && !aborted)
        Refresh();
}

void FtpSession::finishUnattended(bool ok, const QString &summary) {
    autoLogin_ = false;
    emit statusChanged(summary);
    closeSession();
    emit unattendedFinished(ok, summary);
}
