/*
 * Test helpers that drive the PHP server the way real clients do. They build form posts to
 * php/database/ scripts and send them once, from another loopback address through libcurl, or from
 * many threads sharing one index counter. They also read back the mail the server sent.
 * confirmAddress builds on confirmationLink, which builds on mailWith. DatabaseLock runs a
 * separate php process that opens a write transaction and keeps it until release() or destruction.
 */
#include "server/ServerFixtures.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <curl/curl.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/store/TallyhouseGlobals.h"
#include "support/PhpServer.h"

namespace ServerFixtures {

// Index 0 is unused and games 64 to 67 are never set, so they are joined as "0". With variant 0,
// game k takes team 2k-1, game 33 takes pick[1] = 1, and game 63 takes pick[61].
QString bracketPicks(quint32 variant) {
    QList<int> pick(68, 0);
    // Game 32 reads bit 0, since 32 % 32 is 0.
    for (int k = 1; k <= 32; ++k)
        pick[k] = ((variant >> (k % 32)) & 1u) ? 2 * k : 2 * k - 1;
    for (int g = 33; g <= 63; ++g) {
        const int f1 = 2 * (g - 32) - 1;
        // Game g takes the winner of game f1 or f1+1. For example, game 33 is fed by games 1 and
        // 2, and game 63 by games 61 and 62. The bit index g % 31 wraps, so game 62 reads bit 0
        // and game 63 reads bit 1.
        pick[g] = ((variant >> (g % 31)) & 1u) ? pick[f1 + 1] : pick[f1];
    }
    QStringList items;
    for (int g = 1; g <= 67; ++g)
        items << QString::number(pick[g]);
    return items.join(u',');
}

Http::Result post(const PhpServer &server, const QString &script, const Form &form, int timeoutSeconds) {
    Http::Request request =
        Http::Request::post(server.baseUrl() + QStringLiteral("php/database/") + script, form);
    request.timeoutSeconds = timeoutSeconds;
    return Http::perform(request);
}

namespace {
// libcurl write callback. Returning size*count reports every byte as taken; any other value would
// make curl abort the transfer.
size_t appendReply(char *data, size_t size, size_t count, void *reply) {
    static_cast<QByteArray *>(reply)->append(data, qsizetype(size * count));
    return size * count;
}
} // namespace

Http::Result postFrom(const PhpServer &server, const QString &localAddress, const QString &script,
                      const Form &form) {
    // Encodes the body as application/x-www-form-urlencoded, percent-encoding each name and value.
    // An empty form gives an empty body.
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    const QByteArray url = (server.baseUrl() + QStringLiteral("php/database/") + script).toUtf8();
    const QByteArray from = localAddress.toLatin1();
    Http::Result result;
    CURL *curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Binds the connection's local end to localAddress, so the server sees that address as the
    // client.
    curl_easy_setopt(curl, CURLOPT_INTERFACE, from.constData());
    // Keeps proxy settings in the environment from carrying the request, which would hide the
    // chosen source address.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    // The explicit length stops curl from measuring the body with strlen.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    result.status = int(status);
    // Only transfer failures set error. HTTP error statuses are left for the caller to check in
    // status.
    if (code != CURLE_OK) {
        result.error = QString::fromUtf8(curl_easy_strerror(code));
        result.errorCode = int(code);
    }
    return result;
}

QList<Http::Result> postInParallel(const PhpServer &server, const QString &script, const QList<Form> &forms,
                                   int clients,
                                   const std::function<Http::Result(const Http::Request &)> &send) {
    QList<Http::Result> replies(forms.size());
    // Each thread takes indexes by post-increment, so each form is sent exactly once. A thread
    // ends when its index reaches forms.size(). Each reply goes to its own presized slot, so the
    // threads need no lock.
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            for (qsizetype i = next++; i < forms.size(); i = next++) {
                Http::Request request = Http::Request::post(
                    server.baseUrl() + QStringLiteral("php/database/") + script, forms.at(i));
                request.timeoutSeconds = 60;
                replies[i] = send ? send(request) : Http::perform(request);
            }
        });
    }
    // Joining before return is needed because the threads capture these locals by reference.
    for (std::thread &t : threads)
        t.join();
    return replies;
}

int countStatus(const QList<Http::Result> &replies, int status) {
    int n = 0;
    for (const Http::Result &r : replies)
        n += r.status == status ? 1 : 0;
    return n;
}

QString account(const PhpServer &server, const QString &key, const QString &password) {
    const Http::Result r =
        post(server, QStringLiteral("setPoolMgrPassword.php"),
             {{QStringLiteral("poolMgrKey"), key}, {QStringLiteral("password"), password}});
    // Without the closing tag the setup was refused, and the empty string reports that.
    if (!r.text().contains(QStringLiteral("</Pool Manager ID>")))
        return {};
    return TallyhouseGlobals::GetTagValue(r.text(), QStringLiteral("Pool Manager ID"), 1);
}

Form dbFields(const QString &id, const QString &file, const QString &password, const QString &key) {
    return {{QStringLiteral("poolMgrID"), id},
            {QStringLiteral("poolFileID"), file},
            {QStringLiteral("password"), password},
            {QStringLiteral("poolMgrKey"), key}};
}

Form entryForm(const QString &key, const QString &id, const QString &file, const QString &name,
               const QString &email, const QString &picks) {
    return {{QStringLiteral("recipient"), QString()},
            {QStringLiteral("pool_title"), QStringLiteral("Office Pool")},
            {QStringLiteral("redirect"), QString()},
            {QStringLiteral("poolMgrKey"), key},
            {QStringLiteral("poolMgrID"), id},
            {QStringLiteral("poolFileID"), file},
            {QStringLiteral("scriptURL"), QString()},
            {QStringLiteral("tiebreaker"), QStringLiteral("141")},
            {QStringLiteral("field0"), name},
            {QStringLiteral("field1"), email},
            {QStringLiteral("field2"), QStringLiteral("Accounting")},
            {QStringLiteral("picks"), picks}};
}

Form mailForm(const QString &recipient, const QString &name, const QString &email, const QString &picks) {
    return {{QStringLiteral("recipient"), recipient},
            {QStringLiteral("pool_title"), QStringLiteral("Office Pool")},
            {QStringLiteral("redirect"), QString()},
            {QStringLiteral("tiebreaker"), QStringLiteral("141")},
            {QStringLiteral("field0"), name},
            {QStringLiteral("field1"), email},
            {QStringLiteral("picks"), picks}};
}

void setField(Form &form, const QString &name, const QString &value) {
    // Only the first field with this name is changed; later duplicates stay as they are.
    for (auto &field : form) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    form.append({name, value});
}

QStringList mailWith(const PhpServer &server, const QString &header) {
    QStringList out;
    for (const QString &message : server.sentMail()) {
        QString text = message;
        // Removing CR lets CRLF and LF messages split alike. If a message has no blank line,
        // indexOf gives -1 and left(-1) keeps the whole text. The header must equal a whole line.
        text.remove(u'\r');
        if (text.left(text.indexOf(QStringLiteral("\n\n"))).split(u'\n').contains(header))
            out << message;
    }
    return out;
}

QString confirmationLink(const PhpServer &server, const QString &address) {
    static const QRegularExpression link(
        QStringLiteral("http://\\S+/php/database/confirmPoolAddress\\.php\\?\\S+"));
    // Keeps the last match in sentMail() order.
    QString newest;
    for (const QString &message : mailWith(server, QStringLiteral("To: ") + address)) {
        const QRegularExpressionMatch m = link.match(message);
        if (m.hasMatch())
            newest = m.captured(0);
    }
    return newest;
}

Http::Result confirmAddress(const PhpServer &server, const QString &address, int timeoutSeconds) {
    const QString newest = confirmationLink(server, address);
    // A default Result, since no link was mailed.
    if (newest.isEmpty())
        return {};
    // The address and token for the button's post come from the link's own query.
    const QUrlQuery query(QUrl(newest).query());
    // The page of the link, then its button.
    const Http::Result page = Http::perform(Http::Request::get(newest));
    // A failed or buttonless page is returned as is, so the caller sees why nothing was posted.
    if (page.status != 200 || !page.text().contains(QStringLiteral("<button")))
        return page;
    return post(
        server, QStringLiteral("confirmPoolAddress.php"),
        {{QStringLiteral("address"), query.queryItemValue(QStringLiteral("address"), QUrl::FullyDecoded)},
         {QStringLiteral("token"), query.queryItemValue(QStringLiteral("token"))}},
        timeoutSeconds);
}

bool writeConfig(const PhpServer &server, const QMap<QString, QString> &settings) {
    QFile config(server.dataDir() + QStringLiteral("/config.ini"));
    // Truncating drops every key not in settings, so setClockOffset also clears any earlier
    // settings.
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    for (auto it = settings.begin(); it != settings.end(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    // Values are written unquoted. A short write or a failed flush yields false.
    return config.write(text) == text.size() && config.flush();
}

bool setClockOffset(const PhpServer &server, int seconds) {
    return writeConfig(server, {{QStringLiteral("TH_CLOCK_OFFSET"), QString::number(seconds)}});
}

DatabaseLock::DatabaseLock(const PhpServer &server) {
    // Begins a write transaction, says so, and ends it when its input gives a line or closes.
    static const QString script = QStringLiteral("$db = new PDO('sqlite:' . $argv[1]);"
                                                 "$db->exec('PRAGMA busy_timeout = 20000');"
                                                 "$db->exec('BEGIN IMMEDIATE');"
                                                 "echo \"locked\\n\";"
                                                 "fgets(STDIN);"
                                                 "$db->exec('COMMIT');");
    // argv[1] of the inline script is the database file's path.
    m_holder.start(QStringLiteral("php"),
                   {QStringLiteral("-r"), script, server.dataDir() + QStringLiteral("/tallyhouse.sqlite")});
    QByteArray said;
    const QDeadlineTimer deadline(30000);
    // Reads output in slices of up to 100 ms until the "locked" line appears, 30 s pass, or php
    // exits.
    while (!said.contains("locked\n") && !deadline.hasExpired() && m_holder.state() != QProcess::NotRunning) {
        m_holder.waitForReadyRead(100);
        said += m_holder.readAllStandardOutput();
    }
    // False when php failed, exited, or timed out before taking the lock.
    m_held = said.contains("locked\n");
}

DatabaseLock::~DatabaseLock() {
    release();
}

void DatabaseLock::release() {
    // Once the process has stopped, further calls, including the destructor's, do nothing.
    if (m_holder.state() == QProcess::NotRunning)
        return;
    // The newline lets fgets return so COMMIT runs; closing the channel also ends fgets on end of
    // input.
    m_holder.write("\n");
    m_holder.closeWriteChannel();
    // If php has not committed within 30 s it is killed, and the second wait gives the kill time
    // to take effect.
    if (!m_holder.waitForFinished(30000))
        m_holder.kill();
    m_holder.waitForFinished(5000);
    m_held = false;
}

} // namespace ServerFixtures
