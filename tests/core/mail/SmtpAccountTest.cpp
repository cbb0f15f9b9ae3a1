/*
 * Tests SmtpAccount, the editable form of the pool's outgoing mail settings. validate reports the
 * first problem found. save writes the settings into the pool and the password only into the
 * keyring, and load reads both back. A password that an older pool kept in its own settings moves
 * into the keyring on request. SmtpConnection::fromPool builds the connection account from the
 * same stored settings, choosing the port and security from the stored port and the secure box.
 */
#include <gtest/gtest.h>

#include "core/mail/SmtpAccount.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "support/MailPools.h"
#include "support/ScriptedPrompter.h"

namespace {

// A complete account that passes validation; each case changes just one field of it.
SmtpAccount filled() {
    SmtpAccount a;
    a.emailName = QStringLiteral("Pool Manager");
    a.emailAddress = QStringLiteral("pool@example.com");
    a.server = QStringLiteral("smtp.example.com");
    a.port = QStringLiteral("587");
    a.useSSL = true;
    a.authentication = true;
    a.username = QStringLiteral("manager");
    a.password = QStringLiteral("s3cret");
    return a;
}

TEST(SmtpAccount, ValidationMessagesInTheirOrder) {
    struct Case {
        const char *what;
        std::function<void(SmtpAccount &)> change;
        QString message;
    };
    const QString address = SmtpAccount::kInvalidAddressMessage;
    const QString required = SmtpAccount::kRequiredMessage;
    // The case with both address and server empty shows the address is checked before the server.
    // Port 0 passes validation, and the range check covers 0 to 65535.
    const Case cases[] = {
        {"complete", [](SmtpAccount &) {}, QString()},
        {"no dot after @", [](SmtpAccount &a) { a.emailAddress = QStringLiteral("pool@example"); }, address},
        {"one-letter final label", [](SmtpAccount &a) { a.emailAddress = QStringLiteral("pool@example.c"); },
         QString()},
        {"capitals", [](SmtpAccount &a) { a.emailAddress = QStringLiteral("POOL@EXAMPLE.COM"); }, QString()},
        // The whole field must be the address.
        {"words around", [](SmtpAccount &a) { a.emailAddress = QStringLiteral("mail pool@example.com now"); },
         address},
        {"header injection",
         [](SmtpAccount &a) { a.emailAddress = QStringLiteral("pool@example.com\r\nBcc: all@example.com"); },
         address},
        {"address and server empty",
         [](SmtpAccount &a) {
             a.emailAddress.clear();
             a.server.clear();
         },
         address},
        {"server empty", [](SmtpAccount &a) { a.server.clear(); }, required},
        {"port empty", [](SmtpAccount &a) { a.port.clear(); }, required},
        {"port 0", [](SmtpAccount &a) { a.port = QStringLiteral("0"); }, QString()},
        {"port too large", [](SmtpAccount &a) { a.port = QStringLiteral("70000"); },
         QStringLiteral("The port must be a number from 0 to 65535.")},
        {"server with a path", [](SmtpAccount &a) { a.server = QStringLiteral("smtp.example.com/x"); },
         QStringLiteral(
             "The outgoing mail server must be a host name or an address, such as smtp.example.com.")},
        {"name with a line break",
         [](SmtpAccount &a) { a.emailName = QStringLiteral("Pool\nBcc: x@example.com"); },
         QStringLiteral("The full name must be a single line.")},
    };
    for (const Case &c : cases) {
        SmtpAccount a = filled();
        c.change(a);
        // An empty message means the account is valid.
        EXPECT_EQ(a.validate().toStdString(), c.message.toStdString()) << c.what;
    }
}

class SmtpAccountStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MailPools::open(doc, {{QStringLiteral("Ann"), QStringLiteral("ann@example.com")}}));
        // Marked saved so the tests can tell whether save or a move changes the saved state.
        doc.SetSaved(true);
    }
    // Returns "<absent>" for a missing key, so a removed key can be told from an empty value.
    QString stored(const char *key, const QString &absent = QStringLiteral("<absent>")) const {
        return doc.store().GetString(QString::fromLatin1(key), absent);
    }

    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    MemoryKeyring keyring;
};

TEST_F(SmtpAccountStore, APoolWithoutTheKeysShowsTheDefaults) {
    const SmtpAccount a = SmtpAccount::load(doc.store(), keyring);
    EXPECT_EQ(a.emailName, "");
    EXPECT_EQ(a.emailAddress, "");
    EXPECT_EQ(a.server, "");
    EXPECT_EQ(a.port, "25");
    EXPECT_FALSE(a.useSSL);
    EXPECT_FALSE(a.authentication);
    // A pool without the keys shows a placeholder username rather than an empty one.
    EXPECT_EQ(a.username, "YourUserName");
    EXPECT_EQ(a.password, "");
}

TEST_F(SmtpAccountStore, SavingKeepsThePasswordInTheKeyringAndNeverInThePool) {
    SmtpAccount a = filled();
    QString message = QStringLiteral("unchanged");
    // On success the message is left untouched.
    ASSERT_TRUE(a.save(doc, keyring, message));
    EXPECT_EQ(message, "unchanged");
    EXPECT_TRUE(doc.isSaved()); // the host marks the pool modified, not the account
    EXPECT_EQ(stored(PoolSettings::smtpEmailName.key), "Pool Manager");
    EXPECT_EQ(stored(PoolSettings::smtpEmailAddress.key), "pool@example.com");
    EXPECT_EQ(stored(PoolSettings::smtpServer.key), "smtp.example.com");
    EXPECT_EQ(stored(PoolSettings::smtpPort.key), "587");
    EXPECT_EQ(stored(PoolSettings::smtpUseSsl.key), "True");
    EXPECT_EQ(stored(PoolSettings::smtpAuthentication.key), "True");
    EXPECT_EQ(stored(PoolSettings::smtpUsername.key), "manager");
    // The password key is absent, and the serialized pool does not contain the secret anywhere.
    EXPECT_EQ(stored(SmtpKeys::kPassword), "<absent>");
    EXPECT_FALSE(doc.store().WriteDataString().contains(QStringLiteral("s3cret")));
    QString secret;
    // The keyring entry is keyed by the username and the server.
    ASSERT_TRUE(keyring.read(
        SmtpAccount::passwordKey(QStringLiteral("manager"), QStringLiteral("smtp.example.com")), secret));
    EXPECT_EQ(secret, "s3cret");

    const SmtpAccount back = SmtpAccount::load(doc.store(), keyring);
    EXPECT_EQ(back.password, "s3cret");
    const Smtp::Account connection = SmtpConnection::fromPool(doc.store(), keyring);
    EXPECT_EQ(connection.host, "smtp.example.com");
    EXPECT_EQ(connection.port, 587);
    // The secure box with port 587 gives STARTTLS.
    EXPECT_EQ(connection.security, Smtp::Security::StartTls);
    EXPECT_EQ(connection.username, "manager");
    EXPECT_EQ(connection.password, "s3cret");

    // Without authentication both credentials are emptied, on screen and in the pool.
    a.authentication = false;
    ASSERT_TRUE(a.save(doc, keyring, message));
    EXPECT_EQ(a.username, "");
    EXPECT_EQ(a.password, "");
    EXPECT_EQ(stored(PoolSettings::smtpUsername.key), "");
    // Turning authentication off also deletes the keyring entry.
    EXPECT_FALSE(keyring.read(
        SmtpAccount::passwordKey(QStringLiteral("manager"), QStringLiteral("smtp.example.com")), secret));
    EXPECT_TRUE(SmtpConnection::fromPool(doc.store(), keyring).username.isEmpty());
}

TEST_F(SmtpAccountStore, ARefusedSaveWritesNothing) {
    // An empty password or username while authentication is on, and an invalid address, must each
    // be refused.
    for (const auto &spoil : std::initializer_list<std::function<void(SmtpAccount &)>>{
             [](SmtpAccount &a) { a.password.clear(); }, [](SmtpAccount &a) { a.username.clear(); },
             [](SmtpAccount &a) { a.emailAddress = QStringLiteral("nobody"); }}) {
        SmtpAccount a = filled();
        spoil(a);
        const QString before = doc.store().WriteDataString();
        QString message;
        EXPECT_FALSE(a.save(doc, keyring, message));
        EXPECT_FALSE(message.isEmpty());
        // The serialized pool is unchanged, so a refused save writes nothing at all.
        EXPECT_EQ(doc.store().WriteDataString(), before);
    }
    SmtpAccount a = filled();
    a.password.clear();
    QString message;
    a.save(doc, keyring, message);
    EXPECT_EQ(message, SmtpAccount::kCredentialsMessage);
}

TEST_F(SmtpAccountStore, APasswordAnEarlierEditionKeptInThePoolMovesToTheKeyring) {
    ASSERT_TRUE(MailPools::open(doc, {},
                                {{"SMTP Server", "smtp.example.com"},
                                 {"SMTP Username", "manager"},
                                 {"SMTP Password", "old-secret"},
                                 {"SMTP Authentication", "True"}}));
    doc.SetSaved(true);
    // Before the move, both load and fromPool still read the password from the pool's own setting.
    EXPECT_EQ(SmtpAccount::load(doc.store(), keyring).password, "old-secret");
    EXPECT_EQ(SmtpConnection::fromPool(doc.store(), keyring).password, "old-secret");

    SmtpConnection::movePasswordToKeyring(doc, keyring);
    EXPECT_EQ(stored(SmtpKeys::kPassword), "<absent>");
    EXPECT_FALSE(doc.isSaved()); // the file still holds it until the next save
    // After the move, the password is found in the keyring.
    EXPECT_EQ(SmtpConnection::fromPool(doc.store(), keyring).password, "old-secret");
}

TEST(SmtpConnection, SecurityFollowsTheBoxAndThePort) {
    struct Case {
        const char *port;
        const char *secure;
        int expectPort;
        Smtp::Security security;
    };
    // Port 0 falls back to 25. The secure box gives STARTTLS on 587 and implicit TLS on 465.
    for (const Case &c :
         {Case{"25", "False", 25, Smtp::Security::None}, Case{"0", "False", 25, Smtp::Security::None},
          Case{"587", "True", 587, Smtp::Security::StartTls},
          Case{"465", "True", 465, Smtp::Security::Tls}}) {
        FileClass store;
        store.SetString(QStringLiteral("SMTP Port"), QString::fromLatin1(c.port));
        store.SetString(QStringLiteral("SMTP Use SLL"), QString::fromLatin1(c.secure));
        MemoryKeyring keyring;
        const Smtp::Account a = SmtpConnection::fromPool(store, keyring);
        EXPECT_EQ(a.port, c.expectPort) << c.port;
        EXPECT_EQ(a.security, c.security) << c.port;
    }
}

} // namespace
