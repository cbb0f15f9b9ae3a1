// The database account the server took, on the manager's roads that end the
// pool's window: File > Close and File > Quit while its save goes on, a pool
// that disagrees with the server about the code, and what the import page
// says meanwhile. The real main window offscreen, our web server, our FTP
// server held during Upload Reports.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/ftp/FtpSession.h"
#include "core/platform/BusyGate.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/session/AccountSaver.h"
#include "core/session/PoolSession.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"
#include "gui/app/AppClass.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/WindowMenuManager.h"
#include "gui/ftp/HeldUpload.h"
#include "gui/ftp/ccFTP.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/mainwindow/dCloseWait.h"
#include "gui/webdb/AccountWindowFixtures.h"
#include "gui/webdb/ccDatabase.h"
#include "gui/webdb/wDatabaseSettings.h"
#include "server/ServerFixtures.h"
#include "support/DialogHooks.h"
#include "support/LayoutChecks.h"
#include "support/LocalSockets.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/WithFtpServer.h"

using namespace OnlineDatabase;

namespace {

const QString kUploadWait = QStringLiteral("Waiting for the upload of the web site to end...");
const QString kAsking = QStringLiteral("Contacting the database...");
const QString kSaving = QStringLiteral("The database settings are being saved...");

// A keyring that refuses to keep a code while told to.
class RefusingKeyring : public MemoryKeyring {
public:
    bool write(const QString &key, const QString &secret, QString *error = nullptr) override {
        if (refuse) {
            if (error)
                *error = QStringLiteral("The keyring is locked.");
            return false;
        }
        return MemoryKeyring::write(key, secret, error);
    }
    bool refuse = false;
};

class AccountOnClose : public WithFtpServer<OurServerSuite> {
protected:
    // What holds the save: its answered account waits for a held Upload
    // Reports, or its request waits at our held web server.
    enum class Holding { Upload, Server };

    void SetUp() override {
        WithFtpServer::SetUp();
        if (HasFatalFailure())
            return;
        AppClass::Startup();
        Keyrings::setApplicationKeyring(&keyring);
        key = QStringLiteral("close-%1@example.org").arg(++serial);
        path = dir.filePath(QStringLiteral("Pool.thl"));
        window = openNewPool(path);
        ASSERT_TRUE(window);
        ASSERT_TRUE(setUpAccount(QStringLiteral("first-code")));
        ASSERT_EQ(window->document().SaveFile(path, {}), PoolDocument::SaveStatus::Saved);
    }
    void TearDown() override {
        server->resume();
        upload.reset();
        prompter.whileShown = {};
        wDatabaseSettings::showHook() = [](wDatabaseSettings &w) { return w.exec(); };
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<wMainWin *>(w))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Keyrings::setApplicationKeyring(nullptr);
        WithFtpServer::TearDown();
    }

    // A shown main window of a new pool saved at file, its connection chosen
    // (direct), so no request asks first.
    wMainWin *openNewPool(const QString &file) {
        wMainWin *w = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men_FF"));
        if (!w)
            return nullptr;
        w->show();
        w->document().rememberSettings(
            [](FileClass &s) { s.SetInteger(QStringLiteral("Proxy Connection Type"), 0); });
        if (w->document().SaveFile(file, {}) != PoolDocument::SaveStatus::Saved)
            return nullptr;
        return w;
    }

    // The pool's window with its account, opened anew once a row before closed it.
    void reopenPool() {
        if (window)
            return;
        key = QStringLiteral("close-%1@example.org").arg(++serial);
        window = openNewPool(path);
        ASSERT_TRUE(window);
        ASSERT_TRUE(setUpAccount(QStringLiteral("first-code")));
        ASSERT_EQ(window->document().SaveFile(path, {}), PoolDocument::SaveStatus::Saved);
    }

    // File > Quit or File > Close (sent to the pool's window, brought to the
    // front), then steps; a Quit runs in the program's event loop. True when
    // nothing failed and a Quit quit.
    bool closeWith(const char *command, const std::function<void()> &steps) {
        const bool quit = QLatin1String(command) == QLatin1String("FileQuit");
        const auto all = [&] {
            if (!quit) {
                ASSERT_TRUE(toFront(window));
            }
            ASSERT_TRUE(MenuCommands::dispatch(QLatin1String(command)));
            steps();
        };
        if (quit)
            return quitsWhile(all);
        all();
        return !HasFailure();
    }

    // The account window of the pool's window answered with code and Save;
    // true when it ended saved. What it said goes into `said`.
    bool setUpAccount(const QString &code) {
        return AccountWindowFixtures::saveAccount(*window, key, code, said);
    }

    // How the pool comes to hold "first-code" while the server holds "server-code".
    enum class Disagreement { LostReply, RefusedByTheKeyring };
    void disagree(Disagreement how) {
        if (how == Disagreement::LostReply) {
            // The server took the change; its reply never reached the pool.
            const Http::Result r =
                ServerFixtures::post(*server, kPasswordScript,
                                     {{QStringLiteral("poolMgrKey"), key},
                                      {QStringLiteral("password"), QStringLiteral("first-code")},
                                      {QStringLiteral("newPassword"), QStringLiteral("server-code")}});
            ASSERT_EQ(r.status, 200) << r.text().toStdString();
            return;
        }
        keyring.refuse = true;
        EXPECT_FALSE(setUpAccount(QStringLiteral("server-code")));
        keyring.refuse = false;
        EXPECT_TRUE(said.startsWith("The security code could not be kept in the keyring"))
            << said.toStdString();
    }

    // Holds the save to come (starts the held upload, or holds our web server).
    bool hold(Holding holding) {
        if (holding == Holding::Server)
            return server->pause();
        upload.emplace(*window, *ftp, QStringLiteral("site-%1").arg(serial));
        return upload->start();
    }
    // The text the account window shows once the save is held there.
    static QString heldText(Holding holding) { return holding == Holding::Upload ? kUploadWait : kAsking; }
    // Lets the held save go on.
    bool release(Holding holding) {
        if (holding == Holding::Server)
            return server->resume();
        return upload->finish();
    }

    // Saves code in the account window while the save is held, and cancels
    // the window there. Through the page's Settings... button when `page`.
    void saveHeldThenCancel(Holding holding, const QString &code, bool page = false) {
        const int port = QUrl(server->baseUrl()).port();
        ASSERT_TRUE(hold(holding));
        wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
            w.show();
            w.efPassword()->setText(code);
            QTest::mouseClick(w.bSave(), Qt::LeftButton);
            if (holding == Holding::Server) {
                ASSERT_TRUE(QTest::qWaitFor([port] { return LocalSockets::unreadBytes(port) > 0; }, 20000));
            }
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return w.stStatusMessage()->text() == heldText(holding); }, 20000))
                << w.stStatusMessage()->text().toStdString();
            QTest::mouseClick(w.bCancel(), Qt::LeftButton);
        });
        if (page)
            QTest::mouseClick(window->cclDatabase()->bbSettings(), Qt::LeftButton);
        else
            EXPECT_FALSE(window->SetDatabaseSettings());
        EXPECT_TRUE(window->session().accountSaver().running());
    }

    // Brings w to the front, as a click on it does: the menu's commands go to it.
    static bool toFront(wMainWin *w) {
        w->activateWindow();
        return QTest::qWaitFor([w] { return WindowMenuManager::frontWindow() == w; }, 20000);
    }

    // The close's wait window of w, once it is shown.
    static dCloseWait *waitWindow(const QPointer<wMainWin> &w) {
        dCloseWait *shown = nullptr;
        const bool open = QTest::qWaitFor(
            [&] {
                shown = w ? w->findChild<dCloseWait *>() : nullptr;
                return shown && shown->isVisible();
            },
            20000);
        return open ? shown : nullptr;
    }

    // Runs steps in the program's own event loop; true when the program quit
    // (left false after a failure in steps).
    static bool quitsWhile(const std::function<void()> &steps) {
        bool ran = false;
        QTimer::singleShot(0, qApp, [&] {
            steps();
            ran = true;
            if (::testing::Test::HasFailure())
                QCoreApplication::exit(2);
        });
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        stuck.start(120000);
        const int code = QCoreApplication::exec();
        return ran && code == 0;
    }

    // The account a new window of the pool file finds (pool and keyring), and
    // what its Download Brackets is answered.
    void expectStoredAccount(const QString &code) {
        std::unique_ptr<wMainWin> reopened(wMainWin::Constructor(path, &prompter));
        ASSERT_TRUE(reopened);
        const Account stored = Account::load(reopened->document().store(), keyring);
        EXPECT_EQ(stored.mgrKey, key);
        EXPECT_EQ(stored.password, code);
        EXPECT_FALSE(stored.mgrId.isEmpty());
        ccDatabase *panel = reopened->cclDatabase();
        QTest::mouseClick(panel->bLoad(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->waiting(); }, 20000));
        EXPECT_EQ(panel->stStatus()->text(), "No records were found for File ID: 1");
    }

    Account account() const { return Account::load(window->document().store(), keyring); }
    qsizetype passwordRequests() const { return server->log().count(QStringLiteral("setPoolMgrPassword")); }
    // The save questions shown so far.
    qsizetype saveQuestions() const {
        qsizetype n = 0;
        for (const PromptRequest &r : prompter.shown())
            n += r.message.startsWith(QLatin1String("Do you want to save the changes")) ? 1 : 0;
        return n;
    }

    static inline int serial = 0;
    mutable RefusingKeyring keyring;
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    QString path;
    QString key;
    QPointer<wMainWin> window;
    std::optional<HeldUpload> upload;
    QString said;
};

// A new code saved while the save is held, the account window cancelled, then
// File > Quit or File > Close: the close waits in a window that says what for,
// the account is stored once the save ends (the upload ending or its Abort
// ending it, the server answering), and only then comes the save question;
// "Save" writes the new account, and the pool opened again reaches its
// brackets. A Quit then quits, also with a second pool open.
TEST_F(AccountOnClose, TheCloseWaitsForTheAccountThenAsksAndKeepsIt) {
    enum class Release { Ends, Abort };
    const struct {
        const char *what;
        Holding holding;
        Release release;
        const char *command;
    } cases[] = {
        {"Quit during an upload", Holding::Upload, Release::Ends, "FileQuit"},
        {"Quit during an upload that its Abort ends", Holding::Upload, Release::Abort, "FileQuit"},
        {"Quit while our server holds the request", Holding::Server, Release::Ends, "FileQuit"},
        {"File > Close during an upload", Holding::Upload, Release::Ends, "FileClose"},
        {"File > Close during an upload that its Abort ends", Holding::Upload, Release::Abort, "FileClose"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(reopenPool());
        prompter.clear();
        const QString code = QStringLiteral("second-code-%1").arg(serial);
        saveHeldThenCancel(c.holding, code);
        if (HasFatalFailure())
            return;
        // The account is the one change to save.
        window->document().SetSaved(true);
        const bool quit = QLatin1String(c.command) == QLatin1String("FileQuit");
        // A second pool beside it: the Quit closes it too.
        QPointer<wMainWin> other = quit ? openNewPool(dir.filePath(QStringLiteral("Other.thl"))) : nullptr;
        if (quit) {
            ASSERT_TRUE(other);
        }

        // What the pool and the keyring hold when the save question comes.
        QString codeWhenAsked;
        prompter.whileShown = [&](const PromptRequest &) { codeWhenAsked = account().password; };
        const auto steps = [&] {
            // File > Close goes to the front window; Quit to the application.
            if (!quit) {
                ASSERT_TRUE(toFront(window));
            }
            ASSERT_TRUE(MenuCommands::dispatch(QLatin1String(c.command)));
            dCloseWait *wait = waitWindow(window);
            ASSERT_TRUE(wait);
            EXPECT_EQ(wait->windowModality(), Qt::WindowModal);
            EXPECT_EQ(wait->stWhat()->text(), kSaving);
            EXPECT_EQ(wait->stWaiting()->text(), heldText(c.holding));
            EXPECT_EQ(LayoutChecks::misfits(wait, wait), QStringList());
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(saveQuestions(), 0);
            EXPECT_EQ(account().password, "first-code");
            if (c.release == Release::Abort) {
                auto *abort = window->findChild<QPushButton *>(QStringLiteral("AbortButton"));
                ASSERT_TRUE(abort && abort->isVisible());
                LayoutChecks::clickAtCentre(abort);
                FtpSession &ftpSession = window->session().ftpSession();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !ftpSession.uploadRunning(); }, 20000));
            } else {
                ASSERT_TRUE(release(c.holding));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() && other.isNull(); }, 20000));
        };
        if (quit) {
            EXPECT_TRUE(quitsWhile(steps));
        } else {
            steps();
        }
        if (HasFatalFailure())
            return;
        prompter.whileShown = {};
        EXPECT_EQ(saveQuestions(), 1);
        EXPECT_EQ(prompter.shown().value(0).message,
                  "Do you want to save the changes you made in the document 'Pool.thl'?");
        EXPECT_EQ(codeWhenAsked, code);
        expectStoredAccount(code);
        upload.reset();
    }
}

// While the close waits for the account, the upload it waits for keeps its
// progress and its Abort in reach: the Closing window stands clear of the
// progress window and blocks the pool window only, and Abort, clicked or
// pressed with the keyboard, ends the upload; the close then goes on.
TEST_F(AccountOnClose, TheUploadsProgressAndAbortStayInReachWhileTheCloseWaits) {
    const struct {
        const char *what;
        const char *command;
        bool keyboard;
    } cases[] = {
        {"File > Close, Abort clicked", "FileClose", false},
        {"File > Quit, Abort pressed with the keyboard", "FileQuit", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(reopenPool());
        prompter.clear();
        const QString code = QStringLiteral("reach-code-%1").arg(serial);
        saveHeldThenCancel(Holding::Upload, code);
        if (HasFatalFailure())
            return;
        window->document().SetSaved(true);
        EXPECT_TRUE(closeWith(c.command, [&] {
            dCloseWait *wait = waitWindow(window);
            ASSERT_TRUE(wait);
            QWidget *progress = window->cclFTP()->progressSheet();
            ASSERT_TRUE(progress && progress->isVisible());
            auto *abort = progress->findChild<QPushButton *>(QStringLiteral("AbortButton"));
            ASSERT_TRUE(abort && abort->isEnabled());
            // Neither window covers the other, and the Closing window is on the screen.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !wait->frameGeometry().intersects(progress->frameGeometry()); }, 20000))
                << "the Closing window covers the upload's progress";
            EXPECT_TRUE(wait->screen()->availableGeometry().contains(wait->frameGeometry()));
            EXPECT_EQ(LayoutChecks::unclickable(wait, {wait->bCancel()}), QStringList());
            EXPECT_EQ(QApplication::activeModalWidget(), wait);
            EXPECT_EQ(wait->stWaiting()->text(), kUploadWait);
            FtpSession &ftpSession = window->session().ftpSession();
            // Ended by its Abort, not by the connection's time-out.
            QSignalSpy aborted(&ftpSession.client(), &FtpClient::abortSuccess);
            if (c.keyboard) {
                progress->activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isActiveWindow(); }, 20000));
                ASSERT_TRUE(abort->hasFocus());
                QTest::keyClick(progress->windowHandle(), Qt::Key_Space);
            } else {
                LayoutChecks::clickAtCentre(abort);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ftpSession.uploadRunning(); }, 20000))
                << "Abort did not end the upload";
            EXPECT_EQ(aborted.count(), 1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
        }));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(saveQuestions(), 1);
        expectStoredAccount(code);
        upload.reset();
    }
}

// Our server holds the reply to the account's Save past its time-out while a
// close waits for it: the close stops, the pool window stays open, and the
// account window shows why with the code that was sent; Save there sets it
// (the server took it after all). The next close closes as usual and keeps it.
TEST_F(AccountOnClose, ASaveThatFailsWhileTheCloseWaitsStopsTheClose) {
    for (const char *command : {"FileQuit", "FileClose"}) {
        SCOPED_TRACE(command);
        ASSERT_NO_FATAL_FAILURE(reopenPool());
        prompter.clear();
        const QString code = QStringLiteral("late-code-%1").arg(serial);
        saveHeldThenCancel(Holding::Server, code);
        if (HasFatalFailure())
            return;
        window->document().SetSaved(true);

        // The account window the failure opens, as the manager finds it, and its Save.
        bool reopened = false;
        QString status;
        QString shownCode;
        bool savedAgain = false;
        wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
            reopened = true;
            w.show();
            status = w.stStatusMessage()->text();
            shownCode = w.efPassword()->text();
            // The server goes on, and takes the code it was sent before the time-out.
            ASSERT_TRUE(server->resume());
            LayoutChecks::clickAtCentre(w.bSave());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.waiting(); }, 20000));
            savedAgain = w.result() == QDialog::Accepted;
            if (!savedAgain)
                w.bCancel_Action();
        });

        // A Quit that does not quit: outside the program's event loop.
        if (QLatin1String(command) != QLatin1String("FileQuit")) {
            ASSERT_TRUE(toFront(window));
        }
        ASSERT_TRUE(MenuCommands::dispatch(QLatin1String(command)));
        dCloseWait *wait = waitWindow(window);
        ASSERT_TRUE(wait);
        EXPECT_EQ(wait->stWaiting()->text(), kAsking);
        // Past the request's time-out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reopened; }, 60000));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(window.isNull()) << "the window closed on a save that failed";
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->findChild<dCloseWait *>(), nullptr);
        EXPECT_EQ(status, "Invalid response from database. Password could not be set.");
        EXPECT_EQ(shownCode, code);
        EXPECT_TRUE(savedAgain);
        EXPECT_EQ(account().password, code);
        EXPECT_EQ(saveQuestions(), 0);

        // The next close closes as usual.
        EXPECT_TRUE(closeWith(command,
                              [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000)); }));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(saveQuestions(), 1);
        expectStoredAccount(code);
    }
}

// The save sent again from the account window that a failed save opened
// during a Quit, and that window cancelled while the server still holds it:
// the import page says the settings are being saved, then how the save
// ended, as it does for a save sent from its own Settings... button.
TEST_F(AccountOnClose, ThePageTellsTheSaveSentAgainFromTheWindowTheCloseOpened) {
    ccDatabase *panel = window->cclDatabase();
    const QString code = QStringLiteral("again-code-%1").arg(serial);
    saveHeldThenCancel(Holding::Server, code, true);
    ASSERT_FALSE(HasFatalFailure());
    window->document().SetSaved(true);

    const int port = QUrl(server->baseUrl()).port();
    bool reopened = false;
    QString pageMeanwhile;
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
        reopened = true;
        w.show();
        pageMeanwhile = panel->stStatus()->text();
        // Save there while the server still holds the first request, then Cancel.
        const qint64 before = LocalSockets::unreadBytes(port);
        LayoutChecks::clickAtCentre(w.bSave());
        ASSERT_TRUE(QTest::qWaitFor([&] { return LocalSockets::unreadBytes(port) > before; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.stStatusMessage()->text() == kAsking; }, 20000))
            << w.stStatusMessage()->text().toStdString();
        LayoutChecks::clickAtCentre(w.bCancel());
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileQuit")));
    // Past the request's time-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reopened; }, 60000));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChild<wDatabaseSettings *>(); }, 20000));
    EXPECT_EQ(pageMeanwhile.toStdString(), "Invalid response from database. Password could not be set.");
    EXPECT_TRUE(window->session().accountSaver().running());
    EXPECT_EQ(panel->stStatus()->text().toStdString(), kSaving.toStdString());

    ASSERT_TRUE(server->resume());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().accountSaver().running(); }, 30000));
    EXPECT_EQ(panel->stStatus()->text().toStdString(), "Password and ID have been set.");
    EXPECT_EQ(account().password, code);
    EXPECT_FALSE(window.isNull());
}

// The account window that a save failing during a Quit opened, cancelled
// there at once: the import page tells how that save ended, never that no
// changes were made (the server may take its code after all), whether the
// save was sent from the menu or from the page's Settings... button.
TEST_F(AccountOnClose, CancellingTheWindowAFailedSaveOpenedTellsThatSave) {
    ccDatabase *panel = window->cclDatabase();
    const QString failed = QStringLiteral("Invalid response from database. Password could not be set.");
    for (const bool fromPage : {false, true}) {
        SCOPED_TRACE(fromPage ? "sent from the page's Settings..." : "sent from the menu");
        key = QStringLiteral("cancelled-%1@example.org").arg(++serial);
        ASSERT_TRUE(setUpAccount(QStringLiteral("first-code")));
        saveHeldThenCancel(Holding::Server, QStringLiteral("cancelled-code-%1").arg(serial), fromPage);
        ASSERT_FALSE(HasFatalFailure());
        window->document().SetSaved(true);

        bool reopened = false;
        QString shown;
        QString pageMeanwhile;
        wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([&](wDatabaseSettings &w) {
            reopened = true;
            w.show();
            shown = w.stStatusMessage()->text();
            pageMeanwhile = panel->stStatus()->text();
            LayoutChecks::clickAtCentre(w.bCancel());
        });
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileQuit")));
        // Past the request's time-out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reopened; }, 60000));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChild<wDatabaseSettings *>(); }, 20000));
        EXPECT_EQ(shown.toStdString(), failed.toStdString());
        // The page told the failure meanwhile only of a save it sent itself.
        EXPECT_EQ(pageMeanwhile == failed, fromPage) << pageMeanwhile.toStdString();
        EXPECT_FALSE(window->session().accountSaver().running());
        EXPECT_EQ(panel->stStatus()->text().toStdString(), failed.toStdString());
        EXPECT_FALSE(window.isNull());
        EXPECT_EQ(account().password, "first-code");
        ASSERT_TRUE(server->resume());
    }
}

// Cancel in the close's wait window: the window stays open and the save
// lands without a question; closed again, the pool asks and keeps it.
TEST_F(AccountOnClose, CancellingTheWaitKeepsTheWindowOpenAndTheSaveLands) {
    saveHeldThenCancel(Holding::Upload, QStringLiteral("landed-code"));
    ASSERT_FALSE(HasFatalFailure());
    window->document().SetSaved(true);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileQuit")));
    dCloseWait *wait = waitWindow(window);
    ASSERT_TRUE(wait);
    QTest::mouseClick(wait->bCancel(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChild<dCloseWait *>(); }, 20000));
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(release(Holding::Upload));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().accountSaver().running(); }, 20000));
    EXPECT_EQ(account().password, "landed-code");
    EXPECT_FALSE(window->document().isSaved());
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(saveQuestions(), 0);

    ASSERT_TRUE(toFront(window));
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileClose")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
    EXPECT_EQ(saveQuestions(), 1);
    expectStoredAccount(QStringLiteral("landed-code"));
}

// The pool keeps the old code while the server holds the new one: typed in
// the account window, the server's code is set again and the brackets come
// down. A code the server does not hold is still refused, after one more
// request, and changes nothing.
TEST_F(AccountOnClose, TheCodeTheServerHoldsSetsTheAccountAgain) {
    const struct {
        const char *what;
        Disagreement disagreement;
        const char *typed;
    } cases[] = {
        {"the server took a code whose reply never came", Disagreement::LostReply, "server-code"},
        {"the keyring refused the code the server took", Disagreement::RefusedByTheKeyring, "server-code"},
        {"a code the server does not hold", Disagreement::LostReply, "never-set-code"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        key = QStringLiteral("again-%1@example.org").arg(++serial);
        ASSERT_TRUE(setUpAccount(QStringLiteral("first-code")));
        const QString mgrId = account().mgrId;
        disagree(c.disagreement);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(account().password, "first-code");
        const qsizetype before = passwordRequests();
        const bool taken = QLatin1String(c.typed) != QLatin1String("never-set-code");
        EXPECT_EQ(setUpAccount(QLatin1String(c.typed)), taken) << said.toStdString();
        EXPECT_EQ(passwordRequests(), before + 2);
        const Account stored = account();
        EXPECT_EQ(stored.mgrId, mgrId);
        ccDatabase *panel = window->cclDatabase();
        QTest::mouseClick(panel->bLoad(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->waiting(); }, 20000));
        if (taken) {
            EXPECT_EQ(stored.password, "server-code");
            EXPECT_EQ(panel->stStatus()->text(), "No records were found for File ID: 1");
        } else {
            EXPECT_TRUE(said.endsWith("this pool manager key already has another security code."))
                << said.toStdString();
            EXPECT_EQ(stored.password, "first-code");
            EXPECT_TRUE(panel->stStatus()->text().startsWith("Database Access denied"));
        }
    }
}

// The import page while the account's save goes on without its window: it
// says the settings are being saved, then how the save ended.
TEST_F(AccountOnClose, ThePageSaysTheAccountIsBeingSaved) {
    const struct {
        const char *what;
        Holding holding;
        const char *known; // the current code the keyring holds, when not the server's
        const char *outcome;
    } cases[] = {
        {"the server holds Save", Holding::Server, nullptr, "Password and ID have been set."},
        {"the answer waits for an upload", Holding::Upload, nullptr, "Password and ID have been set."},
        {"the server refuses the code", Holding::Server, "not-the-code",
         "Invalid response from database. Password could not be set. Database Access denied: this pool "
         "manager key already has another security code."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        key = QStringLiteral("page-%1@example.org").arg(++serial);
        ASSERT_TRUE(setUpAccount(QStringLiteral("first-code")));
        if (c.known) {
            ASSERT_TRUE(keyring.write(Account::keyringKey(key, scriptBase(window->document().store())),
                                      QLatin1String(c.known)));
        }
        ccDatabase *panel = window->cclDatabase();
        saveHeldThenCancel(c.holding, QStringLiteral("page-code-%1").arg(serial), true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(panel->stStatus()->text(), kSaving);
        ASSERT_TRUE(release(c.holding));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().accountSaver().running(); }, 20000));
        EXPECT_EQ(panel->stStatus()->text(), c.outcome);
        upload.reset();
    }
}

// The page's Delete during Upload Reports: "Deleting brackets..." while its
// request runs, what its reply waits for while the upload goes on, and the
// outcome once the upload has ended.
TEST_F(AccountOnClose, ThePagesDeleteSaysWhatItsReplyWaitsFor) {
    ccDatabase *panel = window->cclDatabase();
    const Account a = account();
    QStringList picks = ServerFixtures::bracketPicks(11).split(u',');
    const QList<qint32> targets = window->document().topology().firstFourTargets();
    for (int k = 0; k < 4; ++k)
        picks[63 + k] = QString::number(targets.at(k));
    const Http::Result posted =
        ServerFixtures::post(*server, QStringLiteral("insertBracketIntoDB.php"),
                             ServerFixtures::entryForm(a.mgrKey, a.mgrId, a.fileId, QStringLiteral("Deleted"),
                                                       QStringLiteral("e@example.org"), picks.join(u',')));
    ASSERT_EQ(posted.status, 200) << posted.text().toStdString();
    QTest::mouseClick(panel->bLoad(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->waiting(); }, 20000));
    ASSERT_EQ(panel->rows()->rowCount(), 1);

    ASSERT_TRUE(hold(Holding::Upload));
    QTest::mouseClick(panel->bClear(), Qt::LeftButton);
    EXPECT_EQ(panel->stStatus()->text(), "Deleting brackets...");
    EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->stStatus()->text() == kUploadWait; }, 20000))
        << panel->stStatus()->text().toStdString();
    EXPECT_EQ(panel->rows()->rowCount(), 1);
    ASSERT_TRUE(release(Holding::Upload));
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->waiting(); }, 20000));
    EXPECT_EQ(panel->stStatus()->text(), "1 bracket(s) were deleted from the database.");
    EXPECT_EQ(panel->rows()->rowCount(), 0);
}

} // namespace
