// The HTTP client against real listeners on 127.0.0.1.
#include <gtest/gtest.h>

#include "core/platform/Http.h"
#include "support/LocalSockets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <optional>

namespace {

// The reply carries a Content-Length equal to the body size plus Connection: close, so the client
// knows where the body ends.
QByteArray okReply(const QByteArray &body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Reserved and non-ASCII characters are percent-encoded as UTF-8 bytes, with space as %20 rather
// than "+". A literal "+" therefore stays distinct as %2B. Pairs keep their order and are joined
// with "&", and an empty value still yields "empty=".
TEST(HttpTest, FormFieldsArePercentEncoded) {
    EXPECT_EQ(Http::encodeForm({{QStringLiteral("a b"), QStringLiteral("x&y=z")},
                                {QStringLiteral("ü"), QStringLiteral("+%\r\n")},
                                {QStringLiteral("empty"), QString()}}),
              QByteArray("a%20b=x%26y%3Dz&%C3%BC=%2B%25%0D%0A&empty="));
}

// SilentListener accepts the connection but never replies, so only the request's own timeout can
// end the call.
TEST(HttpTest, PostTimesOutAgainstAServerThatNeverAnswers) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    Http::Request request =
        Http::Request::post(QStringLiteral("http://127.0.0.1:%1/x.php").arg(silent.port()),
                            {{QStringLiteral("a"), QStringLiteral("1")}});
    request.timeoutSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    const Http::Result result = Http::perform(request);
    EXPECT_LT(timer.elapsed(), 5000);
    // With a one-second timeout the call must take at least 0.9 s, showing it really waited, and
    // under 5 s, showing no longer wait took over.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_EQ(result.error, QStringLiteral("No reply within 1 seconds."));
}

TEST(HttpTest, FailuresAreReportedAsValues) {
    // freePort gives a port nothing listens on, so that case gets a refused connection. The other
    // two URLs are refused before any connection: one is not http and one has no scheme. Each
    // failure comes back as a Result value with a nonzero errorCode and an empty body.
    const int closedPort = LocalSockets::freePort();
    const struct {
        const char *what;
        QString url;
    } cases[] = {
        {"nothing listens", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)},
        {"not a web address", QStringLiteral("file:///etc/passwd")},
        {"no scheme", QStringLiteral("127.0.0.1/")},
    };
    for (const auto &c : cases) {
        const Http::Result result = Http::perform(Http::Request::get(c.url));
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.errorCode, 0) << c.what;
        EXPECT_TRUE(result.body.isEmpty()) << c.what;
    }
}

TEST(HttpTest, PostGoesThroughTheProxyWithItsFormBody) {
    OneShotHttpServer proxy(okReply("hello"));
    Http::Request request = Http::Request::post(
        QStringLiteral("http://server.example.invalid/php/database/getTallyhouseBrackets.php"),
        {{QStringLiteral("poolMgrID"), QStringLiteral("12")},
         {QStringLiteral("password"), QStringLiteral("a b&c")}});
    // With a proxy set, the connection goes to the proxy and the request line carries the absolute
    // URL. The proxy answers, so the .invalid host never needs to exist.
    request.proxy = {QStringLiteral("127.0.0.1"), proxy.port()};
    const Http::Result result = Http::perform(request);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text(), QStringLiteral("hello"));
    const QByteArray received = proxy.received();
    EXPECT_TRUE(received.startsWith(
        "POST http://server.example.invalid/php/database/getTallyhouseBrackets.php HTTP/1.1\r\n"))
        << received.toStdString();
    EXPECT_TRUE(received.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    // The body at the very end is the form exactly as encodeForm builds it.
    EXPECT_TRUE(received.endsWith("\r\n\r\npoolMgrID=12&password=a%20b%26c")) << received.toStdString();
}

TEST(HttpTest, WithoutAProxyTheEnvironmentsProxyIsNotUsed) {
    OneShotHttpServer server(okReply("direct"));
    const QByteArray dead = "http://127.0.0.1:" + QByteArray::number(LocalSockets::freePort());
    // Both spellings of the proxy variable point at a closed port, so if the client honoured them
    // the request would fail. Getting "direct" shows a request without its own proxy connects
    // straight to the server. The variables are cleared right after the call so later tests do not
    // see them.
    qputenv("http_proxy", dead);
    qputenv("HTTP_PROXY", dead);
    const Http::Result result =
        Http::perform(Http::Request::get(QStringLiteral("http://127.0.0.1:%1/a.txt").arg(server.port())));
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    EXPECT_EQ(result.text(), QStringLiteral("direct")) << result.error.toStdString();
    // A direct request puts only the path in the request line, not an absolute URL.
    EXPECT_TRUE(server.received().startsWith("GET /a.txt HTTP/1.1\r\n"));
}

TEST(HttpTest, OversizedReplyFails) {
    OneShotHttpServer server(okReply(QByteArray(5000, 'x')));
    Http::Request request = Http::Request::get(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    // The 100-byte cap makes the 5000-byte reply fail, and the result keeps no more than the cap.
    request.maxBodyBytes = 100;
    const Http::Result result = Http::perform(request);
    EXPECT_FALSE(result.ok());
    EXPECT_LE(result.body.size(), 100);
}

TEST(HttpTest, ClientDeliversTheResultOnItsOwnThread) {
    OneShotHttpServer server(okReply("async body"));
    HttpClient client;
    std::optional<Http::Result> got;
    quint64 gotId = 0;
    QThread *deliveredOn = nullptr;
    QEventLoop loop;
    // The slot records the id, the result and the delivering thread, then quits the loop. The
    // 10-second single shot below ends the loop if finished never comes.
    QObject::connect(&client, &HttpClient::finished, &loop, [&](quint64 id, const Http::Result &r) {
        gotId = id;
        got = r;
        deliveredOn = QThread::currentThread();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const quint64 id =
        client.start(Http::Request::get(QStringLiteral("http://127.0.0.1:%1/teams.tms").arg(server.port())));
    // start returns at once with the request counted as running. The result can only be delivered
    // once loop.exec() runs the event loop.
    EXPECT_EQ(client.runningCount(), 1);
    loop.exec();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(gotId, id);
    EXPECT_EQ(got->text(), QStringLiteral("async body"));
    // The signal arrives on the thread that owns the client, here the application's main thread.
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(client.runningCount(), 0);
}

// The silent server holds both connections open, so only destroying the client can end them. The
// timer starts just before the scope closes, so it measures the destructor.
TEST(HttpTest, DestroyingTheClientStopsItsRequests) {
    SilentListener silent;
    QElapsedTimer timer;
    {
        HttpClient client;
        client.start(Http::Request::get(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port())));
        client.start(Http::Request::get(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port())));
        // Both requests are in flight: the server holds their connections.
        ASSERT_TRUE(silent.waitForConnections(2));
        EXPECT_EQ(client.runningCount(), 2);
        timer.start();
    }
    // Far less than the requests' own 15-second time-out.
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
