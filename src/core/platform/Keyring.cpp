/*
 * Stores secrets behind one Keyring interface: MemoryKeyring keeps them in a hash, and
 * SessionFallbackKeyring reads its session hash before the desktop keyring and keeps there
 * whatever the desktop refuses. The Keyrings functions hand out an installed keyring or the
 * built-in default.
 */
#include "core/platform/Keyring.h"

#ifdef TH_HAVE_KEYCHAIN
#include "core/platform/SecretServiceKeyring.h"
#endif

bool Keyring::sessionOnly(const QString &) const {
    return false;
}

// A missing key answers false with an empty error, which callers read as "none stored".
bool MemoryKeyring::read(const QString &key, QString &secret, QString *error) {
    if (error)
        error->clear();
    const auto it = secrets_.constFind(key);
    if (it == secrets_.constEnd())
        return false;
    secret = it.value();
    return true;
}

bool MemoryKeyring::write(const QString &key, const QString &secret, QString *error) {
    if (error)
        error->clear();
    secrets_.insert(key, secret);
    return true;
}

bool MemoryKeyring::remove(const QString &key, QString *error) {
    if (error)
        error->clear();
    secrets_.remove(key);
    return true;
}

SessionFallbackKeyring::SessionFallbackKeyring(Keyring &desktop) : desktop_(desktop) {}

bool SessionFallbackKeyring::read(const QString &key, QString &secret, QString *error) {
    const auto it = session_.constFind(key);
    if (it != session_.constEnd()) {
        if (error)
            error->clear();
        secret = it.value();
        return true;
    }
    return desktop_.read(key, secret, error);
}

// Returns true either way: a desktop write drops any session copy, which reads would find first,
// and a refused write is kept in session memory.
bool SessionFallbackKeyring::write(const QString &key, const QString &secret, QString *error) {
    if (error)
        error->clear();
    if (desktop_.write(key, secret)) {
        session_.remove(key);
        return true;
    }
    session_.insert(key, secret);
    return true;
}

// Drops the session copy first; success if the desktop removed the key or the session held it,
// else the desktop's error.
bool SessionFallbackKeyring::remove(const QString &key, QString *error) {
    const bool held = session_.remove(key) > 0;
    QString why;
    if (desktop_.remove(key, &why)) {
        if (error)
            error->clear();
        return true;
    }
    // Without a keyring there is nothing to forget but what this session held.
    if (held) {
        if (error)
            error->clear();
        return true;
    }
    if (error)
        *error = why;
    return false;
}

bool SessionFallbackKeyring::sessionOnly(const QString &key) const {
    return session_.contains(key);
}

namespace Keyrings {

namespace {
Keyring *installed = nullptr;

// Both objects are built on first use; desktop is declared first, so it outlives the fallback that
// refers to it.
Keyring &defaultKeyring() {
#ifdef TH_HAVE_KEYCHAIN
    static SecretServiceKeyring desktop;
    static SessionFallbackKeyring keyring(desktop);
#else
    static MemoryKeyring keyring;
#endif
    return keyring;
}
} // namespace

// Only needed, with an empty password and a non-empty read error, gives kAskAgainNotice.
QString askAgainNotice(bool needed, const QString &password, const QString &keyringError) {
    return needed && password.isEmpty() && !keyringError.isEmpty() ? kAskAgainNotice : QString();
}

Keyring &applicationKeyring() {
    return installed ? *installed : defaultKeyring();
}

void setApplicationKeyring(Keyring *keyring) {
    installed = keyring;
}

} // namespace Keyrings
