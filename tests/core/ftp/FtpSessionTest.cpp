#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/ftp/FtpSession.h"
#include "core/ftp/UploadStaging.h"
#include "core/platform/AppPaths.h"
#include "support/FtpServer.h"
#include "support/LocalSockets.h"
#include "support/WaitingFifo.h"

namespace {

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

const QByteArray kPicture("GIF89a\r\n\x00\x01\n\r\xff", 13);

// A site writer for the tests: two pages with LF line ends, a style sheet,
// a picture, and a folder of its own (which is not sent). Counts its runs.
struct TestSite {
    int runs = 0;
    SiteBuilder builder() {
        return [this](const QString &folder) {
            ++runs;
            writeFile(folder + QStringLiteral("/index.htm"), "<html>\nnew\n</html>\n");
            writeFile(folder + QStringLiteral("/standings.htm"), "<p>1</p>\n");
            writeFile(folder + QStringLiteral("/styles.css"), "body{}\n");
            writeFile(folder + QStringLiteral("/logo.gif"), kPicture);
            writeFile(folder + QStringLiteral("/extra/inner.htm"), "no");
            return SiteBuildResult{true, QString()};
        };
    }
};

struct Session {
    FtpSession session;
    QSignalSpy listings{&session, &FtpSession::listingArrived};
    QSignalSpy errors{&session, &FtpSession::errorOccurred};
    QSignalSpy status{&session, &FtpSession::statusChanged};
    QSignalSpy finished{&session, &FtpSession::unattendedFinished};
    QString lastStatus() const { return status.isEmpty() ? QString() : status.last().at(0).toString(); }
    bool waitIdle(int ms = 20000) {
        QSignalSpy any(&session.client(), &FtpClient::operationCompleted);
        for (int i = 0; i < ms / 50; ++i) {
            if (session.client().IsIdle() && !session.uploadRunning() &&
                session.state() != FtpSession::State::LoggingIn) {
                UploadStaging::waitForRemovals(); // the work folder of an ended upload has gone too
                return true;
            }
            any.wait(50);
        }
        return false;
    }
};

class FtpSessionSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<FtpServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    static FtpSession::Login login(const QString &folder, const QString &user = FtpServer::kWriter,
                                   const QString &password = FtpServer::kWriterPassword) {
        FtpSession::Login l;
        l.server = QStringLiteral("127.0.0.1");
        l.port = server->port();
        l.user = user;
        l.password = password;
        l.startFolder = folder;
        return l;
    }
    static QString onServer(const QString &relative) { return server->root() + QLatin1Char('/') + relative; }

    static inline std::unique_ptr<FtpServer> server;
};

TEST_F(FtpSessionSuite, UploadsTheBuiltSiteInPlaceAndKeepsOtherFiles) {
    writeFile(onServer(QStringLiteral("site/index.htm")), "old page");
    writeFile(onServer(QStringLiteral("site/keep.txt")), "mine");
    writeFile(onServer(QStringLiteral("site/INDEX.HTM")), "other case");
    TestSite site;
    Session s;
    s.session.setSiteBuilder(site.builder());
    ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/site")), false));
    ASSERT_TRUE(s.listings.wait(10000));
    EXPECT_EQ(s.session.state(), FtpSession::State::LoggedIn);
    EXPECT_EQ(s.session.myPath(), "/site");

    s.session.UploadReports();
    ASSERT_TRUE(s.waitIdle());
    EXPECT_EQ(site.runs, 1);
    EXPECT_EQ(s.lastStatus(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /site");
    EXPECT_EQ(readFile(onServer(QStringLiteral("site/index.htm"))), "<html>\nnew\n</html>\n");
    EXPECT_EQ(readFile(onServer(QStringLiteral("site/styles.css"))), "body{}\n");
    EXPECT_EQ(readFile(onServer(QStringLiteral("site/logo.gif"))), kPicture);
    EXPECT_EQ(readFile(onServer(QStringLiteral("site/keep.txt"))), "mine");
    EXPECT_EQ(readFile(onServer(QStringLiteral("site/INDEX.HTM"))), "other case");
    EXPECT_FALSE(QFile::exists(onServer(QStringLiteral("site/extra"))));
    // No upload leftovers, and the list was read again.
    const QStringList names = QDir(onServer(QStringLiteral("site"))).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(names.filter(QStringLiteral(".tallyhouse-part")), QStringList());
    EXPECT_GE(s.listings.size(), 2);
    EXPECT_TRUE(s.errors.isEmpty());
}

// The site goes through the upload the application runs: a file whose name
// is one of text mode's (pages, style sheets, scripts, a name "txt" without a
// dot) arrives with each line end converted once, into the server's own (LF),
// whether it was CR LF or LF; a picture arrives byte for byte.
TEST_F(FtpSessionSuite, SitePagesGoInTextModeAndPicturesByteForByte) {
    const struct {
        const char *name;
        QByteArray built;
        QByteArray received;
    } files[] = {
        {"index.htm", "<html>\n<body>LF</body>\n</html>\n", "<html>\n<body>LF</body>\n</html>\n"},
        {"standings.htm", "<html>\r\n<body>CR LF</body>\r\n</html>\r\n",
         "<html>\n<body>CR LF</body>\n</html>\n"},
        {"picks.xml", "<a>\r\n<b>mixed\n</b>\rlone CR\n", "<a>\n<b>mixed\n</b>\rlone CR\n"},
        {"brackets.js", "var a = 1;\r\nvar b = 2;", "var a = 1;\nvar b = 2;"},
        {"styles.css", "body{}\r\n\r\n", "body{}\n\n"},
        {"txt", "a\r\nb\r\n", "a\nb\n"},
        {"logo.gif", kPicture, kPicture},
        {"scores.dat", "1\r\n2\n", "1\r\n2\n"},
    };
    writeFile(onServer(QStringLiteral("modes/standings.htm")), "old\n");
    Session s;
    s.session.setSiteBuilder([&files](const QString &folder) {
        for (const auto &f : files)
            writeFile(folder + u'/' + QLatin1String(f.name), f.built);
        return SiteBuildResult{true, QString()};
    });
    ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/modes")), false));
    ASSERT_TRUE(s.listings.wait(10000));
    s.session.UploadReports();
    ASSERT_TRUE(s.waitIdle());
    EXPECT_EQ(s.lastStatus(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /modes");
    for (const auto &f : files)
        EXPECT_EQ(readFile(onServer(QStringLiteral("modes/") + QLatin1String(f.name))), f.received) << f.name;
    EXPECT_EQ(QDir(onServer(QStringLiteral("modes"))).entryList(QDir::Files | QDir::Hidden).size(),
              qsizetype(std::size(files)));
}

// A lock file as a process that has ended left it: Qt's own format, with the
// id of a finished child process.
void writeDeadLock(const QString &lockPath) {
    QTemporaryDir scratch;
    QLockFile sample(scratch.filePath(QStringLiteral("sample.lock")));
    ASSERT_TRUE(sample.tryLock(0));
    QFile file(scratch.filePath(QStringLiteral("sample.lock")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    // A child that ends at once, reaped here; fork rather than QProcess, whose
    // handling of an ended child blinds ThreadSanitizer (support/ServerProcess.h).
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    lines[0] = QByteArray::number(pid);
    writeFile(lockPath, lines.join('\n'));
}

TEST_F(FtpSessionSuite, TheNextUploadClearsWhatKilledUploadsLeft) {
    const QDir temp(UploadStaging::userFolder(AppPaths::temporaryFolder()));
    // Two killed uploads: their folders and locks.
    for (const char *name : {"Tallyhouse-upload-killed1", "Tallyhouse-upload-killed2"}) {
        writeFile(temp.filePath(QLatin1String(name) + QStringLiteral("/index.htm")), QByteArray(100000, 'x'));
        writeDeadLock(temp.filePath(QLatin1String(name) + QStringLiteral(".lock")));
    }
    // An upload running now in another session, and files that are not ours.
    QLockFile running(temp.filePath(QStringLiteral("Tallyhouse-upload-running.lock")));
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0));
    writeFile(temp.filePath(QStringLiteral("Tallyhouse-upload-running/index.htm")), "running");
    writeFile(temp.filePath(QStringLiteral("Tallyhouse-site-other/index.htm")), "other");

    QDir().mkpath(onServer(QStringLiteral("litter")));
    Session s;
    QString stagedIn;
    s.session.setSiteBuilder([&](const QString &folder) {
        stagedIn = folder;
        // Clearing meanwhile leaves the folder of this run alone.
        EXPECT_EQ(UploadStaging::clearStale(temp.path()), 0);
        writeFile(folder + QStringLiteral("/index.htm"), "page");
        return SiteBuildResult{true, QString()};
    });
    ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/litter")), false));
    ASSERT_TRUE(s.listings.wait(10000));
    s.session.UploadReports();
    ASSERT_TRUE(s.waitIdle());
    EXPECT_EQ(readFile(onServer(QStringLiteral("litter/index.htm"))), "page");
    EXPECT_EQ(QFileInfo(stagedIn).absolutePath(), temp.absolutePath());

    const QStringList left = temp.entryList({QStringLiteral("Tallyhouse-*")},
                                            QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{"Tallyhouse-site-other", "Tallyhouse-upload-running",
                                 "Tallyhouse-upload-running.lock"}));
    QDir(temp.filePath(QStringLiteral("Tallyhouse-upload-running"))).removeRecursively();
    QDir(temp.filePath(QStringLiteral("Tallyhouse-site-other"))).removeRecursively();
}

// What is at the name of this user's folder of the temporary folder, the
// home of the upload's work folders.
struct UserFolder {
    QString path = UploadStaging::userFolder(AppPaths::temporaryFolder());
    QByteArray name = QFile::encodeName(path);
    void clear() const {
        const QFileInfo at(path);
        if (at.isSymLink() || !at.isDir())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    }
    // The fresh folders that runs made beside it.
    static QStringList fresh() {
        return QDir(AppPaths::temporaryFolder())
            .entryList({QStringLiteral("Tallyhouse-%1-*").arg(::geteuid())},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// The work folders live in this user's own folder of the temporary folder.
// Any user may take its name first: with a link, a file or a FIFO there, a
// folder that others can write in or another user's folder, the upload works
// in a fresh folder of this user alone instead, sends the site, and leaves
// neither that folder behind nor anything at the taken name changed. Once the
// name is free, the folder is made for this user alone and used again.
TEST_F(FtpSessionSuite, UploadsGoOnWhenTheUserFolderIsTaken) {
    const UserFolder mine;
    EXPECT_EQ(QFileInfo(mine.path).fileName(), QStringLiteral("Tallyhouse-") + QString::number(::geteuid()));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    std::unique_ptr<WaitingFifo> fifo;
    const struct {
        const char *what;
        std::function<bool()> make;
        bool needsRoot;
    } cases[] = {
        {"a link to a folder", [&] { return QFile::link(elsewhere.path(), mine.path); }, false},
        {"a file",
         [&] {
             writeFile(mine.path, "x");
             return QFileInfo(mine.path).isFile();
         },
         false},
        {"a FIFO",
         [&] {
             fifo = std::make_unique<WaitingFifo>(mine.path, std::chrono::seconds(10));
             return fifo->made();
         },
         false},
        {"a folder anyone can write in",
         [&] { return QDir().mkdir(mine.path) && ::chmod(mine.name.constData(), 0777) == 0; }, false},
        {"a folder its group can write in",
         [&] { return QDir().mkdir(mine.path) && ::chmod(mine.name.constData(), 0770) == 0; }, false},
        {"another user's folder",
         [&] { return QDir().mkdir(mine.path) && ::chown(mine.name.constData(), 65534, 65534) == 0; }, true},
    };
    const QString served = onServer(QStringLiteral("taken"));
    QDir().mkpath(served);
    TestSite site;
    Session s;
    QString stagedIn;
    s.session.setSiteBuilder([&](const QString &folder) {
        stagedIn = folder;
        return site.builder()(folder);
    });
    ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/taken")), false));
    ASSERT_TRUE(s.listings.wait(10000));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a folder away
        mine.clear();
        ASSERT_TRUE(c.make());
        struct stat planted {};
        ASSERT_EQ(::lstat(mine.name.constData(), &planted), 0);
        QDir(served).removeRecursively();
        QDir().mkpath(served);
        const int runs = site.runs;

        s.session.UploadReports();
        ASSERT_TRUE(s.waitIdle());
        EXPECT_EQ(s.lastStatus(),
                  "All Selected Reports have been uploaded to the following FTP Server Path: /taken");
        EXPECT_EQ(site.runs, runs + 1);
        EXPECT_EQ(readFile(served + QStringLiteral("/index.htm")), "<html>\nnew\n</html>\n");
        EXPECT_EQ(readFile(served + QStringLiteral("/logo.gif")), kPicture);
        // Built in a folder of this user alone, not under the taken name.
        const QString fresh = QFileInfo(stagedIn).absolutePath();
        EXPECT_EQ(QFileInfo(fresh).absolutePath(), QDir(AppPaths::temporaryFolder()).absolutePath());
        EXPECT_TRUE(QFileInfo(fresh).fileName().startsWith(QStringLiteral("Tallyhouse-%1-").arg(::geteuid())))
            << fresh.toStdString();
        EXPECT_EQ(UserFolder::fresh(), QStringList());
        // The taken name is left as it was.
        struct stat after {};
        ASSERT_EQ(::lstat(mine.name.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_mode, planted.st_mode);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        if (fifo) {
            fifo->stop();
            EXPECT_FALSE(fifo->waited());
            fifo.reset();
        }
    }

    mine.clear();
    s.session.UploadReports();
    ASSERT_TRUE(s.waitIdle());
    EXPECT_EQ(s.lastStatus(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /taken");
    EXPECT_EQ(QFileInfo(stagedIn).absolutePath(), QFileInfo(mine.path).absoluteFilePath());
    struct stat made {};
    ASSERT_EQ(::lstat(mine.name.constData(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0700u);
}

// A run killed while it worked in a fresh folder of its own leaves it behind;
// the next upload removes it, whether it needs a fresh folder itself or works
// in this user's folder as usual, and leaves the folders of runs still at
// work, and anything not this user's alone, as they are.
TEST_F(FtpSessionSuite, AnUploadClearsTheFreshFolderOfAKilledRun) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "the user folder taken" : "the user folder usable");
        const UserFolder mine;
        mine.clear();
        if (taken)
            writeFile(mine.path, "taken");
        const QDir temp(AppPaths::temporaryFolder());
        const QString prefix = QStringLiteral("Tallyhouse-%1-").arg(::geteuid());
        const QString killed = temp.filePath(prefix + QStringLiteral("killed"));
        const QString running = temp.filePath(prefix + QStringLiteral("runnin"));
        const QString open = temp.filePath(prefix + QStringLiteral("opened"));
        for (const QString &folder : {killed, running, open}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
            writeFile(folder + QStringLiteral("/Tallyhouse-upload-a/index.htm"), QByteArray(100000, 'x'));
            writeDeadLock(folder + QStringLiteral("/Tallyhouse-upload-a.lock"));
        }
        // Others can write in this one: never looked into.
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        // A run at work in this one.
        QFile::remove(running + QStringLiteral("/Tallyhouse-upload-a.lock"));
        QLockFile held(running + QStringLiteral("/Tallyhouse-upload-a.lock"));
        held.setStaleLockTime(0);
        ASSERT_TRUE(held.tryLock(0));

        const QString served = onServer(QStringLiteral("killed"));
        QDir(served).removeRecursively();
        QDir().mkpath(served);
        TestSite site;
        Session s;
        QString stagedIn;
        s.session.setSiteBuilder([&](const QString &folder) {
            stagedIn = folder;
            return site.builder()(folder);
        });
        ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/killed")), false));
        ASSERT_TRUE(s.listings.wait(10000));
        s.session.UploadReports();
        ASSERT_TRUE(s.waitIdle());
        EXPECT_EQ(s.lastStatus(),
                  "All Selected Reports have been uploaded to the following FTP Server Path: /killed");
        EXPECT_EQ(QDir(served).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"index.htm", "logo.gif", "standings.htm", "styles.css"}));
        EXPECT_EQ(QFileInfo(QFileInfo(stagedIn).absolutePath()).fileName() == QFileInfo(mine.path).fileName(),
                  !taken)
            << stagedIn.toStdString();

        EXPECT_EQ(UserFolder::fresh(),
                  (QStringList{prefix + QStringLiteral("opened"), prefix + QStringLiteral("runnin")}));
        EXPECT_EQ(readFile(running + QStringLiteral("/Tallyhouse-upload-a/index.htm")),
                  QByteArray(100000, 'x'));
        EXPECT_EQ(readFile(open + QStringLiteral("/Tallyhouse-upload-a/index.htm")), QByteArray(100000, 'x'));
        held.unlock();
        QDir(running).removeRecursively();
        QDir(open).removeRecursively();
        QDir(killed).removeRecursively();
        mine.clear();
    }
}

// A login asked for while the site is being sent (the page's or an unattended
// one) is refused at once and leaves the upload going: every file arrives.
// The server is held still from the start of the sending until both were asked.
TEST_F(FtpSessionSuite, ALoginAskedForWhileTheSiteIsSentLeavesTheUploadGoing) {
    const QString served = onServer(QStringLiteral("busy"));
    QDir().mkpath(served);
    TestSite site;
    Session s;
    s.session.setSiteBuilder(site.builder());
    ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/busy")), false));
    ASSERT_TRUE(s.listings.wait(10000));
    bool held = false;
    const auto release = qScopeGuard([] { server->resume(); });
    QObject pass;
    QObject::connect(&s.session, &FtpSession::statusChanged, &pass, [&held](const QString &text) {
        if (!held && text.startsWith(QLatin1String("Uploading ")))
            held = server->pause();
    });
    s.session.UploadReports();
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 20000));

    EXPECT_FALSE(s.session.StartSession(login(QStringLiteral("/busy")), true));
    ASSERT_EQ(s.finished.size(), 1);
    EXPECT_FALSE(s.finished.first().at(0).toBool());
    EXPECT_EQ(s.finished.first().at(1).toString(),
              "Login Failure: The FTP connection is busy with another operation.");
    EXPECT_FALSE(s.session.StartSession(login(QStringLiteral("/")), false));
    ASSERT_EQ(s.errors.size(), 1);
    EXPECT_EQ(s.errors.first().at(1).toString(), "The FTP connection is busy with another operation.");
    EXPECT_TRUE(s.session.uploadRunning());
    EXPECT_EQ(s.session.state(), FtpSession::State::LoggedIn);
    ASSERT_TRUE(server->resume());

    ASSERT_TRUE(s.waitIdle());
    EXPECT_EQ(s.lastStatus(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /busy");
    EXPECT_EQ(QDir(served).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"index.htm", "logo.gif", "standings.htm", "styles.css"}));
    EXPECT_EQ(s.session.state(), FtpSession::State::LoggedIn);
    EXPECT_EQ(s.finished.size(), 1);
    EXPECT_EQ(site.runs, 1);
}

// An unattended login asked for while the page's transfer runs waits for the
// connection: until the transfer and the listing after it have ended, until
// the manager disconnects, or until the transfer fails. Then the run logs in,
// sends the site and ends with its one summary. A second one asked for
// meanwhile takes the place of the first, which ends with its summary at
// once. The server is held still from before the transfer is asked for until
// the logins were asked for.
TEST_F(FtpSessionSuite, AnUnattendedLoginWaitsForThePagesTransfer) {
    QByteArray big(4 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 7919) >> 5);
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString source = local.filePath(QStringLiteral("big.dat"));
    writeFile(source, big);
    enum class End { Completes, Disconnected, TimesOut, AskedAgain };
    const struct {
        const char *what;
        End end;
        QStringList events;
    } cases[] = {
        {"the transfer ends", End::Completes, {"transfer ended", "listed", "run logs in"}},
        {"the manager disconnects", End::Disconnected, {"run logs in"}},
        {"the transfer times out", End::TimesOut, {"timed out", "run logs in"}},
        {"a second login asked for", End::AskedAgain, {"transfer ended", "listed", "run logs in"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QStringLiteral("/waits%1").arg(++n);
        QDir().mkpath(onServer(folder));
        TestSite site;
        Session s;
        s.session.setSiteBuilder(site.builder());
        if (c.end == End::TimesOut)
            s.session.client().setTimeout(1);
        ASSERT_TRUE(s.session.StartSession(login(folder), false));
        ASSERT_TRUE(s.listings.wait(10000));
        QStringList events;
        QObject pass;
        QObject::connect(&s.session.client(), &FtpClient::fileComplete, &pass,
                         [&events] { events << QStringLiteral("transfer ended"); });
        QObject::connect(&s.session, &FtpSession::listingArrived, &pass,
                         [&events] { events << QStringLiteral("listed"); });
        QObject::connect(&s.session.client(), &FtpClient::timedOut, &pass, [&events, &s] {
            events << QStringLiteral("timed out");
            // The run's own login and sending are given the usual time.
            s.session.client().setTimeout(FtpClient::kDefaultTimeoutSeconds);
            server->resume();
        });
        QObject::connect(&s.session, &FtpSession::stateChanged, &pass, [&events](FtpSession::State state) {
            if (state == FtpSession::State::LoggingIn)
                events << QStringLiteral("run logs in");
        });
        const auto release = qScopeGuard([] { server->resume(); });
        ASSERT_TRUE(server->pause());
        ASSERT_TRUE(s.session.client().UploadFile(source, s.session.myPath(), QStringLiteral("big.dat"),
                                                  false, true));
        EXPECT_TRUE(s.session.StartSession(login(folder), true));
        EXPECT_EQ(s.session.state(), FtpSession::State::LoggedIn);
        EXPECT_FALSE(s.session.client().IsIdle());
        if (c.end == End::Disconnected)
            s.session.DisconnectSession();
        const qsizetype summaries = c.end == End::AskedAgain ? 2 : 1;
        if (c.end == End::AskedAgain) {
            EXPECT_TRUE(s.session.StartSession(login(folder), true));
            ASSERT_EQ(s.finished.size(), 1);
            EXPECT_FALSE(s.finished.first().at(0).toBool());
            EXPECT_EQ(s.finished.first().at(1).toString(),
                      "The FTP session was disconnected before the web site was uploaded.");
            EXPECT_EQ(s.session.state(), FtpSession::State::LoggedIn);
        }
        if (c.end != End::TimesOut) {
            ASSERT_TRUE(server->resume());
        }

        ASSERT_TRUE(QTest::qWaitFor([&] { return s.finished.size() >= summaries; }, 60000));
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(s.finished.last().at(0).toBool()) << s.finished.last().at(1).toString().toStdString();
        EXPECT_EQ(s.finished.last().at(1).toString(),
                  "All Selected Reports have been uploaded to the following FTP Server Path: " + folder);
        EXPECT_EQ(readFile(onServer(folder + QStringLiteral("/standings.htm"))), "<p>1</p>\n");
        EXPECT_EQ(site.runs, 1);
        EXPECT_EQ(s.session.state(), FtpSession::State::Closed);
        if (c.end == End::Completes || c.end == End::AskedAgain) {
            EXPECT_TRUE(readFile(onServer(folder + QStringLiteral("/big.dat"))) == big);
            EXPECT_TRUE(s.errors.isEmpty());
        }
        if (c.end == End::TimesOut) {
            EXPECT_EQ(s.errors.size(), 1);
            EXPECT_EQ(s.errors.value(0).value(0).toString(), "Connection closed");
        }
        // One summary each: nothing else ends the run later.
        ASSERT_TRUE(s.waitIdle());
        EXPECT_EQ(s.finished.size(), summaries);
    }
}

TEST_F(FtpSessionSuite, FailedUploadsAreCountedAndNeverRemoveLivePages) {
    writeFile(onServer(QStringLiteral("live/index.htm")), "live page");
    QDir().mkpath(onServer(QStringLiteral("live/styles.css/inside")));
    TestSite site;

    // A folder where the site has a file is neither deleted nor replaced.
    Session writer;
    writer.session.setSiteBuilder(site.builder());
    writer.session.StartSession(login(QStringLiteral("/live")), false);
    ASSERT_TRUE(writer.listings.wait(10000));
    writer.session.UploadReports();
    ASSERT_TRUE(writer.waitIdle());
    EXPECT_TRUE(writer.lastStatus().startsWith(
        QLatin1String("1 of 4 files could not be uploaded to /live. styles.css: ")))
        << writer.lastStatus().toStdString();
    EXPECT_TRUE(QFileInfo(onServer(QStringLiteral("live/styles.css/inside"))).isDir());
    EXPECT_EQ(readFile(onServer(QStringLiteral("live/index.htm"))), "<html>\nnew\n</html>\n");

    // The read-only user can change nothing: every file fails, the live page stays.
    writeFile(onServer(QStringLiteral("live/index.htm")), "live page");
    Session reader;
    reader.session.setSiteBuilder(site.builder());
    reader.session.StartSession(
        login(QStringLiteral("/live"), FtpServer::kReader, FtpServer::kReaderPassword), false);
    ASSERT_TRUE(reader.listings.wait(10000));
    reader.session.UploadReports();
    ASSERT_TRUE(reader.waitIdle());
    EXPECT_TRUE(reader.lastStatus().startsWith(QLatin1String("4 of 4 files could not be uploaded to /live.")))
        << reader.lastStatus().toStdString();
    EXPECT_EQ(readFile(onServer(QStringLiteral("live/index.htm"))), "live page");
}

TEST_F(FtpSessionSuite, UnattendedSessionUploadsThenDisconnectsWithOneSummary) {
    QDir().mkpath(onServer(QStringLiteral("auto")));
    TestSite site;
    Session s;
    s.session.setSiteBuilder(site.builder());
    ASSERT_TRUE(s.session.StartSession(login(QStringLiteral("/auto")), true));
    ASSERT_TRUE(s.finished.wait(20000));
    EXPECT_TRUE(s.finished.first().at(0).toBool());
    EXPECT_EQ(s.finished.first().at(1).toString(),
              "All Selected Reports have been uploaded to the following FTP Server Path: /auto");
    EXPECT_EQ(s.session.state(), FtpSession::State::Closed);
    EXPECT_TRUE(s.listings.isEmpty()); // the list keeps its rows
    EXPECT_TRUE(s.errors.isEmpty());
    EXPECT_EQ(readFile(onServer(QStringLiteral("auto/standings.htm"))), "<p>1</p>\n");

    // A refused unattended login shows no error sheet either.
    Session refused;
    refused.session.setSiteBuilder(site.builder());
    refused.session.StartSession(login(QStringLiteral("/auto"), FtpServer::kWriter, QStringLiteral("bad")),
                                 true);
    ASSERT_TRUE(refused.finished.wait(10000));
    EXPECT_FALSE(refused.finished.first().at(0).toBool());
    EXPECT_TRUE(refused.finished.first().at(1).toString().startsWith(QLatin1String("Login Failure: 530")));
    EXPECT_TRUE(refused.errors.isEmpty());
    EXPECT_EQ(site.runs, 1);
}

TEST_F(FtpSessionSuite, LoginFailuresShowTheirSheets) {
    const struct {
        const char *user;
        const char *password;
        bool anonymous;
        const char *title;
        const char *messageStart;
    } cases[] = {
        {"writer", "bad", false, "Login Failure", "530 "},
        {"", "", false, "Login Failure", "Enter a user name, or tick \"Anonymous Login\""},
    };
    for (const auto &c : cases) {
        Session s;
        FtpSession::Login l =
            login(QStringLiteral("/"), QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        l.anonymous = c.anonymous;
        s.session.StartSession(l, false);
        if (s.errors.isEmpty()) {
            ASSERT_TRUE(s.errors.wait(10000));
        }
        EXPECT_EQ(s.errors.first().at(0).toString(), QString::fromLatin1(c.title));
        EXPECT_TRUE(s.errors.first().at(1).toString().startsWith(QString::fromLatin1(c.messageStart)))
            << s.errors.first().at(1).toString().toStdString();
        EXPECT_EQ(s.session.state(), FtpSession::State::Closed);
    }

    // With the box ticked, an empty user name logs in anonymously.
    Session anonymous;
    FtpSession::Login l = login(QStringLiteral("/"), QString(), QString());
    l.anonymous = true;
    anonymous.session.StartSession(l, false);
    ASSERT_TRUE(anonymous.listings.wait(10000));
    EXPECT_EQ(anonymous.session.state(), FtpSession::State::LoggedIn);

    Session closed;
    FtpSession::Login toClosed = login(QStringLiteral("/"));
    toClosed.port = LocalSockets::freePort();
    closed.session.StartSession(toClosed, false);
    ASSERT_TRUE(closed.errors.wait(10000));
    EXPECT_EQ(closed.errors.first().at(0).toString(), "Connection Lost");
    EXPECT_EQ(closed.errors.first().at(1).toString(), "A TCP Error 7 was encountered.");

    SilentListener silent;
    Session waiting;
    waiting.session.client().setTimeout(1);
    FtpSession::Login toSilent = login(QStringLiteral("/"));
    toSilent.port = silent.port();
    waiting.session.StartSession(toSilent, false);
    ASSERT_TRUE(waiting.errors.wait(10000));
    EXPECT_EQ(waiting.errors.first().at(0).toString(), "Connection closed");
    EXPECT_EQ(waiting.errors.first().at(1).toString(), "The server exceeded the 1 second timeout.");
}

TEST_F(FtpSessionSuite, UploadWithoutConnectionBuildsNothing) {
    TestSite site;
    Session s;
    s.session.setSiteBuilder(site.builder());
    s.session.UploadReports();
    EXPECT_EQ(s.lastStatus(), "Not connected to server. Make sure FTP settings are correct.");
    EXPECT_EQ(site.runs, 0);
}

} // namespace
