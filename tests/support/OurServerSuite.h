#pragma once

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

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

    static inline std::unique_ptr<PhpServer> server;
};
