// Where no keyring runs (tests/support/with_keyring.sh starts this program
// without a session bus): the desktop's Secret Service cannot be reached, so
// the application keeps each password in memory for the session, says so,
// and never drops one from the pool before it has a new home.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "core/ftp/FtpAccount.h"
#include "core/ftp/FtpSession.h"
#include "core/mail/MailSender.h"
#include "core/mail/SmtpAccount.h"
#include "core/platform/Keyring.h"
#include "core/platform/SecretServiceKeyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"
#include "gui/ftp/ccFTP.h"
#include "gui/mail/ccEmailManager.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/mail/dSMTP_Server.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/webdb/AccountWindowFixtures.h"
#include "gui/webdb/ccDatabase.h"
#include "gui/webdb/wDatabaseSettings.h"
#include "support/MailPools.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/SmtpServerSuite.h"

namespace {

using OnlineDatabase::Account;

// Settings as an earlier edition kept them, with each password in the pool in the clear beside the
// server, user and IDs its account loads with; tests open pools with these pairs and then check
// where the passwords end up.
const QList<QPair<QString, QString>> kOldEditionSecrets = {
    {QStringLiteral("SMTP Server"), QStringLiteral("smtp.example.com")},
    {QStringLiteral("SMTP Username"), QStringLiteral("manager")},
    {QStringLiteral("SMTP Password"), QStringLiteral("smtp-old")},
    {QStringLiteral("SMTP Authentication"), QStringLiteral("True")},
    {QStringLiteral("DB poolMgrKey"), QStringLiteral("old@example.org")},
    {QStringLiteral("DB poolMgrID"), QStringLiteral("3")},
    {QStringLiteral("DB poolFileID"), QStringLiteral("1")},
    {QStringLiteral("DB password"), QStringLiteral("db-code-old")},
    {QStringLiteral("FTP Server Name"), QStringLiteral("ftp.example.com")},
    {QStringLiteral("FTP Login User Name"), QStringLiteral("uploader")},
    {QStringLiteral("FTP Login Password"), QStringLiteral("ftp-old")},
};

// Tests against our server with a scripted prompter that records what the application shows, so
// each test can compare prompter.lastMessage() with the keyring notices.
class NoKeyring : public OurServerSuite {
protected:
    void TearDown() override {
        // Puts back a hook that only runs the settings window modally, so no hook a test installed
        // carries over into the next test; it is reset before the base class tears down.
        wDatabaseSettings::showHook() = [](wDatabaseSettings &w) { return w.exec(); };
        OurServerSuite::TearDown();
    }
    // Every PoolDocument and window built with this prompter reports through it, so the messages
    // they show can be checked.
    ScriptedPrompter prompter;
};

// The desktop's keyring alone cannot keep the FTP password: the pool keeps it.
TEST_F(NoKeyring, AFailedKeyringWriteLeavesTheFtpPasswordInThePool) {
    SecretServiceKeyring desktop;
    QString error;
    // Precondition for everything in this suite: the desktop keyring refuses a write here, and if
    // any keyring accepted one the test stops, since it would not be testing a missing keyring.
    ASSERT_FALSE(desktop.write(QStringLiteral("probe"), QStringLiteral("x"), &error)) << "a keyring answered";

    PoolDocument doc(prompter);
    // The FTP password starts in the pool, as an earlier edition wrote it.
    ASSERT_TRUE(MailPools::open(doc, {}, kOldEditionSecrets));
    // No keyring holds the password, so it loads from the pool's copy; the default FtpAccount
    // supplies whatever the pool does not hold.
    const FtpAccount account = FtpAccount::load(doc.store(), desktop, FtpAccount());
    ASSERT_EQ(account.password, "ftp-old");
    // Only the desktop keyring is offered, so the save fails with an error, and the pool must
    // still hold the old password: it is not dropped before the keyring has taken it.
    EXPECT_FALSE(account.save(doc, desktop, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.store().GetString(FtpAccount::kPassword, QString()), "ftp-old");
}

// Every account saves; its password is held for this session and asked for
// again in the next one.
TEST_F(NoKeyring, PasswordsAreHeldForTheSessionOnly) {
    SecretServiceKeyring desktop;
    // Wraps the desktop keyring: a password the desktop cannot take is held in memory instead,
    // which sessionOnly() reports for its key.
    SessionFallbackKeyring session(desktop);
    PoolDocument doc(prompter);
    ASSERT_TRUE(MailPools::open(doc, {}));

    SmtpAccount smtp = SmtpAccount::load(doc.store(), session);
    smtp.emailAddress = QStringLiteral("pool@example.com");
    smtp.server = QStringLiteral("smtp.example.com");
    smtp.authentication = true;
    smtp.username = QStringLiteral("manager");
    smtp.password = QStringLiteral("smtp-now");
    QString message;
    ASSERT_TRUE(smtp.save(doc, session, message)) << message.toStdString();
    // The save succeeds, and the message it fills is the session-only notice, which tells the
    // caller the password will not outlast this session.
    EXPECT_EQ(message, Keyrings::kSessionOnlyNotice);

    FtpAccount ftp;
    ftp.server = QStringLiteral("ftp.example.com");
    ftp.user = QStringLiteral("uploader");
    ftp.password = QStringLiteral("ftp-now");
    QString error;
    ASSERT_TRUE(ftp.save(doc, session, &error)) << error.toStdString();
    // The FTP password is held under a key built from server, port and user.
    EXPECT_TRUE(session.sessionOnly(FtpAccount::keyringKey(ftp.server, ftp.port, ftp.user)));

    Account db;
    db.mgrKey = QStringLiteral("now@example.org");
    db.password = QStringLiteral("db-code-now");
    ASSERT_TRUE(db.saveCode(session, &error)) << error.toStdString();
    // The database code is held under a key built from the manager key and the account's server.
    EXPECT_TRUE(session.sessionOnly(Account::keyringKey(db.mgrKey, db.server())));
    // The account's other fields go into the pool so that Account::load below finds the same key.
    doc.changeSettings([&db](FileClass &s) { db.writeTo(s); });

    // This session sends with them; none is in the pool.
    EXPECT_EQ(SmtpConnection::fromPool(doc.store(), session).password, "smtp-now");
    EXPECT_EQ(FtpAccount::load(doc.store(), session, FtpAccount()).password, "ftp-now");
    EXPECT_EQ(Account::load(doc.store(), session).password, "db-code-now");
    // WriteDataString gives the pool's text as it would be saved; none of the three passwords may
    // appear in it.
    const QString file = doc.store().WriteDataString();
    for (const char *secret : {"smtp-now", "ftp-now", "db-code-now"})
        EXPECT_FALSE(file.contains(QLatin1String(secret))) << secret;

    // The next session has none of them.
    SessionFallbackKeyring next(desktop);
    // A new SessionFallbackKeyring over the same desktop keyring holds nothing, as the next
    // session would, so each password loads empty.
    EXPECT_EQ(SmtpConnection::fromPool(doc.store(), next).password, "");
    EXPECT_EQ(FtpAccount::load(doc.store(), next, FtpAccount()).password, "");
    EXPECT_EQ(Account::load(doc.store(), next).password, "");
}

TEST_F(NoKeyring, TheSmtpSettingsSaveWithAPasswordAndSaySo) {
    PoolDocument doc(prompter);
    ASSERT_TRUE(MailPools::open(doc, {}));
    // Uses the application keyring, which in this environment can only hold the password for the
    // session.
    dSMTP_Server dialog(doc, Keyrings::applicationKeyring(), nullptr, &prompter);
    dialog.show();
    ccEmailSettings *panel = dialog.ccSettings();
    panel->efEmailAddress()->setText(QStringLiteral("pool@example.com"));
    panel->efServer()->setText(QStringLiteral("smtp.example.com"));
    panel->cbUseAuthentication()->setChecked(true);
    panel->usernameFld()->setText(QStringLiteral("dialog-user"));
    panel->passwordFld()->setText(QStringLiteral("dialog-pass"));
    QTest::mouseClick(dialog.bSave(), Qt::LeftButton);
    // Save still accepts and closes the dialog even though no keyring can keep the password; the
    // notice goes through the prompter.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(prompter.lastMessage(), Keyrings::kSessionOnlyNotice);
    // The password the dialog took is readable back from the same application keyring.
    EXPECT_EQ(SmtpConnection::fromPool(doc.store(), Keyrings::applicationKeyring()).password, "dialog-pass");
}

TEST_F(NoKeyring, TheDatabaseAccountSavesAndTheServerAndPoolAgree) {
    std::unique_ptr<wMainWin> window(
        MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men_FF")));
    ASSERT_TRUE(window);
    window->document().rememberSettings(
        [](FileClass &s) { s.SetInteger(QStringLiteral("Proxy Connection Type"), 0); });
    QString said;
    // On failure saveAccount fills said with the reason, which is printed with the failed
    // assertion.
    ASSERT_TRUE(AccountWindowFixtures::saveAccount(*window, QStringLiteral("nokeyring@example.org"),
                                                   QStringLiteral("session-code"), said))
        << said.toStdString();
    EXPECT_EQ(prompter.lastMessage(), Keyrings::kSessionOnlyNotice);
    const Account account = Account::load(window->document().store(), Keyrings::applicationKeyring());
    EXPECT_EQ(account.password, "session-code");
    EXPECT_FALSE(account.mgrId.isEmpty());
    // The server's manager ID reaches the pool, but the password key never does; the code is held
    // only by the session keyring.
    EXPECT_FALSE(window->document().store().HasKey(OnlineDatabase::kPasswordKey));

    // The panel's query carries the code the server took.
    ccDatabase *panel = window->cclDatabase();
    // The Load button queries with the code held in memory; a reply of no records for file 1, not
    // a login error, shows the server accepted that code.
    QTest::mouseClick(panel->bLoad(), Qt::LeftButton);
    // waiting() turns false once the reply arrives; the query gets at most 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->waiting(), 20000);
    EXPECT_EQ(panel->stStatus()->text(), "No records were found for File ID: 1");
}

// File > Save of a pool that an earlier edition wrote with its passwords in
// the clear: the file is written without them, and this session still has them.
TEST_F(NoKeyring, SaveWritesAPoolOfAnEarlierEditionWithoutItsPasswords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.thl"));
    {
        // A separate document with its own quiet prompter writes the earlier-edition file, so its
        // messages never reach the test's prompter.
        ScriptedPrompter quiet;
        PoolDocument old(quiet);
        ASSERT_TRUE(MailPools::open(old, {}, kOldEditionSecrets));
        ASSERT_EQ(old.SaveFile(path, {}), PoolDocument::SaveStatus::Saved);
    }
    std::unique_ptr<wMainWin> window(wMainWin::Constructor(path, &prompter));
    ASSERT_TRUE(window);
    // Saving through the main window takes the passwords out of the file and leaves the
    // session-only notice.
    window->MenuAction_SaveFile();
    EXPECT_TRUE(window->document().isSaved());
    EXPECT_EQ(prompter.lastMessage(), Keyrings::kSessionOnlyNotice);

    PoolDocument reopened(prompter);
    ASSERT_TRUE(reopened.OpenFileData(path).opened());
    // The reopened file lacks all three password keys, yet the application keyring still returns
    // the old values in this session.
    for (const char *key : {"SMTP Password", "DB password", "FTP Login Password"})
        EXPECT_FALSE(reopened.store().HasKey(QLatin1String(key))) << key;
    Keyring &keyring = Keyrings::applicationKeyring();
    EXPECT_EQ(SmtpConnection::fromPool(reopened.store(), keyring).password, "smtp-old");
    EXPECT_EQ(Account::load(reopened.store(), keyring).password, "db-code-old");
    EXPECT_EQ(FtpAccount::load(reopened.store(), keyring, FtpAccount()).password, "ftp-old");

    // The next session has no password for the unattended uploads, and the
    // FTP page asks for it.
    SecretServiceKeyring desktop;
    SessionFallbackKeyring nextSession(desktop);
    // The window is built while the application keyring is a fresh session keyring holding none of
    // the passwords; it is reset with nullptr straight after, before any assertion can end the
    // test early.
    Keyrings::setApplicationKeyring(&nextSession);
    std::unique_ptr<wMainWin> next(wMainWin::Constructor(path, &prompter));
    Keyrings::setApplicationKeyring(nullptr);
    ASSERT_TRUE(next);
    // The FTP page shows an empty password field and, as its status, the notice that the password
    // must be entered again.
    EXPECT_EQ(next->cclFTP()->findChild<QLineEdit *>(QStringLiteral("PassField"))->text(), "");
    EXPECT_EQ(next->cclFTP()->findChild<QLabel *>(QStringLiteral("stStatus"))->text(),
              Keyrings::kAskAgainNotice);

    // An automatic update of that session says the password is missing
    // instead of trying the login without it.
    const FtpSession::Login login = next->cclFTP()->login();
    // The page's login marks the password as unknown rather than sending an empty one.
    EXPECT_TRUE(login.passwordUnknown);
    FtpSession unattended;
    QSignalSpy done(&unattended, &FtpSession::unattendedFinished);
    // An unattended start with an unknown password returns false and emits unattendedFinished once
    // before returning, with false and a message naming the missing password.
    EXPECT_FALSE(unattended.StartSession(login, true));
    ASSERT_EQ(done.size(), 1);
    EXPECT_FALSE(done.at(0).at(0).toBool());
    EXPECT_TRUE(done.at(0).at(1).toString().contains(FtpSession::kPasswordUnknownMessage))
        << done.at(0).at(1).toString().toStdString();
}

// A later session opens the windows of accounts whose passwords the keyring
// could not keep: each says, where the password goes, that it must be entered
// again; a window with no such account says nothing of it.
TEST_F(NoKeyring, ALaterSessionsWindowsSayWhichPasswordsMustBeEnteredAgain) {
    // Authentication on with a username but no password, and database IDs with no code, as a later
    // session finds them.
    const QList<QPair<QString, QString>> smtp = {{"SMTP Email Address", "pool@example.com"},
                                                 {"SMTP Server", "smtp.example.com"},
                                                 {"SMTP Username", "manager"},
                                                 {"SMTP Authentication", "True"}};
    const QList<QPair<QString, QString>> db = {
        {"DB poolMgrKey", "old@example.org"}, {"DB poolMgrID", "3"}, {"DB poolFileID", "1"}};
    // The database window's status when no notice applies.
    const QString dbDefault = QStringLiteral("Security Code and File Index are required.");
    struct Case {
        const char *name;
        QList<QPair<QString, QString>> settings;
        bool heldThisSession; // this session was given the passwords before the windows open
        bool smtpNotice;
        bool dbNotice;
    };
    // Authentication off: no password is needed, so neither window has a notice.
    const QList<QPair<QString, QString>> noAuthentication = {
        {"SMTP Server", "smtp.example.com"}, {"SMTP Username", "manager"}, {"SMTP Authentication", "False"}};
    const Case cases[] = {
        {"both accounts stored", smtp + db, false, true, true},
        {"no account", {}, false, false, false},
        {"mail without a login", noAuthentication, false, false, false},
        {"passwords given this session", smtp + db, true, false, false},
    };
    SecretServiceKeyring desktop;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter quiet;
        PoolDocument doc(quiet);
        ASSERT_TRUE(MailPools::open(doc, {}, c.settings));
        SessionFallbackKeyring next(desktop);
        // Writes the passwords under the very keys the windows look up, SMTP by username and
        // server and the database by manager key and server, so both fields fill and no notice
        // shows.
        if (c.heldThisSession) {
            ASSERT_TRUE(next.write(
                SmtpAccount::passwordKey(QStringLiteral("manager"), QStringLiteral("smtp.example.com")),
                QStringLiteral("smtp-now")));
            const Account account = Account::load(doc.store(), next);
            ASSERT_TRUE(next.write(Account::keyringKey(account.mgrKey, account.server()),
                                   QStringLiteral("db-code-now")));
        }

        dSMTP_Server dialog(doc, next, nullptr, &quiet);
        const QLabel *notice = dialog.ccSettings()->stKeyringNotice();
        // isHidden() is used because the dialog itself is never shown, which would make
        // isVisible() false for every child.
        EXPECT_EQ(!notice->isHidden(), c.smtpNotice);
        EXPECT_EQ(notice->text(), c.smtpNotice ? Keyrings::kAskAgainNotice : QString());
        EXPECT_EQ(dialog.ccSettings()->passwordFld()->text().isEmpty(), !c.heldThisSession);

        wDatabaseSettings window(doc, next);
        EXPECT_EQ(window.stStatusMessage()->text(), c.dbNotice ? Keyrings::kAskAgainNotice : dbDefault);
        EXPECT_EQ(window.efPassword()->text().isEmpty(), !c.heldThisSession);
        // The notices appear in the windows only; opening them never prompts.
        EXPECT_TRUE(quiet.shown().isEmpty());
    }
}

// Sending mail in a later session: the password the keyring could not keep is
// asked for before connecting; a cancelled prompt sends nothing, a password
// the server refuses is asked for again, one it takes is kept for the session.
class MailWithoutKeyring : public SmtpServerSuite {};

TEST_F(MailWithoutKeyring, SendingAsksForTheMissingPasswordAndKeepsTheOneTheServerTook) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    // One entrant and an SMTP login whose password the pool lacks, so sending must ask for it.
    ASSERT_TRUE(MailPools::open(doc, {MailPools::Entrant{"Ann", "ann@example.com", true, false}},
                                {{"SMTP Server", "127.0.0.1"},
                                 {"SMTP Port", QString::number(server->port(QStringLiteral("starttls")))},
                                 {"SMTP Use SLL", "True"},
                                 {"SMTP Email Address", "pool@example.com"},
                                 {"SMTP Authentication", "True"},
                                 {"SMTP Username", SmtpServer::kUser}}));
    SecretServiceKeyring desktop;
    SessionFallbackKeyring session(desktop);
    MailPools::FixedPages pages;
    MailSender sender;
    ccEmailManager page;
    page.setAttachmentProvider(&pages);
    // Points each connection at the test server's certificate authority and cuts both timeouts to
    // 5 seconds, so a failed send ends well inside the 20-second wait.
    sender.setConnectionAdjuster([](Smtp::Account &a) {
        a.caFile = server->caFile();
        a.connectTimeoutSeconds = 5;
        a.responseTimeoutSeconds = 5;
    });
    page.Initialize(doc, sender, session);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.mailToFld()->setPlainText(QStringLiteral("ann@example.com"));

    struct Step {
        const char *typed; // nullptr: the prompt is cancelled
        bool asked;
        const char *status; // the start of the page's status
        // Counts are cumulative over the steps: messages the server has received and logins it has
        // seen.
        int received;
        int logins;
    };
    // Trace: cancelling sends and logs in nothing (0, 0); a wrong password logs in once and is
    // refused (0, 1); "secret" is taken (1, 2); the last send is not asked at all because the
    // taken password is held (2, 3).
    const Step steps[] = {
        {nullptr, true, "The mail was not sent: no password was entered", 0, 0},
        {"wrong-password", true, "Error occured: 0 of 1 sent", 0, 1},
        {"secret", true, "Email has been sent", 1, 2},
        {nullptr, false, "Email has been sent", 2, 3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.typed ? step.typed : "cancelled");
        // Cleared so shown() holds only this send's prompts.
        prompter.clear();
        if (step.typed)
            prompter.queueSecret(QString::fromLatin1(step.typed));
        QTest::mouseClick(page.bSend(), Qt::LeftButton);
        // The Send button is enabled again once the send has finished, whatever its outcome.
        EXPECT_TRUE(QTest::qWaitFor([&page] { return page.bSend()->isEnabled(); }, 20000));
        const bool asked =
            !prompter.shown().isEmpty() &&
            prompter.shown().first().message ==
                QStringLiteral("Enter the password of pool for the outgoing mail server 127.0.0.1.");
        EXPECT_EQ(asked, step.asked);
        if (asked) {
            // The prompt explains that the keyring could not keep the password.
            EXPECT_EQ(prompter.shown().first().explanation, Keyrings::kAskAgainNotice);
        }
        EXPECT_TRUE(page.Content()->text().startsWith(QLatin1String(step.status)))
            << page.Content()->text().toStdString();
        EXPECT_EQ(server->received().size(), step.received);
        EXPECT_EQ(server->authAttempts().size(), step.logins);
    }
    const QString key = SmtpAccount::passwordKey(SmtpServer::kUser, QStringLiteral("127.0.0.1"));
    // The password the server took is held for the session only, under the key of its username and
    // server, and never written into the pool.
    EXPECT_TRUE(session.sessionOnly(key));
    EXPECT_FALSE(doc.store().WriteDataString().contains(SmtpServer::kPassword));
}

} // namespace
