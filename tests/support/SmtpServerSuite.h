#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/SmtpServer.h"

// A suite whose tests send mail: one SmtpServer process for the whole suite,
// refusing kRefused; each test starts with an empty mailbox.
class SmtpServerSuite : public ::testing::Test {
public:
    static inline const QString kRefused = QStringLiteral("refused@example.com");

protected:
    static void SetUpTestSuite() { server = std::make_unique<SmtpServer>(QStringList{kRefused}); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << server->error().toStdString();
        server->clear();
    }

    static inline std::unique_ptr<SmtpServer> server;
};
