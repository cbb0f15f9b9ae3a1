#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/FtpServer.h"

// Suite (a suite of our web server, say) with our FTP server beside it: one
// server for the whole suite, running before each test.
template <typename Suite> class WithFtpServer : public Suite {
protected:
    static void SetUpTestSuite() {
        Suite::SetUpTestSuite();
        ftp = std::make_unique<FtpServer>();
    }
    static void TearDownTestSuite() {
        ftp.reset();
        Suite::TearDownTestSuite();
    }
    void SetUp() override {
        Suite::SetUp();
        ASSERT_TRUE(ftp->isRunning()) << ftp->error().toStdString();
    }

    static inline std::unique_ptr<FtpServer> ftp;
};
