/*
 * Runs the SMTP client against the local test server from SmtpServerSuite, which offers several
 * named listeners and records each delivered message and each login attempt. Smtp::sendBatch sends
 * a list of envelopes over one connection and returns a BatchResult with one connection error and
 * an outcome per message. SmtpClient does the same work away from the caller and reports through
 * the connected, messageDone and finished signals. The tests fix per-recipient delivery and the
 * rule that a password goes out only after TLS with a verified certificate. They also fix the
 * exact error texts a user sees and cancellation.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "core/platform/Smtp.h"
#include "support/LocalSockets.h"
#include "support/SmtpServerSuite.h"

namespace {

// The second body line starts with a dot, so every message sent in these tests exercises dot
// escaping.
QByteArray messageText(const QString &subject) {
    return "From: pool@example.com\r\nSubject: " + subject.toUtf8() +
           "\r\n\r\nLine one\r\n.a line that starts with a dot\r\n";
}

// Each envelope has the same sender, the given recipients, and messageText(subject) as its data.
Smtp::Envelope envelope(const QStringList &to, const QString &subject = QStringLiteral("Hello")) {
    return Smtp::Envelope{QStringLiteral("pool@example.com"), to, messageText(subject)};
}

class SmtpTest : public SmtpServerSuite {
protected:
    // login fills in the suite's known user name and password, and trusted points caFile at the
    // suite's CA so its certificate verifies. Both timeouts are 5 seconds, so a hang fails
    // quickly.
    static Smtp::Account account(const QString &listener, Smtp::Security security, bool login, bool trusted) {
        Smtp::Account a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = server->port(listener);
        a.security = security;
        if (login) {
            a.username = SmtpServer::kUser;
            a.password = SmtpServer::kPassword;
        }
        if (trusted)
            a.caFile = server->caFile();
        a.connectTimeoutSeconds = 5;
        a.responseTimeoutSeconds = 5;
        return a;
    }
};

// Three recipients in two envelopes must arrive as two messages, each with its own recipient list,
// and both recorded with the same connection.
TEST_F(SmtpTest, ABatchGoesOverOneConnectionAndEachMessageToItsRecipients) {
    const Smtp::BatchResult result = Smtp::sendBatch(
        account(QStringLiteral("plain"), Smtp::Security::None, false, false),
        {envelope({QStringLiteral("a@example.com"), QStringLiteral("b@example.com")}, QStringLiteral("One")),
         envelope({QStringLiteral("c@example.com")}, QStringLiteral("Two"))});
    EXPECT_TRUE(result.connectionError.isEmpty()) << result.connectionError.toStdString();
    EXPECT_EQ(result.sentCount(), 2);
    const auto got = server->received();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].recipients, (QStringList{"a@example.com", "b@example.com"}));
    EXPECT_EQ(got[1].recipients, QStringList{"c@example.com"});
    EXPECT_EQ(got[0].from, "pool@example.com");
    EXPECT_EQ(got[0].connection, got[1].connection);
    // The server gets back exactly what was sent: the dot was escaped on the way.
    EXPECT_EQ(got[0].data, messageText(QStringLiteral("One")));
}

TEST_F(SmtpTest, RefusedRecipientsAreReportedAndTheOthersStillGetTheMessage) {
    const Smtp::BatchResult result = Smtp::sendBatch(
        account(QStringLiteral("plain"), Smtp::Security::None, false, false),
        {envelope({QStringLiteral("a@example.com"), QStringLiteral("refused@example.com")}),
         envelope({QStringLiteral("refused@example.com")}), envelope({QStringLiteral("c@example.com")})});
    EXPECT_TRUE(result.connectionError.isEmpty()) << result.connectionError.toStdString();
    ASSERT_EQ(result.messages.size(), 3);
    EXPECT_TRUE(result.messages[0].sent);
    ASSERT_EQ(result.messages[0].refused.size(), 1);
    EXPECT_EQ(result.messages[0].refused[0].address, "refused@example.com");
    EXPECT_TRUE(result.messages[0].refused[0].reply.startsWith("550"))
        << result.messages[0].refused[0].reply.toStdString();
    // A message no recipient takes is not sent, and the batch goes on.
    EXPECT_FALSE(result.messages[1].sent);
    EXPECT_TRUE(result.messages[1].error.startsWith("550"));
    EXPECT_TRUE(result.messages[2].sent);
    const auto got = server->received();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].recipients, QStringList{"a@example.com"});
    EXPECT_EQ(got[1].recipients, QStringList{"c@example.com"});
}

TEST_F(SmtpTest, SecureAccountsLogInOnlyAfterTlsWithAVerifiedCertificate) {
    struct Case {
        const char *listener;
        Smtp::Security security;
        bool login;
        bool trusted;
        bool delivered;
        const char *error; // start of the connection error
    };
    // The unverified-certificate rows and the wrongname row end the batch before any login. The
    // two "plain" rows fail because the account needs STARTTLS, either for the security setting or
    // for the login, and that listener does not offer it.
    const Case cases[] = {
        {"starttls", Smtp::Security::StartTls, true, true, true, ""},
        {"smtps", Smtp::Security::Tls, true, true, true, ""},
        // A login on an account without security still goes over STARTTLS.
        {"starttls", Smtp::Security::None, true, true, true, ""},
        {"starttls", Smtp::Security::StartTls, true, false, false, "The certificate of the SMTP server"},
        {"smtps", Smtp::Security::Tls, true, false, false, "The certificate of the SMTP server"},
        {"wrongname", Smtp::Security::StartTls, true, true, false, "The certificate of the SMTP server"},
        {"plain", Smtp::Security::StartTls, false, true, false, "The SMTP server 127.0.0.1:"},
        {"plain", Smtp::Security::None, true, true, false, "The SMTP server 127.0.0.1:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.listener) + " security " + std::to_string(int(c.security)) + " trusted " +
                     std::to_string(c.trusted));
        // Clearing the server's records lets each case count its own deliveries and login
        // attempts.
        server->clear();
        Smtp::Account a = account(QLatin1String(c.listener), c.security, c.login, c.trusted);
        const Smtp::BatchResult result = Smtp::sendBatch(a, {envelope({QStringLiteral("a@example.com")})});
        EXPECT_EQ(result.sentCount(), c.delivered ? 1 : 0);
        // *c.error is nonzero only for a non-empty text. Only the start is compared because the
        // rest holds the port or certificate details.
        if (*c.error) {
            EXPECT_TRUE(result.connectionError.startsWith(QLatin1String(c.error)))
                << result.connectionError.toStdString();
        } else {
            EXPECT_EQ(result.connectionError.toStdString(), "");
        }
        EXPECT_EQ(server->received().size(), c.delivered ? 1 : 0);
        if (!c.delivered) { // the password never reached a server it could not trust
            EXPECT_TRUE(server->authAttempts().isEmpty()) << server->authAttempts().join(' ').toStdString();
        }
    }
}

// A server without STARTTLS that the account needs it of: the message says
// what to change in the SMTP settings, for each reason the account needs it.
TEST_F(SmtpTest, AServerWithoutStartTlsIsNamedWithWhatToChange) {
    // The plain listener's port is part of the message, so the expected text is built from it.
    // Each case below then appends its own advice.
    const QString base =
        QStringLiteral("The SMTP server 127.0.0.1:%1 does not offer a secure connection (STARTTLS). ")
            .arg(server->port(QStringLiteral("plain")));
    struct Case {
        Smtp::Security security;
        bool login;
        const char *advice;
    };
    const Case cases[] = {
        // A user name on an account without security: the login needs TLS.
        {Smtp::Security::None, true,
         "A password is only sent over a secure connection: in the SMTP settings, tick \"Use Secure Sockets "
         "Layer (SSL)\" and enter the server's SSL port (usually 465), or, if the server needs no login, "
         "uncheck \"Use Password Authentication\"."},
        {Smtp::Security::StartTls, true,
         "In the SMTP settings, enter the server's SSL port (usually 465), or, if the server needs no login, "
         "uncheck \"Use Password Authentication\" and \"Use Secure Sockets Layer (SSL)\"."},
        {Smtp::Security::StartTls, false,
         "In the SMTP settings, enter the server's SSL port (usually 465), or uncheck \"Use Secure Sockets "
         "Layer (SSL)\" to send without encryption."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.security)) + (c.login ? " with login" : ""));
        server->clear();
        // Five envelopes still give one connection error and no delivery, because the batch ends
        // before the first message.
        const QList<Smtp::Envelope> five(5, envelope({QStringLiteral("a@example.com")}));
        const Smtp::BatchResult result =
            Smtp::sendBatch(account(QStringLiteral("plain"), c.security, c.login, true), five);
        EXPECT_EQ(result.connectionError.toStdString(),
                  QString(base + QLatin1String(c.advice)).toStdString());
        EXPECT_EQ(result.sentCount(), 0);
        EXPECT_TRUE(server->received().isEmpty());
        EXPECT_TRUE(server->authAttempts().isEmpty()); // no password went over the plain connection
    }
}

TEST_F(SmtpTest, AWrongPasswordStopsTheBatch) {
    Smtp::Account a = account(QStringLiteral("starttls"), Smtp::Security::StartTls, true, true);
    // The right user with a wrong password makes the server reject the login, and that ends the
    // batch. The first message counts as attempted, the second is never tried, and nothing
    // arrives.
    a.password = QStringLiteral("wrong");
    const Smtp::BatchResult result = Smtp::sendBatch(
        a, {envelope({QStringLiteral("a@example.com")}), envelope({QStringLiteral("b@example.com")})});
    EXPECT_EQ(result.connectionError.toStdString(),
              QStringLiteral("The SMTP server 127.0.0.1:%1 refused the user name or password.")
                  .arg(a.port)
                  .toStdString());
    EXPECT_TRUE(result.messages[0].attempted);
    EXPECT_FALSE(result.messages[1].attempted);
    EXPECT_TRUE(server->received().isEmpty());
}

TEST_F(SmtpTest, ServersThatAreDownOrSilentEndTheBatchWithAClearError) {
    // downPort refuses the connection, while SilentListener accepts it and never sends a greeting.
    // The two cases therefore hit different errors.
    const int downPort = LocalSockets::freePort();
    SilentListener silent;
    struct Case {
        int port;
        QString error;
    };
    for (const Case &c :
         {Case{downPort, QStringLiteral("Could not connect to the SMTP server 127.0.0.1:%1.")},
          Case{silent.port(), QStringLiteral("The SMTP server 127.0.0.1:%1 did not answer in time.")}}) {
        Smtp::Account a = account(QStringLiteral("plain"), Smtp::Security::None, false, false);
        a.port = c.port;
        // A one-second response timeout lets the silent case end quickly. The connect timeout from
        // account() stays at 5 seconds.
        a.responseTimeoutSeconds = 1;
        QElapsedTimer clock;
        clock.start();
        const Smtp::BatchResult result = Smtp::sendBatch(
            a, {envelope({QStringLiteral("a@example.com")}), envelope({QStringLiteral("b@example.com")})});
        // The 4-second bound is below that 5-second connect timeout, so neither case may wait it
        // out.
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_EQ(result.connectionError, c.error.arg(c.port));
        EXPECT_EQ(result.sentCount(), 0);
        EXPECT_FALSE(result.messages[1].attempted);
    }
}

TEST_F(SmtpTest, BadServerNamesAndAddressesAreRefusedBeforeAnythingIsSent) {
    Smtp::Account a = account(QStringLiteral("plain"), Smtp::Security::None, false, false);
    // Cases: an empty name, a path, a space, CR LF carrying a command, and a user part. Each must
    // give a connection error instead of being used as a host.
    for (const char *host : {"", "mail.example.com/evil", "a b", "host\r\nRCPT TO:<x@y>", "user@host"}) {
        a.host = QString::fromLatin1(host);
        EXPECT_FALSE(
            Smtp::sendBatch(a, {envelope({QStringLiteral("a@example.com")})}).connectionError.isEmpty())
            << host;
    }
    a.host = QStringLiteral("127.0.0.1");
    const Smtp::BatchResult result =
        Smtp::sendBatch(a, {envelope({QStringLiteral("a@example.com>\r\nRCPT TO:<b@example.com")}),
                            envelope({QStringLiteral("c@example.com")})});
    EXPECT_FALSE(result.messages[0].sent);
    EXPECT_TRUE(result.messages[1].sent);
    ASSERT_EQ(server->received().size(), 1);
    EXPECT_EQ(server->received()[0].recipients, QStringList{"c@example.com"});
}

TEST_F(SmtpTest, TheClientReportsFromItsThreadAndCanBeCancelled) {
    SmtpClient client;
    // QSignalSpy keeps each emission's arguments, and wait() runs an event loop until the signal
    // arrives or the 10 seconds pass.
    QSignalSpy connected(&client, &SmtpClient::connected);
    QSignalSpy done(&client, &SmtpClient::messageDone);
    QSignalSpy finished(&client, &SmtpClient::finished);
    const Smtp::Account a = account(QStringLiteral("plain"), Smtp::Security::None, false, false);
    ASSERT_TRUE(client.start(
        a, {envelope({QStringLiteral("a@example.com")}), envelope({QStringLiteral("b@example.com")})}));
    // While a batch is running, start refuses another and returns false.
    EXPECT_FALSE(client.start(a, {envelope({QStringLiteral("c@example.com")})})); // one batch at a time
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(client.isBusy());
    EXPECT_EQ(connected.count(), 1);
    ASSERT_EQ(done.count(), 2);
    // The second messageDone carries 1 and 2 as its first two arguments, for the second of two
    // messages.
    EXPECT_EQ(done[1][0].toInt(), 1);
    EXPECT_EQ(done[1][1].toInt(), 2);
    // The BatchResult travels in the spy as a QVariant and is read back with value<>().
    EXPECT_EQ(finished[0][0].value<Smtp::BatchResult>().sentCount(), 2);

    // A server that never answers: cancelling ends the batch long before its time-out.
    SilentListener silent;
    Smtp::Account slow = a;
    slow.port = silent.port();
    // With a 60-second response timeout and a 5-second bound, an early end can only come from
    // cancel().
    slow.responseTimeoutSeconds = 60;
    ASSERT_TRUE(client.start(slow, {envelope({QStringLiteral("a@example.com")})}));
    // The client has connected and waits for the server's greeting.
    ASSERT_TRUE(silent.waitForConnections(1));
    EXPECT_TRUE(client.isBusy());
    QElapsedTimer clock;
    clock.start();
    client.cancel();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_LT(clock.elapsed(), 5000);
    // finished[1] holds the second batch's result, which is marked cancelled with nothing sent.
    const auto result = finished[1][0].value<Smtp::BatchResult>();
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.sentCount(), 0);
}

} // namespace
