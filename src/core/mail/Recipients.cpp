/*
 * Reads and writes the To field in two ways. recipientText(), fieldCount() and mailtoLink() use
 * the pool's delimiter, while smtpAddresses() always splits on commas and line ends, whatever the
 * delimiter is. entriesByAddress() and addressKey() fold letter case the same way, so a lookup
 * must go through addressKey().
 */
#include "core/mail/Recipients.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/mail/EmailAddress.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"

namespace Recipients {

QString delimiter(const FileClass &store) {
    const QString stored = PoolSettings::emailDelimiterCharacter.get(store);
    return stored.isEmpty() ? QStringLiteral(",") : stored;
}

QString recipientText(QStringList addresses, bool atOnly, const QString &delimiter) {
    // A stable sort keeps case-equal addresses in their input order, so the first of them survives
    // the pass below.
    std::stable_sort(addresses.begin(), addresses.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList kept;
    for (const QString &address : std::as_const(addresses)) {
        BackgroundTask::yield();
        // Comparing only with the last kept address is enough because the sort puts equal
        // addresses side by side. Example: "B@x", "b@x", "a" gives "a" and "B@x".
        if (!kept.isEmpty() && kept.constLast().compare(address, Qt::CaseInsensitive) == 0)
            continue;
        kept << address;
    }
    QStringList out;
    for (const QString &address : std::as_const(kept))
        if (!address.isEmpty() && (!atOnly || address.contains(u'@')))
            out << address;
    return out.join(delimiter);
}

int fieldCount(const QString &text, const QString &delimiter) {
    // Counts delimiters, not addresses: "a,,b" gives 3 and "a" gives 1.
    return text.isEmpty() ? 0 : int(text.count(delimiter)) + 1;
}

QStringList smtpAddresses(const QString &toText) {
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]"));
    QStringList out;
    for (const QString &field : toText.split(separators)) {
        const QString address = field.trimmed();
        if (address.isEmpty())
            continue;
        bool seen = false;
        // Only earlier kept fields are compared, so the first spelling of an address wins.
        for (const QString &earlier : std::as_const(out))
            seen = seen || earlier.compare(address, Qt::CaseInsensitive) == 0;
        if (!seen)
            out << address;
    }
    return out;
}

QStringList invalidAddresses(const QStringList &addresses) {
    QStringList out;
    for (const QString &address : addresses)
        if (!EmailAddress::isValid(address))
            out << address;
    return out;
}

QString addressKey(const QString &address) {
    return address.toCaseFolded();
}

QHash<QString, QList<int>> entriesByAddress(const QList<EntryClass> &entries) {
    QHash<QString, QList<int>> out;
    // Starts at 1 so The Results is never indexed; entries with no address are skipped.
    for (int i = 1; i < entries.size(); ++i) {
        if (!entries.at(i).email.isEmpty())
            out[addressKey(entries.at(i).email)].append(i);
        BackgroundTask::yield();
    }
    return out;
}

QByteArray mailtoLink(const QString &sender, const QString &toText, const QString &subject, bool bcc,
                      const QString &delimiter) {
    // The delimiter stays as the manager chose it when a URL may hold it as it is.
    const QByteArray separator = delimiter == QLatin1String(",") || delimiter == QLatin1String(";")
                                     ? delimiter.toLatin1()
                                     : QUrl::toPercentEncoding(delimiter);
    QList<QByteArray> encoded;
    for (const QString &field : toText.split(delimiter)) {
        const QString address = field.trimmed();
        if (!address.isEmpty())
            encoded << QUrl::toPercentEncoding(address, "@");
    }
    const QByteArray addresses = encoded.join(separator);
    const QByteArray subjectPart = QUrl::toPercentEncoding(subject);
    if (bcc)
        return "mailto:" + QUrl::toPercentEncoding(sender, "@") + "?bcc=" + addresses +
               "&subject=" + subjectPart;
    return "mailto:" + addresses + "?subject=" + subjectPart;
}

} // namespace Recipients
