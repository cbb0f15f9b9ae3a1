/*
 * Loads, validates and saves the pool's SMTP account, with the password kept in the keyring under
 * passwordKey(username, server), and builds the Smtp::Account a send uses. A password still held
 * in the pool settings is read as a fallback and is removed by save() or movePasswordToKeyring().
 * askForMissingPassword() runs before a send when no password was found, and keepPassword() runs
 * after the server has taken a typed one.
 */
#include "core/mail/SmtpAccount.h"

#include "core/mail/EmailAddress.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace {

QString key(const char *name) {
    return QString::fromLatin1(name);
}

// The stored password of the pool's account: the keyring's, else one an
// earlier edition left in the pool.
// keyringError (when given) says why the keyring could not be read, empty when it was.
QString storedPassword(const FileClass &store, Keyring &keyring, const QString &username,
                       const QString &server, QString *keyringError) {
    // Cleared first so a caller never sees an earlier error.
    if (keyringError)
        keyringError->clear();
    QString secret;
    // Without a user name the keyring is not consulted. A missing entry or a failed read falls
    // back to the pool's copy, or an empty string when the pool has none.
    if (!username.isEmpty() && keyring.read(SmtpAccount::passwordKey(username, server), secret, keyringError))
        return secret;
    return store.GetString(key(SmtpKeys::kPassword), QString());
}

} // namespace

QString SmtpAccount::passwordKey(const QString &username, const QString &server) {
    return QStringLiteral("SMTP Password %1@%2").arg(username, server.trimmed().toLower());
}

SmtpAccount SmtpAccount::load(const FileClass &store, Keyring &keyring, QString *keyringError) {
    if (keyringError)
        keyringError->clear();
    SmtpAccount a;
    a.username = PoolSettings::smtpUsername.get(store);
    a.server = PoolSettings::smtpServer.get(store);
    // The port is stored as a number and held here as text.
    a.port = Globals::Str(PoolSettings::smtpPort.get(store));
    a.emailAddress = PoolSettings::smtpEmailAddress.get(store);
    a.emailName = PoolSettings::smtpEmailName.get(store);
    a.authentication = PoolSettings::smtpAuthentication.get(store);
    a.useSSL = PoolSettings::smtpUseSsl.get(store);
    // The password is looked up only when authentication is on.
    if (a.authentication)
        a.password = storedPassword(store, keyring, a.username, a.server, keyringError);
    return a;
}

QString SmtpAccount::validate() const {
    // The checks run in this order, and the message of the first one that fails is returned.
    if (!EmailAddress::isValid(emailAddress))
        return kInvalidAddressMessage;
    if (server.isEmpty() || emailAddress.isEmpty() || port.isEmpty())
        return kRequiredMessage;
    if (!Smtp::validHost(server))
        return QStringLiteral("The outgoing mail server must be a host name or an address, such as "
                              "smtp.example.com.");
    // Globals::Val reads the port text, which must then fall between 0 and 65535.
    const double portNumber = Globals::Val(port);
    if (portNumber < 0 || portNumber > 65535)
        return QStringLiteral("The port must be a number from 0 to 65535.");
    if (EmailAddress::breaksHeader(emailName))
        return QStringLiteral("The full name must be a single line.");
    return QString();
}

bool SmtpAccount::save(PoolDocument &pool, Keyring &keyring, QString &message) {
    const QString problem = validate();
    if (!problem.isEmpty()) {
        message = problem;
        return false;
    }
    // With authentication off, the user name and password are cleared so neither is saved.
    if (!authentication) {
        username.clear();
        password.clear();
    } else if (username.isEmpty() || password.isEmpty()) {
        message = kCredentialsMessage;
        return false;
    }

    const FileClass &store = pool.store();
    // Built from the settings as stored before this save, so it names the entry that held the
    // previous password.
    const QString oldKey =
        passwordKey(PoolSettings::smtpUsername.get(store, QString()), PoolSettings::smtpServer.get(store));
    const QString newKey = passwordKey(username, server);
    if (authentication) {
        QString error;
        // The new entry is written before the old one is removed, so a failed write leaves the old
        // entry in place.
        if (!keyring.write(newKey, password, &error)) {
            message = QStringLiteral("The password could not be kept in the keyring: %1").arg(error);
            return false;
        }
    }
    // The old entry is removed when authentication is turned off or the user name or server
    // changed.
    if (!authentication || oldKey != newKey)
        keyring.remove(oldKey);
    // The notice is set but the save still succeeds.
    if (authentication && keyring.sessionOnly(newKey))
        message = Keyrings::kSessionOnlyNotice;

    // Kept for the next save; the settings dialog marks the pool modified when it closes with Save.
    pool.rememberSettings([&](FileClass &settings) {
        PoolSettings::smtpUsername.set(settings, username);
        // Removes any password still held in the pool, now that the keyring holds it.
        settings.DeletePref(key(SmtpKeys::kPassword));
        PoolSettings::smtpServer.set(settings, server);
        // The port text is converted back to an integer for the store.
        PoolSettings::smtpPort.set(settings, Globals::ValInt(port));
        PoolSettings::smtpEmailAddress.set(settings, emailAddress);
        PoolSettings::smtpEmailName.set(settings, emailName);
        PoolSettings::smtpAuthentication.set(settings, authentication);
        PoolSettings::smtpUseSsl.set(settings, useSSL);
    });
    return true;
}

namespace SmtpConnection {

Smtp::Account fromPool(const FileClass &store, Keyring &keyring, QString *keyringError) {
    if (keyringError)
        keyringError->clear();
    Smtp::Account a;
    a.host = PoolSettings::smtpServer.get(store);
    a.port = PoolSettings::smtpPort.get(store);
    // A stored port of 0 means port 25.
    if (a.port == 0)
        a.port = 25;
    if (PoolSettings::smtpUseSsl.get(store))
        a.security = a.port == 465 ? Smtp::Security::Tls : Smtp::Security::StartTls;
    // No login while the pool holds no user name.
    a.username = PoolSettings::smtpUsername.get(store, QString());
    if (!a.username.isEmpty())
        a.password = storedPassword(store, keyring, a.username, a.host, keyringError);
    return a;
}

// True only when the password was moved and the keyring keeps it just for this session. It is
// false when nothing was stored, when the stored value was empty, or when the write failed.
bool movePasswordToKeyring(PoolDocument &pool, Keyring &keyring) {
    const FileClass &store = pool.store();
    if (!store.HasKey(key(SmtpKeys::kPassword)))
        return false;
    const QString password = store.GetString(key(SmtpKeys::kPassword), QString());
    if (password.isEmpty()) {
        // An empty stored password is only removed; nothing is written to the keyring.
        pool.rememberSettings([](FileClass &settings) { settings.DeletePref(key(SmtpKeys::kPassword)); });
        return false;
    }
    const QString entry = SmtpAccount::passwordKey(PoolSettings::smtpUsername.get(store, QString()),
                                                   PoolSettings::smtpServer.get(store));
    // If the write fails, the pool keeps its copy.
    if (!keyring.write(entry, password))
        return false;
    pool.updateSettings([](FileClass &settings) { settings.DeletePref(key(SmtpKeys::kPassword)); });
    return keyring.sessionOnly(entry);
}

// True when no prompt is needed, either because there is no login or because a password is already
// set. False when the prompt is cancelled or an empty password is typed.
bool askForMissingPassword(Smtp::Account &account, const QString &keyringError, Prompter &prompter) {
    if (account.username.isEmpty() || !account.password.isEmpty())
        return true;
    PromptRequest request;
    request.message = QStringLiteral("Enter the password of %1 for the outgoing mail server %2.")
                          .arg(account.username, account.host);
    // When the keyring read failed, the prompt gives the keyring notice instead of saying that
    // nothing is stored.
    request.explanation = keyringError.isEmpty() ? QStringLiteral("No password is stored for this account.")
                                                 : Keyrings::kAskAgainNotice;
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Send");
    request.cancelCaption = QStringLiteral("Cancel");
    QString typed;
    if (!prompter.askSecret(request, typed) || typed.isEmpty())
        return false;
    account.password = typed;
    return true;
}

bool keepPassword(const Smtp::Account &account, Keyring &keyring) {
    if (account.username.isEmpty() || account.password.isEmpty())
        return false;
    // Uses account.host as the server, matching the key that fromPool() reads.
    return keyring.write(SmtpAccount::passwordKey(account.username, account.host), account.password);
}

} // namespace SmtpConnection
