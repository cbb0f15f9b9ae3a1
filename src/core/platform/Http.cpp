/*
 * Runs HTTP GETs and form posts through libcurl. perform makes one easy handle per call, collects
 * the reply through writeBody, lets progress abort on a cancel flag and turns libcurl's code into
 * a Result. HttpClient gives each request its own thread and flag; the thread posts its Result
 * back, and jobDone reaps the thread before emitting finished.
 */
#include "core/platform/Http.h"

#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

// Keeps the header's public constant equal to libcurl's value, so callers can test errorCode
// without including curl.
static_assert(Http::kErrorNoConnection == CURLE_COULDNT_CONNECT);

namespace Http {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool> *cancel = nullptr;
};

// Refuses a chunk that would push the body past maxBytes: with maxBytes 10 and 8 bytes held, a
// 4-byte chunk sets tooLarge and none of it is kept.
size_t writeBody(char *data, size_t size, size_t count, void *userData) {
    auto *t = static_cast<Transfer *>(userData);
    const size_t n = size * count;
    if (t->body.size() + qint64(n) > t->maxBytes) {
        t->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    t->body.append(data, qsizetype(n));
    return n;
}

// A non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK; with no flag given it
// never aborts.
int progress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto *t = static_cast<Transfer *>(userData);
    return (t->cancel && t->cancel->load()) ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

Request Request::get(const QString &url) {
    Request r;
    r.url = url;
    r.followRedirects = true;
    return r;
}

Request Request::post(const QString &url, QList<QPair<QString, QString>> form) {
    Request r;
    r.method = Method::Post;
    r.url = url;
    r.form = std::move(form);
    return r;
}

QByteArray encodeForm(const QList<QPair<QString, QString>> &form) {
    QByteArray out;
    for (const auto &[name, value] : form) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name);
        out += '=';
        out += QUrl::toPercentEncoding(value);
    }
    return out;
}

Result perform(const Request &request, const std::atomic<bool> *cancel) {
    initCurlOnce();
    Result result;
    const QByteArray url = request.url.toUtf8();
    if (!url.startsWith("http://") && !url.startsWith("https://")) {
        result.error = QStringLiteral("Only http and https addresses can be requested: %1").arg(request.url);
        result.errorCode = CURLE_UNSUPPORTED_PROTOCOL;
        return result;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = QStringLiteral("The HTTP client could not be created.");
        result.errorCode = CURLE_FAILED_INIT;
        return result;
    }
    CURL *c = curl.get();
    Transfer transfer;
    transfer.maxBytes = request.maxBodyBytes;
    transfer.cancel = cancel;
    // libcurl writes its own message here on failure; the buffer is zeroed so that an empty first
    // byte means none was written.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // One value covers both the whole transfer and connecting; a timeoutSeconds of 0 or less
    // becomes 1 s, and 15 gives 15000 ms.
    const long timeoutMs = long(qMax(1, request.timeoutSeconds)) * 1000L;
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Tallyhouse 2014");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // The transfer-info callback is only called with progress reporting switched on.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    // An empty proxy also keeps libcurl from taking one from the environment.
    const QByteArray proxyHost = request.proxy.isSet() ? request.proxy.host.toUtf8() : QByteArray("");
    curl_easy_setopt(c, CURLOPT_PROXY, proxyHost.constData());
    if (request.proxy.isSet())
        curl_easy_setopt(c, CURLOPT_PROXYPORT, long(request.proxy.port));

    // Declared outside the branch because libcurl keeps only the pointer given for POSTFIELDS, so
    // the bytes must live until curl_easy_perform returns.
    QByteArray formBody;
    if (request.method == Request::Method::Post) {
        formBody = encodeForm(request.form);
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(formBody.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, formBody.constData());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    curl_slist *list = nullptr;
    if (request.method == Request::Method::Post)
        list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
    // An empty "Expect:" drops the header libcurl would add to posts, so the body is sent without
    // waiting for a 100 reply.
    list = curl_slist_append(list, "Expect:");
    for (const auto &[name, value] : request.headers) {
        // A colon in a name or a line break in either part would start another header line; the
        // list is freed here because no guard owns it yet.
        if (name.contains('\r') || name.contains('\n') || name.contains(':') || value.contains('\r') ||
            value.contains('\n')) {
            result.error = QStringLiteral("A request header holds a line break.");
            result.errorCode = CURLE_BAD_FUNCTION_ARGUMENT;
            curl_slist_free_all(list);
            return result;
        }
        const QByteArray line = name + ": " + value;
        list = curl_slist_append(list, line.constData());
    }
    std::unique_ptr<curl_slist, SlistDeleter> headerList(list);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    result.body = std::move(transfer.body);
    if (code != CURLE_OK) {
        // tooLarge is checked first because a refused chunk surfaces as a write error, not as its
        // own code.
        if (transfer.tooLarge)
            result.error = QStringLiteral("The reply is larger than %1 bytes.").arg(request.maxBodyBytes);
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.error = QStringLiteral("The request was cancelled.");
        else if (code == CURLE_OPERATION_TIMEDOUT)
            result.error = QStringLiteral("No reply within %1 seconds.").arg(request.timeoutSeconds);
        else
            result.error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        // Both resolve failures map to kErrorHostNotFound; any other code passes through as
        // libcurl's number, for example 7 for no connection.
        result.errorCode = (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY)
                               ? kErrorHostNotFound
                               : int(code);
    }
    return result;
}

} // namespace Http

HttpClient::HttpClient(QObject *parent) : QObject(parent) {
    qRegisterMetaType<Http::Result>();
}

// Every job's flag is set before the first wait, so the threads wind down together.
HttpClient::~HttpClient() {
    cancelAll();
    for (const Job &job : std::as_const(m_jobs)) {
        job.thread->wait();
        delete job.thread;
    }
}

// The thread holds its own copy of the request and a share of the cancel flag, so both outlive
// anything the caller changes.
quint64 HttpClient::start(const Http::Request &request) {
    const quint64 id = m_nextId++;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    QThread *thread = QThread::create([this, id, request, cancel] {
        Http::Result result = Http::perform(request, cancel.get());
        QMetaObject::invokeMethod(
            this, [this, id, result] { jobDone(id, result); }, Qt::QueuedConnection);
    });
    m_jobs.append(Job{id, thread, cancel});
    thread->start();
    return id;
}

void HttpClient::cancelAll() {
    for (const Job &job : std::as_const(m_jobs))
        job.cancel->store(true);
}

// Counts jobs whose thread was started and whose result jobDone has not yet handled.
int HttpClient::runningCount() const {
    return int(m_jobs.size());
}

// The posted call arrives as the thread body ends, so wait() is short; the job is removed before
// finished is emitted.
void HttpClient::jobDone(quint64 id, const Http::Result &result) {
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].id == id) {
            QThread *thread = m_jobs[i].thread;
            m_jobs.removeAt(i);
            thread->wait();
            delete thread;
            break;
        }
    }
    emit finished(id, result);
}
