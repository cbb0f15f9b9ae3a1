#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>
#include <memory>

// HTTP requests on libcurl: GETs and form posts (application/x-www-form-urlencoded),
// through a proxy when one is given, with explicit time-outs and TLS verification.
// `Http::perform` runs one request on the calling thread (for worker threads);
// `HttpClient` runs requests off the GUI thread and reports each by a queued signal.
namespace Http {

inline constexpr int kDefaultTimeoutSeconds = 15;

// Error code of a request whose server or proxy name could not be resolved.
inline constexpr int kErrorHostNotFound = 103;
// Error code of a request that reached no server or proxy at that address
// (nothing listening, no route): libcurl's "could not connect".
inline constexpr int kErrorNoConnection = 7;

struct Proxy {
    QString host; // empty: no proxy (the environment's proxy variables are ignored too)
    int port = 0;
    bool isSet() const { return !host.isEmpty() && port > 0; }
};

struct Request {
    enum class Method { Get, Post };
    Method method = Method::Get;
    QString url;
    // Form fields of a post, in order; names and values are percent-encoded.
    QList<QPair<QString, QString>> form;
    // Extra request headers ("Name", "value"); values must not hold line breaks.
    QList<QPair<QByteArray, QByteArray>> headers;
    Proxy proxy;
    int timeoutSeconds = kDefaultTimeoutSeconds; // the whole request, connection included
    bool followRedirects = false;                // to http(s) addresses only, at most 5
    qint64 maxBodyBytes = 16 * 1024 * 1024;      // a longer reply is cut off and fails

    static Request get(const QString &url);
    static Request post(const QString &url, QList<QPair<QString, QString>> form);
};

struct Result {
    int status = 0;    // HTTP status, 0 when no reply arrived
    QByteArray body;   // what arrived, also after a failure
    QString error;     // empty on success
    int errorCode = 0; // 0 on success, kErrorHostNotFound, else the libcurl code
    bool ok() const { return error.isEmpty(); }
    QString text() const { return QString::fromUtf8(body); }
};

// The form body: name=value pairs joined by "&", each name and value percent-encoded.
QByteArray encodeForm(const QList<QPair<QString, QString>> &form);

// Runs the request on the calling thread and waits for its end. `cancel`, when given,
// stops the transfer soon after it becomes true.
Result perform(const Request &request, const std::atomic<bool> *cancel = nullptr);

} // namespace Http

Q_DECLARE_METATYPE(Http::Result)

class QThread;

// Runs requests on threads of their own and reports each on the thread that owns
// the client. Destroying the client cancels what is still running and waits for it.
class HttpClient : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Starts the request and returns its number, which `finished` carries.
    quint64 start(const Http::Request &request);
    // Stops every running request; their `finished` reports a cancelled failure.
    void cancelAll();
    int runningCount() const;

signals:
    void finished(quint64 id, const Http::Result &result);

private:
    struct Job {
        quint64 id = 0;
        QThread *thread = nullptr;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    void jobDone(quint64 id, const Http::Result &result);

    QList<Job> m_jobs;
    quint64 m_nextId = 1;
};
