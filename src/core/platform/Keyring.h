#pragma once

#include <QHash>
#include <QString>

// Secrets (passwords, the administrator token of result uploads) live in the
// desktop's keyring, never in a pool or preferences file. Core code is given a
// Keyring&; the application uses the desktop's secret service (with the
// session's memory where no secret service answers), tests the in-memory one.
class Keyring {
public:
    virtual ~Keyring() = default;

    // The secret stored under key. False when there is none or the keyring
    // cannot be read; error (when given) then says why, empty for "none stored".
    virtual bool read(const QString &key, QString &secret, QString *error = nullptr) = 0;
    // Stores the secret under key, replacing an earlier one.
    virtual bool write(const QString &key, const QString &secret, QString *error = nullptr) = 0;
    // Forgets the secret under key; true also when there was none.
    virtual bool remove(const QString &key, QString *error = nullptr) = 0;
    // True when the secret under key is held only until the program quits
    // (no keyring could keep it): it is asked for again next time.
    virtual bool sessionOnly(const QString &key) const;
};

// A keyring that keeps its secrets in memory for as long as it lives.
class MemoryKeyring : public Keyring {
public:
    bool read(const QString &key, QString &secret, QString *error = nullptr) override;
    bool write(const QString &key, const QString &secret, QString *error = nullptr) override;
    bool remove(const QString &key, QString *error = nullptr) override;

private:
    QHash<QString, QString> secrets_;
};

// The desktop's keyring, and this session's memory for the secrets it cannot
// keep: a write the desktop's keyring refuses (none runs, it cannot be
// reached) is held in memory until the program quits, so the feature works
// for this session; sessionOnly() then says so. A secret the desktop's
// keyring took replaces the one held in memory.
class SessionFallbackKeyring : public Keyring {
public:
    explicit SessionFallbackKeyring(Keyring &desktop);

    bool read(const QString &key, QString &secret, QString *error = nullptr) override;
    bool write(const QString &key, const QString &secret, QString *error = nullptr) override;
    bool remove(const QString &key, QString *error = nullptr) override;
    bool sessionOnly(const QString &key) const override;

private:
    Keyring &desktop_;
    QHash<QString, QString> session_;
};

namespace Keyrings {

// What the user is told when a secret is held only for this session.
inline const QString kSessionOnlyNotice = QStringLiteral(
    "No keyring could keep the password (the desktop's Secret Service did not answer), so Tallyhouse keeps "
    "it only until it quits and will ask for it again next time. To have it remembered, install and start "
    "a Secret Service keyring (the gnome-keyring package, or KWallet) and save the setting again.");

// What the user is told when a password cannot be read because no keyring answers.
inline const QString kAskAgainNotice = QStringLiteral(
    "No keyring answered (the desktop's Secret Service is not running), so the password is not known: "
    "enter it again. It will be kept until Tallyhouse quits; to have it remembered, install and start a "
    "Secret Service keyring (the gnome-keyring package, or KWallet).");

// The notice of a window for an account's password that this session does not
// have because the keyring could not be read: kAskAgainNotice when the account
// needs a password (needed), none was found (password empty) and the read
// failed (keyringError, as the keyring's read set it, not empty); else empty.
QString askAgainNotice(bool needed, const QString &password, const QString &keyringError);

// The keyring of the running application: the desktop's secret service when
// the program was built with it (the session's memory where it does not
// answer), else one in memory. setApplicationKeyring replaces it (tests;
// nullptr goes back to the default).
Keyring &applicationKeyring();
void setApplicationKeyring(Keyring *keyring);

} // namespace Keyrings
