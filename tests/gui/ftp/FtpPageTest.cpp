#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ftp/AutoUpdater.h"
#include "core/ftp/FtpAccount.h"
#include "core/ftp/UploadStaging.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AppPaths.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/BusyGate.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/session/PoolSession.h"
#include "core/session/ResultsDownload.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MainToolbar.h"
#include "gui/ftp/AutoUpdateControl.h"
#include "gui/ftp/FtpSheets.h"
#include "gui/ftp/RemoteFileModel.h"
#include "gui/ftp/ccFTP.h"
#include "gui/ftp/wAutoUpdate.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "support/FtpServer.h"
#include "support/LayoutChecks.h"
#include "support/OurServerSuite.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"
#include "support/WaitingFifo.h"
#include "support/WithFtpServer.h"

namespace {

template <typename T> T *child(QWidget *parent, const char *name) {
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QList<ErrorWin *> errorSheets() {
    QList<ErrorWin *> sheets;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<ErrorWin *>(w); e && e->isVisible())
            sheets << e;
    return sheets;
}

struct Page {
    ScriptedPrompter prompter;
    PoolSession session{prompter};
    PoolDocument &doc = session.document();
    MemoryKeyring keyring;
    QWidget window;
    ccFTP *page = nullptr;
    Page() {
        doc.OpenNewFile(QString());
        page = new ccFTP(&window);
    }
    void init() {
        page->Initialize(doc, session.ftpSession(), keyring, &window);
        window.show();
    }
    // Types the writer's account on the test server, with path as the folder.
    void typeAccount(int port, const QString &path) {
        child<QLineEdit>(page, "ServerField")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(page, "PortField")->setText(QString::number(port));
        child<QLineEdit>(page, "UserField")->setText(FtpServer::kWriter);
        child<QLineEdit>(page, "PassField")->setText(FtpServer::kWriterPassword);
        child<QLineEdit>(page, "PathField")->setText(path);
    }
    QTreeView *fileList() { return child<QTreeView>(page, "FileList"); }
    // Shows the page, connects with the writer's account on the test server
    // with path as the folder, and waits for the listing's rows.
    void connectTo(int port, const QString &path, int rows) {
        init();
        typeAccount(port, path);
        QTest::mouseClick(child<QPushButton>(page, "bConnect"), Qt::LeftButton);
        QTreeView *list = fileList();
        ASSERT_TRUE(QTest::qWaitFor([list, rows] { return list->model()->rowCount() == rows; }, 10000));
    }
    // Whether the listing shows an item called name.
    bool shows(const QString &name) {
        QAbstractItemModel *model = fileList()->model();
        return !model->match(model->index(0, 0), Qt::DisplayRole, name).isEmpty();
    }
    // Makes the listing's item called name the current one.
    void select(const QString &name) {
        QTreeView *list = fileList();
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentIndex(found.first());
    }
    // Chooses the parent folder in the path popup; whether its listing, known
    // by its item shown, arrived.
    bool listParent(const QString &shown) {
        auto *popup = child<QComboBox>(page, "pmListPath");
        popup->setCurrentIndex(1);
        emit popup->activated(1);
        return QTest::qWaitFor([this, &shown] { return shows(shown); }, 10000);
    }
    // Triggers the action menu's item of this caption, which must be enabled.
    void trigger(const QString &caption) {
        std::unique_ptr<QMenu> menu(page->MenuConstructAction(page));
        QAction *action = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                action = a;
        ASSERT_NE(action, nullptr) << caption.toStdString();
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
        action->trigger();
    }
    // A site of one page.
    void buildStandings() {
        session.ftpSession().setSiteBuilder([](const QString &folder) {
            QFile standings(folder + QStringLiteral("/standings.htm"));
            standings.open(QIODevice::WriteOnly);
            standings.write("<p>standings</p>\n");
            return SiteBuildResult{true, QString()};
        });
    }
};

TEST(FtpPage, AccountFieldsConnectButtonAndSaving) {
    Page p;
    p.init();
    auto *server = child<QLineEdit>(p.page, "ServerField");
    auto *port = child<QLineEdit>(p.page, "PortField");
    auto *user = child<QLineEdit>(p.page, "UserField");
    auto *pass = child<QLineEdit>(p.page, "PassField");
    auto *anonymous = child<QCheckBox>(p.page, "AnonymousBox");
    auto *connect = child<QPushButton>(p.page, "bConnect");
    EXPECT_EQ(port->text(), "21");
    EXPECT_TRUE(server->text().isEmpty());
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_EQ(connect->text(), "Connect");
    EXPECT_TRUE(child<QLabel>(p.page, "stPath")->text().isEmpty());

    p.doc.SetSaved(true);
    QTest::keyClicks(port, QStringLiteral("0"));
    EXPECT_TRUE(p.doc.isSaved()); // the port does not mark the pool modified
    QTest::keyClicks(server, QStringLiteral("ftp.example.com"));
    EXPECT_FALSE(p.doc.isSaved());
    EXPECT_TRUE(connect->isEnabled());
    port->setText(QStringLiteral("0"));
    EXPECT_FALSE(connect->isEnabled());
    port->setText(QStringLiteral("2121"));
    EXPECT_TRUE(connect->isEnabled());

    QTest::keyClicks(user, QStringLiteral("manager"));
    QTest::keyClicks(pass, QStringLiteral("s3cret"));
    p.page->SavePrefs();
    const FileClass &fc = p.doc.store();
    EXPECT_EQ(fc.GetString(PoolSettings::ftpServerName.name(), QString()), "ftp.example.com");
    EXPECT_EQ(fc.GetString(PoolSettings::ftpServerPort.name(), QString()), "2121");
    EXPECT_EQ(fc.GetString(PoolSettings::ftpLoginUserName.name(), QString()), "manager");
    EXPECT_FALSE(fc.HasKey(FtpAccount::kPassword)); // never in the pool
    QString secret;
    ASSERT_TRUE(p.keyring.read(FtpAccount::keyringKey(QStringLiteral("ftp.example.com"),
                                                      QStringLiteral("2121"), QStringLiteral("manager")),
                               secret));
    EXPECT_EQ(secret, "s3cret");

    QTest::mouseClick(anonymous, Qt::LeftButton);
    EXPECT_TRUE(user->text().isEmpty());
    EXPECT_FALSE(user->isEnabled());
    EXPECT_FALSE(pass->isEnabled());
    p.page->SavePrefs();
    EXPECT_TRUE(fc.GetBoolean(PoolSettings::ftpAnonymous.name(), false));
    EXPECT_EQ(fc.GetString(PoolSettings::ftpLoginUserName.name(), QStringLiteral("x")), "");
}

// Connect needs a server and a port above 0; Anonymous Login disables the
// user name and password, and unticked gives them back.
TEST(FtpPage, TheAccountFieldsDecideWhatIsEnabled) {
    Page p;
    p.init();
    auto *server = child<QLineEdit>(p.page, "ServerField");
    auto *port = child<QLineEdit>(p.page, "PortField");
    auto *anonymous = child<QCheckBox>(p.page, "AnonymousBox");
    const struct {
        const char *server;
        const char *port;
        bool anonymous;
        bool connect;
        bool credentials;
    } rows[] = {
        {"", "21", false, false, true},
        {"ftp.example.com", "21", false, true, true},
        {"ftp.example.com", "0", false, false, true},
        {"ftp.example.com", "", false, false, true},
        {"", "2121", true, false, false},
        {"ftp.example.com", "2121", true, true, false},
        {"ftp.example.com", "2121", false, true, true},
    };
    for (const auto &row : rows) {
        const std::string name =
            std::string(row.server) + ":" + row.port + (row.anonymous ? " anonymous" : "");
        server->setText(QString::fromLatin1(row.server));
        port->setText(QString::fromLatin1(row.port));
        anonymous->setChecked(row.anonymous);
        EXPECT_EQ(child<QPushButton>(p.page, "bConnect")->isEnabled(), row.connect) << name;
        EXPECT_EQ(child<QLineEdit>(p.page, "UserField")->isEnabled(), row.credentials) << name;
        EXPECT_EQ(child<QLineEdit>(p.page, "PassField")->isEnabled(), row.credentials) << name;
    }
}

TEST(FtpPage, APasswordLeftInAnOlderPoolMovesToTheKeyring) {
    Page p;
    p.doc.rememberSettings(
        [&](FileClass &fc) { fc.SetString(PoolSettings::ftpServerName.name(), QStringLiteral("h")); });
    p.doc.rememberSettings(
        [&](FileClass &fc) { fc.SetString(PoolSettings::ftpLoginUserName.name(), QStringLiteral("u")); });
    p.doc.rememberSettings(
        [&](FileClass &fc) { fc.SetString(FtpAccount::kPassword, QStringLiteral("old")); });
    p.init();
    EXPECT_EQ(child<QLineEdit>(p.page, "PassField")->text(), "old");
    p.page->SavePrefs();
    EXPECT_FALSE(p.doc.store().HasKey(FtpAccount::kPassword));
    QString secret;
    EXPECT_TRUE(p.keyring.read(
        FtpAccount::keyringKey(QStringLiteral("h"), QStringLiteral("21"), QStringLiteral("u")), secret));
    EXPECT_EQ(secret, "old");
}

// Holds the removal of the upload work folders on the removing thread: each
// folder handed to it waits there until release() (or 20 s). Noted in the
// order they came; released and waited for when this goes.
class HeldRemovals {
public:
    HeldRemovals() {
        UploadStaging::setRemovalHook([this](const QString &folder) {
            {
                const std::lock_guard<std::mutex> guard(mutex_);
                folders_ << folder;
            }
            for (int i = 0; i < 2000 && !released_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    }
    ~HeldRemovals() {
        release();
        UploadStaging::waitForRemovals();
        UploadStaging::setRemovalHook({});
    }
    HeldRemovals(const HeldRemovals &) = delete;
    HeldRemovals &operator=(const HeldRemovals &) = delete;

    // The folders held so far.
    QStringList folders() const {
        const std::lock_guard<std::mutex> guard(mutex_);
        return folders_;
    }
    // Lets the removals go on and waits until they have ended.
    void release() {
        released_ = true;
        UploadStaging::waitForRemovals();
    }

private:
    mutable std::mutex mutex_;
    QStringList folders_;
    std::atomic<bool> released_{false};
};

class FtpPageServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<FtpServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }
    static inline std::unique_ptr<FtpServer> server;
};

TEST_F(FtpPageServer, ConnectListsBrowseAndUploadReports) {
    QDir().mkpath(server->root() + QStringLiteral("/public_html/pool/sub"));
    QFile file(server->root() + QStringLiteral("/public_html/pool/index.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'x'));
    file.close();
    Page p;
    p.init();
    p.buildStandings();
    p.typeAccount(server->port(), QStringLiteral("/public_html/pool/"));
    auto *connect = child<QPushButton>(p.page, "bConnect");
    QTest::mouseClick(connect, Qt::LeftButton);
    auto *list = child<QTreeView>(p.page, "FileList");
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, 10000);
    EXPECT_EQ(connect->text(), "Disconnect");
    auto *popup = child<QComboBox>(p.page, "pmListPath");
    ASSERT_EQ(popup->count(), 2);
    EXPECT_EQ(popup->itemText(0), "pool");
    EXPECT_EQ(popup->itemText(1), "public_html");
    EXPECT_EQ(child<QLabel>(p.page, "stPath")->text(), "127.0.0.1/public_html/pool/");
    // Rows keep the server's order.
    const int subRow = list->model()->index(0, 0).data().toString() == QLatin1String("sub") ? 0 : 1;
    const QModelIndex sub = list->model()->index(subRow, 0);
    EXPECT_EQ(sub.data().toString(), "sub");
    EXPECT_TRUE(sub.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(list->model()->index(1 - subRow, 0).data().toString(), "index.htm");
    EXPECT_EQ(list->model()->index(1 - subRow, 1).data().toString(),
              QLocale().toString(1000) + QStringLiteral("B"));
    EXPECT_EQ(list->model()->index(subRow, 3).data().toString(), "Directory");

    // The path popup goes up to public_html.
    popup->setCurrentIndex(1);
    emit popup->activated(1);
    QTRY_COMPARE_WITH_TIMEOUT(popup->count(), 1, 10000);
    EXPECT_EQ(list->model()->rowCount(), 1);

    // The action menu's commands follow the connection and the selection.
    QMenu *menu = p.page->MenuConstructAction(p.page);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 12);
    EXPECT_TRUE(actions[0]->isEnabled());  // Upload Reports
    EXPECT_FALSE(actions[6]->isEnabled()); // Download..., nothing selected
    actions[0]->trigger();
    auto *status = child<QLabel>(p.page, "stStatus");
    QTRY_COMPARE_WITH_TIMEOUT(
        status->text(),
        QStringLiteral("All Selected Reports have been uploaded to the following FTP Server "
                       "Path: /public_html"),
        10000);
    EXPECT_TRUE(QFile::exists(server->root() + QStringLiteral("/public_html/standings.htm")));
    delete menu;

    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(connect->text(), "Connect");
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(popup->count(), 0);
}

TEST_F(FtpPageServer, UploadAndDownloadAskForTheirFilesThroughTheFileDialogs) {
    QDir().mkpath(server->root() + QStringLiteral("/public_html/files"));
    QFile remote(server->root() + QStringLiteral("/public_html/files/results.txt"));
    ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
    remote.write("remote results\n");
    remote.close();
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    QDir(local.path()).mkpath(QStringLiteral("site/pages"));
    QDir(local.path()).mkpath(QStringLiteral("downloads"));
    for (const char *name : {"pool.thl", "site/pages/index.htm"}) {
        QFile f(local.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    Page p;
    p.init();
    p.typeAccount(server->port(), QStringLiteral("/public_html/files/"));
    QTest::mouseClick(child<QPushButton>(p.page, "bConnect"), Qt::LeftButton);
    auto *list = child<QTreeView>(p.page, "FileList");
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, 10000);

    // Each command asks the file dialogs, which answer as the table says.
    QList<FileDialogs::Request> asked;
    QString answer;
    const FileDialogs::ScopedAnswerer dialogs([&](const FileDialogs::Request &request) {
        asked << request;
        return answer;
    });
    const auto command = [&p](int row) {
        std::unique_ptr<QMenu> menu(p.page->MenuConstructAction(p.page));
        QAction *action = menu->actions().at(row);
        EXPECT_TRUE(action->isEnabled()) << qPrintable(action->text());
        action->trigger();
    };
    struct Case {
        int row; // in the action menu
        QString answer;
        FileDialogs::Request::Kind kind;
        QString title;
        QString folder;
        QString arrives; // the file the command makes, empty when cancelled
    };
    const QString pools = TallyhouseGlobals::DefaultFileDirectory();
    const QString served = server->root() + QStringLiteral("/public_html/files/");
    const Case cases[] = {
        {3, QString(), FileDialogs::Request::Kind::Open, QStringLiteral("Select File to Upload"), pools, {}},
        {3, local.filePath(QStringLiteral("pool.thl")), FileDialogs::Request::Kind::Open,
         QStringLiteral("Select File to Upload"), pools, served + QStringLiteral("pool.thl")},
        {4, local.filePath(QStringLiteral("site")), FileDialogs::Request::Kind::Folder,
         QStringLiteral("Select Folder to Upload"), pools, served + QStringLiteral("site/pages/index.htm")},
        {6,
         QString(),
         FileDialogs::Request::Kind::Folder,
         QStringLiteral("Download the selected files to..."),
         QString(),
         {}},
        {6, local.filePath(QStringLiteral("downloads")), FileDialogs::Request::Kind::Folder,
         QStringLiteral("Download the selected files to..."), QString(),
         local.filePath(QStringLiteral("downloads/results.txt"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " answered " + c.answer.toStdString());
        if (c.row == 6) {
            const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                              QStringLiteral("results.txt"));
            ASSERT_EQ(rows.size(), 1);
            list->setCurrentIndex(rows.first());
        }
        answer = c.answer;
        asked.clear();
        command(c.row);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().kind, c.kind);
        EXPECT_EQ(asked.first().title, c.title);
        EXPECT_EQ(asked.first().folder, c.folder);
        EXPECT_EQ(asked.first().parent, &p.window);
        if (!c.arrives.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(c.arrives), 10000);
    }
    QFile downloaded(local.filePath(QStringLiteral("downloads/results.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(downloaded.size() == 15, 10000);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), QByteArray("remote results\n"));
    // The cancelled commands moved nothing.
    EXPECT_EQ(
        QDir(served).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("pool.thl"), QStringLiteral("results.txt"), QStringLiteral("site")}));
    EXPECT_TRUE(errorSheets().isEmpty());
}

// Download and Delete take the selected items when they start: a listing
// that arrives while their folder dialog or question is open (as an automatic
// update's does; here the parent folder's) changes nothing they act on.
TEST_F(FtpPageServer, DownloadAndDeleteActOnTheItemsChosenWhenTheyStarted) {
    const QString parent = server->root() + QStringLiteral("/public_html/targets");
    const QString chosen = parent + QStringLiteral("/chosen");
    ASSERT_TRUE(QDir().mkpath(chosen));
    const auto write = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QFileInfo(path).fileName().toUtf8());
    };
    for (const char *name : {"a.txt", "b.txt"})
        write(chosen + QLatin1Char('/') + QLatin1String(name));
    for (const char *name : {"x.txt", "y.txt", "z.txt"})
        write(parent + QLatin1Char('/') + QLatin1String(name));
    const auto inParent = [&parent] {
        return QDir(parent).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList parentBefore = inParent();

    // A page on the folder of a.txt and b.txt, with b.txt selected.
    const auto open = [this](Page &p) {
        ASSERT_NO_FATAL_FAILURE(
            p.connectTo(server->port(), QStringLiteral("/public_html/targets/chosen/"), 2));
        ASSERT_NO_FATAL_FAILURE(p.select(QStringLiteral("b.txt")));
    };
    {
        SCOPED_TRACE("Download");
        Page p;
        ASSERT_NO_FATAL_FAILURE(open(p));
        QTemporaryDir local;
        bool listed = false;
        // The listing of the parent folder arrives meanwhile.
        const FileDialogs::ScopedAnswerer dialogs([&](const FileDialogs::Request &) {
            listed = p.listParent(QStringLiteral("x.txt"));
            return local.path();
        });
        ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("Download...")));
        EXPECT_TRUE(listed);
        QTRY_VERIFY_WITH_TIMEOUT(p.session.ftpSession().client().IsIdle(), 10000);
        EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("b.txt")});
    }
    {
        SCOPED_TRACE("Delete");
        Page p;
        ASSERT_NO_FATAL_FAILURE(open(p));
        const ccFTP::Hooks savedHooks = ccFTP::hooks();
        const auto restore = qScopeGuard([&savedHooks] { ccFTP::hooks() = savedHooks; });
        bool listed = false;
        ccFTP::hooks().confirmDelete = [&](QWidget *) {
            listed = p.listParent(QStringLiteral("x.txt"));
            return true;
        };
        ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("Delete")));
        EXPECT_TRUE(listed);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(chosen + QStringLiteral("/b.txt")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(p.session.ftpSession().client().IsIdle(), 10000);
        EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/a.txt")));
        EXPECT_EQ(inParent(), parentBefore);
    }
    EXPECT_TRUE(errorSheets().isEmpty());
}

// Rename, Upload File, Upload Folder and New Folder take the folder shown
// (and Rename its selected item) when they start: a listing of another
// folder that arrives while their prompt or file dialog is open (as an
// automatic update's does; here the parent folder's) moves nothing out of
// that folder and puts nothing into the other. An item gone from the server
// by the time the rename runs gets the server's refusal.
TEST_F(FtpPageServer, RenameUploadAndNewFolderActInTheFolderShownWhenTheyStarted) {
    const QString parent = server->root() + QStringLiteral("/public_html/places");
    const QString chosen = parent + QStringLiteral("/chosen");
    const auto write = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QFileInfo(path).fileName().toUtf8()) > 0;
    };
    QTemporaryDir local;
    ASSERT_TRUE(QDir(local.path()).mkpath(QStringLiteral("sent/inner")));
    ASSERT_TRUE(write(local.filePath(QStringLiteral("sent.txt"))));
    ASSERT_TRUE(write(local.filePath(QStringLiteral("sent/inner/page.htm"))));
    const auto entries = [](const QString &folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };

    enum class Asks { Name, File };
    const struct {
        const char *caption;
        Asks asks;
        const char *answer;  // the name typed, or the file chosen in local
        bool itemGone;       // b.txt is removed from the server meanwhile
        const char *arrives; // what the folder chosen holds in the end (empty: an error sheet)
    } cases[] = {
        {"Rename...", Asks::Name, "renamed.txt", false, "a.txt, renamed.txt"},
        {"Upload File...", Asks::File, "sent.txt", false, "a.txt, b.txt, sent.txt"},
        {"Upload Folder...", Asks::File, "sent", false, "a.txt, b.txt, sent"},
        {"New Folder", Asks::Name, "made", false, "a.txt, b.txt, made"},
        {"Rename...", Asks::Name, "renamed.txt", true, ""},
    };
    for (const auto &c : cases) {
        const QString caption = QString::fromLatin1(c.caption);
        SCOPED_TRACE(caption.toStdString() + (c.itemGone ? " of an item gone meanwhile" : ""));
        QDir(parent).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(chosen));
        for (const char *name : {"a.txt", "b.txt"})
            ASSERT_TRUE(write(chosen + QLatin1Char('/') + QLatin1String(name)));
        for (const char *name : {"x.txt", "y.txt"})
            ASSERT_TRUE(write(parent + QLatin1Char('/') + QLatin1String(name)));
        const QStringList parentBefore = entries(parent);

        // A page on the folder of a.txt and b.txt, with b.txt selected.
        Page p;
        ASSERT_NO_FATAL_FAILURE(
            p.connectTo(server->port(), QStringLiteral("/public_html/places/chosen/"), 2));
        ASSERT_NO_FATAL_FAILURE(p.select(QStringLiteral("b.txt")));

        // While the prompt or dialog is open: the parent folder's listing arrives.
        bool listed = false;
        const auto meanwhile = [&] {
            if (c.itemGone)
                QFile::remove(chosen + QStringLiteral("/b.txt"));
            listed = p.listParent(QStringLiteral("x.txt"));
        };
        const ccFTP::Hooks savedHooks = ccFTP::hooks();
        const auto restore = qScopeGuard([&savedHooks] { ccFTP::hooks() = savedHooks; });
        ccFTP::hooks().promptForName = [&](QWidget *, const QString &, const QString &) {
            meanwhile();
            return std::optional<QString>(QString::fromLatin1(c.answer));
        };
        const FileDialogs::ScopedAnswerer dialogs([&](const FileDialogs::Request &) {
            meanwhile();
            return local.filePath(QLatin1String(c.answer));
        });

        ASSERT_NO_FATAL_FAILURE(p.trigger(caption));
        EXPECT_TRUE(listed);

        const QString arrives = QString::fromLatin1(c.arrives);
        if (arrives.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([] { return errorSheets().size() == 1; }, 10000));
            const QString told =
                errorSheets().first()->findChild<QLabel *>(QStringLiteral("MessageField"))->text();
            EXPECT_TRUE(told.contains(QStringLiteral("550"))) << told.toStdString();
            EXPECT_EQ(entries(chosen), QStringList{QStringLiteral("a.txt")});
        } else {
            // The effect, then the end of the listing that follows it.
            (void)QTest::qWaitFor(
                [&] {
                    return p.session.ftpSession().client().IsIdle() &&
                           entries(chosen).join(QStringLiteral(", ")) == arrives;
                },
                10000);
            EXPECT_EQ(entries(chosen).join(QStringLiteral(", ")).toStdString(), arrives.toStdString());
            EXPECT_TRUE(errorSheets().isEmpty());
        }
        if (caption == QLatin1String("Upload Folder...")) {
            EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/sent/inner/page.htm")));
        }
        EXPECT_EQ(entries(parent).join(QStringLiteral(", ")).toStdString(),
                  parentBefore.join(QStringLiteral(", ")).toStdString());
    }
}

// A command whose connection has been closed while its prompt or file dialog
// was open (an automatic update's run closes it when it ends) is not sent,
// and the status line says so rather than nothing.
TEST_F(FtpPageServer, ACommandOnAConnectionClosedMeanwhileSaysSo) {
    const QString chosen = server->root() + QStringLiteral("/public_html/closed");
    QTemporaryDir local;
    ASSERT_TRUE(QDir(local.path()).mkpath(QStringLiteral("sent")));
    QFile sent(local.filePath(QStringLiteral("sent.txt")));
    ASSERT_TRUE(sent.open(QIODevice::WriteOnly) && sent.write("sent") > 0);
    sent.close();
    const QTemporaryDir target;

    for (const char *c : {"Rename...", "Upload File...", "Upload Folder...", "New Folder", "Download..."}) {
        const QString caption = QString::fromLatin1(c);
        SCOPED_TRACE(caption.toStdString());
        QDir(chosen).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(chosen));
        QFile kept(chosen + QStringLiteral("/kept.txt"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("kept") > 0);
        kept.close();

        Page p;
        ASSERT_NO_FATAL_FAILURE(p.connectTo(server->port(), QStringLiteral("/public_html/closed/"), 1));
        ASSERT_NO_FATAL_FAILURE(p.select(QStringLiteral("kept.txt")));

        FtpClient &client = p.session.ftpSession().client();
        bool closed = false;
        const auto meanwhile = [&] {
            p.session.ftpSession().DisconnectSession();
            closed = QTest::qWaitFor([&client] { return !client.LoggedIn(); }, 10000);
        };
        const ccFTP::Hooks savedHooks = ccFTP::hooks();
        const auto restore = qScopeGuard([&savedHooks] { ccFTP::hooks() = savedHooks; });
        ccFTP::hooks().promptForName = [&](QWidget *, const QString &, const QString &) {
            meanwhile();
            return std::optional<QString>(QStringLiteral("renamed"));
        };
        const FileDialogs::ScopedAnswerer dialogs([&](const FileDialogs::Request &request) {
            meanwhile();
            if (request.kind == FileDialogs::Request::Kind::Folder && caption == QLatin1String("Download..."))
                return target.path();
            return local.filePath(caption == QLatin1String("Upload Folder...") ? QStringLiteral("sent")
                                                                               : QStringLiteral("sent.txt"));
        });

        ASSERT_NO_FATAL_FAILURE(p.trigger(caption));
        ASSERT_TRUE(closed);

        EXPECT_EQ(child<QLabel>(p.page, "stStatus")->text().toStdString(),
                  "Not connected to server. Make sure FTP settings are correct.");
        EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kept.txt")});
        EXPECT_TRUE(QDir(target.path()).isEmpty());
    }
}

// What the status line says of a command the connection did not take lasts
// until the connection takes one again: a new Connect clears the "Not
// connected" of a command whose connection was closed meanwhile, and a
// command taken once a transfer has ended clears the "busy" of one given
// during it. A status the session has written since (an upload's summary)
// stays. Our FTP server is held still while the transfer is to be busy.
TEST_F(FtpPageServer, TheNextLoginOrCommandTakenClearsWhatARefusalSaid) {
    const QString folder = server->root() + QStringLiteral("/public_html/again");
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QByteArray large(4 * 1024 * 1024, 'b');
    ASSERT_TRUE(write(local.filePath(QStringLiteral("large.dat")), large));
    ASSERT_TRUE(write(local.filePath(QStringLiteral("sent.txt")), "sent"));
    const QString notConnected =
        QStringLiteral("Not connected to server. Make sure FTP settings are correct.");
    const QString busy =
        QStringLiteral("The server is busy with another transfer. Try again when it has ended.");
    const QString uploaded =
        QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: "
                       "/public_html/again/");

    enum class Refused { Closed, Busy };
    const struct {
        const char *what;
        Refused refused;
        bool uploadReports; // the session writes its summary after the refusal
        const char *then;   // what the manager does next: Connect, or a command
        const char *answer; // the name typed, or the file chosen in local
        const char *holds;  // what the folder holds in the end
        bool cleared;       // the status line is empty then
    } cases[] = {
        {"Connect after a command on a closed connection", Refused::Closed, false, "Connect", "", "kept.txt",
         true},
        {"New Folder after a transfer", Refused::Busy, false, "New Folder", "made",
         "kept.txt, large.dat, made", true},
        {"Upload File... after a transfer", Refused::Busy, false, "Upload File...", "sent.txt",
         "kept.txt, large.dat, sent.txt", true},
        {"Rename... after a transfer", Refused::Busy, false, "Rename...", "renamed.txt",
         "large.dat, renamed.txt", true},
        {"New Folder after Upload Reports", Refused::Busy, true, "New Folder", "made",
         "kept.txt, large.dat, made, standings.htm", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(write(folder + QStringLiteral("/kept.txt"), "kept"));
        const auto holds = [&folder] {
            return QDir(folder)
                .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                .join(QStringLiteral(", "));
        };

        Page p;
        p.buildStandings();
        ASSERT_NO_FATAL_FAILURE(p.connectTo(server->port(), QStringLiteral("/public_html/again/"), 1));
        FtpSession &session = p.session.ftpSession();
        auto *status = child<QLabel>(p.page, "stStatus");
        auto *connect = child<QPushButton>(p.page, "bConnect");

        // The prompts and the file dialog answer with the case's name or file;
        // before the refusal the connection is closed meanwhile, or is busy.
        QString answer = QStringLiteral("refused");
        std::function<void()> meanwhile;
        const ccFTP::Hooks savedHooks = ccFTP::hooks();
        const auto restore = qScopeGuard([&savedHooks] { ccFTP::hooks() = savedHooks; });
        ccFTP::hooks().promptForName = [&](QWidget *, const QString &, const QString &) {
            if (meanwhile)
                std::exchange(meanwhile, {})();
            return std::optional<QString>(answer);
        };
        const FileDialogs::ScopedAnswerer dialogs(
            [&](const FileDialogs::Request &) { return local.filePath(answer); });

        const auto goOn = qScopeGuard([] { server->resume(); });
        if (c.refused == Refused::Closed) {
            meanwhile = [&session] {
                session.DisconnectSession();
                ASSERT_TRUE(QTest::qWaitFor([&session] { return !session.client().LoggedIn(); }, 10000));
            };
            ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("New Folder")));
            ASSERT_EQ(status->text().toStdString(), notConnected.toStdString());
        } else {
            // A large file on its way, held still: New Folder meanwhile is refused.
            ASSERT_TRUE(server->pause());
            answer = QStringLiteral("large.dat");
            ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("Upload File...")));
            ASSERT_FALSE(session.client().IsIdle());
            answer = QStringLiteral("refused");
            ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("New Folder")));
            ASSERT_EQ(status->text().toStdString(), busy.toStdString());
            ASSERT_TRUE(server->resume());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return session.client().IsIdle() && p.shows(QStringLiteral("large.dat")); }, 30000));
            EXPECT_EQ(QFileInfo(folder + QStringLiteral("/large.dat")).size(), large.size());
            // The transfer it spoke of has ended: the busy text is gone.
            EXPECT_EQ(status->text().toStdString(), "");
            if (c.uploadReports) {
                ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("Upload Reports")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == uploaded; }, 30000));
                ASSERT_TRUE(QTest::qWaitFor([&] { return session.client().IsIdle(); }, 10000));
            }
        }

        const QString then = QString::fromLatin1(c.then);
        answer = QString::fromLatin1(c.answer);
        if (then == QLatin1String("Connect")) {
            ASSERT_EQ(connect->text(), "Connect");
            QTest::mouseClick(connect, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return p.shows(QStringLiteral("kept.txt")); }, 10000));
        } else {
            if (then == QLatin1String("Rename...")) {
                ASSERT_NO_FATAL_FAILURE(p.select(QStringLiteral("kept.txt")));
            }
            ASSERT_NO_FATAL_FAILURE(p.trigger(then));
            (void)QTest::qWaitFor(
                [&] { return session.client().IsIdle() && holds() == QLatin1String(c.holds); }, 10000);
        }
        EXPECT_EQ(holds().toStdString(), c.holds);
        EXPECT_EQ(session.state(), FtpSession::State::LoggedIn);
        EXPECT_EQ(connect->text(), "Disconnect");
        EXPECT_EQ(status->text().toStdString(), (c.cleared ? QString() : uploaded).toStdString());
        EXPECT_TRUE(errorSheets().isEmpty());
    }
}

// Upload Reports builds the site into its work folder and sends each file.
// A FIFO put there is never waited on. At the page list before the build, it
// keeps the list from being saved, which only a later build in the same
// folder would read: the pages go up without it. In a page's place once the
// files to send are known, it is refused with a message naming it.
TEST_F(FtpPageServer, UploadReportsRefusesAFifoInItsWorkFolder) {
    struct Case {
        QString name;
        QString when;   // the status that the FIFO is made at
        QString status; // what the status line says in the end
    };
    const Case cases[] = {
        {QStringLiteral(".tallyhouse-site"), QStringLiteral("Building the web site..."),
         QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: "
                        "/public_html/pool/")},
        {QStringLiteral("Bracket.htm"), QStringLiteral("Uploading "),
         QStringLiteral(" could not be uploaded to /public_html/pool/. Bracket.htm: The file ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        UploadStaging::waitForRemovals(); // the work folder of the case before has gone
        const QString served = server->root() + QStringLiteral("/public_html/pool/");
        QDir(served).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(served));
        Page p;
        p.init();
        std::unique_ptr<WaitingFifo> fifo;
        QObject::connect(&p.session.ftpSession(), &FtpSession::statusChanged, [&](const QString &status) {
            if (fifo || !status.startsWith(c.when))
                return;
            const QDir staging(UploadStaging::userFolder(AppPaths::temporaryFolder()));
            const QStringList work = staging.entryList({QStringLiteral("Tallyhouse-upload-*")}, QDir::Dirs);
            ASSERT_EQ(work.size(), 1);
            const QString path = staging.filePath(work.first() + u'/' + c.name);
            QFile::remove(path);
            fifo = std::make_unique<WaitingFifo>(path, std::chrono::seconds(10));
            ASSERT_TRUE(fifo->made());
        });
        p.typeAccount(server->port(), QStringLiteral("/public_html/pool/"));
        QTest::mouseClick(child<QPushButton>(p.page, "bConnect"), Qt::LeftButton);
        auto *status = child<QLabel>(p.page, "stStatus");
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(p.page, "stPath")->text(),
                                  QStringLiteral("127.0.0.1/public_html/pool/"), 10000);
        std::unique_ptr<QMenu> menu(p.page->MenuConstructAction(p.page));
        menu->actions().at(0)->trigger(); // Upload Reports
        QTRY_VERIFY_WITH_TIMEOUT(!p.session.ftpSession().uploadRunning(), 30000);
        ASSERT_TRUE(fifo);
        fifo->stop();
        EXPECT_FALSE(fifo->waited());
        const bool said = QTest::qWaitFor([&] { return status->text().contains(c.status); }, 10000);
        EXPECT_TRUE(said) << status->text().toStdString();
        if (c.name == QLatin1String(".tallyhouse-site")) {
            EXPECT_TRUE(QFile::exists(served + QStringLiteral("Bracket.htm")));
        }
        if (c.name == QLatin1String("Bracket.htm")) {
            EXPECT_TRUE(status->text().endsWith(QStringLiteral("could not be read: it is not a plain file")))
                << status->text().toStdString();
        }
        EXPECT_FALSE(QFile::exists(served + c.name));
        EXPECT_TRUE(errorSheets().isEmpty());
    }
}

// Another local user may put a folder named like an upload's work folder in
// the shared temporary folder, with a FIFO at its lock's name; this user's own
// folder, where the work folders are, may hold one too. Upload Reports neither
// waits on such a lock nor removes what is there, and finishes.
// The work folder of an ended Upload Reports goes while the window goes on:
// its removal, held here, leaves the page taking clicks, and keeps the
// folder's lock until the folder has gone.
TEST_F(FtpPageServer, TheWorkFolderGoesWhileTheWindowGoesOn) {
    const QString served = server->root() + QStringLiteral("/public_html/removed/");
    ASSERT_TRUE(QDir().mkpath(served));
    QFile kept(served + QStringLiteral("kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    HeldRemovals removals;

    Page p;
    p.buildStandings();
    ASSERT_NO_FATAL_FAILURE(p.connectTo(server->port(), QStringLiteral("/public_html/removed/"), 1));
    FtpSession &session = p.session.ftpSession();
    ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("Upload Reports")));
    auto *status = child<QLabel>(p.page, "stStatus");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !removals.folders().isEmpty() && !session.uploadRunning(); }, 30000));
    EXPECT_EQ(status->text().toStdString(),
              "All Selected Reports have been uploaded to the following FTP Server "
              "Path: /public_html/removed/");
    EXPECT_TRUE(QFile::exists(served + QStringLiteral("standings.htm")));
    const QString folder = removals.folders().last();
    // Held: the folder and its lock are there, and the page takes a click.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/standings.htm")).isFile()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral(".lock")).isFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.client().IsIdle(); }, 10000));
    QTest::mouseClick(child<QPushButton>(p.page, "bConnect"), Qt::LeftButton);
    EXPECT_EQ(session.state(), FtpSession::State::Closed);
    EXPECT_EQ(child<QPushButton>(p.page, "bConnect")->text(), "Connect");

    removals.release();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".lock")));
}

// What a quit left of an ended upload's work folder (its pages, no lock), in
// this user's folder of temp or in a fresh folder of a run of its own, goes
// at the next Upload Reports while the window goes on: the removal, held
// here, leaves the upload sending its site and the page taking clicks, and
// keeps the folder's lock until the folder has gone. A folder whose lock a
// running upload holds is never touched.
TEST_F(FtpPageServer, WhatAQuitLeftGoesWhileTheWindowGoesOn) {
    const QString temp = AppPaths::temporaryFolder();
    const QString mine = UploadStaging::userFolder(temp);
    const QString fresh = QDir(temp).filePath(QStringLiteral("Tallyhouse-%1-qtleft").arg(::geteuid()));
    const struct {
        const char *what;
        QString parent; // where the quit left its work folder
    } cases[] = {
        {"in this user's folder", mine},
        {"in a fresh folder of its own", fresh},
    };
    const QString served = server->root() + QStringLiteral("/public_html/leftover/");
    ASSERT_TRUE(QDir().mkpath(served));
    QFile kept(served + QStringLiteral("kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // An upload at work in another session.
    ASSERT_TRUE(QDir().mkpath(mine + QStringLiteral("/Tallyhouse-upload-atwork")));
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0700), 0);
    QLockFile atWork(mine + QStringLiteral("/Tallyhouse-upload-atwork.lock"));
    atWork.setStaleLockTime(0);
    ASSERT_TRUE(atWork.tryLock(0));
    const auto clear = qScopeGuard([&] {
        atWork.unlock();
        QDir(mine + QStringLiteral("/Tallyhouse-upload-atwork")).removeRecursively();
        QDir(fresh).removeRecursively();
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        UploadStaging::waitForRemovals(); // what the case before handed over has gone
        const QString left = c.parent + QStringLiteral("/Tallyhouse-upload-quit");
        ASSERT_TRUE(QDir().mkpath(left));
        ASSERT_EQ(::chmod(QFile::encodeName(c.parent).constData(), 0700), 0);
        constexpr int kPages = 300;
        for (int i = 0; i < kPages; ++i) {
            QFile page(left + QStringLiteral("/Bracket%1.htm").arg(i));
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
            page.write(QByteArray(2000, 'b'));
        }

        HeldRemovals removals;

        Page p;
        p.buildStandings();
        QFile::remove(served + QStringLiteral("standings.htm"));
        ASSERT_NO_FATAL_FAILURE(p.connectTo(server->port(), QStringLiteral("/public_html/leftover/"), 1));
        FtpSession &session = p.session.ftpSession();
        ASSERT_NO_FATAL_FAILURE(p.trigger(QStringLiteral("Upload Reports")));
        auto *status = child<QLabel>(p.page, "stStatus");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session.uploadRunning(); }, 30000));
        EXPECT_EQ(status->text().toStdString(),
                  "All Selected Reports have been uploaded to the following FTP Server "
                  "Path: /public_html/leftover/");
        EXPECT_TRUE(QFile::exists(served + QStringLiteral("standings.htm")));
        // Held: the leftover is there under its lock, and the page takes a click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !removals.folders().isEmpty(); }, 10000));
        EXPECT_EQ(removals.folders().first().toStdString(), left.toStdString());
        EXPECT_EQ(QDir(left).entryList(QDir::Files).size(), kPages) << "removed on the window's thread";
        EXPECT_TRUE(QFileInfo(left + QStringLiteral(".lock")).isFile());
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.client().IsIdle(); }, 10000));
        QTest::mouseClick(child<QPushButton>(p.page, "bConnect"), Qt::LeftButton);
        EXPECT_EQ(session.state(), FtpSession::State::Closed);

        removals.release();
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_FALSE(QFileInfo::exists(left + QStringLiteral(".lock")));
        EXPECT_EQ(QDir(mine).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"Tallyhouse-upload-atwork", "Tallyhouse-upload-atwork.lock"}));
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
}

TEST_F(FtpPageServer, UploadReportsNeverWaitsOnAPlantedLock) {
    const QString temp = AppPaths::temporaryFolder();
    const QString planted[] = {temp, UploadStaging::userFolder(temp)};
    for (const QString &folder : planted) {
        SCOPED_TRACE(folder.toStdString());
        const QString served = server->root() + QStringLiteral("/public_html/planted/");
        QDir(served).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(served));
        const QString work = QDir(folder).filePath(QStringLiteral("Tallyhouse-upload-X"));
        ASSERT_TRUE(QDir().mkpath(work));
        WaitingFifo fifo(work + QStringLiteral(".lock"), std::chrono::seconds(10));
        ASSERT_TRUE(fifo.made());
        Page p;
        p.init();
        p.buildStandings();
        p.typeAccount(server->port(), QStringLiteral("/public_html/planted/"));
        QTest::mouseClick(child<QPushButton>(p.page, "bConnect"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(p.page, "stPath")->text(),
                                  QStringLiteral("127.0.0.1/public_html/planted/"), 10000);
        std::unique_ptr<QMenu> menu(p.page->MenuConstructAction(p.page));
        menu->actions().at(0)->trigger(); // Upload Reports
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(p.page, "stStatus")->text(),
                                  QStringLiteral("All Selected Reports have been uploaded to the following "
                                                 "FTP Server Path: /public_html/planted/"),
                                  30000);
        fifo.stop();
        EXPECT_FALSE(fifo.waited());
        EXPECT_TRUE(fifo.stillThere());
        EXPECT_TRUE(QFileInfo(work).isDir());
        EXPECT_TRUE(QFile::exists(served + QStringLiteral("standings.htm")));
        EXPECT_TRUE(errorSheets().isEmpty());
        QFile::remove(work + QStringLiteral(".lock"));
        QDir(work).removeRecursively();
    }
}

TEST_F(FtpPageServer, RefusedLoginShowsAnErrorSheet) {
    Page p;
    p.init();
    child<QLineEdit>(p.page, "ServerField")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(p.page, "PortField")->setText(QString::number(server->port()));
    child<QLineEdit>(p.page, "UserField")->setText(FtpServer::kWriter);
    child<QLineEdit>(p.page, "PassField")->setText(QStringLiteral("wrong"));
    QTest::mouseClick(child<QPushButton>(p.page, "bConnect"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(errorSheets().size(), 1, 10000);
    ErrorWin *sheet = errorSheets().first();
    EXPECT_EQ(child<QLabel>(sheet, "TitleField")->text(), "Login Failure");
    EXPECT_TRUE(child<QLabel>(sheet, "MessageField")->text().startsWith(QLatin1String("530")));
    EXPECT_EQ(child<QPushButton>(p.page, "bConnect")->text(), "Connect");
    sheet->close();
}

// Upload Reports on the FTP page of the main window while the automatic
// updates publish by FTP: the runs download the results our web server holds
// and upload the site with the page's account, to our FTP server.
class UploadReportsWithUpdates : public WithFtpServer<OurServerSuite> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WithFtpServer::SetUp());
        saved = wMainWin::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        savedUpdateHooks = AutoUpdateControl::hooks();
        AutoUpdateControl::hooks().runWindow = [](wAutoUpdate &) { return int(wAutoUpdate::TestScript); };
    }
    void TearDown() override {
        ftp->resume();
        BackgroundTask::setHook({});
        delete w.data();
        AutoUpdateControl::hooks() = savedUpdateHooks;
        wMainWin::hooks() = saved;
        OurServerSuite::TearDown();
    }

    // What the toolbar's Auto Update... sets, the time being 10:30: an update
    // every 15 minutes from 10:30:00 (the first a second after it is set)
    // until stop.
    void scheduleFromHalfPastTen(const QString &stop) {
        w->session().autoUpdater().setClock([] { return QDateTime(QDate(2014, 3, 20), QTime(10, 30)); });
        AutoUpdateControl::hooks().runWindow = [stop](wAutoUpdate &window) {
            child<QComboBox>(&window, "cbStart")->setCurrentText(QStringLiteral("10:30:00"));
            child<QComboBox>(&window, "cbStop")->setCurrentText(stop);
            child<QComboBox>(&window, "cbPeriod")->setCurrentText(QStringLiteral("15 minutes"));
            return int(wAutoUpdate::BeginAutoUpdate);
        };
    }

    // Sets asked once a run asks for its login: it reads the page's account
    // just before.
    void noteLoginAsked(bool &asked) {
        ccFTP *page = w->cclFTP();
        w->session().autoUpdater().setFtpLogin([&asked, page] {
            asked = true;
            return page->login();
        });
    }

    // A window on a pool of 40 entrants who pick differently, its FTP page
    // logged in with the writer's account into folder.
    void openWindow(const QString &folder) {
        w = wMainWin::Constructor(&prompter);
        ASSERT_NE(w, nullptr);
        PoolDocument &doc = w->document();
        SamplePool::addEntrantsWhoPickDifferently(doc, 40);
        doc.changeSettings([this](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false);
            PoolSettings::resultsDbName.set(fc, resultsName);
            PoolSettings::autoUpdateType.set(fc, 0); // Upload to FTP
            PoolSettings::proxyConnectionType.set(fc, 0);
        });
        ccFTP *page = w->cclFTP();
        child<QLineEdit>(page, "ServerField")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(page, "PortField")->setText(QString::number(ftp->port()));
        child<QLineEdit>(page, "UserField")->setText(FtpServer::kWriter);
        child<QLineEdit>(page, "PassField")->setText(FtpServer::kWriterPassword);
        child<QLineEdit>(page, "PathField")->setText(folder);
        QTest::mouseClick(child<QPushButton>(page, "bConnect"), Qt::LeftButton);
        FtpSession &session = w->session().ftpSession();
        ASSERT_TRUE(QTest::qWaitFor(
            [&session] {
                return session.state() == FtpSession::State::LoggedIn && session.client().IsIdle();
            },
            20000));
    }
    // The Test Script of the Auto Update window: one run a second from now.
    void chooseTestScript() {
        QWidget *button = w->MainToolbar1()->widgetForAction(w->autoUpdate()->action());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(w->session().autoUpdater().timerRunAutoUpdate()->isActive());
    }
    void uploadReports() {
        QMenu *menu = w->cclFTP()->MenuConstructAction(w->cclFTP());
        ASSERT_EQ(menu->actions().at(0)->text(), "Upload Reports");
        menu->actions().at(0)->trigger();
        delete menu;
    }
    void refresh() {
        const std::unique_ptr<QMenu> menu(w->cclFTP()->MenuConstructAction(w->cclFTP()));
        QAction *item = menu->actions().at(2);
        ASSERT_EQ(item->text(), "Refresh");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    // Presses Abort on the FTP page's progress window, as the manager does,
    // once it shows task, and waits for what the manager then sees: the
    // upload ended and the page's status telling summary. (An Abort while the
    // client has logged in but the page still says "Logging In..." arrives
    // through the client's thread, after the press.)
    void abortWhenShowing(const char *task, const QString &summary) {
        QPointer<QWidget> progress;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                progress = w->cclFTP()->progressSheet();
                return progress && progress->isVisible() &&
                       child<QLabel>(progress, "TaskField")->text() == QLatin1String(task);
            },
            20000));
        LayoutChecks::clickAtCentre(child<QPushButton>(progress, "AbortButton"));
        FtpSession &session = w->session().ftpSession();
        ASSERT_TRUE(QTest::qWaitFor([&session] { return !session.uploadRunning(); }, 20000))
            << "the upload goes on after its Abort";
        const QLabel *status = child<QLabel>(w->cclFTP(), "stStatus");
        ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(summary); }, 20000))
            << "the page's status after the Abort: " << status->text().toStdString();
    }
    // A file of 24 MB at path, which our FTP server takes in some seconds:
    // its bytes, or none when it could not be written.
    static QByteArray writeLargeFile(const QString &path) {
        QByteArray bytes(24 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) >> 5);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return bytes;
    }
    // Upload File... of path on the FTP page; our FTP server is held once
    // bytes of it have gone (it takes uploads at 4 MB/s, so a large file is
    // midway then). False when it was not held.
    bool uploadFileHeldMidway(const QString &path) {
        bool held = false;
        QObject pass;
        QObject::connect(&w->session().ftpSession().client(), &FtpClient::transferProgress, &pass,
                         [&held](qint64 done, qint64) {
                             if (!held && done > 0)
                                 held = ftp->pause();
                         });
        const FileDialogs::ScopedAnswerer dialogs([&path](const FileDialogs::Request &) { return path; });
        const std::unique_ptr<QMenu> menu(w->cclFTP()->MenuConstructAction(w->cclFTP()));
        QAction *upload = menu->actions().at(3);
        if (upload->text() != QLatin1String("Upload File..."))
            return false;
        upload->trigger();
        return QTest::qWaitFor([&held] { return held; }, 60000);
    }

    const QString resultsName = QStringLiteral("Upload_During_Update");
    ScriptedPrompter prompter;
    wMainWin::Hooks saved;
    AutoUpdateControl::Hooks savedUpdateHooks;
    QPointer<wMainWin> w;
};

// The manager's Upload Reports runs while the Test Script's run falls due:
// during the sending of the files, and during the build of the site that
// comes before it. The run waits for the upload: every file arrives, the run
// runs once after it, and a later run runs too. Our FTP server is held
// still from the moment in question until the run has fallen due, so that
// the upload is certainly under way then.
TEST_F(UploadReportsWithUpdates, ARunDueDuringTheUploadWaitsForItAndRunsOnceAfter) {
    storeResults(resultsName, 1);
    const struct {
        const char *what;
        const char *folder;
        const char *heldFrom; // the status from which the server is held
        bool dueInBuild;
    } cases[] = {
        {"due during the sending", "sending", "Uploading ", false},
        {"due during the site build", "building", "Building the web site...", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        QTimer *timer = updater.timerRunAutoUpdate();
        const auto onServer = [&remote] {
            return QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        };

        // What happens, in order: each batch of files sent (how many arrived
        // of how many, and how many the folder holds then) and each run's end.
        // A batch is listed once the session has taken its end, so a run's
        // summary comes just before the batch whose end ended the run.
        QStringList events;
        bool held = false;
        bool building = false;
        bool dueInBuild = false;
        // The connections and the hook below end with this pass.
        QObject pass;
        const auto unhook = qScopeGuard([] { BackgroundTask::setHook({}); });
        QObject::connect(
            &session.client(), &FtpClient::queueCompleted, &pass, [&](const QList<FtpResult> &results) {
                const auto sent =
                    std::count_if(results.begin(), results.end(), [](const FtpResult &r) { return r.ok; });
                events << QStringLiteral("sent %1 of %2, %3 there")
                              .arg(sent)
                              .arg(results.size())
                              .arg(onServer().size());
            });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        QObject::connect(&updater, &AutoUpdater::runFinished, &pass,
                         [&](bool, const QString &summary) { events << summary; });
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            building = text == QLatin1String("Building the web site...");
            if (!held && text.startsWith(QLatin1String(c.heldFrom)))
                held = ftp->pause();
        });
        // The build passes here after each bracket page: the first time,
        // until the run is due.
        BackgroundTask::setHook([&] {
            if (!building || !timer->isActive() || QThread::currentThread() != timer->thread())
                return;
            while (timer->remainingTime() > 0)
                QThread::msleep(5);
            dueInBuild = true;
        });
        QSignalSpy due(timer, &QTimer::timeout);

        if (c.dueInBuild) {
            ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        }
        ASSERT_NO_FATAL_FAILURE(uploadReports());
        ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 60000));
        if (!c.dueInBuild) {
            ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        }
        ASSERT_TRUE(!due.isEmpty() || due.wait(30000));
        EXPECT_EQ(dueInBuild, c.dueInBuild);
        // The run has fallen due while the upload runs: it waits for it and
        // has not even asked for the results yet.
        EXPECT_TRUE(session.uploadRunning());
        EXPECT_FALSE(w->session().resultsDownload().running());
        EXPECT_TRUE(finished.isEmpty());
        ASSERT_TRUE(ftp->resume());

        ASSERT_TRUE(!finished.isEmpty() || finished.wait(120000));
        QTemporaryDir local;
        ASSERT_TRUE(w->session().buildSite(local.path()).ok);
        const QStringList site = QDir(local.path()).entryList(QDir::Files, QDir::Name);
        ASSERT_GT(site.size(), 40);
        const QString all = QStringLiteral("sent %1 of %1, %1 there").arg(site.size());
        const QString uploaded =
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: /") +
            QLatin1String(c.folder);
        // The manager's upload, then the run: its results were stored and its site sent.
        EXPECT_EQ(events, (QStringList{all, uploaded, all}));
        EXPECT_EQ(w->document().teamsLeft(), 32);
        EXPECT_EQ(onServer(), site);
        EXPECT_EQ(session.state(), FtpSession::State::Closed);
        EXPECT_EQ(child<QLabel>(w->cclFTP(), "stStatus")->text(), uploaded);

        // A later run runs as ever.
        events.clear();
        ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_EQ(events, (QStringList{uploaded, all}));
        EXPECT_EQ(finished.size(), 2);
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
        delete w.data();
    }
}

// A run falls due while the page's connection is busy with what the manager
// started: the upload of a large file (Upload File...), or the listing that
// follows Upload Reports. The run waits for it: every byte of the file
// arrives and the list is shown, then the run logs in, sends its site and
// ends with its one summary. Our FTP server is held still from the moment in
// question until the run has asked for its login.
TEST_F(UploadReportsWithUpdates, ARunDueWhileThePageSendsWaitsForTheConnection) {
    storeResults(resultsName, 1);
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString big = local.filePath(QStringLiteral("archive.dat"));
    const QByteArray bytes = writeLargeFile(big);
    ASSERT_FALSE(bytes.isEmpty());
    const struct {
        const char *what;
        const char *folder;
        bool fileUpload; // else Upload Reports
        QStringList events;
    } cases[] = {
        {"during the upload of a file", "manual", true, {"transfer ended", "listed", "run logs in"}},
        {"during the listing after Upload Reports", "listing", false, {"listed", "run logs in"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        bool loginAsked = false;
        noteLoginAsked(loginAsked);
        QStringList events;
        bool held = false;
        QObject pass;
        QObject::connect(&session.client(), &FtpClient::fileComplete, &pass,
                         [&events] { events << QStringLiteral("transfer ended"); });
        QObject::connect(&session, &FtpSession::listingArrived, &pass,
                         [&events] { events << QStringLiteral("listed"); });
        QObject::connect(&session, &FtpSession::stateChanged, &pass, [&events](FtpSession::State state) {
            if (state == FtpSession::State::LoggingIn)
                events << QStringLiteral("run logs in");
        });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        QObject::connect(&updater, &AutoUpdater::runFinished, &pass,
                         [&events](bool, const QString &summary) { events << summary; });
        // Held once bytes of the file have gone, or once the manager's upload
        // has ended and before the list is asked for.
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            if (!c.fileUpload && !held && text.startsWith(QLatin1String("All Selected Reports")))
                held = ftp->pause();
        });

        if (c.fileUpload) {
            held = uploadFileHeldMidway(big);
        } else {
            ASSERT_NO_FATAL_FAILURE(uploadReports());
        }
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 60000));
        if (c.fileUpload) {
            // The file is under way: part of it is there.
            EXPECT_LT(QFileInfo(remote + QStringLiteral("/archive.dat")).size(), bytes.size());
        }
        ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        ASSERT_TRUE(QTest::qWaitFor([&loginAsked] { return loginAsked; }, 60000));
        // The run has asked for its login: the connection goes on with the manager's work.
        EXPECT_EQ(session.state(), FtpSession::State::LoggedIn);
        EXPECT_FALSE(session.client().IsIdle());
        EXPECT_TRUE(finished.isEmpty());
        ASSERT_TRUE(ftp->resume());

        ASSERT_TRUE(!finished.isEmpty() || finished.wait(120000));
        const QString uploaded =
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: /") +
            QLatin1String(c.folder);
        EXPECT_EQ(events, c.events + QStringList{uploaded});
        EXPECT_TRUE(finished.first().at(0).toBool());
        QTemporaryDir site;
        ASSERT_TRUE(w->session().buildSite(site.path()).ok);
        QStringList expected = QDir(site.path()).entryList(QDir::Files, QDir::Name);
        ASSERT_GT(expected.size(), 40);
        if (c.fileUpload) {
            QFile arrived(remote + QStringLiteral("/archive.dat"));
            ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
            EXPECT_TRUE(arrived.readAll() == bytes);
            expected << QStringLiteral("archive.dat");
            expected.sort();
        }
        EXPECT_EQ(QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        EXPECT_EQ(session.state(), FtpSession::State::Closed);
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
        EXPECT_TRUE(errorSheets().isEmpty());

        // One summary, and a later run runs as ever.
        events.clear();
        ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_EQ(events, (QStringList{QStringLiteral("run logs in"), uploaded}));
        EXPECT_EQ(finished.size(), 2);
        delete w.data();
    }
}

// The manager clicks the FTP page's button while a run publishes: Disconnect
// while the run's upload sends its files, Connect while the run logs in. The
// run ends with its summary at once, and the next run runs as ever. Our FTP
// server is held still meanwhile, so that the run is certainly at that step.
TEST_F(UploadReportsWithUpdates, TheConnectButtonEndsARunsSessionWithItsSummary) {
    storeResults(resultsName, 1);
    const struct {
        const char *what;
        const char *folder;
        bool whileSending; // else while logging in
        const char *button;
    } cases[] = {
        {"Disconnect while the files are sent", "cut", true, "Disconnect"},
        {"Connect while the run logs in", "again", false, "Connect"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        bool held = false;
        QObject pass;
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            if (c.whileSending && !held && session.AutoLogin() &&
                text.startsWith(QLatin1String("Uploading ")))
                held = ftp->pause();
        });
        QObject::connect(&session, &FtpSession::stateChanged, &pass, [&](FtpSession::State state) {
            if (!c.whileSending && !held && session.AutoLogin() && state == FtpSession::State::LoggingIn)
                held = ftp->pause();
        });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 60000));
        auto *connect = child<QPushButton>(w->cclFTP(), "bConnect");
        ASSERT_EQ(connect->text(), QLatin1String(c.button));
        QTest::mouseClick(connect, Qt::LeftButton);
        const QString cut =
            QStringLiteral("The FTP session was disconnected before the web site was uploaded.");
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished.first().at(0).toBool());
        EXPECT_EQ(finished.first().at(1).toString(), cut);
        EXPECT_EQ(child<QLabel>(w->cclFTP(), "stStatus")->text(), cut);
        ASSERT_TRUE(ftp->resume());
        if (!c.whileSending) {
            // The manager's own login goes on.
            ASSERT_TRUE(QTest::qWaitFor([&session] { return session.state() == FtpSession::State::LoggedIn; },
                                        20000));
            EXPECT_FALSE(session.AutoLogin());
        }

        ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_TRUE(finished.at(1).at(0).toBool()) << finished.at(1).at(1).toString().toStdString();
        EXPECT_EQ(
            finished.at(1).at(1).toString(),
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: /") +
                QLatin1String(c.folder));
        QTemporaryDir local;
        ASSERT_TRUE(w->session().buildSite(local.path()).ok);
        EXPECT_EQ(QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QDir(local.path()).entryList(QDir::Files, QDir::Name));
        EXPECT_EQ(finished.size(), 2);
        delete w.data();
    }
}

// Abort pressed on the progress window while the upload lists its target
// folder (our FTP server held from "Building the web site..."), or while a
// run of the updates logs in (held from its login): the upload ends there
// with its summary while the server is still held, lets go of the session's
// gate, and what comes next runs (the manager's Upload Reports again, the
// next run of the updates).
TEST_F(UploadReportsWithUpdates, AbortWhileTheFolderIsListedEndsTheUpload) {
    storeResults(resultsName, 1);
    const QString stopped = QStringLiteral("The transfer was stopped before the web site was uploaded.");
    const struct {
        const char *what;
        const char *folder;
        bool automatic;   // a run of the updates, else the manager's Upload Reports
        const char *task; // what the progress window shows when Abort is pressed
    } cases[] = {
        {"the manager's Upload Reports", "listed", false, "Listing"},
        {"a run of the updates", "listed-run", true, "Listing"},
        {"a run of the updates while it logs in", "login-run", true, "Logging In..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        const bool atLogin = QLatin1String(c.task) != QLatin1String("Listing");
        if (atLogin) {
            // The page disconnected: the run's login closes no connection first.
            QTest::mouseClick(child<QPushButton>(w->cclFTP(), "bConnect"), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor(
                [&session] {
                    return session.state() == FtpSession::State::Closed && session.client().IsIdle();
                },
                20000));
        }
        bool held = false;
        QObject pass;
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            if (!held && !atLogin && session.AutoLogin() == c.automatic &&
                text == QLatin1String("Building the web site..."))
                held = ftp->pause();
        });
        QObject::connect(&session, &FtpSession::stateChanged, &pass, [&](FtpSession::State state) {
            if (!held && atLogin && session.AutoLogin() && state == FtpSession::State::LoggingIn)
                held = ftp->pause();
        });
        const auto goOn = qScopeGuard([] { ftp->resume(); });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        if (c.automatic) {
            ASSERT_NO_FATAL_FAILURE(chooseTestScript());
        } else {
            ASSERT_NO_FATAL_FAILURE(uploadReports());
        }
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 60000));

        // The progress window says what is under way; Abort is pressed there.
        ASSERT_NO_FATAL_FAILURE(abortWhenShowing(c.task, stopped));
        EXPECT_FALSE(w->session().busyGate().busy());
        EXPECT_EQ(child<QLabel>(w->cclFTP(), "stStatus")->text().toStdString(), stopped.toStdString());
        if (c.automatic) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000));
            EXPECT_FALSE(finished.first().at(0).toBool());
            EXPECT_EQ(finished.first().at(1).toString().toStdString(), stopped.toStdString());
            EXPECT_FALSE(updater.running());
        }
        EXPECT_TRUE(QDir(remote).isEmpty());

        // What comes next runs, and the site arrives.
        ASSERT_TRUE(ftp->resume());
        const QString uploaded =
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: /") +
            QLatin1String(c.folder);
        if (c.automatic) {
            ASSERT_NO_FATAL_FAILURE(chooseTestScript());
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 120000));
            EXPECT_EQ(finished.at(1).at(1).toString().toStdString(), uploaded.toStdString());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&session] { return session.client().IsIdle(); }, 20000));
            ASSERT_NO_FATAL_FAILURE(uploadReports());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return child<QLabel>(w->cclFTP(), "stStatus")->text().startsWith(uploaded); }, 120000))
                << child<QLabel>(w->cclFTP(), "stStatus")->text().toStdString();
            EXPECT_TRUE(finished.isEmpty());
        }
        EXPECT_FALSE(session.uploadRunning());
        QTemporaryDir local;
        ASSERT_TRUE(w->session().buildSite(local.path()).ok);
        EXPECT_EQ(QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QDir(local.path()).entryList(QDir::Files, QDir::Name));
        delete w.data();
    }
}

// The manager's Upload Reports stopped by Abort on the progress window while
// it lists its target folder or while it sends its files (our FTP server
// held from "Building the web site..." or from "Uploading "): the upload
// ends with its summary and starts nothing on the server afterwards: at its
// end, while the server is still held, the connection is idle and logged in
// and the progress window gone. The folder is listed again at the manager's
// Refresh, and Upload Reports then sends the whole site.
TEST_F(UploadReportsWithUpdates, AnUploadEndedByAbortSendsNothingAfterwards) {
    storeResults(resultsName, 1);
    const struct {
        const char *what;
        const char *folder;
        const char *heldFrom; // the status from which the server is held
        const char *task;     // what the progress window shows when Abort is pressed
        const char *summary;  // how the page's status line begins
    } cases[] = {
        {"while the folder is listed", "abort-listing", "Building the web site...", "Listing",
         "The transfer was stopped before the web site was uploaded."},
        {"while the files are sent", "abort-sending", "Uploading ", "Uploading",
         "files could not be uploaded to"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        QLabel *status = child<QLabel>(w->cclFTP(), "stStatus");
        bool held = false;
        QObject pass;
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            if (!held && text.startsWith(QLatin1String(c.heldFrom)))
                held = ftp->pause();
        });
        const auto goOn = qScopeGuard([] { ftp->resume(); });
        ASSERT_NO_FATAL_FAILURE(uploadReports());
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 60000));
        QSignalSpy listings(&session, &FtpSession::listingArrived);
        ASSERT_NO_FATAL_FAILURE(abortWhenShowing(c.task, QLatin1String(c.summary)));
        EXPECT_TRUE(status->text().contains(QLatin1String(c.summary))) << status->text().toStdString();
        EXPECT_FALSE(w->session().busyGate().busy());
        // Nothing follows the Abort: no listing under way, no progress window.
        EXPECT_TRUE(session.client().IsIdle()) << "the ended upload asked for a listing";
        EXPECT_EQ(session.state(), FtpSession::State::LoggedIn);
        EXPECT_TRUE(!w->cclFTP()->progressSheet() || !w->cclFTP()->progressSheet()->isVisible());

        // Once the server goes on, the manager's Refresh lists the folder, once.
        ASSERT_TRUE(ftp->resume());
        ASSERT_NO_FATAL_FAILURE(refresh());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return listings.size() == 1 && session.client().IsIdle(); }, 20000));
        EXPECT_EQ(listings.size(), 1);
        EXPECT_TRUE(status->text().contains(QLatin1String(c.summary))) << status->text().toStdString();
        EXPECT_TRUE(!w->cclFTP()->progressSheet() || !w->cclFTP()->progressSheet()->isVisible());

        // Upload Reports sends the whole site.
        ASSERT_NO_FATAL_FAILURE(uploadReports());
        const QString uploaded =
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: /") +
            QLatin1String(c.folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == uploaded; }, 120000))
            << status->text().toStdString();
        QTemporaryDir local;
        ASSERT_TRUE(w->session().buildSite(local.path()).ok);
        EXPECT_EQ(QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QDir(local.path()).entryList(QDir::Files, QDir::Name));
        EXPECT_TRUE(errorSheets().isEmpty());
        delete w.data();
    }
}

TEST(FtpSheets, ProgressTextsAndTheNamePrompt) {
    QWidget parent;
    ProgressWin progress(&parent);
    progress.Transfer(12288, 12288);
    EXPECT_EQ(child<QLabel>(&progress, "TransferDetails")->text(), "12K of 12K");
    progress.Transfer(1572864, 0);
    EXPECT_EQ(child<QLabel>(&progress, "TransferDetails")->text(), "1.5MB transferred");
    auto *abort = child<QPushButton>(&progress, "AbortButton");
    QSignalSpy aborted(&progress, &ProgressWin::abortRequested);
    QTest::mouseClick(abort, Qt::LeftButton);
    EXPECT_EQ(aborted.size(), 1);
    EXPECT_FALSE(abort->isEnabled());
    progress.Hide();
    EXPECT_TRUE(abort->isEnabled());
    EXPECT_TRUE(child<QLabel>(&progress, "TransferDetails")->text().isEmpty());

    wPromptForName prompt(&parent, QStringLiteral("Enter Folder Name:"), QStringLiteral("NewFolder"));
    prompt.show();
    auto *field = child<QLineEdit>(&prompt, "efName");
    EXPECT_EQ(field->selectedText(), "NewFolder");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.name(), "NewFolder");
}

TEST(AutoUpdateWindow, StoresItsChoicesAndAsksBeforeBeginning) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(QString());
    int asked = 0;
    auto &hooks = wAutoUpdate::hooks();
    const auto saved = hooks;
    hooks.askWarning = [&asked](QWidget *, bool &dontShow) {
        ++asked;
        dontShow = true;
        return false;
    };
    {
        wAutoUpdate w(doc, nullptr);
        EXPECT_EQ(w.startText(), "09:00:00");
        EXPECT_EQ(w.intervalText(), "15 minutes");
        EXPECT_EQ(w.stopText(), "09:00:00");
        EXPECT_TRUE(child<QRadioButton>(&w, "rbType0")->isChecked());
        child<QComboBox>(&w, "cbStop")->setCurrentText(QStringLiteral("17:30:00"));
        // "No" keeps the window open, and the check box is stored.
        QTest::mouseClick(child<QPushButton>(&w, "bStartScript"), Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w.result(), wAutoUpdate::Close);
        EXPECT_TRUE(doc.store().GetBoolean(PoolSettings::dontAskForFtpWarning.name(), false));
        // Now the question is skipped.
        QTest::mouseClick(child<QPushButton>(&w, "bStartScript"), Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w.result(), wAutoUpdate::BeginAutoUpdate);
    }
    EXPECT_EQ(doc.store().GetString(PoolSettings::ftpStopAutoScript.name(), QString()), "17:30:00");
    EXPECT_EQ(doc.store().GetString(PoolSettings::ftpIntervalScript.name(), QString()), "15 minutes");

    // "Save to Folder" with a folder that no longer exists asks; cancelling goes back to FTP.
    QTemporaryDir parent;
    doc.updateSettings([&parent](FileClass &s) {
        PoolSettings::webSiteFolder.set(s, parent.filePath(QStringLiteral("deleted")));
    });
    QStringList folderDialogs;
    const FileDialogs::ScopedAnswerer dialogs([&folderDialogs](const FileDialogs::Request &request) {
        if (request.kind == FileDialogs::Request::Kind::Folder)
            folderDialogs << request.title;
        return QString();
    });
    wAutoUpdate again(doc, nullptr);
    EXPECT_EQ(again.stopText(), "17:30:00");
    auto *toFolder = child<QRadioButton>(&again, "rbType1");
    QTest::mouseClick(toFolder, Qt::LeftButton);
    EXPECT_EQ(folderDialogs, QStringList{wAutoUpdate::kFolderDialogTitle});
    EXPECT_TRUE(child<QRadioButton>(&again, "rbType0")->isChecked());
    EXPECT_EQ(doc.store().GetInteger(PoolSettings::autoUpdateType.name(), -1), 0);
    hooks = saved;
}

TEST(AutoUpdateWindow, TheToggleSchedulesRefusesAndTurnsOff) {
    Page p;
    p.init();
    AutoUpdateControl control(p.session, *p.page, &p.window, [] {});
    auto &hooks = AutoUpdateControl::hooks();
    const auto saved = hooks;
    QString interval = QStringLiteral("5 minutes");
    QString message;
    hooks.runWindow = [&interval](wAutoUpdate &w) {
        child<QComboBox>(&w, "cbStart")->setCurrentText(QStringLiteral("09:00:00"));
        child<QComboBox>(&w, "cbStop")->setCurrentText(QStringLiteral("24:00:00"));
        child<QComboBox>(&w, "cbPeriod")->setCurrentText(interval);
        return int(wAutoUpdate::BeginAutoUpdate);
    };
    hooks.showMessage = [&message](QWidget *, const QString &text) { message = text; };
    control.action()->trigger();
    EXPECT_EQ(message, "The update interval must be at least 15 minutes.");
    EXPECT_EQ(control.action()->text(), "Auto Update...");
    EXPECT_FALSE(control.action()->isChecked());

    interval = QStringLiteral("30 minutes");
    control.action()->trigger();
    EXPECT_EQ(control.action()->text(), "Turn Updates Off");
    EXPECT_TRUE(control.updater().timerStopScript()->isActive());
    control.action()->trigger();
    EXPECT_EQ(control.action()->text(), "Auto Update...");
    EXPECT_FALSE(control.updater().timerStartScript()->isActive());
    hooks = saved;
}

TEST(AutoUpdateWindow, EqualStartAndStopTimesRunOnceAndStop) {
    Page p;
    p.init();
    AutoUpdateControl control(p.session, *p.page, &p.window, [] {});
    control.updater().setClock([] { return QDateTime(QDate(2014, 3, 20), QTime(10, 30)); });
    auto &hooks = AutoUpdateControl::hooks();
    const auto saved = hooks;
    QString shownStart, shownStop, message;
    hooks.runWindow = [&](wAutoUpdate &w) {
        // A new pool's window offers 09:00:00 for both.
        shownStart = w.startText();
        shownStop = w.stopText();
        return int(wAutoUpdate::BeginAutoUpdate);
    };
    hooks.showMessage = [&message](QWidget *, const QString &text) { message = text; };
    control.action()->trigger();
    EXPECT_EQ(shownStart, "09:00:00");
    EXPECT_EQ(shownStop, "09:00:00");
    EXPECT_EQ(message, "");
    EXPECT_EQ(control.action()->text(), "Turn Updates Off");
    EXPECT_TRUE(control.updater().timerStartScript()->isActive());
    EXPECT_EQ(control.updater().timerStartScript()->interval(), 1000);
    EXPECT_TRUE(control.updater().timerStopScript()->isActive());
    EXPECT_EQ(control.updater().timerStopScript()->interval(), 10000);
    control.action()->trigger();
    hooks = saved;
}

TEST(AutoUpdateWindow, ChoosingTheTypeKeepsThePoolUnmodified) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(QString());
    doc.SetSaved(true);
    QTemporaryDir folder;
    doc.rememberSettings(
        [&folder](FileClass &s) { s.SetString(PoolSettings::webSiteFolder.name(), folder.path()); });
    wAutoUpdate w(doc, nullptr);
    QTest::mouseClick(child<QRadioButton>(&w, "rbType1"), Qt::LeftButton);
    EXPECT_TRUE(child<QRadioButton>(&w, "rbType1")->isChecked());
    EXPECT_EQ(doc.store().GetInteger(PoolSettings::autoUpdateType.name(), -1), 1);
    EXPECT_TRUE(doc.isSaved());
    QTest::mouseClick(child<QRadioButton>(&w, "rbType0"), Qt::LeftButton);
    EXPECT_EQ(doc.store().GetInteger(PoolSettings::autoUpdateType.name(), -1), 0);
    EXPECT_TRUE(doc.isSaved());
}

} // namespace

// A scheduled run falls due while the manager's Upload Reports sends the
// site, and waits for it. What the manager does meanwhile decides what the
// run does: turning the updates off, or the schedule reaching a stop time
// after its start, withdraws it (nothing runs once the upload has ended); a
// Download Results clicked meanwhile is the one the run takes the results
// from, and the run then publishes. The one run of a schedule that stops at
// its start still runs once the upload has ended. Our FTP server is held
// still from the first file until the manager has acted, so that the upload
// is certainly under way.
TEST_F(UploadReportsWithUpdates, ARunThatWaitsForTheUploadFollowsTheManager) {
    storeResults(resultsName, 1);
    enum class Act { TurnOff, StopTime, StopTimeThenTurnOff, DownloadResults };
    const struct {
        const char *what;
        const char *folder;
        Act act;
        const char *stop;
        bool publishes;
    } cases[] = {
        {"Turn Updates Off", "off", Act::TurnOff, "24:00:00", false},
        {"the stop time", "stopped", Act::StopTime, "10:30:20", false},
        {"Download Results", "download", Act::DownloadResults, "24:00:00", true},
        {"the stop time of one run", "once", Act::StopTime, "10:30:00", true},
        {"Turn Updates Off after the stop time of one run", "onceoff", Act::StopTimeThenTurnOff, "10:30:00",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        BusyGate &gate = w->session().busyGate();
        ResultsDownload &download = w->session().resultsDownload();
        auto *status = w->statusBar()->findChild<QLabel *>(QStringLiteral("socket_status"));
        ASSERT_NE(status, nullptr);
        const QString uploaded =
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: /") +
            QLatin1String(c.folder);
        // The first update starts a second after the schedule is set; the
        // stop time, where it is the start time, ten seconds after.
        scheduleFromHalfPastTen(QLatin1String(c.stop));
        QWidget *toggle = w->MainToolbar1()->widgetForAction(w->autoUpdate()->action());
        ASSERT_NE(toggle, nullptr);

        bool held = false;
        QObject pass;
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            if (!held && !session.AutoLogin() && text.startsWith(QLatin1String("Uploading ")))
                held = ftp->pause();
        });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        QSignalSpy due(updater.timerStartScript(), &QTimer::timeout);
        ASSERT_NO_FATAL_FAILURE(uploadReports());
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 60000));
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_EQ(w->autoUpdate()->action()->text(), "Turn Updates Off");
        ASSERT_TRUE(due.wait(30000));
        ASSERT_TRUE(gate.waits(&updater));

        switch (c.act) {
        case Act::TurnOff:
            QTest::mouseClick(toggle, Qt::LeftButton);
            EXPECT_EQ(w->autoUpdate()->action()->text(), "Auto Update...");
            break;
        case Act::StopTime:
        case Act::StopTimeThenTurnOff: {
            QSignalSpy stopped(updater.timerStopScript(), &QTimer::timeout);
            ASSERT_TRUE(stopped.wait(30000));
            // Withdrawn, unless it is the one run of the schedule, which keeps
            // the updates on until it has run: turning them off still ends it.
            const bool oneRun = QLatin1String(c.stop) == QLatin1String("10:30:00");
            EXPECT_EQ(w->autoUpdate()->action()->text(), oneRun ? "Turn Updates Off" : "Auto Update...");
            EXPECT_EQ(gate.waits(&updater), oneRun);
            if (c.act == Act::StopTimeThenTurnOff) {
                QTest::mouseClick(toggle, Qt::LeftButton);
                EXPECT_EQ(w->autoUpdate()->action()->text(), "Auto Update...");
                EXPECT_FALSE(gate.waits(&updater));
            }
            break;
        }
        case Act::DownloadResults:
            // Brackets > Download Results of the main window (the upload's
            // progress window is the active one).
            ASSERT_TRUE(w->Download_Results_Action(true));
            // The reply waits for the upload, and the status line says so.
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waits(&download); }, 20000));
            EXPECT_EQ(status->text(), "Waiting for the upload of the web site to end...");
            break;
        }
        EXPECT_TRUE(session.uploadRunning());
        EXPECT_TRUE(finished.isEmpty());
        ASSERT_TRUE(ftp->resume());

        if (c.publishes) {
            // The run takes the manager's results, or its own, and publishes them.
            ASSERT_TRUE(!finished.isEmpty() || finished.wait(120000));
            EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
            EXPECT_EQ(finished.first().at(1).toString(), uploaded);
            EXPECT_EQ(w->document().teamsLeft(), 32);
            EXPECT_EQ(status->text(), "Results are up-to-date");
            QTemporaryDir local;
            ASSERT_TRUE(w->session().buildSite(local.path()).ok);
            EXPECT_EQ(QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      QDir(local.path()).entryList(QDir::Files, QDir::Name));
            // It ran once: the schedule is over, or goes on, and nothing of it waits.
            EXPECT_EQ(finished.size(), 1);
            EXPECT_FALSE(gate.waits(&updater));
            EXPECT_EQ(updater.timerRunAutoUpdate()->isActive(), c.act == Act::DownloadResults);
            EXPECT_EQ(w->autoUpdate()->action()->text(),
                      c.act == Act::DownloadResults ? "Turn Updates Off" : "Auto Update...");
        } else {
            // The upload ends, and what waited for it has had its turn: the
            // withdrawn run never starts.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !gate.busy(); }, 120000));
            bool turnTaken = false;
            QMetaObject::invokeMethod(
                &pass, [&turnTaken] { turnTaken = true; }, Qt::QueuedConnection);
            ASSERT_TRUE(QTest::qWaitFor([&turnTaken] { return turnTaken; }, 10000));
            EXPECT_FALSE(updater.running());
            EXPECT_FALSE(download.running());
            EXPECT_TRUE(finished.isEmpty());
            EXPECT_EQ(w->document().teamsLeft(), 64);
            EXPECT_EQ(updater.state(), AutoUpdater::State::Idle);
        }
        EXPECT_EQ(child<QLabel>(w->cclFTP(), "stStatus")->text(),
                  finished.isEmpty() ? uploaded : finished.first().at(1).toString());
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
        delete w.data();
    }
}

// The manager turns the updates off while a run has not begun to publish:
// the run follows the manager's Download Results, which our web server holds
// on its way, or the run's own download has its reply and waits with it for
// the manager's Upload Reports (our FTP server held still at its first file).
// The run ends at once with its summary and publishes nothing: no session of
// its own logs in to our FTP server. The download still stores the results.
TEST_F(UploadReportsWithUpdates, TurningUpdatesOffEndsARunThatHasNotBegunToPublish) {
    storeResults(resultsName, 1);
    const struct {
        const char *what;
        const char *folder;
        bool ownDownload; // else the run follows the manager's
    } cases[] = {
        {"following the manager's download", "following", false},
        {"its own reply waiting for the upload", "waiting", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        BusyGate &gate = w->session().busyGate();
        ResultsDownload &download = w->session().resultsDownload();
        download.setTimeout(120); // our web server is held meanwhile
        auto *status = w->statusBar()->findChild<QLabel *>(QStringLiteral("socket_status"));
        ASSERT_NE(status, nullptr);
        scheduleFromHalfPastTen(QStringLiteral("24:00:00"));
        QWidget *toggle = w->MainToolbar1()->widgetForAction(w->autoUpdate()->action());
        ASSERT_NE(toggle, nullptr);

        bool held = false;
        int runLogins = 0;
        QObject pass;
        QObject::connect(&session, &FtpSession::statusChanged, &pass, [&](const QString &text) {
            if (!held && !session.AutoLogin() && text.startsWith(QLatin1String("Uploading ")))
                held = ftp->pause();
        });
        QObject::connect(&session, &FtpSession::stateChanged, &pass, [&](FtpSession::State state) {
            if (state == FtpSession::State::LoggingIn && session.AutoLogin())
                ++runLogins;
        });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        QSignalSpy due(updater.timerStartScript(), &QTimer::timeout);
        const QString script = QStringLiteral("getResultsInDBforForm.php");
        const qsizetype asked = server->log().count(script);

        const auto goOn = qScopeGuard([] { server->resume(); });
        ASSERT_TRUE(server->pause());
        if (!c.ownDownload) {
            ASSERT_TRUE(w->Download_Results_Action(true));
        }
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_EQ(w->autoUpdate()->action()->text(), "Turn Updates Off");
        ASSERT_TRUE(due.wait(30000));
        ASSERT_TRUE(updater.running());
        ASSERT_TRUE(download.running());
        if (c.ownDownload) {
            ASSERT_NO_FATAL_FAILURE(uploadReports());
            ASSERT_TRUE(QTest::qWaitFor([&held] { return held; }, 60000));
            ASSERT_TRUE(server->resume());
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waits(&download); }, 30000));
        }

        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(w->autoUpdate()->action()->text(), "Auto Update...");
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished.first().at(0).toBool());
        EXPECT_EQ(finished.first().at(1).toString(),
                  "Automatic update: the updates were turned off; nothing was published.");
        EXPECT_FALSE(updater.running());

        // The download goes on and stores its results.
        ASSERT_TRUE(server->resume());
        ASSERT_TRUE(ftp->resume());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !download.running() && !gate.busy(); }, 120000));
        bool turnTaken = false;
        QMetaObject::invokeMethod(
            &pass, [&turnTaken] { turnTaken = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&turnTaken] { return turnTaken; }, 10000));
        EXPECT_EQ(w->document().teamsLeft(), 32);
        EXPECT_EQ(status->text(), "Results are up-to-date");
        // One request reached our web server, and no session of the run our
        // FTP server: the folder holds only what the manager uploaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->log().count(script) > asked; }, 10000));
        EXPECT_EQ(server->log().count(script), asked + 1);
        ASSERT_TRUE(QTest::qWaitFor([&session] { return session.client().IsIdle(); }, 60000));
        EXPECT_EQ(runLogins, 0);
        EXPECT_FALSE(session.AutoLogin());
        EXPECT_EQ(session.state(), FtpSession::State::LoggedIn);
        EXPECT_FALSE(updater.running());
        EXPECT_EQ(finished.size(), 1);
        if (c.ownDownload)
            EXPECT_FALSE(QDir(remote).isEmpty());
        else
            EXPECT_TRUE(QDir(remote).isEmpty());
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
        delete w.data();
    }
}

// Turning the updates off, or their stop time, while a run's login waits for
// the page's Upload File... of a large file: the run has downloaded and
// stored its results, and ends at once with its summary; the file goes on
// and arrives whole, and the run never logs in, so no page of the site
// reaches our FTP server. The one run of a schedule that stops at its start
// logs in once the file is done and publishes all the same. Our FTP server is
// held still from the file's first bytes until the updates are off.
TEST_F(UploadReportsWithUpdates, TurningUpdatesOffEndsARunWhoseLoginWaitsForThePagesTransfer) {
    storeResults(resultsName, 1);
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString big = local.filePath(QStringLiteral("archive.dat"));
    const QByteArray bytes = writeLargeFile(big);
    ASSERT_FALSE(bytes.isEmpty());
    enum class Act { TurnOff, StopTime };
    const struct {
        const char *what;
        const char *folder;
        Act act;
        const char *stop;
        const char *summary; // empty: the run publishes
    } cases[] = {
        {"Turn Updates Off", "offwaiting", Act::TurnOff, "24:00:00",
         "Automatic update: the updates were turned off; nothing was published."},
        {"the stop time", "stopwaiting", Act::StopTime, "10:30:20",
         "Automatic update: the updates reached their stop time; nothing was published."},
        {"the stop time of one run", "oncewaiting", Act::StopTime, "10:30:00", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString remote = ftp->root() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(remote));
        ASSERT_NO_FATAL_FAILURE(openWindow(QLatin1Char('/') + QLatin1String(c.folder)));
        FtpSession &session = w->session().ftpSession();
        AutoUpdater &updater = w->session().autoUpdater();
        ccFTP *page = w->cclFTP();
        auto *status = w->statusBar()->findChild<QLabel *>(QStringLiteral("socket_status"));
        ASSERT_NE(status, nullptr);
        scheduleFromHalfPastTen(QLatin1String(c.stop));
        QWidget *toggle = w->MainToolbar1()->widgetForAction(w->autoUpdate()->action());
        ASSERT_NE(toggle, nullptr);
        bool loginAsked = false;
        noteLoginAsked(loginAsked);
        int runLogins = 0;
        bool transferEnded = false;
        bool listedAfter = false;
        QObject pass;
        QObject::connect(&session, &FtpSession::stateChanged, &pass, [&](FtpSession::State state) {
            if (state == FtpSession::State::LoggingIn)
                ++runLogins;
        });
        QObject::connect(&session.client(), &FtpClient::fileComplete, &pass,
                         [&transferEnded] { transferEnded = true; });
        QObject::connect(&session, &FtpSession::listingArrived, &pass,
                         [&] { listedAfter = listedAfter || transferEnded; });
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        QSignalSpy stopped(updater.timerStopScript(), &QTimer::timeout);

        ASSERT_TRUE(uploadFileHeldMidway(big));
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_EQ(w->autoUpdate()->action()->text(), "Turn Updates Off");
        const QString summary = QLatin1String(c.summary);
        const bool publishes = summary.isEmpty();
        ASSERT_TRUE(QTest::qWaitFor([&loginAsked] { return loginAsked; }, 60000));
        // The run has stored its results and its login waits for the file
        // (the one run's stop time may have come already: it keeps the run).
        if (!publishes) {
            ASSERT_TRUE(stopped.isEmpty()) << "the stop time came before the run asked for its login";
        }
        EXPECT_EQ(w->document().teamsLeft(), 32);
        EXPECT_TRUE(updater.running());
        EXPECT_EQ(session.state(), FtpSession::State::LoggedIn);
        EXPECT_FALSE(session.client().IsIdle());
        EXPECT_TRUE(finished.isEmpty());

        if (c.act == Act::TurnOff) {
            QTest::mouseClick(toggle, Qt::LeftButton);
        } else {
            ASSERT_TRUE(!stopped.isEmpty() || stopped.wait(30000));
        }
        if (!publishes) {
            // Ended at once, with the summary of a run that had not begun to publish.
            EXPECT_EQ(w->autoUpdate()->action()->text(), "Auto Update...");
            EXPECT_EQ(updater.state(), AutoUpdater::State::Idle);
            EXPECT_EQ(finished.size(), 1);
            EXPECT_EQ(finished.value(0).value(1).toString().toStdString(), c.summary);
            EXPECT_FALSE(finished.value(0).value(0).toBool());
            EXPECT_FALSE(updater.running());
        } else {
            // The one run keeps the updates on until it has run.
            EXPECT_EQ(w->autoUpdate()->action()->text(), "Turn Updates Off");
            EXPECT_TRUE(finished.isEmpty());
        }
        EXPECT_FALSE(session.client().IsIdle());
        ASSERT_TRUE(ftp->resume());

        // The file arrives whole and is listed; whatever follows it has had its turn.
        QFile arrived(remote + QStringLiteral("/archive.dat"));
        if (publishes) {
            ASSERT_TRUE(!finished.isEmpty() || finished.wait(120000));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return listedAfter && session.client().IsIdle(); }, 60000));
            bool turnTaken = false;
            QMetaObject::invokeMethod(
                &pass, [&turnTaken] { turnTaken = true; }, Qt::QueuedConnection);
            ASSERT_TRUE(QTest::qWaitFor([&turnTaken] { return turnTaken; }, 10000));
        }
        ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
        EXPECT_TRUE(arrived.readAll() == bytes);
        QStringList expected{QStringLiteral("archive.dat")};
        if (publishes) {
            // The run logged in once the file was done and sent the site.
            QTemporaryDir site;
            ASSERT_TRUE(w->session().buildSite(site.path()).ok);
            expected << QDir(site.path()).entryList(QDir::Files, QDir::Name);
            expected.sort();
            EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
            EXPECT_EQ(finished.first().at(1).toString(),
                      QStringLiteral("All Selected Reports have been uploaded to the following FTP Server "
                                     "Path: /") +
                          QLatin1String(c.folder));
            EXPECT_EQ(runLogins, 1);
            EXPECT_EQ(session.state(), FtpSession::State::Closed);
        } else {
            // No session of the run: the manager's connection is still the one open.
            EXPECT_EQ(runLogins, 0);
            EXPECT_FALSE(session.AutoLogin());
            EXPECT_EQ(session.state(), FtpSession::State::LoggedIn);
            EXPECT_EQ(child<QLabel>(page, "stStatus")->text().toStdString(), c.summary);
        }
        EXPECT_EQ(QDir(remote).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(updater.running());
        EXPECT_EQ(updater.state(), AutoUpdater::State::Idle);
        EXPECT_EQ(w->autoUpdate()->action()->text(), "Auto Update...");
        EXPECT_EQ(w->document().teamsLeft(), 32);
        EXPECT_EQ(status->text(), "Results are up-to-date");
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
        EXPECT_TRUE(errorSheets().isEmpty());
        delete w.data();
    }
}
