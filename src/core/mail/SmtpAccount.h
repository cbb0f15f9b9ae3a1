#pragma once

#include <QString>

#include "core/platform/Smtp.h"

class FileClass;
class Keyring;
class PoolDocument;
class Prompter;

// The pool's outgoing-mail account. Its settings live in the pool's store
// under the keys below, except the password, which the keyring keeps under
// passwordKey() and never the pool.
namespace SmtpKeys {
// Only pool files of earlier editions hold it; it is moved into the keyring.
inline constexpr char kPassword[] = "SMTP Password";
} // namespace SmtpKeys

// The account as the settings panel shows and edits it.
struct SmtpAccount {
    QString emailName;
    QString emailAddress;
    QString server;
    QString port; // as typed
    bool useSSL = false;
    bool authentication = false;
    QString username;
    QString password;

    static inline const QString kDefaultUsername = QStringLiteral("YourUserName");
    static inline const QString kInvalidAddressMessage =
        QStringLiteral("Email field is not vaild. Please enter a valid email address.");
    static inline const QString kRequiredMessage = QStringLiteral("All required fields must be filled in.");
    static inline const QString kCredentialsMessage =
        QStringLiteral("User Name and Password are required when using Authentication.");

    // Each value with the panel's default when its key is absent (empty texts,
    // port 25, user name "YourUserName", both boxes off). The password comes
    // from the keyring, or from the pool when an earlier edition kept it there.
    // keyringError (when given) is set to why the keyring could not be read,
    // empty when it was (Keyrings::askAgainNotice tells the user).
    static SmtpAccount load(const FileClass &store, Keyring &keyring, QString *keyringError = nullptr);

    // True when the account logs in: authentication on with a user name.
    bool needsPassword() const { return authentication && !username.isEmpty(); }

    // The message of the first check that fails, empty when the account can be
    // stored: the address is one whole address; name, address, server and port
    // are filled in; the server is a host name or address; the port a number up
    // to 65535; the name a single line.
    QString validate() const;
    // Validates; with authentication off empties the user name and password;
    // then requires both with authentication on. Writes every key into the
    // pool without marking it modified (the host decides), and the password into
    // the keyring. False with the message to show when anything is refused; the
    // pool and the keyring then keep what they held. On success message is
    // empty, or the notice that the password is kept for this session only.
    bool save(PoolDocument &pool, Keyring &keyring, QString &message);

    // The keyring entry of an account's password.
    static QString passwordKey(const QString &username, const QString &server);
};

namespace SmtpConnection {

// What sending reads of the pool: the server, the port (0 being 25), the user
// name and the secure flag (SMTPS on port 465, else mandatory STARTTLS), and
// the password of that user from the keyring. keyringError as for
// SmtpAccount::load. An account with a user name and no password is one whose
// password this session does not have (a stored account always has one).
Smtp::Account fromPool(const FileClass &store, Keyring &keyring, QString *keyringError = nullptr);

// A password that a pool of an earlier edition kept in the clear goes into the
// keyring and out of the pool (which is then modified). Left where it is when
// the keyring refuses it. True when it is now held for this session only.
bool movePasswordToKeyring(PoolDocument &pool, Keyring &keyring);

// What an interactive send says when the password prompt was cancelled.
inline const QString kNoPasswordMessage =
    QStringLiteral("The mail was not sent: no password was entered for the outgoing mail server.");

// Before an interactive send: an account with a user name but no password
// (this session does not have it; keyringError as fromPool set it) gets it
// from a password prompt. True when the account can be sent with; false when
// the prompt was cancelled or left empty (nothing is to be sent then). The
// password is not kept: keepPassword does that once the server took it.
bool askForMissingPassword(Smtp::Account &account, const QString &keyringError, Prompter &prompter);
// Keeps the account's password in the keyring (for this session at least).
bool keepPassword(const Smtp::Account &account, Keyring &keyring);

} // namespace SmtpConnection
