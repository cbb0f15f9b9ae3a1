#include "core/webdb/ServerRequest.h"

#include "core/webdb/MakerServer.h"

ServerRequest::ServerRequest(QObject *parent) : QObject(parent) {
    qRegisterMetaType<Http::Result>();
}

ServerRequest::~ServerRequest() = default;

Http::Request ServerRequest::formPost(const QString &script, const QList<QPair<QString, QString>> &form,
                                      const FileClass &pool, int timeoutSeconds, qint64 maxBodyBytes) {
    return formPostTo(MakerServer::scriptUrl(script), form, pool, timeoutSeconds, maxBodyBytes);
}

Http::Request ServerRequest::formPostTo(const QString &url, const QList<QPair<QString, QString>> &form,
                                        const FileClass &pool, int timeoutSeconds, qint64 maxBodyBytes) {
    Http::Request post = Http::Request::post(url, form);
    post.proxy = MakerServer::proxy(pool);
    post.timeoutSeconds = timeoutSeconds;
    post.maxBodyBytes = maxBodyBytes;
    return post;
}

Http::Request ServerRequest::secretFormPostTo(const QString &url, const QList<QPair<QString, QString>> &form,
                                              const FileClass &pool, int timeoutSeconds,
                                              qint64 maxBodyBytes) {
    Http::Request post = formPostTo(url, form, pool, timeoutSeconds, maxBodyBytes);
    if (!post.url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        post.proxy = Http::Proxy();
    return post;
}

bool ServerRequest::start(const Http::Request &request) {
    if (running())
        return false;
    if (!http_) {
        http_ = new HttpClient(this);
        connect(http_, &HttpClient::finished, this, &ServerRequest::replyArrived);
    }
    pending_ = http_->start(request);
    return true;
}

Http::Result ServerRequest::runHere(const Http::Request &request) {
    return Http::perform(request);
}

void ServerRequest::replyArrived(quint64 id, const Http::Result &result) {
    if (id != pending_)
        return;
    pending_ = 0;
    emit finished(result);
}
