#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "core/platform/Http.h"

class FileClass;

// One request at a time to our web server, off the GUI thread: the form
// posts of the results download, the results upload and the online bracket
// database go through it. The
// result arrives as finished on the thread that owns the object.
class ServerRequest : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerRequest)

public:
    explicit ServerRequest(QObject *parent = nullptr);
    ~ServerRequest() override;

    // A form post to a script of the server's database folder
    // (MakerServer::scriptUrl) through the pool's proxy (MakerServer::proxy).
    static Http::Request formPost(const QString &script, const QList<QPair<QString, QString>> &form,
                                  const FileClass &pool, int timeoutSeconds = Http::kDefaultTimeoutSeconds,
                                  qint64 maxBodyBytes = 64 * 1024);
    // The same to a whole address (a script on the pool manager's own server).
    static Http::Request formPostTo(const QString &url, const QList<QPair<QString, QString>> &form,
                                    const FileClass &pool, int timeoutSeconds = Http::kDefaultTimeoutSeconds,
                                    qint64 maxBodyBytes = 64 * 1024);

    // The same for a form that carries a secret (a security code): the
    // pool's proxy is used only for an https:// address, where it relays the
    // encrypted connection without reading it; to an http:// address the post
    // goes straight to the server, never through the proxy in the clear.
    static Http::Request secretFormPostTo(const QString &url, const QList<QPair<QString, QString>> &form,
                                          const FileClass &pool,
                                          int timeoutSeconds = Http::kDefaultTimeoutSeconds,
                                          qint64 maxBodyBytes = 64 * 1024);

    // Starts the request; false while one is running (nothing is started).
    bool start(const Http::Request &request);
    bool running() const { return pending_ != 0; }
    // The request last started (also after its end).
    const Http::Request &request() const { return request_; }

    // What a request that reached no server at all says: `lead` ("Could
    // not download.") followed by the server it tried to reach, or the
    // proxy when it went through one.
    static QString unreachedText(const QString &lead, const Http::Request &request);
    // Runs a request on the calling thread and waits for its end.
    static Http::Result runHere(const Http::Request &request);

signals:
    void finished(const Http::Result &result);

private:
    void replyArrived(quint64 id, const Http::Result &result);

    HttpClient *http_ = nullptr;
    quint64 pending_ = 0;
    Http::Request request_;
};
