#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ftp/AutoUpdater.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/reports/ReportManager.h"
#include "core/reports/SiteManifest.h"
#include "core/reports/WebSiteWriter.h"
#include "core/session/PoolSession.h"
#include "core/session/ReportRefresher.h"
#include "core/session/ResultsDownload.h"
#include "core/webdb/MakerServer.h"
#include "support/FolderContents.h"
#include "support/FtpServer.h"
#include "support/LocalSockets.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/WaitingFifo.h"

namespace {

QByteArray httpReply(const QByteArray &status, const QByteArray &body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// A valid results list: the first two rounds decided (the higher line of
// each game wins), 16 teams left.
QByteArray resultsReply() {
    return PoolFixtures::resultsText(67,
                                     [](int g) {
                                         return g <= 32 ? 2 * g - 1 : g <= 48 ? 4 * (g - 32) - 3 : 0;
                                     })
        .toUtf8();
}

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// An automatic update of a pool session: its own download, rescoring and web site.
struct Fixture {
    ScriptedPrompter prompter;
    PoolSession session{prompter};
    PoolDocument &doc = session.document();
    AutoUpdater &updater = session.autoUpdater();
    QTemporaryDir target;
    QDateTime now{QDate(2014, 3, 20), QTime(8, 30)};
    int baselinesOffered = 0;

    Fixture() {
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        // Two entries: Ann picks every higher line, Bob every lower one.
        for (const int line : {1, 0}) {
            const int e = doc.AddEntry(line ? QStringLiteral("Ann") : QStringLiteral("Bob"));
            for (int g = 1; g <= 32; ++g)
                doc.SetPick(e, g, line ? 2 * g - 1 : 2 * g);
        }
        // A pool that offers the baselines at 16 teams left, and asks before it
        // works out the possible outcomes.
        doc.changeSettings([](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Prompt for Baselines"), true);
            fc.SetString(QStringLiteral("Movement Baseline"), QStringLiteral(",16,"));
            fc.SetBoolean(PoolSettings::dontAskForPossibleOutcomes.name(), false);
        });
        QObject::connect(&doc, &PoolDocument::baselinesOffered, [this] { ++baselinesOffered; });
        updater.setClock([this] { return now; });
        session.resultsDownload().setTimeout(5);
    }
    ~Fixture() { MakerServer::setBaseUrl(QString()); }
    void serveResults(OneShotHttpServer &server) {
        ASSERT_TRUE(MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())));
    }
    // The runs publish into the target folder.
    void publishToFolder() {
        doc.updateSettings([](FileClass &s) { PoolSettings::autoUpdateType.set(s, 1); });
        doc.rememberSettings(
            [this](FileClass &fc) { fc.SetFolderItem(PoolSettings::webSiteFolder.name(), target.path()); });
    }
};

TEST(AutoUpdater, TestScriptRunsOnceAndWritesTheSiteIntoTheFolder) {
    Fixture f;
    f.publishToFolder();
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);

    f.updater.testRun();
    EXPECT_TRUE(f.updater.timerRunAutoUpdate()->isSingleShot());
    EXPECT_EQ(f.updater.timerRunAutoUpdate()->interval(), 1000);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    // The results are stored and the pool rescored before the site is written.
    EXPECT_EQ(f.doc.entries().at(0).picks(48), 61);
    EXPECT_EQ(f.doc.teamsLeft(), 16);
    EXPECT_FALSE(f.doc.scoresStale());
    EXPECT_GT(f.doc.entries().at(1).score, f.doc.entries().at(2).score);
    // The site is the pool session's own: the files its Build Website writes.
    QTemporaryDir again;
    ASSERT_TRUE(f.session.buildSite(again.path()).ok);
    EXPECT_FALSE(filesIn(f.target.path()).isEmpty());
    EXPECT_EQ(filesIn(f.target.path()), filesIn(again.path()));
    QFile standings(f.target.filePath(QStringLiteral("PoolStandings.htm")));
    ASSERT_TRUE(standings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(standings.readAll().contains("Ann"));
    // Once: the timer does not come back, and the state stays idle.
    EXPECT_FALSE(f.updater.timerRunAutoUpdate()->isActive());
    EXPECT_EQ(f.updater.state(), AutoUpdater::State::Idle);
    // Nobody was asked: the run worked out the possible outcomes as its own
    // answer, and the pool's setting was never touched.
    EXPECT_GT(f.doc.entries().at(1).finishOutcomes, 0);
    EXPECT_EQ(f.doc.store().GetString(PoolSettings::dontAskForPossibleOutcomes.name(), QString()), "False");
    EXPECT_TRUE(f.prompter.shown().isEmpty());
    // Nor was the baselines window offered, though the teams left reached a listed count.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.baselinesOffered, 0);
}

// The automatic update writes inside the web site folder as Build Website
// does: a link at a page's name or at the list of its pages is replaced by
// the page, and the file it points to outside the folder stays as it was.
TEST(AutoUpdater, LinksInTheSiteFolderAreReplacedNeverFollowed) {
    Fixture f;
    f.publishToFolder();
    QTemporaryDir outside;
    const QString theirs = QDir(outside.path()).filePath(QStringLiteral("v1.txt"));
    {
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the manager's own");
    }
    const QStringList names{QStringLiteral("PoolStandings.htm"), QStringLiteral("Bracket.htm"),
                            SiteManifest::kFileName};
    for (const QString &name : names)
        ASSERT_TRUE(QFile::link(theirs, f.target.filePath(name)));
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);

    f.updater.testRun();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the manager's own"));
    for (const QString &name : names) {
        const QFileInfo page(f.target.filePath(name));
        EXPECT_TRUE(page.isFile() && !page.isSymLink()) << name.toStdString();
    }
    EXPECT_TRUE(SiteManifest::read(f.target.path()).found());
}

TEST(AutoUpdater, APageThatDoesNotFitKeepsTheOldPageAndSaysWhy) {
    Fixture f;
    f.publishToFolder();
    QFile old(f.target.filePath(QStringLiteral("PoolStandings.htm")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
    AtomicFile::setWriteLimitForTests(5);
    f.updater.testRun();
    const bool ended = finished.wait(30000);
    AtomicFile::setWriteLimitForTests(-1);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_TRUE(
        finished.first().at(1).toString().endsWith(QStringLiteral("could not be written: the disk is full.")))
        << finished.first().at(1).toString().toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

// What stops a run into the site folder is said once in its summary: a page
// list that is no plain file (the pages are in place, and the summary says
// what to do), a site folder that is no folder. Neither is waited on.
TEST(AutoUpdater, WhatStopsARunIsSaidOnceInItsSummary) {
    struct Case {
        const char *what;
        bool folderIsFifo; // otherwise the FIFO is at the page list
    };
    for (const Case c : {Case{"the page list", false}, Case{"the site folder", true}}) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.publishToFolder();
        const QString folder = c.folderIsFifo ? f.target.filePath(QStringLiteral("site")) : f.target.path();
        if (c.folderIsFifo)
            f.doc.rememberSettings(
                [&](FileClass &fc) { fc.SetFolderItem(PoolSettings::webSiteFolder.name(), folder); });
        const QString fifoPath = c.folderIsFifo ? folder : f.target.filePath(SiteManifest::kFileName);
        WaitingFifo fifo(fifoPath, std::chrono::seconds(10));
        ASSERT_TRUE(fifo.made());
        OneShotHttpServer results(httpReply("200 OK", resultsReply()));
        f.serveResults(results);
        QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);

        f.updater.testRun();
        ASSERT_TRUE(finished.wait(30000));
        fifo.stop();
        EXPECT_FALSE(fifo.waited());
        EXPECT_TRUE(fifo.stillThere());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished.first().at(0).toBool());
        const QString summary = finished.first().at(1).toString();
        if (c.folderIsFifo) {
            EXPECT_EQ(
                summary,
                QStringLiteral("Automatic update: the web site could not be written to %1: \"%2\" could "
                               "not be written: \"%1\" is not a folder.")
                    .arg(folder, QFileInfo(summary.section(QLatin1Char('"'), 1, 1)).fileName()));
            EXPECT_FALSE(summary.contains(QStringLiteral("does not exist")));
        } else {
            EXPECT_EQ(summary, QStringLiteral(
                                   "Automatic update: the web site was written to %1, but the list of its "
                                   "pages could not be saved: \".tallyhouse-site\" could not be written: it "
                                   "is not a plain file. Remove the item named \".tallyhouse-site\" from the "
                                   "folder \"%1\" (a file browser hides it) and build the web site again: "
                                   "until then, the next build cannot tell which pages are its own.")
                                   .arg(folder));
            EXPECT_TRUE(filesIn(folder).contains(QStringLiteral("PoolStandings.htm")));
        }
        EXPECT_TRUE(f.prompter.shown().isEmpty());
    }
}

// Publishing into the site folder over an earlier site: the page of an
// entrant deleted since goes, the manager's own files stay.
TEST(AutoUpdater, ThePageOfADeletedEntrantLeavesTheSiteFolder) {
    Fixture f;
    f.publishToFolder();
    f.doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
    QFile own(f.target.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
    own.close();
    const QString bob = QStringLiteral("bracket%1.htm").arg(f.doc.entries().at(2).ID);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
    {
        OneShotHttpServer results(httpReply("200 OK", resultsReply()));
        f.serveResults(results);
        f.updater.RunAutoUpdateScript();
        ASSERT_TRUE(finished.wait(30000));
    }
    ASSERT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    ASSERT_TRUE(QFile::exists(f.target.filePath(bob)));

    f.doc.DeleteEntries({2});
    finished.clear();
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    f.updater.RunAutoUpdateScript();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    QTemporaryDir again;
    ASSERT_TRUE(f.session.buildSite(again.path()).ok);
    QStringList expected = filesIn(again.path());
    expected << QStringLiteral("index.html");
    expected.sort();
    EXPECT_EQ(filesIn(f.target.path()), expected);
    EXPECT_FALSE(QFile::exists(f.target.filePath(bob)));
}

// The automatic update writes the site into the web site folder through the
// one site build: over whatever the folder holds, the run leaves it exactly
// as Build Website leaves a folder that held the same, with the same outcome,
// and nothing there is waited on.
TEST(AutoUpdater, TheSiteFolderEndsAsBuildWebsiteLeavesIt) {
    auto bracketPage = [](Fixture &f, int entry) {
        return QStringLiteral("bracket%1.htm").arg(f.doc.entries().at(entry).ID);
    };
    auto addCy = [](Fixture &f) {
        if (f.doc.entries().size() == 3)
            f.doc.AddEntry(QStringLiteral("Cy"));
    };
    struct Case {
        const char *what;
        bool scriptBrackets;
        // What the folder holds before the run, made before change.
        std::function<void(Fixture &, const QString &folder)> before;
        std::function<void(Fixture &)> change;
        // The names where the folder holds a FIFO.
        std::function<QStringList(Fixture &)> fifos;
        std::optional<bool> ok; // unset: whichever Build Website has
        const char *summaryEnd; // how the run's summary ends when it fails
    };
    const Case cases[] = {
        {"an earlier site with an entrant deleted since, what a killed build left, the manager's page",
         false,
         [bracketPage, addCy](Fixture &f, const QString &folder) {
             addCy(f);
             ASSERT_TRUE(f.session.buildSite(folder).ok);
             ASSERT_TRUE(QFile::exists(QDir(folder).filePath(bracketPage(f, 3))));
             const QString staging = QDir(folder).filePath(QStringLiteral(".tallyhouse-brackets-Ab12Cd"));
             ASSERT_TRUE(QDir().mkpath(staging));
             ASSERT_TRUE(
                 AtomicFile::write(QDir(staging).filePath(bracketPage(f, 1)), QByteArray("half")).ok());
             ASSERT_TRUE(AtomicFile::write(QDir(folder).filePath(QStringLiteral("index.html")), "mine").ok());
         },
         [](Fixture &f) { f.doc.DeleteEntries({3}); },
         {},
         true,
         nullptr},
        {"a folder at the name of a bracket page, entries after it",
         false,
         [bracketPage, addCy](Fixture &f, const QString &folder) {
             addCy(f);
             ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(bracketPage(f, 1))));
         },
         {},
         {},
         false,
         "could not be written: it is not a plain file"},
        {"a FIFO at the list of the pages, with the script-driven bracket page",
         true,
         {},
         {},
         [](Fixture &) { return QStringList{SiteManifest::kFileName}; },
         {},
         nullptr},
        {"a FIFO at the list of the pages, with a page for each entry",
         false,
         {},
         {},
         [](Fixture &) { return QStringList{SiteManifest::kFileName}; },
         {},
         nullptr},
        {"FIFOs at the names of a report page and a bracket page",
         false,
         {},
         {},
         [bracketPage](Fixture &f) {
             return QStringList{QStringLiteral("PoolStandings.htm"), bracketPage(f, 2)};
         },
         {},
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.publishToFolder();
        // The pages' date lines: the same moment for both.
        f.session.reportManager().clock = [] { return QDateTime(QDate(2014, 3, 20), QTime(21, 5)); };
        f.doc.changeSettings([&c](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), c.scriptBrackets);
        });
        QTemporaryDir built; // where Build Website writes
        std::vector<std::unique_ptr<WaitingFifo>> fifos;
        for (const QString &folder : {built.path(), f.target.path()}) {
            if (c.before)
                c.before(f, folder);
            for (const QString &name : c.fifos ? c.fifos(f) : QStringList()) {
                fifos.push_back(std::make_unique<WaitingFifo>(QDir(folder).filePath(name)));
                ASSERT_TRUE(fifos.back()->made());
            }
        }
        if (c.change)
            c.change(f);
        OneShotHttpServer results(httpReply("200 OK", resultsReply()));
        f.serveResults(results);
        QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);

        f.updater.testRun();
        ASSERT_TRUE(finished.wait(60000));
        const bool ok = finished.first().at(0).toBool();
        const QString summary = finished.first().at(1).toString();
        // Build Website over the same folder, with the pool as the run left it.
        const WebSiteWriter::Result reference = f.session.buildSite(built.path());
        for (const std::unique_ptr<WaitingFifo> &fifo : fifos) {
            fifo->stop();
            EXPECT_FALSE(fifo->waited());
        }
        EXPECT_EQ(ok, reference.ok) << summary.toStdString();
        if (c.ok) {
            EXPECT_EQ(ok, *c.ok) << summary.toStdString();
        }
        if (!ok) {
            // The same words, naming its own folder where they name one.
            const QString said = QString(reference.message).replace(built.path(), f.target.path());
            EXPECT_TRUE(summary.endsWith(said)) << summary.toStdString();
            EXPECT_TRUE(summary.contains(QDir::toNativeSeparators(f.target.path()))) << summary.toStdString();
        }
        if (c.summaryEnd) {
            EXPECT_TRUE(summary.endsWith(QLatin1String(c.summaryEnd))) << summary.toStdString();
        }
        FolderContents::expectSame(f.target.path(), built.path());
    }
}

TEST(AutoUpdater, AFailedDownloadWritesNothing) {
    const QByteArray replies[] = {httpReply("500 Internal Server Error", "no"), httpReply("200 OK", "1,2,3")};
    for (const QByteArray &reply : replies) {
        Fixture f;
        f.publishToFolder();
        OneShotHttpServer results(reply);
        f.serveResults(results);
        QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
        f.updater.RunAutoUpdateScript();
        ASSERT_TRUE(finished.wait(15000));
        EXPECT_FALSE(finished.first().at(0).toBool());
        EXPECT_TRUE(QDir(f.target.path()).isEmpty());
        EXPECT_EQ(f.doc.entries().at(0).picks(1), 0);
        EXPECT_TRUE(f.prompter.shown().isEmpty());
    }
}

// A run that falls due while the manager's download runs takes that
// download's results and publishes them; the download still ends as the
// manager's (its outcome and the baselines go to the window, once).
TEST(AutoUpdater, ARunWhileADownloadRunsPublishesItsResults) {
    Fixture f;
    f.publishToFolder();
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    QSignalSpy downloaded(&f.session, &PoolSession::resultsDownloaded);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
    ASSERT_TRUE(f.session.downloadResults(true));
    f.updater.RunAutoUpdateScript();
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_FALSE(filesIn(f.target.path()).isEmpty());
    EXPECT_EQ(f.doc.teamsLeft(), 16);
    ASSERT_EQ(downloaded.size(), 1);
    EXPECT_TRUE(downloaded.first().at(0).toBool());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.baselinesOffered, 1);
    EXPECT_EQ(finished.size(), 1);
}

TEST(AutoUpdater, ADownloadAskedForDuringARunIsRefusedAndTheRunKeepsItsOwn) {
    Fixture f;
    f.publishToFolder();
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    QSignalSpy downloaded(&f.session, &PoolSession::resultsDownloaded);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
    f.updater.RunAutoUpdateScript();
    ASSERT_TRUE(f.session.resultsDownload().running());
    EXPECT_FALSE(f.session.downloadResults(true));
    // The run's download ends as the run's: the site is written, and the
    // window is told nothing and offered nothing.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_FALSE(filesIn(f.target.path()).isEmpty());
    EXPECT_EQ(f.doc.teamsLeft(), 16);
    QCoreApplication::processEvents();
    EXPECT_TRUE(downloaded.isEmpty());
    EXPECT_EQ(f.baselinesOffered, 0);
}

TEST(AutoUpdater, ScheduleArmsTheTimersAndTurnsOff) {
    Fixture f;
    QSignalSpy states(&f.updater, &AutoUpdater::stateChanged);
    QString error;
    ASSERT_TRUE(f.updater.schedule(QStringLiteral("09:00:00"), QStringLiteral("90 minutes"),
                                   QStringLiteral("17:00:00"), &error));
    EXPECT_EQ(f.updater.state(), AutoUpdater::State::Scheduled);
    EXPECT_TRUE(f.updater.timerStartScript()->isActive());
    EXPECT_TRUE(f.updater.timerStartScript()->isSingleShot());
    EXPECT_EQ(f.updater.timerStartScript()->interval(), 1800000);
    EXPECT_EQ(f.updater.timerRunAutoUpdate()->interval(), 5400000);
    EXPECT_FALSE(f.updater.timerRunAutoUpdate()->isActive());
    EXPECT_EQ(f.updater.timerStopScript()->interval(), 30600000);

    // The start: one run, then repeating every interval until the stop.
    f.updater.timerStartScript_Action();
    EXPECT_EQ(f.updater.state(), AutoUpdater::State::Updating);
    EXPECT_TRUE(f.updater.running());
    EXPECT_FALSE(f.updater.timerStartScript()->isActive());
    EXPECT_TRUE(f.updater.timerRunAutoUpdate()->isActive());
    EXPECT_FALSE(f.updater.timerRunAutoUpdate()->isSingleShot());
    f.updater.timerStopScript_Action();
    EXPECT_EQ(f.updater.state(), AutoUpdater::State::Idle);
    EXPECT_FALSE(f.updater.timerRunAutoUpdate()->isActive());

    // Turning off before the start: no run at the start time.
    ASSERT_TRUE(f.updater.schedule(QStringLiteral("09:00:00"), QStringLiteral("15 minutes"),
                                   QStringLiteral("10:00:00"), &error));
    f.updater.turnOff();
    EXPECT_FALSE(f.updater.timerStartScript()->isActive());
    EXPECT_EQ(f.updater.state(), AutoUpdater::State::Idle);

    // Refused texts change nothing.
    EXPECT_FALSE(f.updater.schedule(QStringLiteral("09:00:00"), QStringLiteral("5 minutes"),
                                    QStringLiteral("10:00:00"), &error));
    EXPECT_EQ(error, "The update interval must be at least 15 minutes.");
    EXPECT_EQ(f.updater.state(), AutoUpdater::State::Idle);
    EXPECT_FALSE(f.updater.timerStartScript()->isActive());
}

TEST(AutoUpdater, AnFtpRunUploadsTheSiteUnattended) {
    FtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QDir().mkpath(server.root() + QStringLiteral("/www"));
    Fixture f;
    bool shown = false;
    f.updater.setShowFtpPage([&shown] { shown = true; });
    f.updater.setFtpLogin([&server] {
        FtpSession::Login l;
        l.server = QStringLiteral("127.0.0.1");
        l.port = server.port();
        l.user = FtpServer::kWriter;
        l.password = FtpServer::kWriterPassword;
        l.startFolder = QStringLiteral("/www");
        return l;
    });
    OneShotHttpServer results(httpReply("200 OK", resultsReply()));
    f.serveResults(results);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
    f.updater.RunAutoUpdateScript();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_EQ(finished.first().at(1).toString(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /www");
    // The pool session's site: the files its Build Website writes, with the
    // pool's standings; the list of its pages stays on this machine.
    QTemporaryDir local;
    ASSERT_TRUE(f.session.buildSite(local.path()).ok);
    EXPECT_EQ(QDir(server.root() + QStringLiteral("/www")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              filesIn(local.path()));
    QFile uploaded(server.root() + QStringLiteral("/www/PoolStandings.htm"));
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    const QByteArray standings = uploaded.readAll();
    EXPECT_TRUE(standings.contains("Ann"));
    EXPECT_TRUE(standings.contains("Bob"));
    EXPECT_EQ(f.session.ftpSession().state(), FtpSession::State::Closed);
    EXPECT_EQ(f.doc.store().GetString(PoolSettings::dontAskForPossibleOutcomes.name(), QString()), "False");
}

// The automatic updates against our web server, which the manager stores
// each round's results on.
class AutoUpdaterOnOurServer : public OurServerSuite {};

// Each run downloads the results once and refreshes the report tables once,
// through the session's one refresh (the one the Reports page shows), before
// the site is written from them.
TEST_F(AutoUpdaterOnOurServer, EachRunRefreshesTheReportsOnce) {
    Fixture f;
    ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
    f.publishToFolder();
    const QString name = QStringLiteral("Update_Refreshes");
    f.doc.rememberSettings([&name](FileClass &fc) { PoolSettings::resultsDbName.set(fc, name); });
    ReportRefresher &refresher = f.session.reportRefresher();
    QSignalSpy refreshed(&refresher, &ReportRefresher::refreshed);
    QSignalSpy building(&refresher, &ReportRefresher::building);
    QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
    struct Run {
        int rounds;
        int teamsLeft;
    };
    for (const Run run : {Run{1, 32}, Run{2, 16}, Run{2, 16}}) {
        SCOPED_TRACE(run.rounds);
        storeResults(name, run.rounds);
        refreshed.clear();
        building.clear();
        finished.clear();
        f.updater.RunAutoUpdateScript();
        ASSERT_TRUE(finished.wait(30000));
        ASSERT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
        EXPECT_EQ(f.doc.teamsLeft(), run.teamsLeft);
        EXPECT_EQ(refreshed.size(), 1);
        EXPECT_TRUE(building.isEmpty()); // nothing was refreshed off the thread besides
        EXPECT_FALSE(f.doc.scoresStale());
        EXPECT_FALSE(f.doc.reportsStale());
    }
    // The tables the last run made are current: a site built now refreshes nothing.
    QTemporaryDir again;
    ASSERT_TRUE(f.session.buildSite(again.path()).ok);
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_EQ(filesIn(f.target.path()), filesIn(again.path()));
}

// The stop time ends a run that has not begun to publish, as turning the
// updates off does; the one run of a schedule that stops at its start goes
// on. The run follows the manager's download, which our server holds on its
// way until the stop; the download stores its results either way.
TEST_F(AutoUpdaterOnOurServer, TheStopTimeEndsARunThatHasNotBegunToPublishButTheOneRun) {
    const struct {
        const char *what;
        const char *stop;
        bool publishes;
    } cases[] = {
        {"a stop time after the start", "09:30:00", false},
        {"a stop time equal to the start", "08:30:00", true},
    };
    const QString name = QStringLiteral("Update_Stops");
    storeResults(name, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
        f.publishToFolder();
        f.doc.rememberSettings([&name](FileClass &fc) { PoolSettings::resultsDbName.set(fc, name); });
        f.session.resultsDownload().setTimeout(120);
        QString error;
        ASSERT_TRUE(f.updater.schedule(QStringLiteral("08:30:00"), QStringLiteral("15 minutes"),
                                       QLatin1String(c.stop), &error))
            << error.toStdString();
        QSignalSpy downloaded(&f.session, &PoolSession::resultsDownloaded);
        QSignalSpy finished(&f.updater, &AutoUpdater::runFinished);
        const auto goOn = qScopeGuard([] { server->resume(); });
        ASSERT_TRUE(server->pause());
        ASSERT_TRUE(f.session.downloadResults(true));
        f.updater.timerStartScript_Action();
        ASSERT_TRUE(f.updater.running());
        f.updater.timerStopScript_Action();
        // The one run keeps the updates on until it has ended.
        EXPECT_EQ(f.updater.state(), c.publishes ? AutoUpdater::State::Updating : AutoUpdater::State::Idle);
        EXPECT_EQ(f.updater.running(), c.publishes);
        ASSERT_TRUE(server->resume());

        ASSERT_TRUE(downloaded.wait(60000));
        EXPECT_TRUE(downloaded.first().at(0).toBool());
        EXPECT_EQ(f.doc.teamsLeft(), 32);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().at(0).toBool(), c.publishes)
            << finished.first().at(1).toString().toStdString();
        EXPECT_EQ(f.updater.state(), AutoUpdater::State::Idle);
        if (c.publishes) {
            EXPECT_TRUE(QFile::exists(f.target.filePath(QStringLiteral("PoolStandings.htm"))));
        } else {
            EXPECT_EQ(finished.first().at(1).toString(),
                      "Automatic update: the updates reached their stop time; nothing was published.");
            EXPECT_TRUE(QDir(f.target.path()).isEmpty());
        }
    }
}

} // namespace
