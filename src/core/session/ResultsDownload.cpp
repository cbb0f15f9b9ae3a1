#include "core/session/ResultsDownload.h"

#include "core/platform/BusyGate.h"
#include "core/platform/Http.h"
#include "core/platform/NetworkStatus.h"
#include "core/pool/PoolDocument.h"
#include "core/webdb/ServerRequest.h"

#include <utility>

namespace {
// What the status line says when this computer has no network.
constexpr char kNoConnection[] = "Could not download. No Internet Connection";
// The start of what it says when the server could not be reached.
constexpr char kCouldNotDownload[] = "Could not download.";
} // namespace

ResultsDownload::ResultsDownload(PoolDocument &doc, QObject *parent) : QObject(parent), doc_(doc) {}

ResultsDownload::~ResultsDownload() = default;

bool ResultsDownload::running() const {
    return (gate_ && gate_->waits(this)) || (request_ && request_->running());
}

bool ResultsDownload::follow(Finished also) {
    if (!running() || !also)
        return false;
    followers_.append(std::move(also));
    return true;
}

bool ResultsDownload::start(bool asynchronous, Finished finished, bool offerBaselines) {
    doc_.resultsDownloadStarting();
    if (running())
        return false; // one request at a time; the running one reports its outcome

    const Http::Request request = ServerRequest::formPost(
        QStringLiteral("getResultsInDBforForm.php"),
        {{QStringLiteral("filename"), doc_.resultsRequestName()}}, doc_.store(), timeout_);
    if (!NetworkStatus::isConnected(request.url)) {
        doc_.setSocketStatus(QString::fromLatin1(kNoConnection), false);
        return false;
    }
    doc_.setSocketStatus(QString(), true);

    if (!asynchronous) {
        const Http::Result reply = ServerRequest::runHere(request);
        const bool accepted = doc_.Save_Results_From_Download(reply);
        doc_.setSocketStatus(
            reply.errorCode == Http::kErrorNoConnection
                ? ServerRequest::unreachedText(QString::fromLatin1(kCouldNotDownload), request)
                : QString(),
            false);
        if (accepted && offerBaselines)
            doc_.Check_Baselines();
        return accepted;
    }
    if (!request_) {
        request_ = new ServerRequest(this);
        connect(request_, &ServerRequest::finished, this, &ResultsDownload::replyArrived);
    }
    finished_ = std::move(finished);
    offerBaselines_ = offerBaselines;
    if (request_->start(request))
        return true;
    finished_ = {};
    return false;
}

void ResultsDownload::replyArrived(const Http::Result &result) {
    // The pool does not change under a long task of the session.
    if (!gate_) {
        storeReply(result);
        return;
    }
    gate_->enter(this, [this, result] { storeReply(result); });
    if (gate_->waits(this))
        doc_.setSocketStatus(gate_->waitingText(), true);
}

void ResultsDownload::storeReply(const Http::Result &result) {
    if (!result.ok() && result.status == 0) {
        // No reply at all: the connection or the time-out failed.
        const QString status =
            result.errorCode == Http::kErrorHostNotFound ? QStringLiteral("File was not found.")
            : result.errorCode == Http::kErrorNoConnection
                ? ServerRequest::unreachedText(QString::fromLatin1(kCouldNotDownload), request_->request())
                : QStringLiteral("Error code ") + QString::number(result.errorCode) +
                      QStringLiteral(" has occurred.");
        doc_.setSocketStatus(status, false);
        finish(false, QString(), QString());
        return;
    }
    QString contradiction;
    if (doc_.Save_Results_From_Download(result, &contradiction)) {
        doc_.setSocketStatus(QStringLiteral("Results are up-to-date"), false);
        if (offerBaselines_)
            doc_.Check_Baselines();
        emit resultsStored();
        finish(true, QString(), QString());
        return;
    }
    doc_.setSocketStatus(QStringLiteral("Could not download results file"), false);
    if (!contradiction.isEmpty()) {
        finish(false, kContradictingResults,
               contradiction + QStringLiteral(" The Results were not changed."));
        return;
    }
    finish(false, QStringLiteral("Invalid File Format."),
           QStringLiteral("Either this file is temporarily unavailable or does not exist. Try again "
                          "in a few minutes. If this error persists, please send in a bug report."));
}

void ResultsDownload::finish(bool accepted, const QString &message, const QString &explanation) {
    // The outcome goes to those who follow this download, then to whoever
    // started it, once: what the starter shows (a message the manager reads)
    // keeps no follower waiting. A download started from within gets its own.
    const Finished finished = std::exchange(finished_, {});
    const QList<Finished> followers = std::exchange(followers_, {});
    for (const Finished &also : followers)
        also(accepted, message, explanation);
    if (finished)
        finished(accepted, message, explanation);
}
