#pragma once

#include <QString>

class FileClass;
class Keyring;
class PoolDocument;

// The pool's FTP account: server, port as typed, start folder, user name,
// the anonymous and secure options in the pool's store; the password in the
// keyring, under a key made of the user, server and port. A pool of an
// earlier edition may still hold "FTP Login Password": it is read once and
// moved into the keyring at the next save.
struct FtpAccount {
    // Held only by pools of earlier editions; moved into the keyring.
    static inline const QString kPassword = QStringLiteral("FTP Login Password");

    QString server;
    QString port = QStringLiteral("21");
    QString path;
    QString user;
    QString password;
    bool anonymous = false;
    bool secure = false;

    // The port's number, 0 when the text is none.
    int portNumber() const;
    // The keyring entry of the password.
    static QString keyringKey(const QString &server, const QString &port, const QString &user);

    // The account of the store, the defaults being the values given; the
    // password from the store when an earlier edition left it there, else
    // from the keyring. keyringError (when given) is set to why the keyring
    // could not be read, empty when it was.
    static FtpAccount load(const FileClass &store, Keyring &keyring, const FtpAccount &defaults,
                           QString *keyringError = nullptr);
    // Writes the account into the pool and the password into the keyring
    // (an empty one is removed from it). Returns false, with the keyring's
    // message, when the password could not be kept.
    bool save(PoolDocument &document, Keyring &keyring, QString *error = nullptr) const;
};
