/*
 * Tests uploading a pool's results to the results server. resultsValue turns The Results' picks
 * into 67 comma-separated team numbers without signs. request builds a three-field POST from the
 * pool's store and an admin token. ResultsUploader sends it asynchronously and emits finished with
 * an Outcome. The tests run against OurServerSuite's server, a one-shot local peer that records
 * the raw request, an unused port and a silent listener. They check the stored value, the exact
 * body, the refusal of proxies and of plain HTTP away from this computer, and timeouts. A last
 * test covers MemoryKeyring and the application keyring.
 */
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/bracket/ResultsUpload.h"
#include "core/bracket/ToolsFixtures.h"
#include "core/platform/Keyring.h"
#include "core/session/ResultsDownload.h"
#include "core/webdb/MakerServer.h"
#include "support/LocalSockets.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"

using namespace ToolsFixtures;

namespace {

// The admin token the suite's server accepts.
const QString kToken = OurServerSuite::kAdminToken;

// Runs one upload to its end.
ResultsUpload::Outcome upload(const Http::Request &request) {
    // Runs the uploader in a local event loop until finished arrives or 30 seconds pass; done
    // tells a real finish from the timeout.
    ResultsUploader uploader;
    ResultsUpload::Outcome outcome;
    bool done = false;
    QEventLoop loop;
    QObject::connect(&uploader, &ResultsUploader::finished, &loop, [&](const ResultsUpload::Outcome &o) {
        outcome = o;
        done = true;
        loop.quit();
    });
    EXPECT_TRUE(uploader.start(request));
    // While the first upload runs, a second start is refused.
    EXPECT_FALSE(uploader.start(request)); // one at a time
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // finished may already have come during start, and running the loop then would only wait out
    // the timeout.
    if (!done)
        loop.exec();
    EXPECT_TRUE(done);
    return outcome;
}

class ResultsUploadTest : public OurServerSuite {
protected:
    // Asks the server's form script what it holds under name and returns the reply text.
    QString storedResults(const QString &name) {
        return Http::perform(
                   Http::Request::post(MakerServer::scriptUrl(QStringLiteral("getResultsInDBforForm.php")),
                                       {{QStringLiteral("filename"), name}}))
            .text();
    }

    ScriptedPrompter prompter;
};

TEST_F(ResultsUploadTest, ValueHoldsSixtySevenTeamsWithoutSignsAndZeroForPlayInGamesNotPlayed) {
    EntryClass results;
    // With every play-in slot set, an empty entry still gives 67 zeros.
    const BracketTopology firstFour({6, 22, 34, 50});
    EXPECT_EQ(ResultsUpload::resultsValue(results, firstFour),
              QStringList(67, QStringLiteral("0")).join(u','));
    results.setPicks(1, 1);
    // A result stored as -4 goes up as 4.
    results.setPicks(2, -4); // a result stored as not counting
    results.setPicks(64, 65);
    // Games 64 and 66 are written only when the topology plays them: both are zero with no play-in
    // slots, and game 66 is zero when the third slot is 0.
    results.setPicks(66, 34);
    const struct {
        const char *what;
        BracketTopology topology;
        const char *game64;
        const char *game66;
    } rows[] = {
        {"with the First Four", firstFour, "65", "34"},
        {"without it", BracketTopology({0, 0, 0, 0}), "0", "0"},
        {"third play-in game not played", BracketTopology({6, 22, 0, 50}), "65", "0"},
    };
    for (const auto &row : rows) {
        const QString value = ResultsUpload::resultsValue(results, row.topology);
        const QStringList fields = value.split(u',');
        // Field index is the game minus one, so game 64 is fields.at(63).
        ASSERT_EQ(fields.size(), 67) << row.what;
        EXPECT_EQ(fields.at(0), QStringLiteral("1")) << row.what;
        EXPECT_EQ(fields.at(1), QStringLiteral("4")) << row.what;
        EXPECT_EQ(fields.at(63), QString::fromLatin1(row.game64)) << row.what;
        EXPECT_EQ(fields.at(65), QString::fromLatin1(row.game66)) << row.what;
        EXPECT_FALSE(value.endsWith(u',')) << row.what;
    }
}

TEST_F(ResultsUploadTest, NameComesFromThePoolAndTheTokenNeverGoesThroughItsProxy) {
    const struct {
        const char *teams;
        const char *dbName;    // nullptr: none stored
        const char *firstFour; // nullptr: as the team list set it
        const char *expected;
    } rows[] = {
        {"Teams_2014_Men", nullptr, ",,,", ""},
        {"Teams_2014_Men_FF", nullptr, nullptr, "_FirstFour"},
        {"Teams_2014_Men_FF", "Results_2014_Men", nullptr, "Results_2014_Men_FirstFour"},
        {"Teams_2014_Men_FF", "Results_2014_Men", ",,,", "Results_2014_Men"},
    };
    for (const auto &row : rows) {
        auto doc = pool(prompter, QString::fromLatin1(row.teams));
        // Results DB Name is deleted first, so a stored value cannot leak into the rows with none.
        doc->rememberSettings([&](FileClass &store) { store.DeletePref(QStringLiteral("Results DB Name")); });
        if (row.dbName)
            doc->rememberSettings([&](FileClass &store) {
                store.SetString(QStringLiteral("Results DB Name"), QString::fromLatin1(row.dbName));
            });
        if (row.firstFour)
            doc->rememberSettings([&](FileClass &store) {
                store.SetString(QStringLiteral("First Four Next Team Indexes"),
                                QString::fromLatin1(row.firstFour));
            });
        // Every pool is given a proxy, yet the request never carries one.
        doc->rememberSettings(
            [&](FileClass &store) { store.SetInteger(QStringLiteral("Proxy Connection Type"), 1); });
        doc->rememberSettings([&](FileClass &store) {
            store.SetString(QStringLiteral("HTTP Proxy Address"), QStringLiteral("proxy.example.org"));
        });
        const Http::Request r = ResultsUpload::request(*doc, kToken);
        ASSERT_EQ(r.form.size(), 3);
        // The name is the DB name plus "_FirstFour" when the pool plays the First Four. ",,," as
        // next-team indexes turns that suffix off, and with no DB name the suffix stands alone.
        EXPECT_EQ(r.form.at(0), qMakePair(QStringLiteral("resultsName"), QString::fromLatin1(row.expected)));
        EXPECT_EQ(r.form.at(1).first, QStringLiteral("resultsValue"));
        EXPECT_EQ(r.form.at(2), qMakePair(QStringLiteral("adminToken"), kToken));
        // Requests default to a 15-second timeout.
        EXPECT_EQ(r.timeoutSeconds, 15);
        EXPECT_EQ(r.url, server->baseUrl() + QStringLiteral("php/database/updateResultsInDB.php"));
        EXPECT_FALSE(r.proxy.isSet());
    }

    FileClass store;
    store.SetInteger(QStringLiteral("Proxy Connection Type"), 1);
    store.SetString(QStringLiteral("HTTP Proxy Address"), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(MakerServer::proxy(store).host, QStringLiteral("proxy.example.org"));
    EXPECT_EQ(MakerServer::proxy(store).port, 25); // every reader of the port has the one default
    store.SetInteger(QStringLiteral("Proxy Connection Type"), 0);
    // Connection type 0 means no proxy.
    EXPECT_FALSE(MakerServer::proxy(store).isSet());
}

TEST_F(ResultsUploadTest, TheServerStoresTheResultsUnderThePoolsName) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Results_2099_Test"));
    });
    doc->SetPick(0, 1, 1);
    doc->SetPick(0, 64, 18);
    // The pool is marked saved, so the end of this block can show the upload does not change it.
    doc->SetSaved(true);
    const QString expected = ResultsUpload::resultsValue(doc->entries().at(0), doc->topology());

    const ResultsUpload::Outcome ok = upload(ResultsUpload::request(*doc, kToken));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.message, QStringLiteral("Results for Results_2099_Test_FirstFour were saved."));
    EXPECT_EQ(storedResults(QStringLiteral("Results_2099_Test_FirstFour")), expected);
    EXPECT_TRUE(doc->isSaved()); // the pool does not change

    // A wrong token is a failure with the server's own words.
    doc->SetPick(0, 1, 2);
    const ResultsUpload::Outcome refused = upload(ResultsUpload::request(*doc, QStringLiteral("guess")));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QString::fromLatin1(ResultsUpload::kFailureMessage));
    EXPECT_TRUE(refused.explanation.contains(QStringLiteral("administrator token")))
        << refused.explanation.toStdString();
    EXPECT_EQ(storedResults(QStringLiteral("Results_2099_Test_FirstFour")), expected);
}

TEST_F(ResultsUploadTest, TheRequestCarriesExactlyTheThreeFields) {
    // The peer answers once with "Saved" and keeps the bytes it received.
    OneShotHttpServer peer(
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\nConnection: close\r\n\r\nSaved");
    ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(peer.port())));
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Results_2014_Men"));
    });
    // A token holding & and = tests the form encoding.
    const ResultsUpload::Outcome out = upload(ResultsUpload::request(*doc, QStringLiteral("t&k=n")));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("Saved"));
    const QByteArray received = peer.received();
    EXPECT_TRUE(received.startsWith("POST /php/database/updateResultsInDB.php HTTP/1.1\r\n"))
        << received.constData();
    const QByteArray body = received.mid(received.indexOf("\r\n\r\n") + 4);
    // The 67 zeros with each comma encoded as %2C, as they appear in the form body.
    const QByteArray zeros = QStringList(67, QStringLiteral("0")).join(u',').toUtf8().replace(",", "%2C");
    const QByteArray expected =
        "resultsName=Results_2014_Men&resultsValue=" + zeros + "&adminToken=t%26k%3Dn";
    // The fields go in the order name, value, token, with the token's & and = sent as %26 and %3D.
    EXPECT_EQ(body, expected);
}

TEST_F(ResultsUploadTest, APoolProxyIsNotUsedForTheUpload) {
    // The pool names a proxy where nothing listens: the upload still reaches the server.
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Results_2014_Men"));
    });
    doc->rememberSettings(
        [&](FileClass &store) { store.SetInteger(QStringLiteral("Proxy Connection Type"), 1); });
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("HTTP Proxy Address"), QStringLiteral("127.0.0.1"));
    });
    doc->rememberSettings([&](FileClass &store) {
        // Nothing listens on this free port, so the upload fails if it goes through the proxy.
        store.SetInteger(QStringLiteral("HTTP Proxy Port"), LocalSockets::freePort());
    });
    const ResultsUpload::Outcome out = upload(ResultsUpload::request(*doc, kToken));
    EXPECT_TRUE(out.ok) << out.explanation.toStdString();

    // A request that names a proxy anyway is not sent.
    Http::Request viaProxy = ResultsUpload::request(*doc, kToken);
    // Setting the proxy by hand makes the request one the uploader refuses.
    viaProxy.proxy = MakerServer::proxy(doc->store());
    const ResultsUpload::Outcome refused = upload(viaProxy);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.explanation, QString::fromLatin1(ResultsUpload::kInsecureServerExplanation));
}

TEST_F(ResultsUploadTest, TheTokenGoesOnlyOverHttpsOrToThisComputer) {
    const struct {
        const char *url;
        bool allowed;
    } rows[] = {
        {"https://results.example.org/php/database/updateResultsInDB.php", true},
        {"http://127.0.0.1:8014/php/database/updateResultsInDB.php", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost:8014/x", true},
        {"http://[::1]:8014/x", true},
        {"http://results.example.org/php/database/updateResultsInDB.php", false},
        {"http://127.0.0.1.example.org/x", false},
        {"http://128.0.0.1/x", false},
        {"http://192.168.1.10/x", false},
        {"ftp://127.0.0.1/x", false},
        {"", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ResultsUpload::tokenMayGoTo(QString::fromLatin1(row.url)), row.allowed) << row.url;

    // To a plain-HTTP server elsewhere nothing is sent: the upload fails at once.
    ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://192.0.2.1/")));
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    const ResultsUpload::Outcome out = upload(ResultsUpload::request(*doc, kToken));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QString::fromLatin1(ResultsUpload::kFailureMessage));
    EXPECT_EQ(out.explanation, QString::fromLatin1(ResultsUpload::kInsecureServerExplanation));
}

TEST_F(ResultsUploadTest, APoolWithoutTheFirstFourKeepsItsTournamentsDownloadWorking) {
    // The official results of the tournament without the First Four, and a leftover
    // play-in result in the uploading pool, which that tournament does not play.
    const QString official = storedResults(QStringLiteral("Results_2014_Men"));
    const QStringList winners = official.split(u',');
    ASSERT_EQ(winners.size(), 67);
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Results_2014_Men"));
    });
    // The official winner of game g is field g - 1.
    for (int g = 1; g <= 63; ++g)
        doc->SetPick(0, g, winners.at(g - 1).toInt());
    // A leftover result for play-in game 64, which this tournament does not play.
    doc->SetPick(0, 64, 65);
    const ResultsUpload::Outcome out = upload(ResultsUpload::request(*doc, kToken));
    ASSERT_TRUE(out.ok) << out.explanation.toStdString();

    // Every pool of the tournament still takes the download.
    auto other = pool(prompter, QStringLiteral("Teams_2014_Men"));
    other->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Results_2014_Men"));
    });
    // If the download fails, the other pool's socket status is printed.
    EXPECT_TRUE(ResultsDownload(*other).start(false)) << other->socketStatus().toStdString();
    EXPECT_EQ(other->entries()[0].picksArray.at(63), winners.at(62).toInt());
    // The four play-in slots, fields 63 to 66, stay zero on the server because resultsValue writes
    // zero for games the topology does not play.
    EXPECT_EQ(storedResults(QStringLiteral("Results_2014_Men")).split(u',').mid(63),
              QStringList(4, QStringLiteral("0")));
}

TEST_F(ResultsUploadTest, AServerThatIsDownOrSilentIsAFailure) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    // Nothing listens on a free port, so the connection fails with a non-empty explanation.
    const ResultsUpload::Outcome down = upload(ResultsUpload::request(*doc, kToken));
    EXPECT_FALSE(down.ok);
    EXPECT_EQ(down.message, QString::fromLatin1(ResultsUpload::kFailureMessage));
    EXPECT_FALSE(down.explanation.isEmpty());

    SilentListener silent;
    ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port())));
    // The third argument sets a 1-second timeout; the silent listener accepts but never replies.
    const ResultsUpload::Outcome late = upload(ResultsUpload::request(*doc, kToken, 1));
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.explanation, QStringLiteral("No reply within 1 seconds."));
}

TEST(KeyringTest, MemoryKeyringKeepsReplacesAndForgets) {
    MemoryKeyring keyring;
    QString secret;
    // error starts non-empty to show that a read of a missing key clears it instead of reporting
    // an error.
    QString error = QStringLiteral("x");
    EXPECT_FALSE(keyring.read(QStringLiteral("k"), secret, &error));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_TRUE(keyring.write(QStringLiteral("k"), QStringLiteral("one")));
    // A second write to the same key replaces the first.
    ASSERT_TRUE(keyring.write(QStringLiteral("k"), QStringLiteral("two")));
    ASSERT_TRUE(keyring.read(QStringLiteral("k"), secret));
    EXPECT_EQ(secret, QStringLiteral("two"));
    EXPECT_TRUE(keyring.remove(QStringLiteral("k")));
    EXPECT_FALSE(keyring.read(QStringLiteral("k"), secret));

    Keyrings::setApplicationKeyring(&keyring);
    EXPECT_EQ(&Keyrings::applicationKeyring(), &keyring);
    // Reset to nullptr so the application keyring does not point at this local keyring once it is
    // destroyed.
    Keyrings::setApplicationKeyring(nullptr);
}

} // namespace
