/*
 * These tests check where MakerServer points: a local default, then an address from the
 * environment variable, then one set by the application, each given a trailing slash. Only http or
 * https addresses are taken. The fixture clears both sources before and after each test, so no
 * setting leaks into another test.
 */
#include <gtest/gtest.h>

#include "core/webdb/MakerServer.h"

namespace {

class MakerServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qunsetenv(MakerServer::kEnvironmentVariable);
        MakerServer::setBaseUrl(QString());
    }
    void TearDown() override { SetUp(); }
};

TEST_F(MakerServerTest, DefaultIsTheLocalServerOfTheRunScript) {
    EXPECT_EQ(MakerServer::baseUrl(), QStringLiteral("http://127.0.0.1:8014/"));
    EXPECT_EQ(MakerServer::scriptUrl(QStringLiteral("getResultsInDBforForm.php")),
              QStringLiteral("http://127.0.0.1:8014/php/database/getResultsInDBforForm.php"));
    EXPECT_EQ(MakerServer::url(QStringLiteral("TournamentTeams/Pool_Team_Files.txt")),
              QStringLiteral("http://127.0.0.1:8014/TournamentTeams/Pool_Team_Files.txt"));
}

// The application's address outranks the environment's, and setting an empty one falls back to the
// environment. The environment value gains its missing trailing slash.
TEST_F(MakerServerTest, EnvironmentThenApplicationOverride) {
    qputenv(MakerServer::kEnvironmentVariable, "https://pools.example.org/th");
    EXPECT_EQ(MakerServer::baseUrl(), QStringLiteral("https://pools.example.org/th/"));
    EXPECT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://10.0.0.5:8080/")));
    EXPECT_EQ(MakerServer::scriptFolderUrl(), QStringLiteral("http://10.0.0.5:8080/php/database/"));
    EXPECT_TRUE(MakerServer::setBaseUrl(QString()));
    EXPECT_EQ(MakerServer::baseUrl(), QStringLiteral("https://pools.example.org/th/"));
}

// A refused address makes setBaseUrl return false and leaves the default in place. A file address
// in the environment is ignored in the same way.
TEST_F(MakerServerTest, OnlyWebAddressesAreTaken) {
    EXPECT_FALSE(MakerServer::setBaseUrl(QStringLiteral("ftp://example.org/")));
    EXPECT_FALSE(MakerServer::setBaseUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(MakerServer::baseUrl(), QStringLiteral("http://127.0.0.1:8014/"));
    qputenv(MakerServer::kEnvironmentVariable, "file:///etc/");
    EXPECT_EQ(MakerServer::baseUrl(), QStringLiteral("http://127.0.0.1:8014/"));
}

} // namespace
