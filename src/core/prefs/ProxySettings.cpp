/*
 * Moves the proxy settings between the pool's store and the form's typed text. load reads the
 * three keys, validate checks only when the proxy is chosen, and store writes the values with
 * blanks stripped. chosen tells a stored type from an absent one by reading with a default of -1.
 */
#include "core/prefs/ProxySettings.h"

#include <QPair>

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace {
// Every blank, CR, LF, TAB and character 3 removed.
QString stripAll(const QString &text) {
    QString out;
    for (const QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n' && c != u'\t' && c != QChar(3))
            out += c;
    return out;
}
} // namespace

ProxySettings ProxySettings::load(const FileClass &store) {
    ProxySettings s;
    // Any stored type other than 0 reads as the proxy.
    s.type = PoolSettings::proxyConnectionType.get(store) == 0 ? 0 : 1;
    s.address = PoolSettings::httpProxyAddress.get(store);
    s.port = QString::number(PoolSettings::httpProxyPort.get(store));
    return s;
}

bool ProxySettings::chosen(const FileClass &store) {
    return PoolSettings::proxyConnectionType.get(store, -1) != -1;
}

QPair<QString, QString> ProxySettings::validate() const {
    // A direct connection needs no address or port, so it always validates.
    if (type != 1)
        return {};
    if (stripAll(address).isEmpty() || port.trimmed().isEmpty())
        return {kMissingMessage, kMissingExplanation};
    const double value = PoolSettings::leadingNumber(stripAll(port));
    // Fractions and out-of-range ports are refused: "80.5" and 65536 both fail.
    if (value < 1 || value > 65535 || value != qint32(value))
        return {kPortMessage, kPortExplanation};
    return {};
}

void ProxySettings::store(FileClass &fc) const {
    PoolSettings::proxyConnectionType.set(fc, type == 1 ? 1 : 0);
    PoolSettings::httpProxyAddress.set(fc, stripAll(address));
    // The port is stored as the whole number of its stripped text, so "8 080" becomes 8080.
    PoolSettings::httpProxyPort.set(fc, PoolSettings::leadingWhole(stripAll(port)));
}
