#include "core/platform/Keyring.h"

#ifdef TH_HAVE_KEYCHAIN
#include "core/platform/SecretServiceKeyring.h"
#endif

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

namespace Keyrings {

namespace {
Keyring *installed = nullptr;

Keyring &defaultKeyring() {
#ifdef TH_HAVE_KEYCHAIN
    static SecretServiceKeyring keyring;
#else
    static MemoryKeyring keyring;
#endif
    return keyring;
}
} // namespace

Keyring &applicationKeyring() {
    return installed ? *installed : defaultKeyring();
}

void setApplicationKeyring(Keyring *keyring) {
    installed = keyring;
}

} // namespace Keyrings
