#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "core/ftp/AutoUpdater.h"
#include "core/mainwindow/PoolDocument.h"
#include "core/mainwindow/PoolFixtures.h"
#include "core/platform/AtomicFile.h"
#include "core/webdb/MakerServer.h"
#include "support/FtpServer.h"
#include "support/LocalSockets.h"
#include "support/ScriptedPrompter.h"

namespace {

QByteArray httpReply(const QByteArray &status, const QByteArray &body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// A valid results list in which no game is decided yet.
QByteArray resultsReply(const PoolDocument &) {
    return PoolFixtures::resultsText(67, [](int) { return 0; }).toUtf8();
}

struct Fixture {
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    FtpSession session;
    int builds = 0;
    QTemporaryDir target;
    std::unique_ptr<AutoUpdater> updater;
    QDateTime now{QDate(2014, 3, 20), QTime(8, 30)};

    Fixture() {
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        SiteBuilder builder = [this](const QString &folder) {
            ++builds;
            // The writer may answer the possible-outcomes question during its run.
            doc.setSetting(AutoUpdater::kDontAskOutcomes, QStringLiteral("True"));
            QFile page(folder + QStringLiteral("/index.htm"));
            page.open(QIODevice::WriteOnly);
            page.write("<html>run</html>\n");
            return SiteBuildResult{true, QString()};
        };
        session.setSiteBuilder(builder);
        updater = std::make_unique<AutoUpdater>(doc, session, builder);
        updater->setClock([this] { return now; });
        updater->setDownloadTimeout(5);
    }
    ~Fixture() { MakerServer::setBaseUrl(QString()); }
    void serveResults(OneShotHttpServer &server) {
        ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())));
    }
};

TEST(AutoUpdater, TestScriptRunsOnceAndWritesTheSiteIntoTheFolder) {
    Fixture f;
    f.doc.setSetting(AutoUpdater::kType, QStringLiteral("1"));
    f.doc.rememberSettings(
        [&](FileClass &fc) { fc.SetFolderItem(AutoUpdater::kWebSiteFolder, f.target.path()); });
    OneShotHttpServer results(httpReply("200 OK", resultsReply(f.doc)));
    f.serveResults(results);
    QSignalSpy finished(f.updater.get(), &AutoUpdater::runFinished);

    f.updater->testRun();
    EXPECT_TRUE(f.updater->timerRunAutoUpdate()->isSingleShot());
    EXPECT_EQ(f.updater->timerRunAutoUpdate()->interval(), 1000);
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_EQ(f.builds, 1);
    QFile page(f.target.filePath(QStringLiteral("index.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "<html>run</html>\n");
    // Once: the timer does not come back, and the state stays idle.
    EXPECT_FALSE(f.updater->timerRunAutoUpdate()->isActive());
    EXPECT_EQ(f.updater->state(), AutoUpdater::State::Idle);
    // The answer given during the run does not outlast it: the pool's own
    // setting (a new pool's "False") is back.
    EXPECT_EQ(f.doc.store().GetString(AutoUpdater::kDontAskOutcomes, QString()), "False");
    EXPECT_TRUE(f.prompter.shown().isEmpty());
}

TEST(AutoUpdater, APageThatDoesNotFitKeepsTheOldPageAndSaysWhy) {
    Fixture f;
    f.doc.setSetting(AutoUpdater::kType, QStringLiteral("1"));
    f.doc.rememberSettings(
        [&](FileClass &fc) { fc.SetFolderItem(AutoUpdater::kWebSiteFolder, f.target.path()); });
    QFile old(f.target.filePath(QStringLiteral("index.htm")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    OneShotHttpServer results(httpReply("200 OK", resultsReply(f.doc)));
    f.serveResults(results);
    QSignalSpy finished(f.updater.get(), &AutoUpdater::runFinished);
    AtomicFile::setWriteLimitForTests(5);
    f.updater->testRun();
    const bool ended = finished.wait(15000);
    AtomicFile::setWriteLimitForTests(-1);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_TRUE(finished.first().at(1).toString().endsWith(
        QStringLiteral("\"index.htm\" could not be written: the disk is full.")))
        << finished.first().at(1).toString().toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST(AutoUpdater, AFailedDownloadWritesNothing) {
    const QByteArray replies[] = {httpReply("500 Internal Server Error", "no"), httpReply("200 OK", "1,2,3")};
    for (const QByteArray &reply : replies) {
        Fixture f;
        f.doc.setSetting(AutoUpdater::kType, QStringLiteral("1"));
        f.doc.rememberSettings(
            [&](FileClass &fc) { fc.SetFolderItem(AutoUpdater::kWebSiteFolder, f.target.path()); });
        OneShotHttpServer results(reply);
        f.serveResults(results);
        QSignalSpy finished(f.updater.get(), &AutoUpdater::runFinished);
        f.updater->RunAutoUpdateScript();
        ASSERT_TRUE(finished.wait(15000));
        EXPECT_FALSE(finished.first().at(0).toBool());
        EXPECT_EQ(f.builds, 0);
        EXPECT_TRUE(QDir(f.target.path()).isEmpty());
        EXPECT_TRUE(f.prompter.shown().isEmpty());
    }
}

TEST(AutoUpdater, ScheduleArmsTheTimersAndTurnsOff) {
    Fixture f;
    QSignalSpy states(f.updater.get(), &AutoUpdater::stateChanged);
    QString error;
    ASSERT_TRUE(f.updater->schedule(QStringLiteral("09:00:00"), QStringLiteral("90 minutes"),
                                    QStringLiteral("17:00:00"), &error));
    EXPECT_EQ(f.updater->state(), AutoUpdater::State::Scheduled);
    EXPECT_TRUE(f.updater->timerStartScript()->isActive());
    EXPECT_TRUE(f.updater->timerStartScript()->isSingleShot());
    EXPECT_EQ(f.updater->timerStartScript()->interval(), 1800000);
    EXPECT_EQ(f.updater->timerRunAutoUpdate()->interval(), 5400000);
    EXPECT_FALSE(f.updater->timerRunAutoUpdate()->isActive());
    EXPECT_EQ(f.updater->timerStopScript()->interval(), 30600000);

    // The start: one run, then repeating every interval until the stop.
    f.updater->timerStartScript_Action();
    EXPECT_EQ(f.updater->state(), AutoUpdater::State::Updating);
    EXPECT_TRUE(f.updater->running());
    EXPECT_FALSE(f.updater->timerStartScript()->isActive());
    EXPECT_TRUE(f.updater->timerRunAutoUpdate()->isActive());
    EXPECT_FALSE(f.updater->timerRunAutoUpdate()->isSingleShot());
    f.updater->timerStopScript_Action();
    EXPECT_EQ(f.updater->state(), AutoUpdater::State::Idle);
    EXPECT_FALSE(f.updater->timerRunAutoUpdate()->isActive());

    // Turning off before the start: no run at the start time.
    ASSERT_TRUE(f.updater->schedule(QStringLiteral("09:00:00"), QStringLiteral("15 minutes"),
                                    QStringLiteral("10:00:00"), &error));
    f.updater->turnOff();
    EXPECT_FALSE(f.updater->timerStartScript()->isActive());
    EXPECT_EQ(f.updater->state(), AutoUpdater::State::Idle);

    // Refused texts change nothing.
    EXPECT_FALSE(f.updater->schedule(QStringLiteral("09:00:00"), QStringLiteral("5 minutes"),
                                     QStringLiteral("10:00:00"), &error));
    EXPECT_EQ(error, "The update interval must be at least 15 minutes.");
    EXPECT_EQ(f.updater->state(), AutoUpdater::State::Idle);
    EXPECT_FALSE(f.updater->timerStartScript()->isActive());
}

TEST(AutoUpdater, AnFtpRunUploadsTheSiteUnattended) {
    FtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QDir().mkpath(server.root() + QStringLiteral("/www"));
    Fixture f;
    f.doc.setSetting(AutoUpdater::kDontAskOutcomes, QStringLiteral("False"));
    bool shown = false;
    f.updater->setShowFtpPage([&shown] { shown = true; });
    f.updater->setFtpLogin([&server] {
        FtpSession::Login l;
        l.server = QStringLiteral("127.0.0.1");
        l.port = server.port();
        l.user = FtpServer::kWriter;
        l.password = FtpServer::kWriterPassword;
        l.startFolder = QStringLiteral("/www");
        return l;
    });
    OneShotHttpServer results(httpReply("200 OK", resultsReply(f.doc)));
    f.serveResults(results);
    QSignalSpy finished(f.updater.get(), &AutoUpdater::runFinished);
    f.updater->RunAutoUpdateScript();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_EQ(finished.first().at(1).toString(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /www");
    QFile page(server.root() + QStringLiteral("/www/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "<html>run</html>\n"); // byte for byte the page written
    EXPECT_EQ(f.session.state(), FtpSession::State::Closed);
    EXPECT_EQ(f.doc.store().GetString(AutoUpdater::kDontAskOutcomes, QString()), "False");
}

} // namespace
