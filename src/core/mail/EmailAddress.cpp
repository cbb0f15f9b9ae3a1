#include "core/mail/EmailAddress.h"

#include <QRegularExpression>

namespace EmailAddress {

bool isValid(const QString &text) {
    // Both cases are spelt out: a case-blind match would also take non-ASCII
    // letters that fold to ASCII ones (the Kelvin sign to "k").
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
        "(?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?")));
    if (text.size() > kMaxLength || text.indexOf(u'@') > kMaxLocalLength)
        return false;
    return pattern.match(text).hasMatch();
}

bool breaksHeader(const QString &text) {
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    return false;
}

} // namespace EmailAddress
