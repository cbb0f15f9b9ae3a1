/*
 * Builds form posts for the server and runs them one at a time through an HttpClient created on
 * the first start. formPost resolves a script name to an address, formPostTo adds the pool's proxy
 * and the limits, and secretFormPostTo drops the proxy unless the address is https. start records
 * the request and the id that HttpClient returns. replyArrived passes on only the result for that
 * id and clears the id, which makes running() false again.
 */
#include "core/webdb/ServerRequest.h"

#include <QUrl>

#include "core/webdb/MakerServer.h"

ServerRequest::ServerRequest(QObject *parent) : QObject(parent) {
    // Registers Http::Result with the meta-type system so it can be carried by queued signals
    // across threads.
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
        // Created on first use with this object as parent, so it is deleted with it, and connected
        // only once.
        http_ = new HttpClient(this);
        connect(http_, &HttpClient::finished, this, &ServerRequest::replyArrived);
    }
    request_ = request;
    // pending_ holds the id that start returns; running() tests it and replyArrived matches
    // against it.
    pending_ = http_->start(request);
    return true;
}

QString ServerRequest::unreachedText(const QString &lead, const Http::Request &request) {
    // When a proxy is set it is named, since it is the first hop the request tried to reach.
    if (request.proxy.isSet())
        return lead + QStringLiteral(" The proxy server %1 could not be reached.").arg(request.proxy.host);
    const QString host = QUrl(request.url.trimmed()).host();
    if (host.isEmpty())
        return lead + QStringLiteral(" The server could not be reached.");
    return lead + QStringLiteral(" The server %1 could not be reached.").arg(host);
}

Http::Result ServerRequest::runHere(const Http::Request &request) {
    return Http::perform(request);
}

void ServerRequest::replyArrived(quint64 id, const Http::Result &result) {
    // A result for any other id, such as one from an earlier request, is ignored.
    if (id != pending_)
        return;
    pending_ = 0;
    emit finished(result);
}
