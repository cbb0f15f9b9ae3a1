#pragma once

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

#include "core/platform/Http.h"
#include "core/pool/PoolFixtures.h"
#include "core/webdb/MakerServer.h"
#include "support/PhpServer.h"

// A suite whose tests talk to our web server: one server (php -S on 127.0.0.1)
// for the whole suite, reached by every request of the application through
// MakerServer, and accepting results uploads that carry kAdminToken.
class OurServerSuite : public ::testing::Test {
public:
    static inline const QString kAdminToken = QStringLiteral("suite-admin-token-0123456789abcdef");

protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PhpServer>(
            QMap<QString, QString>{{QStringLiteral("TH_ADMIN_TOKEN"), kAdminToken}});
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << server->error().toStdString();
        ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
    }
    void TearDown() override { MakerServer::setBaseUrl(QString()); }

    // Stores a results list on the server under name, as the manager's upload does.
    static void storeResultsText(const QString &name, const QString &value) {
        const Http::Result r =
            Http::perform(Http::Request::post(MakerServer::scriptUrl(QStringLiteral("updateResultsInDB.php")),
                                              {{QStringLiteral("resultsName"), name},
                                               {QStringLiteral("resultsValue"), value},
                                               {QStringLiteral("adminToken"), kAdminToken}}));
        ASSERT_EQ(r.text(), QStringLiteral("Results for %1 were saved.").arg(name));
    }

    // Stores on the server, under name, the results of the first `rounds`
    // rounds: the higher line of each game wins.
    static void storeResults(const QString &name, int rounds) {
        const int games = 64 - (64 >> rounds);
        storeResultsText(name, PoolFixtures::resultsText(67, [games](int g) {
                             if (g > games)
                                 return 0;
                             int first = 0; // the first game of g's round
                             int size = 32;
                             int line = 1; // how many first-round lines a team of the round stands for
                             while (g > first + size) {
                                 first += size;
                                 size /= 2;
                                 line *= 2;
                             }
                             return (g - first - 1) * 2 * line + 1;
                         }));
    }

    static inline std::unique_ptr<PhpServer> server;
};
