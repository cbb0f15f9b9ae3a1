// The web server under parallel load, as a PHP host runs it: requests answered by
// eight processes at once (PHP_CLI_SERVER_WORKERS), sent by many clients at once.
#include <gtest/gtest.h>

#include "core/platform/Http.h"
#include "core/store/TallyhouseGlobals.h"
#include "server/ServerFixtures.h"
#include "support/PhpServer.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace ServerFixtures;

const QString kToken = QStringLiteral("load-admin-token-0123456789abcdef");

// The most that a read may take while another program holds the database and posts
// wait out the server's busy wait: a read queues behind a few such posts, each of
// which keeps a process for the busy wait (two seconds by default).
constexpr int kBusyReadSeconds = 12;

// Every reply is an answer of the server's own: no 5xx, no transfer failure.
void expectAnswered(const QList<Http::Result> &replies) {
    for (const Http::Result &r : replies) {
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_LT(r.status, 500) << r.text().toStdString();
    }
}

// A post the server turned away because its database stayed locked beyond the busy
// wait: answered 503 before anything was kept, and the reply says so.
bool busyAndUnchanged(const Http::Result &r) {
    return r.status == 503 && r.text().contains(QStringLiteral("Nothing was changed"));
}

// How an entrant sends again a post that busyAndUnchanged() turned away: after a short
// pause that grows with each try, at most kBusyTries times in all, and none once
// kBusyRetrySeconds have passed since the post was first turned away.
constexpr int kBusyTries = 8;
constexpr int kBusyRetrySeconds = 30;

// Posts every form as postInParallel() does, and sends a post again as an entrant would
// while the server turns it away as busy. The last reply of each form, in form order;
// `resent` counts the posts sent again.
QList<Http::Result> postInParallelAgainWhenBusy(const PhpServer &server, const QString &script,
                                                const QList<Form> &forms, int clients, int *resent) {
    std::atomic<int> again{0};
    const QList<Http::Result> replies =
        postInParallel(server, script, forms, clients, [&again](const Http::Request &request) {
            Http::Result reply = Http::perform(request);
            const QDeadlineTimer retryEnd(kBusyRetrySeconds * 1000);
            for (int tries = 1; tries < kBusyTries && busyAndUnchanged(reply) && !retryEnd.hasExpired();
                 ++tries) {
                QThread::msleep(std::min(100 << tries, 2000));
                ++again;
                reply = Http::perform(request);
            }
            return reply;
        });
    *resent = again;
    return replies;
}

class ServerLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PhpServer>(
            QMap<QString, QString>{{QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("8")},
                                   {QStringLiteral("TH_ADMIN_TOKEN"), kToken},
                                   {QStringLiteral("TH_ADMIN_LIMIT"), QStringLiteral("4")}});
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    static inline std::unique_ptr<PhpServer> server;
};

// Thousands of posts at once, as a pool's entrants send them just before a deadline:
// writers wait for each other within the server's busy wait. On a loaded machine a
// few may still be turned away as busy, with nothing kept; sent again as an entrant
// would, every bracket ends up stored, and stored once.
TEST_F(ServerLoadTest, FiveThousandEntriesFromThirtyTwoClientsAreAllStored) {
    const int entries = 5000;
    const QString key = QStringLiteral("load@example.org");
    const QString id = account(*server, key, QStringLiteral("load-code"));
    ASSERT_FALSE(id.isEmpty());
    QList<Form> forms;
    for (int i = 0; i < entries; ++i)
        forms << entryForm(key, id, QStringLiteral("1"), QStringLiteral("Entry %1").arg(i),
                           QStringLiteral("e%1@example.org").arg(i), bracketPicks(quint32(i)));
    int resent = 0;
    const QList<Http::Result> replies =
        postInParallelAgainWhenBusy(*server, QStringLiteral("insertBracketIntoDB.php"), forms, 32, &resent);
    RecordProperty("resent", resent);
    std::cout << "posts sent again after a busy reply: " << resent << std::endl;
    expectAnswered(replies);
    EXPECT_EQ(countStatus(replies, 200), entries);

    const QString stored = post(*server, QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("1"), QStringLiteral("load-code"), key))
                               .text();
    const QStringList rows = stored.split(QStringLiteral("</row>"));
    ASSERT_EQ(rows.size() - 1, entries);
    // Each bracket's row once, under its name as the reply gives it (a blank is "&#32;").
    QHash<QString, int> times;
    for (qsizetype n = 0; n + 1 < rows.size(); ++n)
        ++times[TallyhouseGlobals::GetTagValue(rows.at(n), QStringLiteral("bracketName"), 1)];
    EXPECT_EQ(times.size(), entries);
    for (int i = 0; i < entries; ++i)
        EXPECT_EQ(times.value(QStringLiteral("Entry&#32;%1").arg(i)), 1) << "Entry " << i;
}

TEST_F(ServerLoadTest, ParallelSetUpsOfOneNewKeyMakeOneAccount) {
    QList<Form> forms(20, Form{{QStringLiteral("poolMgrKey"), QStringLiteral("race@example.org")},
                               {QStringLiteral("password"), QStringLiteral("race-code")}});
    const QList<Http::Result> replies =
        postInParallel(*server, QStringLiteral("setPoolMgrPassword.php"), forms, 20);
    expectAnswered(replies);
    QSet<QString> ids;
    for (const Http::Result &r : replies)
        ids.insert(TallyhouseGlobals::GetTagValue(r.text(), QStringLiteral("Pool Manager ID"), 1));
    EXPECT_EQ(ids.size(), 1);
    EXPECT_FALSE(ids.begin()->isEmpty());
}

TEST_F(ServerLoadTest, ParallelGuessesOfTheAdministratorTokenStopAtTheLimit) {
    QList<Form> guesses;
    for (int i = 0; i < 100; ++i)
        guesses << Form{{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
                        {QStringLiteral("resultsValue"), bracketPicks()},
                        {QStringLiteral("adminToken"), kToken.left(30) + QString::number(i + 10)}};
    const QList<Http::Result> replies =
        postInParallel(*server, QStringLiteral("updateResultsInDB.php"), guesses, 20);
    expectAnswered(replies);
    EXPECT_EQ(countStatus(replies, 403), 4);
    EXPECT_EQ(countStatus(replies, 429), 96);
    const Http::Result right = post(*server, QStringLiteral("updateResultsInDB.php"),
                                    {{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
                                     {QStringLiteral("resultsValue"), bracketPicks()},
                                     {QStringLiteral("adminToken"), kToken}});
    EXPECT_EQ(right.status, 429);
}

TEST(ServerLoginLoadTest, ParallelGuessesStopAtTheLimitsOfTheAccountAndOfTheAddress) {
    PhpServer server({{QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("8")},
                      {QStringLiteral("TH_AUTH_LIMIT"), QStringLiteral("12")},
                      {QStringLiteral("TH_ACCOUNT_LIMIT"), QStringLiteral("5")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString a = account(server, QStringLiteral("a@example.org"), QStringLiteral("right-code-a"));
    const QString b = account(server, QStringLiteral("b@example.org"), QStringLiteral("right-code-b"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    auto query = [&](const QString &id, const QString &key, const QString &password) {
        return post(server, QStringLiteral("getTallyhouseBrackets.php"),
                    dbFields(id, QStringLiteral("1"), password, key));
    };

    // 400 guesses at one account at once: each counted before it is checked, so
    // only the account's allowance is ever checked.
    QList<Form> guesses;
    for (int i = 0; i < 400; ++i)
        guesses << dbFields(a, QStringLiteral("1"), QStringLiteral("guess-%1").arg(i),
                            QStringLiteral("a@example.org"));
    QList<Http::Result> replies =
        postInParallel(server, QStringLiteral("getTallyhouseBrackets.php"), guesses, 40);
    expectAnswered(replies);
    EXPECT_EQ(countStatus(replies, 403), 5);
    EXPECT_EQ(countStatus(replies, 429), 395);
    EXPECT_EQ(query(a, QStringLiteral("a@example.org"), QStringLiteral("right-code-a")).status, 429);
    // Another account from the same address is not locked by it.
    EXPECT_EQ(query(b, QStringLiteral("b@example.org"), QStringLiteral("right-code-b")).status, 200);

    // 400 guesses at as many accounts: the address's allowance stops them.
    guesses.clear();
    for (int i = 0; i < 400; ++i)
        guesses << dbFields(QStringLiteral("999999"), QStringLiteral("1"), QStringLiteral("guess"),
                            QStringLiteral("k%1@example.org").arg(i));
    replies = postInParallel(server, QStringLiteral("getTallyhouseBrackets.php"), guesses, 40);
    expectAnswered(replies);
    EXPECT_EQ(countStatus(replies, 403), 12 - 5);
    EXPECT_EQ(countStatus(replies, 429), 400 - 7);
    EXPECT_EQ(query(b, QStringLiteral("b@example.org"), QStringLiteral("right-code-b")).status, 429);
}

// The names of the brackets mailed to an address ("JavaName:<name>:END" of each
// message), each as often as it was mailed.
QStringList mailedNameList(const PhpServer &server, const QString &address) {
    static const QRegularExpression name(QStringLiteral("JavaName:(.*?):END"));
    QStringList names;
    for (const QString &message : mailWith(server, QStringLiteral("To: ") + address)) {
        const QRegularExpressionMatch m = name.match(message);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

QSet<QString> mailedNames(const PhpServer &server, const QString &address) {
    const QStringList names = mailedNameList(server, address);
    return QSet<QString>(names.begin(), names.end());
}

// The bracket names of a database query's reply, each as often as it is stored
// (as the reply gives them: a blank is "&#32;").
QStringList storedNames(const QString &reply) {
    QStringList names;
    const int rows = int(reply.count(QStringLiteral("</row>")));
    for (int n = 1; n <= rows; ++n)
        names << TallyhouseGlobals::GetTagValue(
            TallyhouseGlobals::GetTagValue(reply, QStringLiteral("row"), n), QStringLiteral("bracketName"),
            1);
    return names;
}

// A slow mail program (0.2 s a message) beside many posts at once: every post of
// the database-and-mail option asks a pool address to confirm. No post waits for
// another's mail, every reply tells the truth about what was kept, and every
// confirmation request and held bracket is mailed once.
TEST(ServerSlowMailTest, PostsBesideASlowMailProgramAreKeptAndTheirRepliesSaySo) {
    // Twelve server processes share the database: on a busy machine a write
    // may wait for another's for longer than the usual busy wait.
    PhpServer server({{QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("12")},
                      {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TEST_MAIL_DELAY_SECONDS"), QStringLiteral("0.2")},
                      {QStringLiteral("TH_BUSY_TIMEOUT"), QStringLiteral("10")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString key = QStringLiteral("slow@example.org");
    const QString id = account(server, key, QStringLiteral("slow-code"));
    ASSERT_FALSE(id.isEmpty());
    const int posts = 200;
    const int pools = 150; // the first 50 pool addresses get two brackets
    auto poolAddress = [](int i) { return QStringLiteral("pool%1@example.net").arg(i % pools); };
    QList<Form> forms;
    for (int i = 0; i < posts; ++i) {
        Form form = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Entry-%1").arg(i), QString(),
                              bracketPicks(quint32(i)));
        setField(form, QStringLiteral("scriptURL"), QStringLiteral("Send Email"));
        setField(form, QStringLiteral("recipient"), poolAddress(i));
        forms << form;
    }
    const QList<Http::Result> replies =
        postInParallel(server, QStringLiteral("insertBracketIntoDB.php"), forms, 12);

    const QStringList stored =
        storedNames(post(server, QStringLiteral("getTallyhouseBrackets.php"),
                         dbFields(id, QStringLiteral("1"), QStringLiteral("slow-code"), key))
                        .text());
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size()) << "a bracket stored twice";
    for (int i = 0; i < posts; ++i) {
        const Http::Result &r = replies.at(i);
        const bool kept = r.status == 200 && r.text().contains(QStringLiteral("Your bracket was stored"));
        const bool unchanged = r.text().contains(QStringLiteral("Nothing was changed"));
        EXPECT_TRUE(kept) << i << ": " << r.status << " " << r.text().toStdString();
        EXPECT_NE(kept, unchanged) << i << ": " << r.text().toStdString();
        EXPECT_EQ(stored.contains(QStringLiteral("Entry-%1").arg(i)), kept)
            << i << ": " << r.text().toStdString();
    }
    // A request whose mail program ran past its limit, or that met the
    // database busy for longer than the busy wait, leaves what it had still
    // to mail for a later request: on a busy machine later posts mail the
    // requests to confirm that still wait.
    const auto poolsWaiting = [&] {
        QSet<QString> reached;
        for (const QString &message : server.sentMail()) {
            QString text = message;
            text.remove(u'\r');
            for (const QString &line : text.left(text.indexOf(QStringLiteral("\n\n"))).split(u'\n'))
                if (line.startsWith(QLatin1String("To: ")))
                    reached.insert(line.mid(4));
        }
        int waiting = 0;
        for (int p = 0; p < pools; ++p)
            waiting += reached.contains(poolAddress(p)) ? 0 : 1;
        return waiting;
    };
    for (int later = 0; later < 20 && poolsWaiting() > 0; ++later)
        post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
             mailForm(QStringLiteral("later-%1@example.org").arg(later), QStringLiteral("Later"), {}), 60);
    for (int p = 0; p < pools; ++p) {
        EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + poolAddress(p)).size(), 1)
            << poolAddress(p).toStdString();
    }

    // Confirm pressed twice at once: each held bracket reaches the pool once.
    const QString pool = poolAddress(0);
    std::thread again([&] { confirmAddress(server, pool); });
    EXPECT_EQ(confirmAddress(server, pool).status, 200);
    again.join();
    QStringList mailed = mailedNameList(server, pool);
    mailed.sort();
    EXPECT_EQ(mailed, QStringList({QStringLiteral("Entry-0"), QStringLiteral("Entry-150")}));
}

TEST(ServerHeldMailTest, AServerKilledWhileMailingHeldBracketsLosesNoneOfThem) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QMap<QString, QString> env{{QStringLiteral("TH_SERVER_DATA"), data.path()},
                                     {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                                     {QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("4")}};
    const QString boss = QStringLiteral("held-boss@example.org");
    const int held = 60;
    auto first = std::make_unique<PhpServer>(env);
    ASSERT_TRUE(first->isRunning()) << first->error().toStdString();
    QList<Form> forms;
    for (int i = 0; i < held; ++i)
        forms << mailForm(boss, QStringLiteral("Entry %1").arg(i), QString(), bracketPicks(quint32(i)));
    const QList<Http::Result> replies =
        postInParallel(*first, QStringLiteral("SendMail_WebEntry_Secure.php"), forms, 4);
    ASSERT_EQ(countStatus(replies, 200), held);
    const qsizetype before = first->sentMailCount(); // the one confirmation request
    ASSERT_EQ(before, 1);

    // Confirm, and kill the server once it has mailed a few of the held brackets.
    std::thread confirm([&] { confirmAddress(*first, boss); });
    const QDeadlineTimer deadline(60000);
    while (first->sentMailCount() < before + 5 && !deadline.hasExpired())
        QThread::msleep(1);
    first->kill();
    confirm.join();
    const QSet<QString> mailedFirst = mailedNames(*first, boss);
    ASSERT_LT(mailedFirst.size(), held) << "the server finished before it was killed";

    // A later try mails the rest, the one the killed request had taken for mailing
    // too once that is long enough ago: every bracket reaches the pool at least once.
    QMap<QString, QString> later = env;
    later.insert(QStringLiteral("TH_CLOCK_OFFSET"), QStringLiteral("601"));
    PhpServer second(later);
    ASSERT_TRUE(second.isRunning()) << second.error().toStdString();
    Http::Request again = Http::Request::post(
        second.baseUrl() + QStringLiteral("php/database/confirmPoolAddress.php"),
        {{QStringLiteral("address"), boss}, {QStringLiteral("token"), QString(64, u'a')}});
    again.timeoutSeconds = 120; // a mail and a commit for each bracket
    const Http::Result reply = Http::perform(again);
    EXPECT_EQ(reply.status, 200) << reply.text().toStdString() << reply.error.toStdString();
    const QSet<QString> all = mailedFirst + mailedNames(second, boss);
    EXPECT_EQ(all.size(), held);
}

// Client threads that end with the scope: the mail program is let go, and every
// thread is joined once it sees stopped().
class Clients {
public:
    explicit Clients(PhpServer &server) : m_server(server) {}
    ~Clients() {
        stop();
        m_server.holdMail(false);
        for (std::thread &t : m_threads)
            t.join();
    }
    Clients(const Clients &) = delete;
    Clients &operator=(const Clients &) = delete;

    void start(std::function<void()> client) { m_threads.emplace_back(std::move(client)); }
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    PhpServer &m_server;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stopped{false};
};

// The requests that only read: the static page, the team lists and the official
// results, each given timeoutSeconds for its answer.
struct Read {
    const char *what;
    Http::Request request;
};
QList<Read> readRequests(const PhpServer &server, int timeoutSeconds) {
    QList<Read> reads = {
        {"a page", Http::Request::get(server.baseUrl() + QStringLiteral("index.html"))},
        {"the team lists",
         Http::Request::get(server.baseUrl() + QStringLiteral("TournamentTeams/Pool_Team_Files.txt"))},
        {"official results",
         Http::Request::post(server.baseUrl() + QStringLiteral("php/database/getResultsInDBforForm.php"),
                             {{QStringLiteral("filename"), QStringLiteral("Results_2012_Men")}})}};
    for (Read &read : reads)
        read.request.timeoutSeconds = timeoutSeconds;
    return reads;
}

// The processes of the server that answer requests: each says in the log that it started.
int servingProcesses(const PhpServer &server) {
    static const QRegularExpression started(QStringLiteral("^\\[(\\d+)\\] .* Development Server .* started$"),
                                            QRegularExpression::MultilineOption);
    QSet<QString> pids;
    for (auto it = started.globalMatch(server.log()); it.hasNext();)
        pids.insert(it.next().captured(1));
    return int(pids.size());
}

// Another program holds the database's write lock while every process of the server
// has mail in flight (Confirm presses mailing held brackets and posts mailing
// confirmation requests, their mail program kept until the lock is taken), and more
// posts come. Requests that only read are answered all the while, and once every
// claim of that time is stale, nothing that was mailed then is mailed again.
TEST(ServerBusyMailTest, ReadsAreAnsweredWhileAnotherProgramHoldsTheDatabase) {
    PhpServer server({{QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("4")},
                      {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")},
                      {QStringLiteral("TH_BUSY_TIMEOUT"), QStringLiteral("1")},
                      {QStringLiteral("TH_MAIL_TIMEOUT"), QStringLiteral("60")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString script = QStringLiteral("SendMail_WebEntry_Secure.php");
    const QStringList heldPools{QStringLiteral("held-a@example.org"), QStringLiteral("held-b@example.org")};
    const QStringList names{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    for (const QString &pool : heldPools) {
        for (const QString &name : names)
            ASSERT_EQ(post(server, script, mailForm(pool, name, {})).status, 200);
    }
    const int processes = servingProcesses(server);
    ASSERT_GE(processes, 3) << server.log().toStdString();
    QStringList newPools;
    for (int i = 2; i < processes; ++i)
        newPools << QStringLiteral("new-%1@example.org").arg(i);

    QList<Http::Result> inFlight(processes);
    QMutex mutex;
    QList<QPair<QString, Http::Result>> lockedPosts;
    {
        Clients clients(server);
        // One at a time, each once the mail of the last waits in the mail program, so
        // that a process that is free takes it.
        const qsizetype before = server.sentMailCount();
        ASSERT_TRUE(server.holdMail(true));
        for (int i = 0; i < processes; ++i) {
            clients.start([&, i] {
                inFlight[i] =
                    i < 2 ? confirmAddress(server, heldPools.at(i), 60)
                          : post(server, script, mailForm(newPools.at(i - 2), QStringLiteral("New"), {}), 60);
            });
            const QDeadlineTimer taken(30000);
            while (server.sentMailCount() < before + i + 1 && !taken.hasExpired())
                QThread::msleep(10);
            ASSERT_EQ(server.sentMailCount(), before + i + 1);
        }

        DatabaseLock lock(server);
        ASSERT_TRUE(lock.isHeld());
        ASSERT_TRUE(server.holdMail(false));
        for (int c = 0; c < 4; ++c) {
            clients.start([&, c] {
                for (int i = 0; !clients.stopped() && i < 50; ++i) {
                    const QString pool = QStringLiteral("locked-%1-%2@example.org").arg(c).arg(i);
                    const Http::Result r =
                        post(server, script, mailForm(pool, QStringLiteral("Locked"), {}), 30);
                    const QMutexLocker locker(&mutex);
                    lockedPosts.append({pool, r});
                }
            });
        }
        const QList<Read> reads = readRequests(server, 10);
        for (const auto &read : reads) {
            const Http::Result r = Http::perform(read.request);
            EXPECT_EQ(r.status, 200) << read.what << ": " << r.error.toStdString();
        }
        EXPECT_TRUE(lock.isHeld());
        clients.stop();
    } // the lock ends, then every client has its answer
    for (const Http::Result &r : inFlight)
        EXPECT_EQ(r.status, 200) << r.text().toStdString() << r.error.toStdString();

    // Once every claim of the time of the lock is stale, the presses and a post mail what waits.
    ASSERT_TRUE(setClockOffset(server, 601));
    for (const QString &pool : heldPools)
        EXPECT_EQ(confirmAddress(server, pool).status, 200);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            post(server, script, mailForm(QStringLiteral("after@example.org"), QStringLiteral("After"), {}))
                .status,
            200);
    for (const QString &pool : heldPools) {
        QStringList mailed = mailedNameList(server, pool);
        mailed.sort();
        EXPECT_EQ(mailed,
                  QStringList({QStringLiteral("One"), QStringLiteral("Three"), QStringLiteral("Two")}))
            << pool.toStdString();
    }
    for (const QString &pool : newPools)
        EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + pool).size(), 1) << pool.toStdString();
    for (const auto &[pool, r] : lockedPosts) {
        const bool kept = r.status == 200;
        EXPECT_TRUE(kept || r.text().contains(QStringLiteral("Nothing was changed")))
            << r.text().toStdString();
        EXPECT_EQ(mailWith(server, QStringLiteral("To: ") + pool).size(), kept ? 1 : 0) << pool.toStdString();
    }
}

// Another program holds the database's write lock while sixteen clients keep posting
// brackets to a server of eight processes: each post keeps a process for the busy wait
// and is refused. Pages, team lists and official results still answer within a few
// seconds, and exactly the posts answered 200 are stored.
TEST(ServerBusyLoadTest, ReadsAnswerWithinSecondsWhilePostsWaitForAnotherProgramsLock) {
    // The busy wait is the default one.
    PhpServer server({{QStringLiteral("PHP_CLI_SERVER_WORKERS"), QStringLiteral("8")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString key = QStringLiteral("busy-load@example.org");
    const QString id = account(server, key, QStringLiteral("busy-code"));
    ASSERT_FALSE(id.isEmpty());
    const QString script = QStringLiteral("insertBracketIntoDB.php");
    ASSERT_EQ(
        post(server, script,
             entryForm(key, id, QStringLiteral("1"), QStringLiteral("Before"), QString(), bracketPicks()))
            .status,
        200);

    std::atomic<int> refused{0};
    QMutex mutex;
    QList<Http::Result> replies;
    {
        Clients clients(server);
        DatabaseLock lock(server);
        ASSERT_TRUE(lock.isHeld());
        for (int c = 0; c < 16; ++c) {
            clients.start([&, c] {
                for (int i = 0; !clients.stopped() && i < 100; ++i) {
                    const Http::Result r = post(server, script,
                                                entryForm(key, id, QStringLiteral("1"),
                                                          QStringLiteral("Post %1-%2").arg(c).arg(i),
                                                          QString(), bracketPicks(quint32(100 * c + i))),
                                                60);
                    refused += r.status == 503 ? 1 : 0;
                    const QMutexLocker locker(&mutex);
                    replies.append(r);
                }
            });
        }
        // Sixteen posts were refused, two for each process on average: the posts queue.
        const QDeadlineTimer queued(120000);
        while (refused < 16 && !queued.hasExpired())
            QThread::msleep(20);
        ASSERT_GE(refused, 16) << server.log().toStdString();

        const QList<Read> reads = readRequests(server, kBusyReadSeconds);
        for (int round = 0; round < 3; ++round) {
            for (const auto &read : reads) {
                const Http::Result r = Http::perform(read.request);
                EXPECT_EQ(r.status, 200) << read.what << ": " << r.error.toStdString();
            }
        }
        EXPECT_TRUE(lock.isHeld());
        clients.stop();
    } // the lock ends, then every client has its answer

    const QStringList stored =
        storedNames(post(server, QStringLiteral("getTallyhouseBrackets.php"),
                         dbFields(id, QStringLiteral("1"), QStringLiteral("busy-code"), key))
                        .text());
    EXPECT_EQ(stored.size(), countStatus(replies, 200) + 1);
    EXPECT_EQ(countStatus(replies, 200) + countStatus(replies, 503), replies.size());
}

} // namespace
