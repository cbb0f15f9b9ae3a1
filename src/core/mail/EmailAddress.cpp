#include "core/mail/EmailAddress.h"

#include <QRegularExpression>

namespace EmailAddress {

bool isValid(const QString &text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
                           "(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

bool breaksHeader(const QString &text) {
    for (const QChar c : text)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    return false;
}

} // namespace EmailAddress
