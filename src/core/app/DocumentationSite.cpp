/*
 * Checks addresses against the host, scheme and port of MakerServer's base address, and spots
 * loads that fetch nothing.
 */
#include "core/app/DocumentationSite.h"

#include <QUrl>

#include "core/webdb/MakerServer.h"

namespace DocumentationSite {

QString startPage() {
    return MakerServer::url(QStringLiteral("documentation/intro.htm"));
}

namespace {
// This is the port assumed when an address names none: 443 for https, 80 otherwise.
int defaultPort(const QString &scheme) {
    return scheme == QLatin1String("https") ? 443 : 80;
}
} // namespace

bool isOnSite(const QUrl &address) {
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QUrl server(MakerServer::baseUrl());
    if (address.host().compare(server.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const int port = address.port(defaultPort(scheme));
    if (scheme == server.scheme().toLower() && port == server.port(defaultPort(server.scheme().toLower())))
        return true;
    return scheme == QLatin1String("https") && port == 443;
}

bool isInert(const QUrl &address) {
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return true;
    // Only about:blank counts; "about:config" has the path "config" and is not inert.
    return scheme == QLatin1String("about") && address.path() == QLatin1String("blank");
}

} // namespace DocumentationSite
