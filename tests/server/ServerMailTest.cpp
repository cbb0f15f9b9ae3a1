// Mailed brackets: the server mails a bracket only to a pool address it has
// confirmed, holds the others until then, and sends the entrant a copy of fixed
// wording. Nothing a poster writes reaches an address that never confirmed.
#include <gtest/gtest.h>

#include "core/platform/Http.h"
#include "server/ServerFixtures.h"
#include "support/PhpServer.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace ServerFixtures;

class ServerMailTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PhpServer>(
            QMap<QString, QString>{{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                                   {QStringLiteral("TH_COPY_LIMIT"), QStringLiteral("2")}});
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    static Http::Result send(const Form &form) {
        return post(*server, QStringLiteral("SendMail_WebEntry_Secure.php"), form);
    }
    static QStringList mailTo(const QString &address) {
        return mailWith(*server, QStringLiteral("To: ") + address);
    }

    static inline std::unique_ptr<PhpServer> server;
};

TEST_F(ServerMailTest, ABracketForAnUnconfirmedAddressIsHeldUntilTheAddressIsConfirmed) {
    const QString boss = QStringLiteral("boss@example.org");
    const QString deputy = QStringLiteral("deputy@example.org");
    Form form = mailForm(boss + QStringLiteral(", ") + deputy, QStringLiteral("Ann <ann>"),
                         QStringLiteral("ann@example.org"));
    setField(form, QStringLiteral("pool_title"), QStringLiteral("Office Pool JavaName:x:END"));
    setField(form, QStringLiteral("redirect"), server->baseUrl() + QStringLiteral("sent_picks.html"));

    // Held: the entrant is told, each address gets one confirmation request and nothing else.
    Http::Result r = send(form);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("once the pool"))) << r.text().toStdString();
    setField(form, QStringLiteral("field0"), QStringLiteral("Bob"));
    EXPECT_EQ(send(form).status, 200);
    for (const QString &address : {boss, deputy}) {
        const QStringList mail = mailTo(address);
        ASSERT_EQ(mail.size(), 1) << address.toStdString(); // at most one a day
        EXPECT_TRUE(
            mail.at(0).contains(QStringLiteral("Subject: Confirm your address for Tallyhouse web entries")));
        EXPECT_FALSE(mail.at(0).contains(QStringLiteral("Office Pool")));
        EXPECT_FALSE(mail.at(0).contains(QStringLiteral("Ann")));
    }

    // Opening the link shows a button and confirms nothing yet.
    const qsizetype before = server->sentMail().size();
    const QString link = confirmationLink(*server, boss);
    ASSERT_FALSE(link.isEmpty());
    const Http::Result page = Http::perform(Http::Request::get(link));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.text().contains(QStringLiteral("<button type=\"submit\">Confirm</button>")));
    EXPECT_EQ(server->sentMail().size(), before);

    // Confirmed: the held brackets are mailed, in the order they came.
    for (const QString &address : {boss, deputy}) {
        r = confirmAddress(*server, address);
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("2 bracket(s)")))
            << r.text().toStdString() << server->log().toStdString();
        const QStringList mail = mailTo(address);
        ASSERT_EQ(mail.size(), 3) << address.toStdString();
        for (int i = 1; i <= 2; ++i) {
            EXPECT_TRUE(mail.at(i).contains(QStringLiteral("Subject: Tallyhouse Web Entry: Office Pool x")));
            EXPECT_TRUE(mail.at(i).contains(QStringLiteral("Reply-To: ann@example.org")));
            EXPECT_EQ(mail.at(i).count(QStringLiteral("JavaName:")), 1);
            EXPECT_TRUE(
                mail.at(i).contains(QStringLiteral("JavaData:") + bracketPicks() + QStringLiteral(":END")));
        }
        EXPECT_TRUE(mail.at(1).contains(QStringLiteral("JavaName:Ann <ann>:END")));
        EXPECT_TRUE(mail.at(2).contains(QStringLiteral("JavaName:Bob:END")));
    }
    // A second confirmation changes nothing.
    EXPECT_EQ(confirmAddress(*server, boss).status, 200);
    EXPECT_EQ(mailTo(boss).size(), 3);

    // From now on the bracket goes at once, to both in one message, and the entrant
    // is sent to this site's own page.
    setField(form, QStringLiteral("field0"), QStringLiteral("Cy"));
    r = send(form);
    EXPECT_EQ(r.status, 303);
    const QStringList both = mailWith(*server, QStringLiteral("To: ") + boss + QStringLiteral(", ") + deputy);
    ASSERT_EQ(both.size(), 1);
    EXPECT_TRUE(both.at(0).contains(QStringLiteral("JavaName:Cy:END")));

    // Header injection, too many or invalid recipients: refused, nothing sent.
    const struct {
        const char *what;
        QString recipient;
        QString title;
        QString email;
    } refused[] = {
        {"CR LF in the title", boss, QStringLiteral("Pool\r\nBcc: victim@example.org"), QString()},
        {"LF in the title", boss, QStringLiteral("Pool\nX: y"), QString()},
        {"CR LF in the recipient", boss + QStringLiteral("\r\nBcc: victim@example.org"),
         QStringLiteral("Pool"), QString()},
        {"three recipients", QStringLiteral("a@example.org,b@example.org,c@example.org"),
         QStringLiteral("Pool"), QString()},
        {"no recipient", QString(), QStringLiteral("Pool"), QString()},
        {"not an address", QStringLiteral("boss"), QStringLiteral("Pool"), QString()},
        {"CR LF in the entrant's address", boss, QStringLiteral("Pool"),
         QStringLiteral("a@example.org\r\nBcc: v@example.org")},
    };
    const qsizetype sent = server->sentMail().size();
    for (const auto &c : refused) {
        Form f = mailForm(c.recipient, QStringLiteral("Ann"), c.email);
        setField(f, QStringLiteral("pool_title"), c.title);
        EXPECT_EQ(send(f).status, 400) << c.what;
    }
    EXPECT_EQ(server->sentMail().size(), sent);
}

TEST_F(ServerMailTest, NothingAPosterWritesReachesAnAddressThatNeverConfirmed) {
    const QString victim = QStringLiteral("victim@example.net");
    const QString entrant = QStringLiteral("other-victim@example.net");
    Form form = mailForm(victim, QStringLiteral("Cheap pills at spam.example"), entrant);
    setField(form, QStringLiteral("pool_title"), QStringLiteral("Buy now"));
    setField(form, QStringLiteral("field2"), QStringLiteral("Visit spam.example today"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(form).status, 200);

    // The pool address: one confirmation request of fixed wording.
    const QStringList toVictim = mailTo(victim);
    ASSERT_EQ(toVictim.size(), 1);
    // The entrant's address: copies of fixed wording, only so many.
    const QStringList copies = mailTo(entrant);
    ASSERT_EQ(copies.size(), 2) << server->log().toStdString();
    EXPECT_TRUE(copies.at(0).contains(QStringLiteral("Subject: Your Tallyhouse bracket was received")));
    EXPECT_TRUE(copies.at(0).contains(bracketPicks()));
    for (const QString &message : toVictim + copies) {
        for (const char *text : {"spam.example", "Cheap", "Buy now", "Visit"})
            EXPECT_FALSE(message.contains(QLatin1String(text))) << message.toStdString();
    }

    // A made-up token confirms nothing.
    const qsizetype before = server->sentMail().size();
    const Http::Result r =
        post(*server, QStringLiteral("confirmPoolAddress.php"),
             {{QStringLiteral("address"), victim}, {QStringLiteral("token"), QString(64, u'a')}});
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(server->sentMail().size(), before);
}

TEST_F(ServerMailTest, TheDatabaseAndMailOptionStoresTheBracketAndHoldsItsMail) {
    const QString key = QStringLiteral("both@example.org");
    const QString id = account(*server, key, QStringLiteral("pw-both-12"));
    ASSERT_FALSE(id.isEmpty());
    const QString manager = QStringLiteral("db-boss@example.org");
    Form form = entryForm(key, id, QStringLiteral("3"), QStringLiteral("Cy"), QString(), bracketPicks());
    setField(form, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
    setField(form, QStringLiteral("recipient"), manager);
    Http::Result r = post(*server, QStringLiteral("insertBracketIntoDB.php"), form);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains(QStringLiteral("stored"))) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("once the pool"))) << r.text().toStdString();
    EXPECT_EQ(mailTo(manager).size(), 1); // the confirmation request
    const QString reply = post(*server, QStringLiteral("getTallyhouseBrackets.php"),
                               dbFields(id, QStringLiteral("3"), QStringLiteral("pw-both-12"), key))
                              .text();
    EXPECT_EQ(reply.count(QStringLiteral("</row>")), 1);

    EXPECT_EQ(confirmAddress(*server, manager).status, 200);
    ASSERT_EQ(mailTo(manager).size(), 2);
    EXPECT_TRUE(mailTo(manager).at(1).contains(QStringLiteral("JavaName:Cy:END")));
    r = post(*server, QStringLiteral("insertBracketIntoDB.php"), form);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(mailTo(manager).size(), 3);
}

// The text a reply adds when the request to confirm the pool's address waits.
const QString kConfirmationFollows = QStringLiteral("will follow as soon as it can be sent");

TEST(ServerBulkMailTest, ConfirmationRequestsWaitForTheLimitsAndNoBracketIsTurnedAway) {
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_CONFIRM_CLIENT_LIMIT"), QStringLiteral("3")},
                      {QStringLiteral("TH_CONFIRM_LIMIT"), QStringLiteral("5")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const struct {
        const char *from;
        const char *pool;
        bool waits; // the request to confirm the pool's address waits for the limits
    } posts[] = {
        {"127.0.0.1", "p1@example.org", false},
        {"127.0.0.1", "p2@example.org", false},
        {"127.0.0.1", "p3@example.org", false},
        {"127.0.0.1", "p4@example.org", true},  // the client's requests of the hour are spent
        {"127.0.0.1", "p1@example.org", false}, // an address asked already needs no new request
        {"127.0.0.2", "p5@example.org", false}, // another client goes ahead of the waiting one
        {"127.0.0.2", "p6@example.org", false},
        {"127.0.0.2", "p7@example.org", true}, // the server's requests of the hour are spent
        {"127.0.0.3", "p4@example.org", true}, // its address is waiting already
    };
    for (const auto &p : posts) {
        const Http::Result r =
            postFrom(server, QString::fromLatin1(p.from), QStringLiteral("SendMail_WebEntry_Secure.php"),
                     mailForm(QString::fromLatin1(p.pool), QStringLiteral("Ann"), QString()));
        EXPECT_EQ(r.status, 200) << p.from << " to " << p.pool << ": " << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("Your bracket was received")));
        EXPECT_EQ(r.text().contains(kConfirmationFollows), p.waits)
            << p.from << " to " << p.pool << ": " << r.text().toStdString();
    }
    EXPECT_EQ(server.sentMail().size(), 5);
    EXPECT_TRUE(mailWith(server, QStringLiteral("To: p4@example.org")).isEmpty());

    // An hour later the next post sends the waiting requests, and every bracket
    // held for their addresses reaches its pool once confirmed.
    ASSERT_TRUE(setClockOffset(server, 3601));
    EXPECT_EQ(postFrom(server, QStringLiteral("127.0.0.4"), QStringLiteral("SendMail_WebEntry_Secure.php"),
                       mailForm(QStringLiteral("p1@example.org"), QStringLiteral("Bo"), QString()))
                  .status,
              200);
    EXPECT_EQ(server.sentMail().size(), 7);
    const struct {
        const char *pool;
        const char *held;
    } confirmed[] = {{"p1@example.org", "3 bracket(s)"},
                     {"p4@example.org", "2 bracket(s)"},
                     {"p7@example.org", "1 bracket(s)"}};
    for (const auto &c : confirmed) {
        const Http::Result r = confirmAddress(server, QString::fromLatin1(c.pool));
        EXPECT_TRUE(r.text().contains(QLatin1String(c.held))) << c.pool << ": " << r.text().toStdString();
    }
}

// One pool flooding the server with brackets for ever new addresses (a database
// form posts its own recipient) spends its own share of the confirmation
// requests; the other pools' entries are stored and confirmed at once.
TEST(ServerBulkMailTest, AFloodFromOnePoolLeavesTheOtherPoolsTheirShare) {
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_CONFIRM_POOL_LIMIT"), QStringLiteral("2")},
                      {QStringLiteral("TH_CONFIRM_CLIENT_LIMIT"), QStringLiteral("3")},
                      {QStringLiteral("TH_CONFIRM_LIMIT"), QStringLiteral("6")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString flooder = QStringLiteral("flood@example.org");
    const QString floodId = account(server, flooder, QStringLiteral("flood-code"));
    ASSERT_FALSE(floodId.isEmpty());
    for (int i = 0; i < 8; ++i) {
        Form form = entryForm(flooder, floodId, QStringLiteral("1"), QStringLiteral("F%1").arg(i), QString(),
                              bracketPicks());
        setField(form, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
        setField(form, QStringLiteral("recipient"), QStringLiteral("f%1@example.net").arg(i));
        const Http::Result r = postFrom(server, QStringLiteral("127.0.0.%1").arg(2 + i / 2),
                                        QStringLiteral("insertBracketIntoDB.php"), form);
        EXPECT_EQ(r.status, 200) << i << ": " << r.text().toStdString();
    }
    EXPECT_EQ(server.sentMail().size(), 2); // the flooding pool's share
    const QString stored = post(server, QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(floodId, QStringLiteral("1"), QStringLiteral("flood-code"), flooder))
                               .text();
    EXPECT_EQ(stored.count(QStringLiteral("</row>")), 8);

    // A mailed form's pool.
    const QString boss = QStringLiteral("boss-b@example.org");
    Http::Result r =
        postFrom(server, QStringLiteral("127.0.0.9"), QStringLiteral("SendMail_WebEntry_Secure.php"),
                 mailForm(boss, QStringLiteral("Bea"), QString()));
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_FALSE(r.text().contains(kConfirmationFollows)) << r.text().toStdString();
    r = confirmAddress(server, boss);
    EXPECT_TRUE(r.text().contains(QStringLiteral("1 bracket(s)"))) << r.text().toStdString();
    ASSERT_EQ(mailWith(server, QStringLiteral("To: ") + boss).size(), 2);
    EXPECT_TRUE(
        mailWith(server, QStringLiteral("To: ") + boss).at(1).contains(QStringLiteral("JavaName:Bea:END")));

    // A database form's pool.
    const QString key = QStringLiteral("carol@example.org");
    const QString id = account(server, key, QStringLiteral("carol-code"));
    ASSERT_FALSE(id.isEmpty());
    Form form = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Cy"), QString(), bracketPicks());
    setField(form, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
    setField(form, QStringLiteral("recipient"), key);
    r = postFrom(server, QStringLiteral("127.0.0.10"), QStringLiteral("insertBracketIntoDB.php"), form);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("once the pool"))) << r.text().toStdString();
    EXPECT_FALSE(r.text().contains(kConfirmationFollows)) << r.text().toStdString();
    r = confirmAddress(server, key);
    EXPECT_TRUE(r.text().contains(QStringLiteral("1 bracket(s)"))) << r.text().toStdString();
    EXPECT_TRUE(
        mailWith(server, QStringLiteral("To: ") + key).last().contains(QStringLiteral("JavaName:Cy:END")));
}

// A database form's bracket posted when the hour's requests are spent is stored,
// its mail held, and the request to confirm the address goes with a later request.
TEST(ServerBulkMailTest, ABracketOverTheBudgetIsStoredAndItsConfirmationFollows) {
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_CONFIRM_LIMIT"), QStringLiteral("1")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    EXPECT_EQ(post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
                   mailForm(QStringLiteral("first@example.org"), QStringLiteral("Ann"), QString()))
                  .status,
              200);
    ASSERT_EQ(server.sentMail().size(), 1);

    const QString key = QStringLiteral("late@example.org");
    const QString id = account(server, key, QStringLiteral("late-code"));
    ASSERT_FALSE(id.isEmpty());
    Form form = entryForm(key, id, QStringLiteral("4"), QStringLiteral("Dee"), QString(), bracketPicks());
    setField(form, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
    setField(form, QStringLiteral("recipient"), key);
    Http::Result r = post(server, QStringLiteral("insertBracketIntoDB.php"), form);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains(QStringLiteral("Your bracket was stored."))) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(kConfirmationFollows)) << r.text().toStdString();
    EXPECT_EQ(post(server, QStringLiteral("getTallyhouseBrackets.php"),
                   dbFields(id, QStringLiteral("4"), QStringLiteral("late-code"), key))
                  .text()
                  .count(QStringLiteral("</row>")),
              1);
    EXPECT_TRUE(mailWith(server, QStringLiteral("To: ") + key).isEmpty());

    // Within the hour another post sends nothing more; after it, one does.
    Form other = entryForm(key, id, QStringLiteral("5"), QStringLiteral("Ed"), QString(), bracketPicks());
    EXPECT_EQ(post(server, QStringLiteral("insertBracketIntoDB.php"), other).status, 200);
    EXPECT_TRUE(mailWith(server, QStringLiteral("To: ") + key).isEmpty());
    ASSERT_TRUE(setClockOffset(server, 3601));
    setField(other, QStringLiteral("field0"), QStringLiteral("Flo"));
    EXPECT_EQ(post(server, QStringLiteral("insertBracketIntoDB.php"), other).status, 200);
    ASSERT_EQ(mailWith(server, QStringLiteral("To: ") + key).size(), 1);
    r = confirmAddress(server, key);
    EXPECT_TRUE(r.text().contains(QStringLiteral("1 bracket(s)"))) << r.text().toStdString();
    const QStringList mailed = mailWith(server, QStringLiteral("To: ") + key);
    ASSERT_EQ(mailed.size(), 2);
    EXPECT_TRUE(mailed.at(1).contains(QStringLiteral("JavaName:Dee:END")));
}

// A flood from a few client addresses to a pool address not confirmed yet fills
// only their own shares of the brackets held for it: the pool's real entrants are
// still held, and the manager gets a bounded number once the address is confirmed.
TEST(ServerBulkMailTest, AFloodOfHeldBracketsLeavesRoomForThePoolsRealEntrants) {
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_HELD_LIMIT"), QStringLiteral("20")},
                      {QStringLiteral("TH_HELD_CLIENT_LIMIT"), QStringLiteral("3")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString boss = QStringLiteral("new-pool@example.org");
    const QString script = QStringLiteral("SendMail_WebEntry_Secure.php");
    for (int client = 2; client <= 6; ++client) {
        const QString from = QStringLiteral("127.0.0.%1").arg(client);
        for (int i = 0; i < 6; ++i) {
            const Http::Result r =
                postFrom(server, from, script, mailForm(boss, QStringLiteral("Flood %1").arg(i), QString()));
            const bool held = i < 3;
            EXPECT_EQ(r.status, held ? 200 : 429)
                << from.toStdString() << " " << i << ": " << r.text().toStdString();
            EXPECT_EQ(r.text().contains(QStringLiteral("Your bracket was not kept")), !held)
                << r.text().toStdString();
        }
    }
    // A database form from a flooding address stores its bracket and says it is not mailed.
    const QString key = QStringLiteral("flood-db@example.org");
    const QString id = account(server, key, QStringLiteral("flood-db-code"));
    ASSERT_FALSE(id.isEmpty());
    Form form = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Stored"), QString(), bracketPicks());
    setField(form, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
    setField(form, QStringLiteral("recipient"), boss);
    Http::Result r =
        postFrom(server, QStringLiteral("127.0.0.2"), QStringLiteral("insertBracketIntoDB.php"), form);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("Your bracket was stored, but it is not mailed")))
        << r.text().toStdString();

    r = postFrom(server, QStringLiteral("127.0.0.9"), script,
                 mailForm(boss, QStringLiteral("Real"), QString()));
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("once the pool"))) << r.text().toStdString();

    r = confirmAddress(server, boss);
    EXPECT_TRUE(r.text().contains(QStringLiteral(" 16 bracket(s)")))
        << r.status << " " << r.text().toStdString() << server.log().toStdString();
    const QStringList mailed = mailWith(server, QStringLiteral("To: ") + boss);
    ASSERT_EQ(mailed.size(), 1 + 16); // the confirmation request and the held brackets
    EXPECT_TRUE(mailed.last().contains(QStringLiteral("JavaName:Real:END")));
}

TEST(ServerBulkMailTest, CopiesToEntrantsAreLimitedPerClientAddress) {
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_COPY_CLIENT_LIMIT"), QStringLiteral("2")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const struct {
        const char *from;
        const char *entrant;
        bool copied;
    } posts[] = {
        {"127.0.0.1", "e1@example.net", true},
        {"127.0.0.1", "e2@example.net", true},
        {"127.0.0.1", "e3@example.net", false}, // the client's copies of the hour are spent
        {"127.0.0.2", "e4@example.net", true},  // another client has its own
    };
    for (const auto &p : posts) {
        const Http::Result r =
            postFrom(server, QString::fromLatin1(p.from), QStringLiteral("SendMail_WebEntry_Secure.php"),
                     mailForm(QStringLiteral("pool@example.org"), QStringLiteral("Ann"),
                              QString::fromLatin1(p.entrant)));
        EXPECT_EQ(r.status, 200) << p.entrant << ": " << r.text().toStdString();
        EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + QString::fromLatin1(p.entrant)).size(),
                  p.copied ? 1 : 0)
            << p.entrant;
    }
}

// How many mails to the address carry the bracket of this name.
int mailedTimes(const PhpServer &server, const QString &address, const QString &name) {
    int n = 0;
    for (const QString &message : mailWith(server, QStringLiteral("To: ") + address))
        n += message.count(QStringLiteral("JavaName:") + name + QStringLiteral(":END"));
    return n;
}

// A request whose mail program, once it has taken a message, finds the database's
// write lock held by another connection for longer than the server's busy wait
// before the server can delete what it mailed. The reply, when the server has met
// the busy database (empty when it never did).
Http::Result mailWhileBusy(PhpServer &server, const std::function<Http::Result()> &request) {
    static const QString busy = QStringLiteral("database is locked");
    const qsizetype mailed = server.sentMailCount();
    const qsizetype busyBefore = server.log().count(busy);
    EXPECT_TRUE(server.holdMail(true));
    Http::Result reply;
    std::thread requester([&] { reply = request(); });
    const QDeadlineTimer deadline(90000);
    while (server.sentMailCount() == mailed && !deadline.hasExpired())
        QThread::msleep(10);
    {
        DatabaseLock lock(server);
        EXPECT_TRUE(lock.isHeld());
        EXPECT_TRUE(server.holdMail(false));
        while (server.log().count(busy) == busyBefore && !deadline.hasExpired())
            QThread::msleep(50);
    }
    requester.join();
    if (server.log().count(busy) == busyBefore) {
        ADD_FAILURE() << "the server never met the busy database: " << server.log().toStdString();
        return {};
    }
    return reply;
}

// What the server mailed is deleted however long the database stays busy after the
// mail: nothing is mailed again once the server's claims on it have gone stale.
TEST(ServerBusyMailTest, WhatWasMailedIsNeverMailedAgainBecauseTheDatabaseWasBusy) {
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString boss = QStringLiteral("busy-boss@example.org");
    const QString script = QStringLiteral("SendMail_WebEntry_Secure.php");

    // The confirmation request.
    // These requests wait out the server's busy wait at least once.
    const int patient = 120;
    Http::Result r = mailWhileBusy(
        server, [&] { return post(server, script, mailForm(boss, QStringLiteral("Ann"), {}), patient); });
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("once the pool"))) << r.text().toStdString();
    ASSERT_TRUE(setClockOffset(server, 601));
    EXPECT_EQ(post(server, script, mailForm(boss, QStringLiteral("Bob"), {})).status, 200);
    EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + boss).size(), 1);

    // The held brackets.
    r = mailWhileBusy(server, [&] { return confirmAddress(server, boss, patient); });
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("is confirmed"))) << r.text().toStdString();
    ASSERT_TRUE(setClockOffset(server, 1202));
    EXPECT_EQ(confirmAddress(server, boss).status, 200);
    for (const QString &name : {QStringLiteral("Ann"), QStringLiteral("Bob")})
        EXPECT_EQ(mailedTimes(server, boss, name), 1) << name.toStdString();
}

// A confirmation request mailed again because the request that mailed it first was
// stopped before it could delete it: the first link still confirms the address.
TEST(ServerBusyMailTest, AConfirmationMailedAgainLeavesTheFirstLinkWorking) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QMap<QString, QString> env{{QStringLiteral("TH_SERVER_DATA"), data.path()},
                                     {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")}};
    const QString boss = QStringLiteral("killed-boss@example.org");
    const QString script = QStringLiteral("SendMail_WebEntry_Secure.php");
    PhpServer first(env);
    ASSERT_TRUE(first.isRunning()) << first.error().toStdString();
    ASSERT_TRUE(first.holdMail(true));
    std::thread poster([&] { post(first, script, mailForm(boss, QStringLiteral("Ann"), {})); });
    const QDeadlineTimer deadline(60000);
    while (first.sentMailCount() == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    first.kill();
    poster.join();
    const QString firstLink = confirmationLink(first, boss);
    ASSERT_FALSE(firstLink.isEmpty());

    QMap<QString, QString> later = env;
    later.insert(QStringLiteral("TH_CLOCK_OFFSET"), QStringLiteral("601"));
    PhpServer second(later);
    ASSERT_TRUE(second.isRunning()) << second.error().toStdString();
    EXPECT_EQ(post(second, script, mailForm(boss, QStringLiteral("Bob"), {})).status, 200);
    const QString secondLink = confirmationLink(second, boss);
    ASSERT_FALSE(secondLink.isEmpty()) << "the request was not mailed again";
    EXPECT_NE(secondLink, firstLink);

    const Http::Result r =
        post(second, QStringLiteral("confirmPoolAddress.php"),
             {{QStringLiteral("address"), boss},
              {QStringLiteral("token"),
               QUrlQuery(QUrl(firstLink).query()).queryItemValue(QStringLiteral("token"))}});
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral("2 bracket(s)"))) << r.text().toStdString();
}

// A mail program that never returns is stopped after TH_MAIL_TIMEOUT: the reply
// comes and says the bracket was kept, and a later request mails it.
TEST(ServerSlowMailTest, AMailProgramThatNeverReturnsLeavesTheBracketKeptForALaterSend) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QMap<QString, QString> env{{QStringLiteral("TH_SERVER_DATA"), data.path()},
                                     {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")}};
    const QString boss = QStringLiteral("hang-boss@example.org");
    const QString key = QStringLiteral("hang-db@example.org");
    QString id;
    {
        PhpServer server(env);
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        ASSERT_EQ(post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
                       mailForm(boss, QStringLiteral("Ann"), {}))
                      .status,
                  200);
        ASSERT_EQ(confirmAddress(server, boss).status, 200);
        id = account(server, key, QStringLiteral("hang-code"));
        ASSERT_FALSE(id.isEmpty());
    }

    QMap<QString, QString> hanging = env;
    hanging.insert(QStringLiteral("TEST_MAIL_DELAY_SECONDS"), QStringLiteral("600"));
    hanging.insert(QStringLiteral("TH_MAIL_TIMEOUT"), QStringLiteral("1"));
    Form dbForm =
        entryForm(key, id, QStringLiteral("1"), QStringLiteral("Database road"), QString(), bracketPicks());
    setField(dbForm, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
    setField(dbForm, QStringLiteral("recipient"), boss);
    const struct {
        const char *script;
        Form form;
        const char *reply;
    } roads[] = {
        {"SendMail_WebEntry_Secure.php", mailForm(boss, QStringLiteral("Mail road"), {}),
         "Your bracket was received. It will be mailed to the pool manager as soon as the server can send "
         "it."},
        {"insertBracketIntoDB.php", dbForm,
         "Your bracket was stored. The e-mail to the pool manager will be sent as soon as the server can "
         "send it."},
    };
    {
        PhpServer server(hanging);
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        for (const auto &road : roads) {
            Http::Request request = Http::Request::post(
                server.baseUrl() + QStringLiteral("php/database/") + QLatin1String(road.script), road.form);
            request.timeoutSeconds = 30;
            const Http::Result r = Http::perform(request);
            EXPECT_EQ(r.status, 200) << road.script << ": " << r.error.toStdString();
            EXPECT_TRUE(r.text().contains(QLatin1String(road.reply)))
                << road.script << ": " << r.text().toStdString();
        }
        const QString stored = post(server, QStringLiteral("getTallyhouseBrackets.php"),
                                    dbFields(id, QStringLiteral("1"), QStringLiteral("hang-code"), key))
                                   .text();
        EXPECT_EQ(stored.count(QStringLiteral("</row>")), 1) << stored.toStdString();
        // Stopped, and it held none of the server's sockets or database files.
        EXPECT_TRUE(server.waitForMailRunsToEnd(10000)) << "a mail program stopped at its limit still runs";
        const QStringList runs = server.mailRuns();
        EXPECT_FALSE(runs.isEmpty());
        for (const QString &run : runs) {
            EXPECT_FALSE(run.contains(QStringLiteral("socket:"))) << run.toStdString();
            EXPECT_FALSE(run.contains(QStringLiteral("tallyhouse.sqlite"))) << run.toStdString();
        }
    }

    // Any later entry post, here for another pool, mails what waits.
    PhpServer server(env);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    EXPECT_EQ(post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
                   mailForm(QStringLiteral("other-pool@example.org"), QStringLiteral("Cy"), {}))
                  .status,
              200);
    for (const QString &name : {QStringLiteral("Mail road"), QStringLiteral("Database road")})
        EXPECT_EQ(mailedTimes(server, boss, name), 1) << name.toStdString();
}

// A mail program that has not finished at TH_MAIL_TIMEOUT is stopped with all it
// started: one that would deliver after the limit, itself or from a child that it
// waits for, delivers nothing, and the later request that mails what waited delivers
// each bracket and each confirmation request exactly once.
TEST(ServerSlowMailTest, AMailProgramStoppedAtItsLimitDeliversNothingAfterwards) {
    const struct {
        const char *what;
        bool forked;
    } programs[] = {{"a program that delivers after the limit", false},
                    {"a program whose child delivers after the limit", true}};
    const QString script = QStringLiteral("SendMail_WebEntry_Secure.php");
    const QString boss = QStringLiteral("late-boss@example.org");
    const QString newPool = QStringLiteral("late-new@example.org");
    const QStringList late{QStringLiteral("Late 0"), QStringLiteral("Late 1")};
    const QStringList held{QStringLiteral("Held 0"), QStringLiteral("Held 1")};
    for (const auto &program : programs) {
        SCOPED_TRACE(program.what);
        // A limit that leaves the ordinary mail program room on a busy
        // machine, and late programs well beyond it.
        PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                          {QStringLiteral("TH_MAIL_TIMEOUT"), QStringLiteral("10")}});
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        ASSERT_EQ(post(server, script, mailForm(boss, QStringLiteral("First"), {})).status, 200);
        ASSERT_TRUE(confirmAddress(server, boss).text().contains(QStringLiteral("1 bracket(s)")));

        // Each program would deliver fifteen seconds after the limit.
        ASSERT_TRUE(server.setLateMail(25, program.forked));
        for (const QString &name : late) {
            const Http::Result r = post(server, script, mailForm(boss, name, {}));
            EXPECT_EQ(r.status, 200);
            EXPECT_TRUE(r.text().contains(
                QStringLiteral("It will be mailed to the pool manager as soon as the server can send it.")))
                << r.text().toStdString();
        }
        // The confirmation request of a new pool address is tried by both posts.
        for (const QString &name : held)
            EXPECT_EQ(post(server, script, mailForm(newPool, name, {})).status, 200);
        // Every program started so far has ended: one that delivers late has delivered.
        ASSERT_TRUE(server.waitForMailRunsToEnd(60000));

        ASSERT_TRUE(server.setLateMail(0));
        EXPECT_EQ(
            post(server, script, mailForm(QStringLiteral("late-other@example.org"), QStringLiteral("Cy"), {}))
                .status,
            200);
        for (const QString &name : late)
            EXPECT_EQ(mailedTimes(server, boss, name), 1) << name.toStdString();
        EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + newPool).size(), 1);
        const Http::Result r = confirmAddress(server, newPool);
        EXPECT_TRUE(r.text().contains(QStringLiteral("2 bracket(s)"))) << r.text().toStdString();
        for (const QString &name : held)
            EXPECT_EQ(mailedTimes(server, newPool, name), 1) << name.toStdString();
    }
}

// A time limit that is no whole number of seconds in the range the server accepts is
// named in the log, and the default is used: mail goes as ever.
TEST(ServerSlowMailTest, ATimeLimitOutOfRangeIsNamedInTheLogAndTheDefaultUsed) {
    // The limits come from the server's settings file alone: an empty setting
    // in the environment is no setting.
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_MAIL_TIMEOUT"), QString()}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const struct {
        const char *setting;
        const char *value;
    } settings[] = {
        {"TH_MAIL_TIMEOUT", "9223372036854775808"}, // 2^63
        {"TH_MAIL_TIMEOUT", "99999999999999999999"},
        {"TH_MAIL_TIMEOUT", "0"},
        {"TH_MAIL_TIMEOUT", "121"},
        {"TH_MAIL_TIMEOUT", "-3"},
        {"TH_MAIL_TIMEOUT", "1.5"},
        {"TH_MAIL_TIMEOUT", "five"},
        {"TH_BUSY_TIMEOUT", "0"},
        {"TH_BUSY_TIMEOUT", "9223372036854775808"},
    };
    int n = 0;
    for (const auto &c : settings) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
        const QString setting = QString::fromLatin1(c.setting);
        QMap<QString, QString> config{{setting, QString::fromLatin1(c.value)}};
        // The mail program has its room where the other limit is tried.
        if (setting != QLatin1String("TH_MAIL_TIMEOUT"))
            config.insert(QStringLiteral("TH_MAIL_TIMEOUT"), QStringLiteral("60"));
        ASSERT_TRUE(writeConfig(server, config));
        const qsizetype named = server.log().count(setting);
        // A busy machine can pass even the limit in force; the log then names
        // it, and a later request mails what waits.
        const QString stoppedAtLimit = QStringLiteral("did not finish within %1 s")
                                           .arg(setting == QLatin1String("TH_MAIL_TIMEOUT") ? 5 : 60);
        const qsizetype stoppedBefore = server.log().count(stoppedAtLimit);
        const QString pool = QStringLiteral("limit%1@example.org").arg(n++);
        const Http::Result r = post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
                                    mailForm(pool, QStringLiteral("Ann"), {}));
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("once the pool"))) << r.text().toStdString();
        for (int later = 0; later < 3 && mailWith(server, QStringLiteral("To: ") + pool).isEmpty() &&
                            server.log().count(stoppedAtLimit) > stoppedBefore;
             ++later)
            post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
                 mailForm(pool, QStringLiteral("Later %1").arg(later), {}));
        EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + pool).size(), 1) // its confirmation request
            << server.log().toStdString();
        EXPECT_GT(server.log().count(setting), named) << server.log().toStdString();
    }
}

// Brackets that wait for a confirmed address (here because the mail program ran past
// its limit when the address was confirmed) are mailed by later entry posts, at most
// ten by each post, those of the post's own pool address too.
TEST(ServerHeldMailTest, AnEntryPostMailsAtMostTenOfTheBracketsThatWait) {
    // The ordinary mail program has room on a busy machine; the late one
    // runs well beyond the limit.
    PhpServer server({{QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_MAIL_TIMEOUT"), QStringLiteral("20")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString script = QStringLiteral("SendMail_WebEntry_Secure.php");
    const QString boss = QStringLiteral("many-held@example.org");
    const int held = 25;
    for (int i = 0; i < held; ++i)
        ASSERT_EQ(post(server, script, mailForm(boss, QStringLiteral("Held %1").arg(i), {})).status, 200);
    ASSERT_TRUE(server.setLateMail(45));
    Http::Result r = confirmAddress(server, boss, 60);
    EXPECT_TRUE(r.text().contains(QStringLiteral("0 bracket(s)"))) << r.text().toStdString();
    ASSERT_TRUE(server.waitForMailRunsToEnd(90000));
    ASSERT_TRUE(server.setLateMail(0));

    auto heldMailed = [&] {
        int n = 0;
        for (int i = 0; i < held; ++i)
            n += mailedTimes(server, boss, QStringLiteral("Held %1").arg(i));
        return n;
    };
    const QString elsewhere = QStringLiteral("elsewhere@example.org");
    const struct {
        QString pool;
        int mailed; // held brackets mailed so far
    } posts[] = {{elsewhere, 10}, {boss, 20}, {elsewhere, 25}};
    for (const auto &p : posts) {
        // Ten mail program runs in one request: a busy machine needs more
        // than the usual time for its answer.
        r = post(server, script, mailForm(p.pool, QStringLiteral("Poster"), {}), 60);
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        EXPECT_EQ(heldMailed(), p.mailed) << p.pool.toStdString() << "\n" << server.log().toStdString();
    }
    for (int i = 0; i < held; ++i)
        EXPECT_EQ(mailedTimes(server, boss, QStringLiteral("Held %1").arg(i)), 1) << i;
}

} // namespace
