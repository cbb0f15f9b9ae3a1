// The database account window and the online database panel of the import
// page, offscreen, against our web server: an account is set up, brackets are
// posted the way an entry form posts them, downloaded, imported and deleted.
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/ftp/FtpSession.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/BusyGate.h"
#include "core/platform/Keyring.h"
#include "core/platform/NetworkStatus.h"
#include "core/pool/PoolDocument.h"
#include "core/session/AccountSaver.h"
#include "core/session/PoolSession.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "core/webdb/OnlineDatabase.h"
#include "core/webdb/ServerRequest.h"
#include "gui/app/MenuCommands.h"
#include "gui/ftp/HeldUpload.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/platform/FileDialogs.h"
#include "gui/webdb/ccDatabase.h"
#include "gui/webdb/wDatabaseSettings.h"
#include "server/ServerFixtures.h"
#include "support/DialogHooks.h"
#include "support/FtpServer.h"
#include "support/LocalSockets.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/WithFtpServer.h"

using namespace OnlineDatabase;

namespace {

class DatabasePanelTest : public OurServerSuite {
protected:
    void SetUp() override {
        OurServerSuite::SetUp();
        Keyrings::setApplicationKeyring(&keyring);
        window.reset(MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men_FF")));
        ASSERT_TRUE(window);
        window->show();
        // The pool's connection is chosen (direct), so no request asks first.
        window->document().rememberSettings(
            [](FileClass &s) { s.SetInteger(QStringLiteral("Proxy Connection Type"), 0); });
        panel = window->cclDatabase();
        ASSERT_TRUE(panel);
    }
    void TearDown() override {
        server->resume();
        BackgroundTask::setHook({});
        window.reset();
        wDatabaseSettings::showHook() = [](wDatabaseSettings &w) { return w.exec(); };
        NetworkStatus::setOverride({});
        Keyrings::setApplicationKeyring(nullptr);
        OurServerSuite::TearDown();
    }

    // Answers the account window with these values and presses Save; fills
    // what the window said into `said`.
    void answerAccountWindow(const QString &key, const QString &code, const QString &index) {
        wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([=, this](wDatabaseSettings &w) {
            if (!key.isNull()) {
                w.efpoolMgrKey()->setText(key);
            }
            w.efPassword()->setText(code);
            w.efFileIndex()->setText(index);
            QTest::mouseClick(w.bSave(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w.waiting(), 20000);
            said = w.stStatusMessage()->text();
            if (w.result() != QDialog::Accepted)
                w.bCancel_Action();
        });
    }
    bool setUpAccount(const QString &key, const QString &code) {
        answerAccountWindow(key, code, QStringLiteral("1"));
        return window->SetDatabaseSettings();
    }
    const FileClass &store() const { return window->document().store(); }
    Account account() const { return Account::load(store(), keyring); }

    // A whole bracket of the pool's field: the server's consistent bracket of
    // games 1-63, each play-in game won by the team whose first-round place it
    // decides (an entry form asks for every game).
    QString wholeBracket(quint32 variant) const {
        QStringList picks = ServerFixtures::bracketPicks(variant).split(u',');
        const QList<qint32> targets = window->document().topology().firstFourTargets();
        for (int k = 0; k < 4; ++k)
            picks[63 + k] = QString::number(targets.at(k));
        return picks.join(u',');
    }
    void post(const QString &name, quint32 variant) {
        const Account a = account();
        const Http::Result r = ServerFixtures::post(
            *server, QStringLiteral("insertBracketIntoDB.php"),
            ServerFixtures::entryForm(a.mgrKey, a.mgrId, a.fileId, name, QStringLiteral("e@example.org"),
                                      wholeBracket(variant)));
        ASSERT_EQ(r.status, 200) << r.text().toStdString();
    }
    void download() {
        QTest::mouseClick(panel->bLoad(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->waiting(), 20000);
    }
    void removeChosen() {
        QTest::mouseClick(panel->bClear(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->waiting(), 20000);
    }
    QString cell(int row, int column) const { return panel->rows()->index(row, column).data().toString(); }
    QString status() const { return panel->stStatus()->text(); }

    mutable MemoryKeyring keyring;
    ScriptedPrompter prompter;
    std::unique_ptr<wMainWin> window;
    ccDatabase *panel = nullptr;
    QString said;
};

TEST_F(DatabasePanelTest, TheAccountWindowChecksSavesAndKeepsTheCodeInTheKeyring) {
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([this](wDatabaseSettings &w) {
        EXPECT_EQ(w.efPassword()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w.bbShow()->text(), "Show");
        QTest::mouseClick(w.bbShow(), Qt::LeftButton);
        EXPECT_EQ(w.efPassword()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(w.bbShow()->text(), "Hide");
        EXPECT_EQ(w.stStatusMessage()->text(), "Security Code and File Index are required.");
        w.efpoolMgrKey()->setText(QStringLiteral("window@example.org"));
        QTest::keyClicks(w.efPassword(), QStringLiteral("abc"));
        QTest::keyClicks(w.efFileIndex(), QStringLiteral("1x2"));
        EXPECT_EQ(w.efFileIndex()->text(), "12"); // only digits and "."
        QTest::mouseClick(w.bSave(), Qt::LeftButton);
        EXPECT_EQ(w.stStatusMessage()->text(), "Security code must be at least eight characters.");
        EXPECT_TRUE(w.efPassword()->text().isEmpty());
        // The server's rule is the window's: seven characters are refused
        // before any request is sent.
        QTest::keyClicks(w.efPassword(), QStringLiteral("abcdefg"));
        QTest::mouseClick(w.bSave(), Qt::LeftButton);
        EXPECT_FALSE(w.waiting());
        EXPECT_EQ(w.stStatusMessage()->text(), "Security code must be at least eight characters.");
        EXPECT_TRUE(w.efPassword()->text().isEmpty());
        EXPECT_NE(w.result(), QDialog::Accepted);
        // Eight pass the window and the server alike.
        QTest::keyClicks(w.efPassword(), QStringLiteral("goodcod1"));
        QTest::mouseClick(w.bSave(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.result(), int(QDialog::Accepted), 20000);
    });
    EXPECT_TRUE(window->SetDatabaseSettings());
    EXPECT_FALSE(window->document().isSaved());
    const Account a = account();
    EXPECT_EQ(a.mgrKey, "window@example.org");
    EXPECT_EQ(a.fileId, "12");
    EXPECT_EQ(a.password, "goodcod1");
    EXPECT_FALSE(a.mgrId.isEmpty());
    EXPECT_FALSE(store().HasKey(kPasswordKey)); // never in the pool file

    // A new code goes with the current one, which the server checks.
    ASSERT_TRUE(setUpAccount(QString(), QStringLiteral("good-code-2")));
    EXPECT_EQ(account().password, "good-code-2");
    // Without the current code (another computer's keyring), a new code is refused.
    ASSERT_TRUE(
        keyring.write(Account::keyringKey(a.mgrKey, scriptBase(store())), QStringLiteral("not-the-code")));
    EXPECT_FALSE(setUpAccount(QString(), QStringLiteral("good-code-3")));
    EXPECT_TRUE(said.contains("Database Access denied")) << said.toStdString();
    // Cancel stores nothing.
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>(
        [](wDatabaseSettings &w) { QTest::mouseClick(w.bCancel(), Qt::LeftButton); });
    EXPECT_FALSE(window->SetDatabaseSettings());
    QTest::mouseClick(panel->bbSettings(), Qt::LeftButton);
    EXPECT_EQ(status(), "No changes were made to database settings");
}

// The account window of the page's Settings..., closed without saving: after
// a Save there that the server refused, the page tells that refusal; where
// no save was sent, that no changes were made.
TEST_F(DatabasePanelTest, TheSettingsWindowClosedUnsavedTellsTheSaveSentThere) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("settings@example.org"), QStringLiteral("good-code-1")));
    ASSERT_TRUE(keyring.write(Account::keyringKey(account().mgrKey, scriptBase(store())),
                              QStringLiteral("not-the-code")));
    answerAccountWindow(QString(), QStringLiteral("good-code-2"), QStringLiteral("1"));
    QTest::mouseClick(panel->bbSettings(), Qt::LeftButton);
    EXPECT_TRUE(said.contains("Database Access denied")) << said.toStdString();
    EXPECT_EQ(status().toStdString(), said.toStdString());

    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>(
        [](wDatabaseSettings &w) { QTest::mouseClick(w.bCancel(), Qt::LeftButton); });
    QTest::mouseClick(panel->bbSettings(), Qt::LeftButton);
    EXPECT_EQ(status(), "No changes were made to database settings");
}

TEST_F(DatabasePanelTest, BracketsPostedByTheFormAreDownloadedImportedAndDeleted) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("pool@example.org"), QStringLiteral("secret-code")));
    const QStringList names = {QStringLiteral("Ann O'Neil"), QStringLiteral("A & B <Co> \"x\""),
                               QStringLiteral("Zo\u00eb")};
    for (int i = 0; i < names.size(); ++i)
        post(names[i], 0x1234567u * (i + 1));

    download();
    EXPECT_EQ(status(), "3 record(s) available for import");
    ASSERT_EQ(panel->rows()->rowCount(), 3);
    EXPECT_EQ(cell(0, 3), names[0]);
    EXPECT_EQ(cell(1, 3), names[1]);
    EXPECT_TRUE(panel->bImportData()->isEnabled());
    EXPECT_EQ(panel->bImportData()->text(), "Import All");

    // Nothing chosen: all rows are imported and stay chosen.
    QTest::mouseClick(panel->bImportData(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), "3 Brackets were added to this file. ");
    EXPECT_EQ(panel->lbDatabase()->selectionModel()->selectedRows().size(), 3);
    const QList<EntryClass> &entries = window->document().entries();
    ASSERT_EQ(entries.size(), 4);
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(entries.at(i + 1).name, names[i]);
        QStringList picks;
        for (int g = 1; g <= 63; ++g)
            picks << QString::number(entries.at(i + 1).picksArray.value(g));
        EXPECT_EQ(picks.join(u','), wholeBracket(0x1234567u * (i + 1)).section(u',', 0, 62));
    }
    EXPECT_EQ(store().GetInteger(PoolSettings::dbLastRowImported.name(), 0), cell(2, 0).toInt());
    EXPECT_EQ(window->ppWindow()->currentIndex(), 0);

    // Only new rows: none are left.
    QTest::mouseClick(panel->cbImportNew(), Qt::LeftButton);
    EXPECT_TRUE(store().GetBoolean(PoolSettings::dbImportNew.name(), false));
    EXPECT_EQ(panel->bImportData()->text(), "Import Selected (New)");
    QTest::mouseClick(panel->bImportData(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), "No Brackets were added to this file. ");
    EXPECT_EQ(window->document().entries().size(), 4);

    // Delete the first row.
    panel->lbDatabase()->clearSelection();
    panel->lbDatabase()->selectionModel()->select(panel->rows()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(panel->bClear()->text(), "Delete Selected...");
    prompter.queueAnswer(Prompter::kCancel);
    removeChosen();
    EXPECT_EQ(panel->rows()->rowCount(), 3); // not confirmed: nothing sent
    removeChosen();
    EXPECT_EQ(prompter.lastMessage(), "Are you sure you want to delete the brackets in the database?");
    EXPECT_EQ(status(), "1 bracket(s) were deleted from the database.");
    EXPECT_EQ(panel->rows()->rowCount(), 0);
    EXPECT_FALSE(panel->bImportData()->isEnabled());
    EXPECT_FALSE(panel->bClear()->isEnabled());
    download();
    ASSERT_EQ(panel->rows()->rowCount(), 2);
    EXPECT_EQ(cell(0, 3), names[1]);

    // Delete all: named as such, and the import marker starts again.
    panel->lbDatabase()->clearSelection();
    EXPECT_EQ(panel->bClear()->text(), "Clear Database...");
    removeChosen();
    EXPECT_TRUE(prompter.lastMessage().contains("ALL")) << prompter.lastMessage().toStdString();
    EXPECT_EQ(status(), "2 bracket(s) were deleted from the database.");
    EXPECT_EQ(store().GetInteger(PoolSettings::dbLastRowImported.name(), -1), 0);
    download();
    EXPECT_EQ(status(), "No records were found for File ID: 1");
}

namespace {
// The value of key in the pool file at path, as it was saved ("" when absent).
QString savedValue(const QString &path, const QString &key) {
    const ThCrypt::ReadResult file = ThCrypt::ReadFile(path);
    for (const QString &line : file.text.split(u'\r'))
        if (line.section(u'\t', 0, 0).compare(key, Qt::CaseInsensitive) == 0)
            return line.section(u'\t', 1);
    return QString();
}
} // namespace

// The reply to Clear Database arrives while the manager saves the pool, after
// the save has written the import marker (the save's progress window lets it
// through). It waits for the save: when the pool is marked saved, the file
// holds the pool as it then stands; the reply's reset of the marker follows
// and goes with the next save.
TEST_F(DatabasePanelTest, ADeleteReplyArrivingDuringASaveWaitsForTheSave) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("saving@example.org"), QStringLiteral("save-code")));
    post(QStringLiteral("Saved"), 5);
    download();
    ASSERT_EQ(panel->rows()->rowCount(), 1);
    PoolDocument &doc = window->document();
    const QString marker = PoolSettings::dbLastRowImported.name();
    doc.rememberSettings([&marker](FileClass &s) { s.SetInteger(marker, 57); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    const FileDialogs::ScopedAnswerer answerer([&path](const FileDialogs::Request &) { return path; });
    window->activateWindow();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileSaveAs")));
    ASSERT_TRUE(doc.isSaved());
    ASSERT_EQ(savedValue(path, marker), QStringLiteral("57"));

    // The steps of a save of this pool: the reply is let through at its last.
    int steps = 0;
    BackgroundTask::setHook([&] {
        if (QThread::currentThread() == panel->thread())
            ++steps;
    });
    doc.markModified();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileSave")));
    const int last = steps;
    ASSERT_GT(last, 0);

    QSignalSpy replied(panel->findChild<ServerRequest *>(), &ServerRequest::finished);
    steps = 0;
    BackgroundTask::setHook([&] {
        if (QThread::currentThread() != panel->thread() || ++steps != last)
            return;
        panel->lbDatabase()->clearSelection();
        panel->bClear_Action();
        ASSERT_TRUE(replied.wait(20000));
    });
    QString fileWhenSaved;
    qint32 poolWhenSaved = -1;
    const QMetaObject::Connection watch =
        QObject::connect(&doc, &PoolDocument::savedChanged, [&](bool saved) {
            if (!saved)
                return;
            fileWhenSaved = savedValue(path, marker);
            poolWhenSaved = doc.store().GetInteger(marker, -1);
        });
    doc.markModified();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileSave")));
    BackgroundTask::setHook({});
    QObject::disconnect(watch);
    EXPECT_EQ(replied.size(), 1);
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(fileWhenSaved, QStringLiteral("57"));
    EXPECT_EQ(poolWhenSaved, 57);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel->waiting(); }, 20000));
    EXPECT_EQ(status(), "1 bracket(s) were deleted from the database.");
    EXPECT_EQ(panel->rows()->rowCount(), 0);
    EXPECT_EQ(store().GetInteger(marker, -1), 0);
    doc.markModified();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileSave")));
    EXPECT_EQ(savedValue(path, marker), QStringLiteral("0"));
}

TEST_F(DatabasePanelTest, WithoutAnAccountTheDownloadOpensTheAccountWindowFirst) {
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>(
        [](wDatabaseSettings &w) { QTest::mouseClick(w.bCancel(), Qt::LeftButton); });
    download();
    EXPECT_TRUE(status().isEmpty()); // cancelled: nothing more
    EXPECT_TRUE(prompter.shown().isEmpty());
    answerAccountWindow(QStringLiteral("first@example.org"), QStringLiteral("first-code"),
                        QStringLiteral("4"));
    download();
    EXPECT_EQ(status(), "No records were found for File ID: 4");
}

TEST_F(DatabasePanelTest, ImportNewOnlyIsKeptWithThePool) {
    EXPECT_FALSE(panel->cbImportNew()->isChecked());
    QTest::mouseClick(panel->cbImportNew(), Qt::LeftButton);
    EXPECT_TRUE(window->document().isSaved()); // a toggle alone is no change
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    ASSERT_EQ(window->document().SaveFile(path, {}), PoolDocument::SaveStatus::Saved);
    std::unique_ptr<wMainWin> reopened(wMainWin::Constructor(path, &prompter));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->cclDatabase()->cbImportNew()->isChecked());
    EXPECT_EQ(reopened->cclDatabase()->bImportData()->text(), "Import Selected");
}

TEST_F(DatabasePanelTest, AWrongCodeIsRefusedAndTheListKept) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("wrong@example.org"), QStringLiteral("right-code")));
    post(QStringLiteral("Kept"), 7);
    download();
    ASSERT_EQ(panel->rows()->rowCount(), 1);
    ASSERT_TRUE(keyring.write(Account::keyringKey(QStringLiteral("wrong@example.org"), scriptBase(store())),
                              QStringLiteral("bad-code")));
    download();
    EXPECT_TRUE(status().startsWith("Database Access denied"));
    EXPECT_TRUE(status().endsWith(" Check your Database settings and try again."));
    EXPECT_EQ(panel->rows()->rowCount(), 1);
    // A refused delete keeps the list and the marker.
    window->document().rememberSettings(
        [](FileClass &s) { s.SetInteger(PoolSettings::dbLastRowImported.name(), 9); });
    panel->lbDatabase()->clearSelection();
    removeChosen();
    EXPECT_TRUE(status().startsWith("Database Access denied"));
    EXPECT_EQ(panel->rows()->rowCount(), 1);
    EXPECT_EQ(store().GetInteger(PoolSettings::dbLastRowImported.name(), 0), 9);
}

TEST_F(DatabasePanelTest, NoServerOrNoNetworkLeavesEverythingAsItWas) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("gone@example.org"), QStringLiteral("some-code")));
    post(QStringLiteral("Only"), 3);
    download();
    ASSERT_EQ(panel->rows()->rowCount(), 1);

    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    // The code was set for that server too (it goes to no other).
    ASSERT_TRUE(keyring.write(Account::keyringKey(QStringLiteral("gone@example.org"), scriptBase(store())),
                              QStringLiteral("some-code")));
    download();
    EXPECT_EQ(status(), "Server or connection problem: Database access returned an invalid response.");
    EXPECT_EQ(panel->rows()->rowCount(), 1);
    removeChosen();
    EXPECT_EQ(status(), "Server or connection problem: the brackets were not deleted.");
    EXPECT_EQ(panel->rows()->rowCount(), 1);

    NetworkStatus::setOverride([] { return false; });
    prompter.clear();
    download();
    EXPECT_EQ(prompter.lastMessage(), "You must be connected to the internet for this feature to work.");
    answerAccountWindow(QString(), QStringLiteral("other-code"), QStringLiteral("1"));
    EXPECT_FALSE(window->SetDatabaseSettings());
    EXPECT_EQ(said, "You must be connected to the internet for this feature to work.");
}

TEST_F(DatabasePanelTest, TheCodeGoesOnlyToTheServerItWasSetFor) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("owner@example.org"), QStringLiteral("code-for-server-a")));
    post(QStringLiteral("Posted"), 5);
    download();
    ASSERT_EQ(panel->rows()->rowCount(), 1);

    // The pool names another server for its scripts: the delete goes there
    // without the code that was set for our server.
    OneShotHttpServer other(QByteArrayLiteral("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNo."));
    ASSERT_GT(other.port(), 0);
    window->document().rememberSettings([&other](FileClass &s) {
        s.SetBoolean(PoolSettings::dbStoreFilesOnMyServer.name(), true);
        s.SetString(PoolSettings::dbServerPath.name(),
                    QStringLiteral("http://127.0.0.1:%1/db/").arg(other.port()));
    });
    removeChosen();
    const QByteArray sent = other.received();
    ASSERT_TRUE(sent.contains("POST /db/deleteBrackets.php")) << sent.toStdString();
    EXPECT_FALSE(sent.contains("code-for-server-a")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("password=&") || sent.endsWith("password=")) << sent.toStdString();

    // Back on our server, through a proxy the pool names: the code does not
    // go through a proxy in the clear but straight to the server.
    OneShotHttpServer proxy(
        QByteArrayLiteral("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nTallyhouse Brackets Query"));
    ASSERT_GT(proxy.port(), 0);
    window->document().rememberSettings([&proxy](FileClass &s) {
        s.SetBoolean(PoolSettings::dbStoreFilesOnMyServer.name(), false);
        s.SetInteger(QStringLiteral("Proxy Connection Type"), 1);
        s.SetString(QStringLiteral("HTTP Proxy Address"), QStringLiteral("127.0.0.1"));
        s.SetInteger(QStringLiteral("HTTP Proxy Port"), proxy.port());
    });
    download();
    EXPECT_EQ(status(), "1 record(s) available for import"); // our server's answer, not the proxy's
    EXPECT_EQ(cell(0, 3), "Posted");
}

// The server's answer to Save arrives while a long task of the session holds
// its gate (an upload lets events through): the account waits for the task
// and the window says what it waits for. Left open, the window ends as saved
// once the task ends; closed meanwhile (Cancel, Escape, its close), it closes
// at once. Either way the account the server answered for goes into the pool,
// once, when the task ends.
TEST_F(DatabasePanelTest, AnAnsweredAccountWaitsForTheSessionsLongTask) {
    PoolDocument &doc = window->document();
    BusyGate &gate = window->session().busyGate();
    AccountSaver &saver = window->session().accountSaver();
    const struct {
        const char *what;
        std::function<void(wDatabaseSettings &)> close; // none: left open
    } cases[] = {
        {"left open", {}},
        {"Cancel", [](wDatabaseSettings &w) { QTest::mouseClick(w.bCancel(), Qt::LeftButton); }},
        {"Escape", [](wDatabaseSettings &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"the window's close", [](wDatabaseSettings &w) { w.close(); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QStringLiteral("gate-%1@example.org").arg(++n);
        const QString code = QStringLiteral("gate-code-%1").arg(n);
        doc.SetSaved(true);
        QSignalSpy modified(&doc, &PoolDocument::savedChanged);
        std::optional<BusyGate::Hold> task;
        wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
            w.show();
            w.efpoolMgrKey()->setText(key);
            w.efPassword()->setText(code);
            w.efFileIndex()->setText(QStringLiteral("1"));
            task.emplace(gate.hold(QStringLiteral("the build of the web site")));
            QTest::mouseClick(w.bSave(), Qt::LeftButton);
            EXPECT_EQ(w.stStatusMessage()->text(), "Contacting the database...");
            ASSERT_TRUE(QTest::qWaitFor(
                [&w] {
                    return w.stStatusMessage()->text() == "Waiting for the build of the web site to end...";
                },
                20000))
                << w.stStatusMessage()->text().toStdString();
            EXPECT_TRUE(w.waiting());
            EXPECT_FALSE(w.bSave()->isEnabled());
            EXPECT_NE(account().mgrKey, key);
            EXPECT_EQ(modified.count(), 0);
            if (c.close) {
                c.close(w);
                EXPECT_FALSE(w.isVisible());
                EXPECT_NE(w.result(), QDialog::Accepted);
                return;
            }
            task.reset();
            ASSERT_TRUE(QTest::qWaitFor([&w] { return w.result() == QDialog::Accepted; }, 20000));
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(w.waiting());
            EXPECT_EQ(modified.count(), 1); // one change of the pool
        });
        EXPECT_EQ(window->SetDatabaseSettings(), !c.close);
        task.reset();
        ASSERT_TRUE(QTest::qWaitFor([&saver] { return !saver.running(); }, 20000));
        if (c.close) {
            EXPECT_EQ(modified.count(), 1);
        }
        const Account stored = account();
        EXPECT_EQ(stored.mgrKey, key);
        EXPECT_EQ(stored.password, code);
        EXPECT_FALSE(stored.mgrId.isEmpty());
        // The server holds the code the pool keeps: its brackets come down.
        post(QStringLiteral("Waited"), 7);
        download();
        EXPECT_EQ(status(), "1 record(s) available for import");
    }
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
}

// Cancel while our server holds Save still (the request has reached it, no
// answer yet): the window closes at once, and the save goes on. A new code
// the server takes is kept in the pool, so the pool's brackets still come
// down; a code the server refuses (the pool knows another current code than
// the server) changes nothing.
TEST_F(DatabasePanelTest, CancelWhileTheServerHoldsSaveLeavesThePoolWithTheServersCode) {
    const int port = QUrl(server->baseUrl()).port();
    AccountSaver &saver = window->session().accountSaver();
    const struct {
        const char *what;
        const char *known; // the current code the pool knows, when not the server's
        bool taken;
    } cases[] = {
        {"a new code the server takes", nullptr, true},
        {"a new code the server refuses", "not-the-code", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QStringLiteral("held-%1@example.org").arg(++n);
        ASSERT_TRUE(setUpAccount(key, QStringLiteral("held-code-1")));
        const Account before = account();
        if (c.known) {
            ASSERT_TRUE(keyring.write(Account::keyringKey(key, scriptBase(store())), QLatin1String(c.known)));
        }
        const QString keptBefore = account().password;
        window->document().SetSaved(true);
        wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
            w.show();
            w.efPassword()->setText(QStringLiteral("held-code-2"));
            ASSERT_TRUE(server->pause());
            QTest::mouseClick(w.bSave(), Qt::LeftButton);
            EXPECT_EQ(w.stStatusMessage()->text(), "Contacting the database...");
            ASSERT_TRUE(QTest::qWaitFor([port] { return LocalSockets::unreadBytes(port) > 0; }, 10000));
            QTest::mouseClick(w.bCancel(), Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
        });
        const bool saved = window->SetDatabaseSettings();
        ASSERT_TRUE(server->resume());
        EXPECT_FALSE(saved);
        if (c.taken) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return account().password == "held-code-2"; }, 20000));
            EXPECT_FALSE(window->document().isSaved());
            post(QStringLiteral("Held"), 3);
            download();
            EXPECT_EQ(status(), "1 record(s) available for import");
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&saver] { return !saver.running(); }, 20000));
            const Account after = account();
            EXPECT_EQ(after.password, keptBefore);
            EXPECT_EQ(after.mgrId, before.mgrId);
            EXPECT_EQ(after.fileId, before.fileId);
            EXPECT_TRUE(window->document().isSaved());
        }
    }
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
}

// What is typed while the server answers Save is not what it answered for:
// the account stored is the one sent.
TEST_F(DatabasePanelTest, WhatIsTypedWhileTheServerAnswersIsNotStored) {
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([](wDatabaseSettings &w) {
        w.efpoolMgrKey()->setText(QStringLiteral("sent@example.org"));
        w.efPassword()->setText(QStringLiteral("sent-code-1"));
        w.efFileIndex()->setText(QStringLiteral("1"));
        QTest::mouseClick(w.bSave(), Qt::LeftButton);
        ASSERT_TRUE(w.waiting());
        w.efpoolMgrKey()->setText(QStringLiteral("later@example.org"));
        w.efPassword()->setText(QStringLiteral("typed-later"));
        w.efFileIndex()->setText(QStringLiteral("2"));
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.waiting(); }, 20000));
    });
    EXPECT_TRUE(window->SetDatabaseSettings());
    const Account stored = account();
    EXPECT_EQ(stored.mgrKey, "sent@example.org");
    EXPECT_EQ(stored.password, "sent-code-1");
    EXPECT_EQ(stored.fileId, "1");
    post(QStringLiteral("Sent"), 9);
    download();
    EXPECT_EQ(status(), "1 record(s) available for import");
}

// The account window during the manager's Upload Reports to our FTP server.
class DatabaseDuringAnUpload : public WithFtpServer<DatabasePanelTest> {
protected:
    qsizetype passwordRequests() const { return server->log().count(QStringLiteral("setPoolMgrPassword")); }
};

// A new code saved while Upload Reports sends the site (our FTP server held
// still): once our web server has answered, the window says that it waits for
// the upload, and Cancel closes it at once. Opened again meanwhile, the
// window shows that save waiting and sends no other. Once the upload has
// ended the pool holds the code the server took: its brackets come down.
TEST_F(DatabaseDuringAnUpload, CancelledDuringAnUploadTheCodeTheServerTookIsKept) {
    ASSERT_TRUE(setUpAccount(QStringLiteral("upload@example.org"), QStringLiteral("upload-code-1")));
    const qsizetype requestsBefore = passwordRequests();
    HeldUpload upload(*window, *ftp, QStringLiteral("account"));
    ASSERT_TRUE(upload.start());
    const QString waiting = QStringLiteral("Waiting for the upload of the web site to end...");
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
        w.show();
        w.efPassword()->setText(QStringLiteral("upload-code-2"));
        QTest::mouseClick(w.bSave(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.stStatusMessage()->text() == waiting; }, 20000))
            << w.stStatusMessage()->text().toStdString();
        QTest::mouseClick(w.bCancel(), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(window->SetDatabaseSettings());
    EXPECT_EQ(account().password, "upload-code-1");

    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
        w.show();
        EXPECT_EQ(w.stStatusMessage()->text(), waiting);
        EXPECT_FALSE(w.bSave()->isEnabled());
        EXPECT_EQ(w.efPassword()->text(), "upload-code-2");
        w.bSave_Action();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(window->SetDatabaseSettings());
    EXPECT_TRUE(window->session().ftpSession().uploadRunning());
    EXPECT_EQ(account().password, "upload-code-1");

    ASSERT_TRUE(upload.finish());
    EXPECT_TRUE(QTest::qWaitFor([this] { return account().password == "upload-code-2"; }, 20000));
    EXPECT_EQ(passwordRequests(), requestsBefore + 1);
    post(QStringLiteral("Uploaded"), 4);
    download();
    EXPECT_EQ(status(), "1 record(s) available for import");
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
}

} // namespace
