/*
 * Works out the web server's root address and builds script addresses and the pool's proxy from
 * it. An address the application set wins over the environment variable, which wins over the
 * built-in default. The application's address sits in a function-local static guarded by a
 * function-local mutex. Every address here goes through baseUrl, so a setBaseUrl call changes them
 * all at once.
 */
#include "core/webdb/MakerServer.h"

#include <QMutex>
#include <QMutexLocker>

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace MakerServer {

namespace {

QMutex &lock() {
    static QMutex m;
    return m;
}

QString &applicationUrl() {
    static QString url;
    return url;
}

QString withSlash(QString url) {
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}

} // namespace

bool isHttpUrl(const QString &url) {
    const QString lower = url.trimmed().toLower();
    return (lower.startsWith(QLatin1String("http://")) && lower.size() > 7) ||
           (lower.startsWith(QLatin1String("https://")) && lower.size() > 8);
}

QString baseUrl() {
    {
        QMutexLocker locker(&lock());
        if (!applicationUrl().isEmpty())
            return applicationUrl();
    }
    // The environment is read again on each call, outside the lock; a value that is not an http(s)
    // address is ignored and the default is used.
    const QString env = qEnvironmentVariable(kEnvironmentVariable).trimmed();
    if (isHttpUrl(env))
        return withSlash(env);
    return QString::fromLatin1(kDefaultBaseUrl);
}

bool setBaseUrl(const QString &url) {
    const QString trimmed = url.trimmed();
    if (!trimmed.isEmpty() && !isHttpUrl(trimmed))
        return false;
    QMutexLocker locker(&lock());
    applicationUrl() = trimmed.isEmpty() ? QString() : withSlash(trimmed);
    return true;
}

QString url(const QString &path) {
    QString p = path;
    // Leading slashes are dropped because the root always ends in "/": both "/x" and "x" give root
    // + "x", never a doubled slash.
    while (p.startsWith(u'/'))
        p.remove(0, 1);
    return baseUrl() + p;
}

QString scriptFolderUrl() {
    return url(QStringLiteral("php/database/"));
}

QString scriptUrl(const QString &script) {
    return scriptFolderUrl() + script;
}

Http::Proxy proxy(const FileClass &store) {
    Http::Proxy proxy;
    // Only connection type 1 fills host and port; any other type returns a default proxy.
    if (PoolSettings::proxyConnectionType.get(store) == 1) {
        proxy.host = PoolSettings::httpProxyAddress.get(store);
        proxy.port = PoolSettings::httpProxyPort.get(store);
    }
    return proxy;
}

} // namespace MakerServer
