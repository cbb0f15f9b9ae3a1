/*
 * Drives a whole send from draft to delivered mail. EmailSend::plan turns a Draft plus the pool's
 * store, entries and report pages into a Plan. MailSender carries that plan over an Smtp::Account
 * to the suite's local SMTP server. EmailSend::summary and failures then turn the BatchResult into
 * status text. Each test reads back what the server received (envelope recipients, headers, parsed
 * body and attachments) to confirm the plan was carried out, and checks what the user would be
 * told.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "core/mail/EmailSend.h"
#include "core/mail/MailSender.h"
#include "core/mail/SmtpAccount.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "support/LocalSockets.h"
#include "support/MailPools.h"
#include "support/SmtpServerSuite.h"

namespace {

// A send as the mail page makes it: the plan of the pool's fields, sent by
// the mail sender to the SMTP servers of the suite.
class MailSendTest : public SmtpServerSuite {
protected:
    void SetUp() override {
        SmtpServerSuite::SetUp();
        // The pool settings below ask the server for its plain port, so setup stops here if the
        // suite's own setup already failed fatally.
        if (HasFatalFailure())
            return;
        // Two entrants share one address that differs only in case, and the last has no address.
        // The sender name holds a non-ASCII letter, so the From header must carry it intact.
        ASSERT_TRUE(MailPools::open(doc,
                                    {{QStringLiteral("Ann"), QStringLiteral("ann@example.com")},
                                     {QStringLiteral("Bob"), QStringLiteral("Bob@Example.com")},
                                     {QStringLiteral("Ann again"), QStringLiteral("ANN@example.com")},
                                     {QStringLiteral("Cy"), QString()}},
                                    {{"SMTP Server", "127.0.0.1"},
                                     {"SMTP Port", QString::number(server->port(QStringLiteral("plain")))},
                                     {"SMTP Email Address", "pool@example.com"},
                                     {"SMTP Email Name", "Pool Manager Zo\u00eb"}}));
    }

    // Runs one send to completion. The short timeouts make a dead server fail quickly. The spy
    // waits up to 20 seconds for finished and returns the result of its first emission. If nothing
    // arrived it returns an empty BatchResult, so a hang shows as failed expectations rather than
    // a crash.
    Smtp::BatchResult send(const EmailSend::Plan &plan, Smtp::Account account) {
        account.connectTimeoutSeconds = 5;
        account.responseTimeoutSeconds = 5;
        MailSender sender;
        QSignalSpy finished(&sender, &MailSender::finished);
        EXPECT_TRUE(sender.send(plan, account));
        EXPECT_TRUE(finished.wait(20000));
        return finished.isEmpty() ? Smtp::BatchResult{} : finished[0][0].value<MailSender::Outcome>().result;
    }
    // Rebuilt on every call from the pool's current settings and the test keyring, so settings a
    // test changes take effect on the next call.
    Smtp::Account poolAccount() { return SmtpConnection::fromPool(doc.store(), keyring); }

    ScriptedPrompter prompter;
    // The document is constructed with the scripted prompter, which the password tests queue
    // answers on and inspect.
    PoolDocument doc{prompter};
    MemoryKeyring keyring;
    // Supplies the fixed report pages that the plans attach; setting failWith makes building them
    // fail with that text.
    MailPools::FixedPages pages;
};

TEST_F(MailSendTest, StandingsGoOutAsOneMessageToBlindCopiesWithTwoPagesAttached) {
    EmailSend::Draft draft;
    // A comma, a comma with a blank and a line end all separate addresses here, giving three
    // recipients.
    draft.to = QStringLiteral("ann@example.com, bob@example.com\ncy@example.com");
    draft.subject = QStringLiteral("Standings \u2014 round 2");
    draft.body = QStringLiteral("<p>Here are the standings.</p>");
    draft.html = true;
    draft.bcc = true;
    draft.attachment = EmailSend::AttachStandings;
    // With Bcc and the standings attachment, the plan should hold a single message for all
    // recipients.
    const EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
    ASSERT_EQ(plan.error.toStdString(), "");
    const Smtp::BatchResult result = send(plan, poolAccount());
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(), "Email has been sent");

    const auto got = server->received();
    // Bcc puts every recipient in one envelope, so the server sees exactly one message.
    ASSERT_EQ(got.size(), 1);
    const SmtpServer::Message &m = got[0];
    EXPECT_EQ(m.recipients, (QStringList{"ann@example.com", "bob@example.com", "cy@example.com"}));
    EXPECT_EQ(m.from, "pool@example.com");
    EXPECT_TRUE(m.header(QStringLiteral("to")).isEmpty()); // blind copies only
    // The display name and address are joined in the From header, and the non-ASCII name must come
    // back unchanged.
    EXPECT_EQ(m.header(QStringLiteral("from")), QStringList{"Pool Manager Zo\u00eb <pool@example.com>"});
    EXPECT_EQ(m.header(QStringLiteral("x-mailer")), QStringList{"Tallyhouse Application"});
    EXPECT_EQ(m.header(QStringLiteral("subject")), QStringList{"Standings \u2014 round 2"});
    // Date and Message-ID vary with each send, so only their presence is checked.
    EXPECT_EQ(m.header(QStringLiteral("date")).size(), 1);
    EXPECT_EQ(m.header(QStringLiteral("message-id")).size(), 1);
    EXPECT_EQ(m.parsed.value(QStringLiteral("bodyType")).toString(), "text/html");
    EXPECT_EQ(m.body().trimmed(), "<p>Here are the standings.</p>");
    // The server's parser reports any structural defects of the MIME message; there must be none.
    EXPECT_TRUE(m.parsed.value(QStringLiteral("defects")).toArray().isEmpty());
    const QJsonArray attachments = m.attachments();
    // The standings attachment yields two pages, in order: standings first, then the pick summary.
    ASSERT_EQ(attachments.size(), 2);
    const QStringList names{"Standings.htm", "Pick_Summary.htm"};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject a = attachments[i].toObject();
        EXPECT_EQ(a.value(QStringLiteral("filename")).toString(), names[i]);
        EXPECT_EQ(a.value(QStringLiteral("type")).toString(), "text/html");
        EXPECT_EQ(a.value(QStringLiteral("charset")).toString(), "utf-8");
        // The page arrives whole, byte for byte.
        EXPECT_EQ(a.value(QStringLiteral("content")).toString().toUtf8(),
                  MailPools::FixedPages::standingsHtml(i + 1));
    }
}

TEST_F(MailSendTest, BracketsGoOutAsOneMessagePerAddressWithItsEntriesPages) {
    EmailSend::Draft draft;
    // The third address belongs to no entry, so it can receive no bracket.
    draft.to = QStringLiteral("ann@example.com,bob@example.com, nobody@example.com");
    draft.subject = QStringLiteral("Your bracket");
    draft.body = QStringLiteral("Good luck!");
    draft.html = false;
    draft.bcc = true; // plays no part here
    draft.attachment = EmailSend::AttachBrackets;
    const EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
    ASSERT_EQ(plan.error.toStdString(), "");
    // The plan lists addresses without an entry, and the summary names them while still reporting
    // success.
    EXPECT_EQ(plan.withoutEntry, QStringList{"nobody@example.com"});
    const Smtp::BatchResult result = send(plan, poolAccount());
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(),
              "Email has been sent; no entry has nobody@example.com");

    const auto got = server->received();
    // One message goes to each address that owns an entry, so there are two messages, not three.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].recipients, QStringList{"ann@example.com"});
    EXPECT_EQ(got[1].recipients, QStringList{"bob@example.com"});
    // Both messages travel over one connection, so the batch reuses a single session.
    EXPECT_EQ(got[0].connection, got[1].connection);
    for (const SmtpServer::Message &m : got) {
        // Each message has a single recipient, so the To header matches the envelope here despite
        // bcc being set.
        EXPECT_EQ(m.header(QStringLiteral("to")), m.recipients);
        EXPECT_EQ(m.header(QStringLiteral("from")), QStringList{"pool@example.com"}); // no display name
        EXPECT_EQ(m.header(QStringLiteral("x-mailer")), QStringList{"Tallyhouse Application"});
        EXPECT_EQ(m.parsed.value(QStringLiteral("bodyType")).toString(), "text/plain");
        // A plain-text body travels with CRLF line ends.
        EXPECT_TRUE(m.body().startsWith("Good luck!\r\n")) << m.body().toStdString();
    }
    // Ann has two entries: both pages, in pool order; Bob one.
    const auto files = [](const SmtpServer::Message &m) {
        QStringList out;
        for (const QJsonValue &a : m.attachments())
            out << a.toObject().value(QStringLiteral("filename")).toString();
        return out;
    };
    // The first address matches entries 1 and 3 in any case, so it gets both bracket pages in pool
    // order; the second matches only entry 2.
    EXPECT_EQ(files(got[0]), (QStringList{"bracket1.htm", "bracket3.htm"}));
    EXPECT_EQ(files(got[1]), QStringList{"bracket2.htm"});
    // The attached bracket of entry 3 must match its page byte for byte.
    EXPECT_EQ(got[0].attachments()[1].toObject().value(QStringLiteral("content")).toString().toUtf8(),
              MailPools::FixedPages::bracketHtml(3));
}

TEST_F(MailSendTest, RefusedRecipientsAreNamedInTheStatus) {
    EmailSend::Draft draft;
    draft.to = QStringLiteral("ann@example.com, refused@example.com");
    draft.bcc = false;
    const EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
    const Smtp::BatchResult result = send(plan, poolAccount());
    // Recipients are counted, so one accepted and one refused gives 1 of 2, with the refused
    // address named.
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(),
              "Error occured: 1 of 2 sent; refused: refused@example.com");
    // The failure detail starts with the refused address followed by the server's 550 reply.
    EXPECT_TRUE(EmailSend::failures(result, plan).startsWith("refused@example.com: 550"))
        << EmailSend::failures(result, plan).toStdString();
    // One refusal does not stop the message; it still reaches the accepted recipient.
    ASSERT_EQ(server->received().size(), 1);
    EXPECT_EQ(server->received()[0].recipients, QStringList{"ann@example.com"});
    // Without Bcc the recipients stand in the To header.
    EXPECT_EQ(server->received()[0].header(QStringLiteral("to")),
              QStringList{"ann@example.com, refused@example.com"});
}

// An address the server would take but our rule does not is left out and
// named; everybody else still gets the mail, and the status counts recipients.
TEST_F(MailSendTest, AnAddressThatIsNotValidIsLeftOutAndTheRestAreSent) {
    // Twelve valid addresses that the server accepts.
    QStringList entrants;
    for (int i = 1; i <= 12; ++i)
        entrants << QStringLiteral("entrant%1@example.org").arg(i);
    EmailSend::Draft draft;
    // Fifteen fields: the twelve entrants, a quoted local part placed after the sixth, an address
    // with a bracketed IP domain, and the address the server refuses.
    draft.to = entrants.mid(0, 6).join(u',') + QStringLiteral(",\"evebcc\"@example.org,") +
               entrants.mid(6).join(u',') + QStringLiteral(",a@[127.0.0.1],refused@example.com");
    EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
    ASSERT_EQ(plan.error.toStdString(), "");
    Smtp::BatchResult result = send(plan, poolAccount());
    // Worked count: 15 recipients, less 2 invalid and 1 refused, gives 12 sent. The invalid
    // addresses are listed in the order they were written.
    EXPECT_EQ(
        EmailSend::summary(result, plan).toStdString(),
        "Error occured: 12 of 15 sent; not a valid email address: \"evebcc\"@example.org, a@[127.0.0.1]; "
        "refused: refused@example.com");
    EXPECT_TRUE(EmailSend::failures(result, plan)
                    .startsWith("Not a valid email address: \"evebcc\"@example.org, a@[127.0.0.1]\n"
                                "refused@example.com: 550"))
        << EmailSend::failures(result, plan).toStdString();
    ASSERT_EQ(server->received().size(), 1);
    // The envelope holds exactly the twelve valid addresses in their written order, so dropping
    // the invalid ones disturbed nothing else.
    EXPECT_EQ(server->received()[0].recipients, entrants);

    // Brackets: the entrants with valid addresses get theirs.
    server->clear();
    draft.to = QStringLiteral("ann@example.com, \"evebcc\"@example.org, bob@example.com");
    draft.attachment = EmailSend::AttachBrackets;
    plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
    ASSERT_EQ(plan.error.toStdString(), "");
    result = send(plan, poolAccount());
    // The invalid address still counts as a recipient, so two bracket messages give 2 of 3.
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(),
              "Error occured: 2 of 3 sent; not a valid email address: \"evebcc\"@example.org");
    const auto got = server->received();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].recipients, QStringList{"ann@example.com"});
    EXPECT_EQ(got[1].recipients, QStringList{"bob@example.com"});
}

TEST_F(MailSendTest, AServerThatIsDownOrUntrustedGetsNothingAndTheStatusSaysWhy) {
    EmailSend::Draft draft;
    draft.to = QStringLiteral("ann@example.com");
    const EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);

    Smtp::Account down = poolAccount();
    // A free port has nothing listening on it, so the connection is refused at once.
    down.port = LocalSockets::freePort();
    Smtp::BatchResult result = send(plan, down);
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(), "Error occured: 0 of 1 sent");
    // When the connection fails, the detail is exactly this one sentence with the host and port.
    EXPECT_EQ(EmailSend::failures(result, plan),
              QStringLiteral("Could not connect to the SMTP server 127.0.0.1:%1.").arg(down.port));

    // A secure account whose server shows a certificate nobody vouches for:
    // no message, and the password is never sent.
    doc.updateSettings([this](FileClass &s) {
        // Switch the pool to the server's STARTTLS port with the secure box checked and a username
        // set.
        PoolSettings::smtpPort.set(s, server->port(QStringLiteral("starttls")));
        PoolSettings::smtpUseSsl.set(s, true);
        PoolSettings::smtpUsername.set(s, SmtpServer::kUser);
    });
    // The key is built from the username and the host, which is where poolAccount looks up the
    // password.
    ASSERT_TRUE(keyring.write(SmtpAccount::passwordKey(SmtpServer::kUser, QStringLiteral("127.0.0.1")),
                              SmtpServer::kPassword));
    const Smtp::Account untrusted = poolAccount();
    // The secure box on a port other than 465 selects STARTTLS.
    EXPECT_EQ(untrusted.security, Smtp::Security::StartTls);
    EXPECT_EQ(untrusted.password, SmtpServer::kPassword);
    result = send(plan, untrusted);
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(), "Error occured: 0 of 1 sent");
    EXPECT_TRUE(EmailSend::failures(result, plan).startsWith("The certificate of the SMTP server"))
        << EmailSend::failures(result, plan).toStdString();
    EXPECT_TRUE(server->received().isEmpty());
    // No login attempt was made, so certificate verification failed before any credentials were
    // sent.
    EXPECT_TRUE(server->authAttempts().isEmpty());

    // Trusting the test authority, the same account logs in and sends.
    Smtp::Account trusted = untrusted;
    // Pointing the account at the suite's test authority lets the server's certificate verify.
    trusted.caFile = server->caFile();
    result = send(plan, trusted);
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(), "Email has been sent");
    // Exactly one login shows the password was sent only once, after the certificate was trusted.
    EXPECT_EQ(server->authAttempts().size(), 1);
    EXPECT_EQ(server->received().size(), 1);
}

// An account whose password this session does not have: a cancelled prompt
// leaves nothing to send with; the password typed logs in and is then kept.
TEST_F(MailSendTest, AMissingPasswordIsAskedForAndKeptOnceTheServerTookIt) {
    doc.updateSettings([this](FileClass &s) {
        PoolSettings::smtpPort.set(s, server->port(QStringLiteral("starttls")));
        PoolSettings::smtpUseSsl.set(s, true);
        PoolSettings::smtpUsername.set(s, SmtpServer::kUser);
    });
    EmailSend::Draft draft;
    draft.to = QStringLiteral("ann@example.com");
    draft.subject = QStringLiteral("Hi");
    const EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
    ASSERT_EQ(plan.error.toStdString(), "");

    Smtp::Account account = poolAccount();
    // The keyring holds nothing for this username and host, so the account starts without a
    // password.
    ASSERT_EQ(account.password, "");
    // No answer is queued, so the prompt is cancelled. The call returns false and leaves the
    // password empty.
    EXPECT_FALSE(SmtpConnection::askForMissingPassword(account, QString(), prompter)); // cancelled
    // The prompt names the username and the server host.
    EXPECT_EQ(prompter.lastMessage(), "Enter the password of pool for the outgoing mail server 127.0.0.1.");
    // With an empty reason, the explanation says no password is stored.
    EXPECT_EQ(prompter.shown().last().explanation, "No password is stored for this account.");
    EXPECT_EQ(account.password, "");

    prompter.queueSecret(SmtpServer::kPassword);
    // Given a reason, such as a missing keyring, the explanation becomes the ask-again notice, and
    // the queued secret fills the password.
    ASSERT_TRUE(SmtpConnection::askForMissingPassword(account, QStringLiteral("no keyring"), prompter));
    EXPECT_EQ(prompter.shown().last().explanation, Keyrings::kAskAgainNotice);
    // The typed password only travels once the test authority is trusted.
    account.caFile = server->caFile();
    const Smtp::BatchResult result = send(plan, account);
    EXPECT_EQ(EmailSend::summary(result, plan).toStdString(), "Email has been sent");
    EXPECT_EQ(server->received().size(), 1);
    // The password is kept only after the server accepted it, and poolAccount then reads it back
    // from the keyring.
    ASSERT_TRUE(SmtpConnection::keepPassword(account, keyring));
    EXPECT_EQ(poolAccount().password, SmtpServer::kPassword);

    // With the password known nothing is asked.
    prompter.clear();
    Smtp::Account known = poolAccount();
    // An account that already has a password returns true without showing any prompt.
    EXPECT_TRUE(SmtpConnection::askForMissingPassword(known, QString(), prompter));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(MailSendTest, PlansThatCannotBeSentSayWhyAndHoldNoMessage) {
    struct Case {
        const char *to;
        int attachment;
        const char *subject;
        const char *failWith;
        const char *error;
    };
    // Cases, in order: fields that are all blank; a semicolon, which does not separate addresses,
    // so the whole text is echoed as invalid; a subject with a line break that would add a header;
    // brackets for an address with no entry; and pages that fail to build, whose own failure text
    // becomes the error.
    const Case cases[] = {
        {" , ", EmailSend::AttachNone, "Hi", "", "Please enter a recipient in the To: field."},
        {"ann@example.com;bob@example.com, bob", EmailSend::AttachNone, "Hi", "",
         "Not a valid email address: ann@example.com;bob@example.com, bob"},
        {"ann@example.com", EmailSend::AttachNone, "Hi\r\nBcc: all@example.com", "",
         "The subject must be a single line."},
        {"nobody@example.com", EmailSend::AttachBrackets, "Hi", "",
         "No entry has an address of the To: field, so no bracket was sent."},
        {"ann@example.com", EmailSend::AttachStandings, "Hi", "The standings could not be built.",
         "The standings could not be built."},
        {"ann@example.com", EmailSend::AttachBrackets, "Hi", "The bracket could not be built.",
         "The bracket could not be built."},
    };
    for (const Case &c : cases) {
        // Set for every case so a failure text from one case never carries over into the next.
        pages.failWith = QString::fromLatin1(c.failWith);
        EmailSend::Draft draft;
        draft.to = QString::fromLatin1(c.to);
        draft.subject = QString::fromLatin1(c.subject);
        draft.attachment = c.attachment;
        const EmailSend::Plan plan = EmailSend::plan(draft, doc.store(), doc.entries(), &pages);
        EXPECT_EQ(plan.error.toStdString(), c.error) << c.to;
        // A plan with an error holds no messages, so nothing can be sent from it.
        EXPECT_TRUE(plan.messages.isEmpty()) << c.to;
    }
    EmailSend::Draft draft;
    draft.to = QStringLiteral("ann@example.com");
    draft.attachment = EmailSend::AttachStandings;
    // An attachment with no pages object at all gets its own error.
    EXPECT_EQ(EmailSend::plan(draft, doc.store(), doc.entries(), nullptr).error.toStdString(),
              "No report pages are available to attach.");
}

} // namespace
