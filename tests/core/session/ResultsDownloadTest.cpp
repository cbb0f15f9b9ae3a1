/*
 * Tests ResultsDownload, which fetches a pool's results from the server that MakerServer names and
 * writes them into The Results (entry 0). It runs either asynchronously, reporting through a
 * callback whether the results were accepted with a message and explanation, or synchronously
 * through start's return value. The suite's own server answers stored results. Tests repoint
 * MakerServer's base URL at one-shot servers, silent listeners or free ports, then restore it to
 * server->baseUrl(). The tests cover which games are replaced or kept, the request body, refusal
 * of bad or contradicting replies with the picks unchanged, the status texts for each failure, and
 * that only one download runs at a time.
 */
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/platform/Http.h"
#include "core/platform/NetworkStatus.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/session/ResultsDownload.h"
#include "core/store/FileClass.h"
#include "core/webdb/MakerServer.h"
#include "support/LocalSockets.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"

namespace {

// finished stays false when the callback never ran, either because start refused or because the
// wait timed out.
struct Outcome {
    bool finished = false;
    bool accepted = false;
    QString message;
    QString explanation;
};

// Runs an asynchronous download to its end.
Outcome download(ResultsDownload &results) {
    Outcome outcome;
    QEventLoop loop;
    const bool started =
        results.start(true, [&](bool accepted, const QString &message, const QString &explanation) {
            outcome = {true, accepted, message, explanation};
            loop.quit();
        });
    // A refused start returns at once with finished false and no waiting.
    if (!started)
        return outcome;
    // Ends the wait after 30 seconds if the callback never comes. The timer belongs to the loop,
    // so it dies with it when the function returns.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

class ResultsDownloadTest : public OurServerSuite {
protected:
    // A new pool of a team list with The Results holding team 1 for every game it can win.
    std::unique_ptr<PoolDocument> pool(const QString &teams) {
        auto doc = std::make_unique<PoolDocument>(prompter);
        doc->OpenNewFile(PoolFixtures::teamsText(teams));
        doc->SetPick(0, 1, 1);
        doc->SetPick(0, 65, 66); // a hand-entered First Four result
        return doc;
    }

    ScriptedPrompter prompter;
};

TEST_F(ResultsDownloadTest, SixtySevenFieldsReplaceEveryResult) {
    auto doc = pool(QStringLiteral("Teams_2014_Men_FF"));
    ResultsDownload results(*doc);
    // For a First Four list, the request name is the season's results name with "_FirstFour"
    // added.
    EXPECT_EQ(doc->resultsRequestName(), QStringLiteral("Results_2014_Men_FirstFour"));
    // An entry that picks the upper team of every first-round game.
    const int ann = doc->AddEntry(QStringLiteral("Ann"));
    // The upper team of game g is 2g - 1, so game 1 gives team 1 and game 32 gives team 63.
    for (int g = 1; g <= 32; ++g)
        doc->SetPick(ann, g, 2 * g - 1);
    doc->CalculateAllScores();
    const double before = doc->entries().at(ann).score;
    // The pool is marked saved so the test can see that the download marks it unsaved.
    doc->SetSaved(true);
    const Outcome o = download(results);
    ASSERT_TRUE(o.finished);
    EXPECT_TRUE(o.accepted) << doc->socketStatus().toStdString();
    EXPECT_EQ(doc->socketStatus(), QStringLiteral("Results are up-to-date"));
    // picksArray is indexed by game number, so index 63 is the last game and indices 64 to 67 are
    // the play-in games.
    EXPECT_EQ(doc->entries()[0].picksArray[63], 13); // the champion
    EXPECT_EQ(doc->entries()[0].picksArray[64], 18);
    EXPECT_EQ(doc->entries()[0].picksArray[67], 68);
    EXPECT_EQ(doc->teamsLeft(), 1);
    EXPECT_FALSE(doc->isSaved());
    // The download leaves the pool rescored against the results it stored.
    EXPECT_FALSE(doc->scoresStale());
    const double downloaded = doc->entries().at(ann).score;
    EXPECT_GT(downloaded, before);
    // Rescoring again must not change the score, which shows the download already scored against
    // the stored results.
    doc->CalculateAllScores();
    EXPECT_EQ(doc->entries().at(ann).score, downloaded);
}

TEST_F(ResultsDownloadTest, SixtyFourFieldsLeaveTheLastFirstFourGames) {
    // Stores "Pool64" on the suite's server, with game g won by team 2g - 1 for games 1 to 32 and
    // nothing later.
    storeResultsText(QStringLiteral("Pool64"),
                     PoolFixtures::resultsText(64, [](int g) { return g <= 32 ? 2 * g - 1 : 0; }));
    auto doc = pool(QStringLiteral("Teams_2014_Men"));
    ResultsDownload results(*doc);
    // The "Results DB Name" setting replaces the request name, and a 64-team list adds no
    // "_FirstFour" suffix.
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Pool64"));
    });
    EXPECT_EQ(doc->resultsRequestName(), QStringLiteral("Pool64"));
    const Outcome o = download(results);
    ASSERT_TRUE(o.accepted) << doc->socketStatus().toStdString();
    EXPECT_EQ(doc->entries()[0].picksArray[32], 63);
    // A game the results leave unplayed stays unplayed.
    EXPECT_EQ(doc->entries()[0].picksArray[33], 0);
    EXPECT_EQ(doc->entries()[0].picksArray[65], 66); // kept
    // 64 teams less the 32 first-round losers leaves 32.
    EXPECT_EQ(doc->teamsLeft(), 32);

    // The same download done synchronously: rescored as well.
    doc->SetPick(0, 32, 0);
    EXPECT_TRUE(results.start(false));
    EXPECT_EQ(doc->entries()[0].picksArray[32], 63);
    EXPECT_EQ(doc->teamsLeft(), 32);
    EXPECT_FALSE(doc->scoresStale());
}

TEST_F(ResultsDownloadTest, TheRequestNamesThePoolsResultsExactly) {
    // Answers any request with the body "0" and records what it received.
    OneShotHttpServer stub(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n0"));
    ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(stub.port())));
    auto doc = pool(QStringLiteral("Teams_2014_Men_FF"));
    ResultsDownload results(*doc);
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Office & Pool"));
    });
    const Outcome o = download(results);
    EXPECT_FALSE(o.accepted);
    const QByteArray request = stub.received();
    EXPECT_TRUE(request.startsWith("POST /php/database/getResultsInDBforForm.php ")) << request.constData();
    // The body is "filename=" with the name percent-encoded and "_FirstFour" appended, so the
    // space becomes %20 and "&" becomes %26.
    EXPECT_TRUE(request.endsWith("\r\n\r\nfilename=Office%20%26%20Pool_FirstFour")) << request.constData();
}

TEST_F(ResultsDownloadTest, BadRepliesAreRefusedWholeAndTheResultsKept) {
    // "Good" holds only game 1, won by team 1.
    storeResultsText(QStringLiteral("Good"),
                     PoolFixtures::resultsText(67, [](int g) { return g == 1 ? 1 : 0; }));
    // Our server stores no such results; another server might answer them.
    const QString wrongTeam = PoolFixtures::resultsText(67, [](int g) { return g == 1 ? 5 : 0; });
    const QString unplayed = PoolFixtures::resultsText(67, [](int g) { return g == 64 ? 65 : 0; });
    struct Case {
        const char *name;
        const char *teams;
        QString servedByAnother; // empty: asked of our server
    };
    const Case cases[] = {
        {"Wrong_Team", "Teams_2014_Men", wrongTeam},        // team 5 cannot win game 1
        {"Unplayed_FirstFour", "Teams_2014_Men", unplayed}, // a play-in game this field does not play
        {"No_Such_Results", "Teams_2014_Men", QString()},   // the server's refusal
        {"Good", "Teams_2014_Men_FF", QString()},           // asks for Good_FirstFour, which does not exist
    };
    for (const Case &c : cases) {
        std::unique_ptr<OneShotHttpServer> another;
        // A one-shot server answers a single request, so a new one is started before each
        // download. For cases asked of the suite's server this does nothing.
        auto answerNext = [&] {
            if (c.servedByAnother.isEmpty())
                return;
            const QByteArray body = c.servedByAnother.toUtf8();
            another = std::make_unique<OneShotHttpServer>(
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body);
            ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(another->port())));
        };
        auto doc = pool(QString::fromLatin1(c.teams));
        ResultsDownload results(*doc);
        doc->rememberSettings([&](FileClass &store) {
            store.SetString(QStringLiteral("Results DB Name"), QString::fromLatin1(c.name));
        });
        const QList<qint32> before = doc->entries()[0].picksArray;
        answerNext();
        const Outcome o = download(results);
        ASSERT_TRUE(o.finished) << c.name;
        EXPECT_FALSE(o.accepted) << c.name;
        // Every kind of refusal gives the same message and status.
        EXPECT_EQ(o.message, QStringLiteral("Invalid File Format.")) << c.name;
        EXPECT_EQ(doc->socketStatus(), QStringLiteral("Could not download results file")) << c.name;
        // A refusal leaves all of The Results unchanged, not just part of them.
        EXPECT_EQ(doc->entries()[0].picksArray, before) << c.name;
        answerNext();
        // The synchronous path must refuse the same reply.
        EXPECT_FALSE(results.start(false)) << c.name;
        EXPECT_EQ(doc->entries()[0].picksArray, before) << c.name;
        // Points MakerServer back at the suite's server before the next case.
        ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
    }
}

TEST_F(ResultsDownloadTest, ResultsThatContradictEachOtherAreRefusedWhole) {
    struct Case {
        const char *name;
        std::function<int(int)> winner;
        const char *explanation;
    };
    const Case cases[] = {
        {"a winner of game 33 that won neither game 1 nor game 2",
         [](int g) {
             return g == 1 ? 1 : g == 2 ? 3 : g == 33 ? 4 : 0;
         },
         "The downloaded results contradict each other: game 33 is won by %1, which does not play in it."},
        {"a winner of game 33 before game 2 is decided", [](int g) { return g == 1 || g == 33 ? 1 : 0; },
         "The downloaded results contradict each other: game 33 is won by %1 before both of its teams are "
         "known."},
        // The first play-in game of this field decides first-round place 18 (game 9).
        {"a play-in loser in the first round",
         [](int g) {
             return g == 64 ? 18 : g == 9 ? 65 : g == 1 ? 1 : 0;
         },
         "The downloaded results contradict each other: game 9 is won by %1, which does not play in it."},
    };
    for (const Case &c : cases) {
        const QByteArray body = PoolFixtures::resultsText(67, c.winner).toUtf8();
        auto doc = pool(QStringLiteral("Teams_2014_Men_FF"));
        ResultsDownload results(*doc);
        const QList<qint32> before = doc->entries()[0].picksArray;
        // The team named in the explanation: team 4 in the first case, team 1 in the second
        // (winner 1), and team 65 in the third, where game 33 has no winner.
        const int named = c.winner(33) != 0 ? c.winner(33) == 4 ? 4 : 1 : 65;
        const QString explanation = QString::fromLatin1(c.explanation).arg(doc->teams().at(named).name) +
                                    " The Results were not changed.";

        // Serves the contradicting results once, in place of the suite's server.
        OneShotHttpServer another("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
        ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(another.port())));
        const Outcome o = download(results);
        ASSERT_TRUE(o.finished) << c.name;
        EXPECT_FALSE(o.accepted) << c.name;
        // Contradictions have their own message and a per-case explanation, unlike the formats
        // refused in the test above.
        EXPECT_EQ(o.message, ResultsDownload::kContradictingResults) << c.name;
        EXPECT_EQ(o.explanation, explanation) << c.name;
        EXPECT_EQ(doc->entries()[0].picksArray, before) << c.name;
        ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
    }
}

TEST_F(ResultsDownloadTest, ServerDownOrSilentEndsWithTheErrorCode) {
    SilentListener silent;
    struct Case {
        int port;
        const char *status;
    };
    // Nothing listening: the network is up, so the server that could not be reached is named.
    const Case cases[] = {
        {LocalSockets::freePort(), "Could not download. The server 127.0.0.1 could not be reached."},
        {silent.port(), "Error code 28 has occurred."}};
    for (const Case &c : cases) {
        ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(c.port)));
        auto doc = pool(QStringLiteral("Teams_2014_Men"));
        ResultsDownload results(*doc);
        // A short timeout keeps the silent case from holding up the run.
        results.setTimeout(1);
        const QList<qint32> before = doc->entries()[0].picksArray;
        const Outcome o = download(results);
        ASSERT_TRUE(o.finished);
        EXPECT_FALSE(o.accepted);
        // Connection failures leave the message empty and report only through the status.
        EXPECT_TRUE(o.message.isEmpty());
        EXPECT_EQ(doc->socketStatus(), QString::fromLatin1(c.status));
        EXPECT_EQ(doc->entries()[0].picksArray, before);
    }
}

TEST_F(ResultsDownloadTest, AnUnreachedServerIsNamedAlsoForTheSynchronousDownload) {
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    auto doc = pool(QStringLiteral("Teams_2014_Men"));
    ResultsDownload results(*doc);
    results.setTimeout(1);
    const QList<qint32> before = doc->entries()[0].picksArray;
    // The synchronous download reports an unreached server with the same status text.
    EXPECT_FALSE(results.start(false));
    EXPECT_EQ(doc->socketStatus(),
              QStringLiteral("Could not download. The server 127.0.0.1 could not be reached."));
    EXPECT_EQ(doc->entries()[0].picksArray, before);
    EXPECT_FALSE(doc->isSaved());
}

TEST_F(ResultsDownloadTest, WithoutANetworkNothingIsAskedAndNoInternetConnectionIsSaid) {
    // Our server is up: only the computer's network decides.
    NetworkStatus::setOverride([] { return false; });
    // The shared_ptr owns a null pointer, and its deleter runs at scope exit. That clears the
    // override even when an assertion returns early.
    const std::shared_ptr<void> restore(nullptr, [](void *) { NetworkStatus::setOverride({}); });
    auto doc = pool(QStringLiteral("Teams_2014_Men"));
    ResultsDownload results(*doc);
    doc->SetSaved(true);
    const QList<qint32> before = doc->entries()[0].picksArray;
    // Both modes must refuse before asking anything.
    for (const bool asynchronous : {true, false}) {
        EXPECT_FALSE(results.start(asynchronous)) << asynchronous;
        EXPECT_FALSE(results.running()) << asynchronous;
        EXPECT_EQ(doc->socketStatus(), QStringLiteral("Could not download. No Internet Connection"))
            << asynchronous;
        EXPECT_EQ(doc->entries()[0].picksArray, before) << asynchronous;
        // A download refused for lack of a network still marks the pool unsaved.
        EXPECT_FALSE(doc->isSaved()) << asynchronous;
    }
}

TEST_F(ResultsDownloadTest, AProxyThatCannotBeReachedIsNamed) {
    auto doc = pool(QStringLiteral("Teams_2014_Men"));
    ResultsDownload results(*doc);
    results.setTimeout(1);
    const int port = LocalSockets::freePort();
    doc->changeSettings([&](FileClass &s) {
        // Type 1 with an address and a free port sends the request through a proxy that nothing
        // answers.
        s.SetInteger(QStringLiteral("Proxy Connection Type"), 1);
        s.SetString(QStringLiteral("HTTP Proxy Address"), QStringLiteral("127.0.0.1"));
        s.SetInteger(QStringLiteral("HTTP Proxy Port"), port);
    });
    const Outcome o = download(results);
    ASSERT_TRUE(o.finished);
    EXPECT_FALSE(o.accepted);
    EXPECT_EQ(doc->socketStatus(),
              QStringLiteral("Could not download. The proxy server 127.0.0.1 could not be reached."));
}

TEST_F(ResultsDownloadTest, OneDownloadAtATime) {
    SilentListener silent;
    ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port())));
    auto doc = pool(QStringLiteral("Teams_2014_Men"));
    ResultsDownload results(*doc);
    results.setTimeout(1);
    // The silent listener keeps this first download running.
    ASSERT_TRUE(results.start(true));
    EXPECT_TRUE(results.running());
    EXPECT_FALSE(results.start(true));
    // Because start is refused, download() returns at once without waiting for the running
    // download.
    const Outcome o = download(results); // refused at once: nothing new was started
    EXPECT_FALSE(o.finished);
}

} // namespace
