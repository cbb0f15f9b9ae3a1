/*
 * Parses the trimmed text strictly as a URL. It accepts only a mailto address that has a path, or
 * an http or https address that has a host.
 */
#include "core/controls/LinkAddress.h"

#include <QUrl>

namespace LinkAddress {

bool isOpenable(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return false;
}

} // namespace LinkAddress
