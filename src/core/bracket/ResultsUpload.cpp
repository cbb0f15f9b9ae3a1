#include "core/bracket/ResultsUpload.h"

#include <cstdlib>

#include "core/mainwindow/PoolDocument.h"
#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "core/webdb/MakerServer.h"

namespace ResultsUpload {

QString resultsValue(const EntryClass &results, int numberOfGames) {
    QStringList values;
    for (int game = 1; game <= numberOfGames; ++game) {
        values.append(QString::number(std::abs(results.picksArray.value(game))));
        BackgroundTask::yield();
    }
    return values.join(u',');
}

Http::Request request(const PoolDocument &pool, const QString &token, int timeoutSeconds) {
    const EntryClass results = pool.poolEntries.isEmpty() ? EntryClass() : pool.poolEntries.at(0);
    Http::Request post = Http::Request::post(MakerServer::scriptUrl(QStringLiteral("updateResultsInDB.php")),
                                             {{QStringLiteral("resultsName"), pool.resultsRequestName()},
                                              {QStringLiteral("resultsValue"), resultsValue(results)},
                                              {QStringLiteral("adminToken"), token}});
    post.proxy = MakerServer::proxy(pool.fc);
    post.timeoutSeconds = timeoutSeconds;
    post.maxBodyBytes = 64 * 1024;
    return post;
}

Outcome outcome(const Http::Result &result) {
    Outcome out;
    const QString reply = result.text().trimmed();
    if (result.ok() && result.status >= 200 && result.status < 300) {
        out.ok = true;
        out.message = reply;
        return out;
    }
    out.message = QString::fromLatin1(kFailureMessage);
    if (!result.ok())
        out.explanation = result.error;
    else if (!reply.isEmpty())
        out.explanation = reply;
    else
        out.explanation = QStringLiteral("The server answered with status %1.").arg(result.status);
    return out;
}

} // namespace ResultsUpload

ResultsUploader::ResultsUploader(QObject *parent) : QObject(parent) {
    qRegisterMetaType<ResultsUpload::Outcome>();
}

ResultsUploader::~ResultsUploader() = default;

bool ResultsUploader::start(const Http::Request &request) {
    if (running())
        return false;
    if (!http_) {
        http_ = new HttpClient(this);
        connect(http_, &HttpClient::finished, this, &ResultsUploader::replyArrived);
    }
    pending_ = http_->start(request);
    return true;
}

void ResultsUploader::replyArrived(quint64 id, const Http::Result &result) {
    if (id != pending_)
        return;
    pending_ = 0;
    emit finished(ResultsUpload::outcome(result));
}
