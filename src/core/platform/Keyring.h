#pragma once

#include <QHash>
#include <QString>

// Secrets (passwords, the administrator token of result uploads) live in the
// desktop's keyring, never in a pool or preferences file. Core code is given a
// Keyring&; the application uses the desktop's secret service, tests the
// in-memory one.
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

namespace Keyrings {

// The keyring of the running application: the desktop's secret service when
// the program was built with it, else one in memory. setApplicationKeyring
// replaces it (tests; nullptr goes back to the default).
Keyring &applicationKeyring();
void setApplicationKeyring(Keyring *keyring);

} // namespace Keyrings
