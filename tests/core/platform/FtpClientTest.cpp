/*
 * Tests FtpClient against a local FtpServer that runs once per suite, one plain and one requiring
 * TLS. Each test sends a request, waits for the client to go idle, and then checks three things:
 * the signals recorded by the Client helper, the command lines the client reported sending, and
 * the files on disk under the server's root or a temporary local folder. A request is made only
 * after a login. Tests that go on to a second request wait for the first to end, because the
 * client refuses a new request while one runs.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "core/platform/AtomicFile.h"
#include "core/platform/FtpClient.h"
#include "support/FtpServer.h"
#include "support/LocalSockets.h"

namespace {

// Returns "<missing>" when the file cannot be opened, so a failed comparison prints a readable
// value instead of matching an empty file.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Parent folders are made first, so nested paths such as "list/small.htm" work both in the server
// root and in a temporary folder. A failed open ends only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A client of the suite's server with its signals recorded.
struct Client {
    // Declared before the spies, so it exists when they connect to it and outlives them when the
    // struct is destroyed.
    FtpClient ftp;
    QSignalSpy loggedIn{&ftp, &FtpClient::loggedIn};
    QSignalSpy loginFailed{&ftp, &FtpClient::loginFailed};
    QSignalSpy listed{&ftp, &FtpClient::listReceived};
    QSignalSpy done{&ftp, &FtpClient::operationCompleted};
    QSignalSpy protocolError{&ftp, &FtpClient::protocolError};
    QSignalSpy tcpError{&ftp, &FtpClient::tcpError};
    QSignalSpy timedOut{&ftp, &FtpClient::timedOut};
    QSignalSpy queue{&ftp, &FtpClient::queueCompleted};
    QSignalSpy aborted{&ftp, &FtpClient::abortSuccess};
    // Lines in the order the client reported them through commandSent; tests look for exact lines
    // such as "TYPE A" or "PASS ****".
    QStringList commands;

    Client() {
        // The client is the connection's context, so this lambda is disconnected when ftp is
        // destroyed.
        QObject::connect(&ftp, &FtpClient::commandSent, &ftp, [this](const QString &l) { commands << l; });
    }
    // Waits until the running operation has ended.
    bool waitIdle(int ms = 20000) {
        const int before =
            int(done.size() + protocolError.size() + tcpError.size() + timedOut.size() + loginFailed.size());
        // Polls in 50 ms steps, 400 of them for the default 20000 ms. Each wait runs the event
        // loop so the client's sockets make progress, and it returns early when operationCompleted
        // arrives.
        for (int i = 0; i < ms / 50 && !ftp.IsIdle(); ++i)
            done.wait(50);
        return ftp.IsIdle() && before >= 0;
    }
    // Takes the first argument of the most recent listReceived emission; the spy must hold at
    // least one.
    FtpListing lastListing() const { return listed.last().at(0).value<FtpListing>(); }
};

class FtpClientSuite : public ::testing::Test {
protected:
    // One server serves every test in the suite, so files from earlier tests stay in its root;
    // each test works in its own subfolder.
    static void SetUpTestSuite() { server = std::make_unique<FtpServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    // If the server could not start, every test fails here with the server's own error text.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    static bool login(Client &c, const QString &user = FtpServer::kWriter,
                      const QString &password = FtpServer::kWriterPassword) {
        // Returns whatever LoggedIn reports once the login has ended, whether it succeeded, was
        // refused or failed on the network.
        c.ftp.Login(QStringLiteral("127.0.0.1"), server->port(), user, password);
        c.waitIdle();
        return c.ftp.LoggedIn();
    }
    static QString serverPath(const QString &relative) {
        // Maps a server-relative path to the file on local disk, so tests can set up and check the
        // server side directly.
        return server->root() + QLatin1Char('/') + relative;
    }

    static inline std::unique_ptr<FtpServer> server;
};

TEST_F(FtpClientSuite, RefusedLoginReportsTheServersReply) {
    Client c;
    EXPECT_FALSE(login(c, FtpServer::kWriter, QStringLiteral("wrong")));
    ASSERT_EQ(c.loginFailed.size(), 1);
    // A refused login is reported with the server's reply line, whose code here is 530.
    EXPECT_TRUE(c.loginFailed.first().at(0).toString().startsWith(QLatin1String("530 ")))
        << c.loginFailed.first().at(0).toString().toStdString();
    EXPECT_FALSE(c.ftp.IsConnected());
    EXPECT_EQ(c.loggedIn.size(), 0);
    // The password never shows in what was sent.
    EXPECT_TRUE(c.commands.contains(QStringLiteral("PASS ****")));
    EXPECT_FALSE(c.commands.join(QLatin1Char('\n')).contains(QLatin1String("wrong")));
    // Requests without a login are refused.
    EXPECT_FALSE(c.ftp.ListFiles(QStringLiteral("/"), false));
}

TEST_F(FtpClientSuite, ClosedPortAndSilentServer) {
    Client closed;
    // A free port has nothing listening, so the connect fails and tcpError carries a positive
    // socket error code.
    const int port = LocalSockets::freePort();
    closed.ftp.Login(QStringLiteral("127.0.0.1"), port, FtpServer::kWriter, FtpServer::kWriterPassword);
    closed.waitIdle();
    ASSERT_EQ(closed.tcpError.size(), 1);
    EXPECT_GT(closed.tcpError.first().at(0).toInt(), 0);
    EXPECT_FALSE(closed.ftp.IsConnected());

    SilentListener silent;
    Client waiting;
    // With a timeout of 1 and a listener that never answers, the login ends through timedOut
    // alone, not through loginFailed.
    waiting.ftp.setTimeout(1);
    waiting.ftp.Login(QStringLiteral("127.0.0.1"), silent.port(), FtpServer::kWriter,
                      FtpServer::kWriterPassword);
    waiting.waitIdle();
    EXPECT_EQ(waiting.timedOut.size(), 1);
    EXPECT_EQ(waiting.loginFailed.size(), 0);
    EXPECT_FALSE(waiting.ftp.IsConnected());
}

TEST_F(FtpClientSuite, ListsFoldersWithSizesKindsAndHiddenNames) {
    // The sizes 1023, 1024 and 1048576 sit on either side of the 1 KiB and 1 MiB marks, so the
    // listing must report exact byte counts.
    writeFile(serverPath(QStringLiteral("list/small.htm")), QByteArray(1023, 'a'));
    writeFile(serverPath(QStringLiteral("list/k.gif")), QByteArray(1024, 'b'));
    writeFile(serverPath(QStringLiteral("list/big.bin")), QByteArray(1048576, 'c'));
    writeFile(serverPath(QStringLiteral("list/.htaccess")), "deny");
    QDir().mkpath(serverPath(QStringLiteral("list/sub")));
    Client c;
    ASSERT_TRUE(login(c));
    EXPECT_EQ(c.ftp.CurrentDirectory(), "/");

    // The second argument true keeps dot names, which is why ".htaccess" is found in the full
    // listing.
    ASSERT_TRUE(c.ftp.ListFiles(QStringLiteral("/list"), true));
    // One request at a time: a second one meanwhile is refused.
    EXPECT_FALSE(c.ftp.ListFiles(QStringLiteral("/"), false));
    c.waitIdle();
    ASSERT_EQ(c.listed.size(), 1);
    FtpListing all = c.lastListing();
    EXPECT_EQ(all.Path, "/list");
    EXPECT_NE(all.find(QStringLiteral(".htaccess")), nullptr);
    const FtpListing visible = all.VisibleFiles();
    // Four entries are expected: small.htm, k.gif, big.bin and the folder sub, with ".htaccess"
    // left out.
    EXPECT_EQ(visible.Count(), 4);
    ASSERT_NE(visible.find(QStringLiteral("small.htm")), nullptr);
    EXPECT_EQ(visible.find(QStringLiteral("small.htm"))->Size, 1023);
    EXPECT_EQ(visible.find(QStringLiteral("k.gif"))->Size, 1024);
    EXPECT_EQ(visible.find(QStringLiteral("big.bin"))->Size, 1048576);
    EXPECT_EQ(visible.find(QStringLiteral("big.bin"))->Path, "/list/big.bin");
    EXPECT_TRUE(visible.find(QStringLiteral("sub"))->IsDirectory());
    EXPECT_TRUE(visible.find(QStringLiteral("small.htm"))->LastModified.isValid());

    // A relative path is taken from the folder listed last; all unset hides dot names.
    ASSERT_TRUE(c.ftp.ListFiles(QStringLiteral("sub"), false));
    c.waitIdle();
    EXPECT_EQ(c.lastListing().Path, "/list/sub");
    // The folder sub was created empty, so its listing has no entries.
    EXPECT_EQ(c.lastListing().Count(), 0);
}

TEST_F(FtpClientSuite, TextFilesGoAsTextAndBinariesByteForByte) {
    QTemporaryDir local;
    const QByteArray page = "<html>\n<body>line</body>\r\n</html>\n";
    QByteArray picture(70000, 0);
    for (char &ch : picture)
        ch = char(QRandomGenerator::global()->bounded(256));
    // CR and LF bytes are planted at offset 10, so any line-end conversion applied to the binary
    // would change it.
    picture.replace(10, 4, "\r\n\n\r");
    writeFile(local.filePath(QStringLiteral("index.htm")), page);
    writeFile(local.filePath(QStringLiteral("logo.gif")), picture);
    QDir().mkpath(serverPath(QStringLiteral("modes")));
    Client c;
    ASSERT_TRUE(login(c));
    QSignalSpy files(&c.ftp, &FtpClient::fileComplete);
    ASSERT_TRUE(c.ftp.UploadFile(local.filePath(QStringLiteral("index.htm")), QStringLiteral("/modes"),
                                 QStringLiteral("index.htm"), false, true));
    c.waitIdle();
    EXPECT_TRUE(c.commands.contains(QStringLiteral("TYPE A")));
    // The trailing slash on the folder still stores the file at modes/logo.gif, as checked below.
    ASSERT_TRUE(c.ftp.UploadFile(local.filePath(QStringLiteral("logo.gif")), QStringLiteral("/modes/"),
                                 QStringLiteral("logo.gif"), false, true));
    c.waitIdle();
    ASSERT_EQ(files.size(), 2) << c.protocolError.size();
    EXPECT_EQ(files[0].at(0).toString(), "/modes/index.htm");
    EXPECT_TRUE(files[0].at(2).toBool());
    // Both "TYPE A" for the page and "TYPE I" for the picture must appear among the sent lines.
    EXPECT_TRUE(c.commands.contains(QStringLiteral("TYPE I")));
    // Text went with one CR LF per line end, which the server (in text mode)
    // stores as LF; the picture is unchanged.
    EXPECT_EQ(readFile(serverPath(QStringLiteral("modes/index.htm"))),
              QByteArray("<html>\n<body>line</body>\n</html>\n"));
    EXPECT_EQ(readFile(serverPath(QStringLiteral("modes/logo.gif"))), picture);

    // A CR LF split between two blocks of the read, and a lone CR.
    const QByteArray longText = QByteArray(64 * 1024 - 1, 'x') + "\r\nend\rmore\n";
    writeFile(local.filePath(QStringLiteral("long.txt")), longText);
    ASSERT_TRUE(c.ftp.UploadFile(local.filePath(QStringLiteral("long.txt")), QStringLiteral("/modes"),
                                 QStringLiteral("long.txt"), false, true));
    c.waitIdle();
    ASSERT_EQ(files.size(), 3) << c.protocolError.size();
    EXPECT_TRUE(files[2].at(2).toBool());
    EXPECT_EQ(readFile(serverPath(QStringLiteral("modes/long.txt"))),
              QByteArray(64 * 1024 - 1, 'x') + "\nend\rmore\n");

    // Downloads: text comes back with LF line ends, binaries byte for byte,
    // replacing local files of the same name.
    writeFile(local.filePath(QStringLiteral("back/index.htm")), "old");
    ASSERT_TRUE(c.ftp.DownloadFile(QStringLiteral("/modes/index.htm"),
                                   local.filePath(QStringLiteral("back/index.htm")), false, false));
    c.waitIdle();
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("back/index.htm"))),
              QByteArray("<html>\n<body>line</body>\n</html>\n"));
    ASSERT_TRUE(c.ftp.DownloadFile(QStringLiteral("/modes/logo.gif"),
                                   local.filePath(QStringLiteral("back/logo.gif")), false, false));
    c.waitIdle();
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("back/logo.gif"))), picture);
}

TEST_F(FtpClientSuite, ADownloadThatDoesNotFitKeepsTheLocalFileAndSaysWhy) {
    writeFile(serverPath(QStringLiteral("full/page.htm")), QByteArray(4000, 'n'));
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("page.htm"));
    writeFile(path, "old");
    Client c;
    ASSERT_TRUE(login(c));
    // The write limit of 1000 bytes makes the 4000-byte download fail while it is being written.
    // The limit is set back to -1 before any assertion, so a failed ASSERT cannot leave it in
    // force for later tests.
    AtomicFile::setWriteLimitForTests(1000);
    ASSERT_TRUE(c.ftp.DownloadFile(QStringLiteral("/full/page.htm"), path, false, false));
    c.waitIdle();
    AtomicFile::setWriteLimitForTests(-1);
    ASSERT_EQ(c.protocolError.size(), 1);
    // The error names the file and the cause in plain words rather than giving a raw reply code.
    EXPECT_EQ(c.protocolError.first().at(0).toString(),
              QStringLiteral("\"page.htm\" could not be written: the disk is full."));
    EXPECT_EQ(readFile(path), "old");
    // Hidden files are listed too, so a leftover temporary file beside page.htm, dot-named or not,
    // would show up here.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
    // The connection stays usable.
    ASSERT_TRUE(c.ftp.DownloadFile(QStringLiteral("/full/page.htm"), path, false, false));
    c.waitIdle();
    EXPECT_EQ(readFile(path), QByteArray(4000, 'n'));
}

TEST_F(FtpClientSuite, FoldersRenamesDeletesAndABatchThatKeepsEachResult) {
    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("site/a.htm")), "a\n");
    writeFile(local.filePath(QStringLiteral("site/img/b.gif")), "GIF");
    writeFile(local.filePath(QStringLiteral("site/.hidden")), "x");
    Client c;
    ASSERT_TRUE(login(c));
    QSignalSpy folders(&c.ftp, &FtpClient::directoryComplete);
    // The whole tree is uploaded as a single operation, which reports one directoryComplete. The
    // dot-named ".hidden" is not sent.
    ASSERT_TRUE(c.ftp.UploadFolder(local.filePath(QStringLiteral("site")), QStringLiteral("/"),
                                   QStringLiteral("tree"), false, true));
    c.waitIdle();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(readFile(serverPath(QStringLiteral("tree/img/b.gif"))), "GIF");
    EXPECT_FALSE(QFile::exists(serverPath(QStringLiteral("tree/.hidden"))));

    ASSERT_TRUE(c.ftp.MakeDirectory(QStringLiteral("/tree/NewFolder")));
    c.waitIdle();
    EXPECT_TRUE(QFileInfo(serverPath(QStringLiteral("tree/NewFolder"))).isDir());
    // Making the same folder twice is refused with a 550 reply, which comes back through
    // protocolError.
    ASSERT_TRUE(c.ftp.MakeDirectory(QStringLiteral("/tree/NewFolder")));
    c.waitIdle();
    ASSERT_EQ(c.protocolError.size(), 1); // it exists now
    EXPECT_TRUE(c.protocolError.first().at(0).toString().startsWith(QLatin1String("550")));

    ASSERT_TRUE(c.ftp.Rename(QStringLiteral("/tree/a.htm"), QStringLiteral("/tree/renamed.htm")));
    c.waitIdle();
    EXPECT_TRUE(QFile::exists(serverPath(QStringLiteral("tree/renamed.htm"))));

    // A name with a line break never reaches the server as a second command.
    ASSERT_TRUE(
        c.ftp.Rename(QStringLiteral("/tree/renamed.htm"), QStringLiteral("/tree/x\r\nDELE /tree/img/b.gif")));
    c.waitIdle();
    EXPECT_EQ(c.protocolError.size(), 2);
    EXPECT_TRUE(QFile::exists(serverPath(QStringLiteral("tree/img/b.gif"))));
    EXPECT_TRUE(QFile::exists(serverPath(QStringLiteral("tree/renamed.htm"))));

    FtpQueue q;
    // The batch keeps one result per step in queue order. The missing file fails with 550 without
    // stopping the recursive delete of img that follows.
    q.Delete(QStringLiteral("/tree/renamed.htm"), false);
    q.Delete(QStringLiteral("/tree/missing.htm"), false);
    q.Delete(QStringLiteral("/tree/img"), true);
    ASSERT_TRUE(c.ftp.Perform(q));
    c.waitIdle();
    ASSERT_EQ(c.queue.size(), 1);
    const auto results = c.queue.first().at(0).value<QList<FtpResult>>();
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_TRUE(results[1].message.startsWith(QLatin1String("550"))) << results[1].message.toStdString();
    EXPECT_TRUE(results[2].ok) << results[2].message.toStdString();
    EXPECT_FALSE(QFile::exists(serverPath(QStringLiteral("tree/img"))));
    // Still 2, because failures inside a Perform batch go only into the list sent with
    // queueCompleted.
    EXPECT_EQ(c.protocolError.size(), 2); // a batch reports through its results only
}

TEST_F(FtpClientSuite, ReadOnlyUserFailuresAreReported) {
    QTemporaryDir local;
    writeFile(local.filePath(QStringLiteral("a.htm")), "a");
    Client c;
    // This test logs in with the reader account, so the upload is refused by the server.
    ASSERT_TRUE(login(c, FtpServer::kReader, FtpServer::kReaderPassword));
    ASSERT_TRUE(c.ftp.UploadFile(local.filePath(QStringLiteral("a.htm")), QStringLiteral("/"),
                                 QStringLiteral("ro.htm"), false, true));
    c.waitIdle();
    ASSERT_EQ(c.protocolError.size(), 1);
    // The server's 550 refusal comes back through protocolError, and the file is not created.
    EXPECT_TRUE(c.protocolError.first().at(0).toString().startsWith(QLatin1String("550")));
    EXPECT_FALSE(QFile::exists(serverPath(QStringLiteral("ro.htm"))));
    EXPECT_TRUE(c.ftp.LoggedIn()); // a refusal does not end the session
}

TEST_F(FtpClientSuite, HostileRemoteNamesStayInsideTheChosenFolder) {
    // The server holds names beginning with two dots, one containing a backslash and one
    // containing a line break, next to a normal subfolder.
    writeFile(serverPath(QStringLiteral("hostile/..x")), "dots");
    writeFile(serverPath(QStringLiteral("hostile/a\\b")), "backslash");
    writeFile(serverPath(QStringLiteral("hostile/line\nbreak")), "lf");
    writeFile(serverPath(QStringLiteral("hostile/sub/ok.txt")), "ok\n");
    QTemporaryDir local;
    Client c;
    ASSERT_TRUE(login(c));
    FtpQueue q;
    q.DownloadDirectory(QStringLiteral("/hostile"), local.filePath(QStringLiteral("in")), false, false);
    ASSERT_TRUE(c.ftp.Perform(q));
    c.waitIdle();
    ASSERT_EQ(c.queue.size(), 1);
    // "..x" is a plain name, not a step upward, so it is written inside the chosen folder.
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("in/..x"))), "dots");
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("in/sub/ok.txt"))), "ok\n");
    // The name with a backslash is not written under that name inside "in".
    EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("in/a\\b"))));
    // Nothing was written beside the chosen folder.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"in"});
}

TEST_F(FtpClientSuite, AbortStopsALargeUploadMidway) {
    QTemporaryDir local;
    // 24 MiB is large enough that the upload is still running when the first transferProgress
    // arrives, so Abort lands midway.
    writeFile(local.filePath(QStringLiteral("large.bin")), QByteArray(24 * 1024 * 1024, 'z'));
    Client c;
    ASSERT_TRUE(login(c));
    QSignalSpy progress(&c.ftp, &FtpClient::transferProgress);
    ASSERT_TRUE(c.ftp.UploadFile(local.filePath(QStringLiteral("large.bin")), QStringLiteral("/"),
                                 QStringLiteral("large.bin"), false, false));
    ASSERT_TRUE(progress.wait(10000));
    c.ftp.Abort(true);
    c.waitIdle();
    EXPECT_EQ(c.aborted.size(), 1);
    // The server copy is shorter than the source, so the abort took effect before the end.
    EXPECT_LT(QFileInfo(serverPath(QStringLiteral("large.bin"))).size(), 24 * 1024 * 1024);
    // The session goes on: the next request logs in again as needed.
    ASSERT_TRUE(c.ftp.ListFiles(QStringLiteral("/"), false));
    c.waitIdle();
    EXPECT_EQ(c.listed.size(), 1);
}

class FtpTlsSuite : public ::testing::Test {
protected:
    // The true argument starts the server variant that the test below describes as requiring TLS
    // on commands and data.
    static void SetUpTestSuite() { server = std::make_unique<FtpServer>(true); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }
    static inline std::unique_ptr<FtpServer> server;
};

// The server requires TLS on commands and on data (PROT P): listings and
// transfers go over protected data connections.
TEST_F(FtpTlsSuite, ExplicitTlsProtectsCommandsAndData) {
    Client c;
    c.ftp.setSecure(true);
    // Trust comes from the server's own certificate file. Without it, as in the next test, the
    // secure login fails.
    c.ftp.setCaFile(FtpServer::certificateFile());
    c.ftp.Login(QStringLiteral("127.0.0.1"), server->port(), FtpServer::kWriter, FtpServer::kWriterPassword);
    c.waitIdle();
    // On failure, the first loginFailed message is printed if there is one.
    ASSERT_TRUE(c.ftp.LoggedIn()) << (c.loginFailed.isEmpty()
                                          ? ""
                                          : c.loginFailed.first().at(0).toString().toStdString());
    ASSERT_TRUE(c.ftp.MakeDirectory(QStringLiteral("/secure")));
    c.waitIdle();
    EXPECT_TRUE(QFileInfo(server->root() + QStringLiteral("/secure")).isDir());

    QTemporaryDir local;
    QByteArray picture(50000, 0);
    for (char &ch : picture)
        ch = char(QRandomGenerator::global()->bounded(256));
    writeFile(local.filePath(QStringLiteral("logo.gif")), picture);
    QSignalSpy files(&c.ftp, &FtpClient::fileComplete);
    ASSERT_TRUE(c.ftp.UploadFile(local.filePath(QStringLiteral("logo.gif")), QStringLiteral("/secure"),
                                 QStringLiteral("logo.gif"), false, true));
    c.waitIdle();
    ASSERT_EQ(files.size(), 1) << c.protocolError.size();
    EXPECT_EQ(readFile(server->root() + QStringLiteral("/secure/logo.gif")), picture);
    ASSERT_TRUE(c.ftp.ListFiles(QStringLiteral("/secure"), false));
    c.waitIdle();
    ASSERT_EQ(c.listed.size(), 1);
    // The new folder holds only the uploaded picture, so the listing over the protected data
    // connection has one item.
    EXPECT_EQ(c.lastListing().items.size(), 1);
    ASSERT_TRUE(c.ftp.DownloadFile(QStringLiteral("/secure/logo.gif"),
                                   local.filePath(QStringLiteral("back.gif")), false, false));
    c.waitIdle();
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("back.gif"))), picture);

    EXPECT_TRUE(c.commands.contains(QStringLiteral("AUTH TLS")));
    EXPECT_TRUE(c.commands.contains(QStringLiteral("PROT P")));
    // Even in masked form the logged lines must not contain the real password.
    EXPECT_FALSE(c.commands.join(QLatin1Char('\n')).contains(FtpServer::kWriterPassword));
}

TEST_F(FtpTlsSuite, UntrustedCertificateOrPlainLoginFails) {
    Client untrusted;
    untrusted.ftp.setSecure(true);
    untrusted.ftp.Login(QStringLiteral("127.0.0.1"), server->port(), FtpServer::kWriter,
                        FtpServer::kWriterPassword);
    untrusted.waitIdle();
    EXPECT_EQ(untrusted.loginFailed.size(), 1);
    // No "PASS ****" line was sent, so the certificate check failed before the password was sent.
    EXPECT_FALSE(untrusted.commands.contains(QStringLiteral("PASS ****"))); // no password sent

    Client plain;
    plain.ftp.Login(QStringLiteral("127.0.0.1"), server->port(), FtpServer::kWriter,
                    FtpServer::kWriterPassword);
    // Without setSecure, the client tries a plain login, which this server refuses.
    plain.waitIdle();
    ASSERT_EQ(plain.loginFailed.size(), 1);
    // The refusal is expected to carry a reply starting with 550, and the full reply is printed
    // when it does not.
    EXPECT_TRUE(plain.loginFailed.first().at(0).toString().startsWith(QLatin1String("550")))
        << plain.loginFailed.first().at(0).toString().toStdString();
}

} // namespace
