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
    s.type = store.GetInteger(kTypeKey, 0) == 0 ? 0 : 1;
    s.address = store.GetString(kAddressKey, QString());
    s.port = QString::number(store.GetInteger(kPortKey, kDefaultPort));
    return s;
}

bool ProxySettings::chosen(const FileClass &store) {
    return store.GetInteger(kTypeKey, -1) != -1;
}

QPair<QString, QString> ProxySettings::validate() const {
    if (type != 1)
        return {};
    if (stripAll(address).isEmpty() || port.trimmed().isEmpty())
        return {kMissingMessage, kMissingExplanation};
    const double value = PoolSettings::leadingNumber(stripAll(port));
    if (value < 1 || value > 65535 || value != qint32(value))
        return {kPortMessage, kPortExplanation};
    return {};
}

void ProxySettings::store(FileClass &fc) const {
    fc.SetInteger(kTypeKey, type == 1 ? 1 : 0);
    fc.SetString(kAddressKey, stripAll(address));
    fc.SetInteger(kPortKey, PoolSettings::leadingWhole(stripAll(port)));
}
