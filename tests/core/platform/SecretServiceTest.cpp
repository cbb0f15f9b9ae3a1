// The keyring against a real Secret Service: gnome-keyring-daemon on a private
// session bus, started for this program by tests/support/with_keyring.sh.
// Every check reads back through a keyring object of its own, so what it finds
// came from the daemon, not from memory.
#include <gtest/gtest.h>

#include "core/ftp/FtpAccount.h"
#include "core/mail/SmtpAccount.h"
#include "core/platform/Keyring.h"
#include "core/platform/SecretServiceKeyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"
#include "support/MailPools.h"
#include "support/ScriptedPrompter.h"

namespace {

QString fromDaemon(const QString &key) {
    SecretServiceKeyring fresh;
    QString secret;
    QString error;
    if (!fresh.read(key, secret, &error))
        return QStringLiteral("<none: %1>").arg(error);
    return secret;
}

TEST(SecretService, SecretsAreStoredReplacedAndForgotten) {
    SecretServiceKeyring keyring;
    const QString key = QStringLiteral("Test entry \u00e9");
    QString error;
    ASSERT_TRUE(keyring.write(key, QStringLiteral("first \u2603"), &error)) << error.toStdString();
    EXPECT_EQ(fromDaemon(key), QStringLiteral("first \u2603"));
    ASSERT_TRUE(keyring.write(key, QStringLiteral("second"), &error)) << error.toStdString();
    EXPECT_EQ(fromDaemon(key), "second");
    EXPECT_EQ(fromDaemon(QStringLiteral("Test entry")), "<none: >"); // another key is another entry

    ASSERT_TRUE(keyring.remove(key, &error)) << error.toStdString();
    EXPECT_EQ(fromDaemon(key), "<none: >");
    EXPECT_TRUE(keyring.remove(key, &error)); // nothing left to forget
}

TEST(SecretService, TheApplicationKeyringKeepsSecretsInTheDesktopsKeyring) {
    SecretServiceKeyring desktop;
    SessionFallbackKeyring keyring(desktop);
    const QString key = QStringLiteral("Kept by the desktop");
    ASSERT_TRUE(keyring.write(key, QStringLiteral("s3cret")));
    EXPECT_FALSE(keyring.sessionOnly(key));
    EXPECT_EQ(fromDaemon(key), "s3cret");
    ASSERT_TRUE(keyring.remove(key));
    EXPECT_EQ(fromDaemon(key), "<none: >");
}

// A pool of an earlier edition holds its passwords in the file: saving the
// accounts moves each into the Secret Service and out of the pool.
TEST(SecretService, PasswordsAPoolKeptInItsFileMoveIntoTheKeyring) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    ASSERT_TRUE(MailPools::open(doc, {},
                                {{"SMTP Server", "smtp.example.com"},
                                 {"SMTP Username", "manager"},
                                 {"SMTP Password", "smtp-old"},
                                 {"SMTP Authentication", "True"},
                                 {"DB poolMgrKey", "mgr@example.org"},
                                 {"DB poolMgrID", "7"},
                                 {"DB password", "db-code-old"},
                                 {"FTP Server Name", "ftp.example.com"},
                                 {"FTP Login User Name", "uploader"},
                                 {"FTP Login Password", "ftp-old"}}));
    SecretServiceKeyring desktop;
    SessionFallbackKeyring keyring(desktop);

    EXPECT_FALSE(SmtpConnection::movePasswordToKeyring(doc, keyring));
    bool sessionOnly = true;
    doc.changeSettings([&](FileClass &s) { sessionOnly = OnlineDatabase::moveCodeToKeyring(s, keyring); });
    EXPECT_FALSE(sessionOnly);
    const FtpAccount ftp = FtpAccount::load(doc.store(), keyring, FtpAccount());
    EXPECT_EQ(ftp.password, "ftp-old");
    QString error;
    ASSERT_TRUE(ftp.save(doc, keyring, &error)) << error.toStdString();

    const QString file = doc.store().WriteDataString();
    for (const char *secret : {"smtp-old", "db-code-old", "ftp-old"})
        EXPECT_FALSE(file.contains(QLatin1String(secret))) << secret;
    EXPECT_EQ(
        fromDaemon(SmtpAccount::passwordKey(QStringLiteral("manager"), QStringLiteral("smtp.example.com"))),
        "smtp-old");
    EXPECT_EQ(fromDaemon(OnlineDatabase::Account::keyringKey(QStringLiteral("mgr@example.org"),
                                                             OnlineDatabase::scriptBase(doc.store()))),
              "db-code-old");
    EXPECT_EQ(fromDaemon(FtpAccount::keyringKey(QStringLiteral("ftp.example.com"), QStringLiteral("21"),
                                                QStringLiteral("uploader"))),
              "ftp-old");

    // The next session reads them from the keyring alone.
    SecretServiceKeyring nextSession;
    EXPECT_EQ(SmtpConnection::fromPool(doc.store(), nextSession).password, "smtp-old");
    EXPECT_EQ(OnlineDatabase::Account::load(doc.store(), nextSession).password, "db-code-old");
    EXPECT_EQ(FtpAccount::load(doc.store(), nextSession, FtpAccount()).password, "ftp-old");
}

} // namespace
