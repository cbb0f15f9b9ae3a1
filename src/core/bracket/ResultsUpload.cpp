/*
 * Sends The Results to the pool's server. resultsValue turns the picks into a comma list, and
 * request builds the form post carrying the admin token. ResultsUploader starts that post only
 * when tokenMayGoTo accepts the address and no proxy is set. Every finish, sent or refused,
 * reaches the finished signal as an Outcome made by outcome.
 */
#include "core/bracket/ResultsUpload.h"

#include <QUrl>

#include <cstdlib>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/webdb/ServerRequest.h"

namespace ResultsUpload {

QString resultsValue(const EntryClass &results, const BracketTopology &topology, int numberOfGames) {
    QStringList values;
    for (int game = 1; game <= numberOfGames; ++game) {
        // Games 1-63 always send their pick; a later game sends 0 when the topology gives it no
        // slot. Example: winners 5 and 12, then an unused game, give "5,12,0".
        const bool played = game <= 63 || topology.gameSlot(game) != 0;
        values.append(QString::number(played ? std::abs(results.picksArray.value(game)) : 0));
        BackgroundTask::yield();
    }
    return values.join(u',');
}

Http::Request request(const PoolDocument &pool, const QString &token, int timeoutSeconds) {
    const EntryClass *results = pool.entry(0);
    Http::Request post = ServerRequest::formPost(
        QStringLiteral("updateResultsInDB.php"),
        {{QStringLiteral("resultsName"), pool.resultsRequestName()},
         {QStringLiteral("resultsValue"), resultsValue(results ? *results : EntryClass(), pool.topology())},
         {QStringLiteral("adminToken"), token}},
        pool.store(), timeoutSeconds);
    // No proxy, not even the pool's: a proxy would see the token.
    post.proxy = Http::Proxy();
    return post;
}

bool tokenMayGoTo(const QString &url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    if (!u.isValid())
        return false;
    const QString scheme = u.scheme().toLower();
    // HTTPS goes to any host; plain HTTP goes only to this machine: localhost, ::1 or a dotted
    // 127.x.x.x address.
    if (scheme == u"https")
        return !u.host().isEmpty();
    if (scheme != u"http")
        return false;
    const QString host = u.host().toLower();
    if (host == u"localhost" || host == u"::1")
        return true;
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4 || parts.at(0) != u"127")
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 0 || n > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return true;
}

Outcome outcome(const Http::Result &result) {
    Outcome out;
    const QString reply = result.text().trimmed();
    // Only a transfer without error and with a 2xx status succeeds; the reply text is then the
    // message.
    if (result.ok() && result.status >= 200 && result.status < 300) {
        out.ok = true;
        out.message = reply;
        return out;
    }
    out.message = QString::fromLatin1(kFailureMessage);
    // The explanation prefers the transport error, then the server's reply, then the bare status.
    if (!result.ok())
        out.explanation = result.error;
    else if (!reply.isEmpty())
        out.explanation = reply;
    else
        out.explanation = QStringLiteral("The server answered with status %1.").arg(result.status);
    return out;
}

} // namespace ResultsUpload

ResultsUploader::ResultsUploader(QObject *parent) : QObject(parent), request_(new ServerRequest(this)) {
    qRegisterMetaType<ResultsUpload::Outcome>();
    connect(request_, &ServerRequest::finished, this,
            [this](const Http::Result &result) { emit finished(ResultsUpload::outcome(result)); });
}

ResultsUploader::~ResultsUploader() = default;

bool ResultsUploader::start(const Http::Request &request) {
    if (running())
        return false;
    if (!ResultsUpload::tokenMayGoTo(request.url) || request.proxy.isSet()) {
        Http::Result refused;
        refused.error = QString::fromLatin1(ResultsUpload::kInsecureServerExplanation);
        refused.errorCode = -1;
        refusing_ = true;
        // The refusal is delivered through the event loop, so finished never fires inside start.
        // refusing_ keeps running() true until then, and start returns true as it does for a sent
        // request.
        QMetaObject::invokeMethod(
            this,
            [this, refused] {
                refusing_ = false;
                emit finished(ResultsUpload::outcome(refused));
            },
            Qt::QueuedConnection);
        return true;
    }
    return request_->start(request);
}

bool ResultsUploader::running() const {
    return refusing_ || request_->running();
}
