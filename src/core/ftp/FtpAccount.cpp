#include "core/ftp/FtpAccount.h"

#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"

int FtpAccount::portNumber() const {
    bool ok = false;
    const double n = port.trimmed().toDouble(&ok);
    return ok && n > 0 && n < 65536 ? int(n) : 0;
}

QString FtpAccount::keyringKey(const QString &server, const QString &port, const QString &user) {
    return QStringLiteral("FTP password of %1@%2:%3").arg(user, server.trimmed(), port.trimmed());
}

FtpAccount FtpAccount::load(const FileClass &store, Keyring &keyring, const FtpAccount &defaults,
                            QString *keyringError) {
    if (keyringError)
        keyringError->clear();
    FtpAccount a;
    a.server = PoolSettings::ftpServerName.get(store, defaults.server);
    a.port = PoolSettings::ftpServerPort.get(store, defaults.port);
    a.path = PoolSettings::ftpServerPath.get(store, defaults.path);
    a.user = PoolSettings::ftpLoginUserName.get(store, defaults.user);
    a.anonymous = PoolSettings::ftpAnonymous.get(store, defaults.anonymous);
    a.secure = PoolSettings::ftpSecure.get(store, defaults.secure);
    if (store.HasKey(kPassword)) {
        a.password = store.GetString(kPassword, QString());
    } else {
        QString secret;
        a.password = keyring.read(keyringKey(a.server, a.port, a.user), secret, keyringError)
                         ? secret
                         : defaults.password;
    }
    return a;
}

bool FtpAccount::save(PoolDocument &document, Keyring &keyring, QString *error) const {
    // The password goes to the keyring first: the pool drops one an earlier
    // edition kept there only once the keyring holds the new one.
    const QString key = keyringKey(server, port, user);
    if (!password.isEmpty() && !keyring.write(key, password, error))
        return false;
    if (password.isEmpty())
        keyring.remove(key); // nothing to keep; a keyring that cannot be reached holds nothing of ours
    document.updateSettings([this](FileClass &s) {
        PoolSettings::ftpServerName.set(s, server);
        PoolSettings::ftpServerPort.set(s, port);
        PoolSettings::ftpServerPath.set(s, path);
        PoolSettings::ftpLoginUserName.set(s, user);
        PoolSettings::ftpAnonymous.set(s, anonymous);
        PoolSettings::ftpSecure.set(s, secure);
        // The password never stays in the pool file.
        s.DeletePref(kPassword);
    });
    if (error)
        error->clear();
    return true;
}
