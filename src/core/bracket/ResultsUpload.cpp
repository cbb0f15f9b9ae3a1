#include "core/bracket/ResultsUpload.h"

#include <cstdlib>

#include "core/mainwindow/PoolDocument.h"
#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "core/webdb/ServerRequest.h"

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
    const EntryClass *results = pool.entry(0);
    return ServerRequest::formPost(
        QStringLiteral("updateResultsInDB.php"),
        {{QStringLiteral("resultsName"), pool.resultsRequestName()},
         {QStringLiteral("resultsValue"), resultsValue(results ? *results : EntryClass())},
         {QStringLiteral("adminToken"), token}},
        pool.store(), timeoutSeconds);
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

ResultsUploader::ResultsUploader(QObject *parent) : QObject(parent), request_(new ServerRequest(this)) {
    qRegisterMetaType<ResultsUpload::Outcome>();
    connect(request_, &ServerRequest::finished, this,
            [this](const Http::Result &result) { emit finished(ResultsUpload::outcome(result)); });
}

ResultsUploader::~ResultsUploader() = default;

bool ResultsUploader::start(const Http::Request &request) {
    return request_->start(request);
}

bool ResultsUploader::running() const {
    return request_->running();
}
