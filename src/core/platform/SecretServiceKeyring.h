#pragma once

#include "core/platform/Keyring.h"

// The desktop's secret service (through QtKeychain), under the service name
// "Tallyhouse 2014". Each call waits for the keyring's answer. Secrets are
// never written to a file in the clear: without a secret service the calls fail.
class SecretServiceKeyring : public Keyring {
public:
    bool read(const QString &key, QString &secret, QString *error = nullptr) override;
    bool write(const QString &key, const QString &secret, QString *error = nullptr) override;
    bool remove(const QString &key, QString *error = nullptr) override;
};
