#pragma once

#include <QList>
#include <QString>

// Addresses an entrant may type, for the tests that hold a generated script or
// page to the program's address rule (EmailAddress::isValid): every kind the
// rule takes, and the forms it refuses that looser rules take (a quoted local
// part, an IP literal, a name without a dot, non-ASCII letters, too long).
inline QList<QString> emailAddressCases() {
    const QString domain = QString(63, u'd') + u'.' + QString(63, u'e') + u'.';
    const QString at254 = QString(64, u'l') + u'@' + domain + QString(254 - 65 - domain.size(), u'g');
    return {
        QStringLiteral("ann@example.org"),
        QStringLiteral("o'brien+pool@mail.example.co.uk"),
        QStringLiteral("a!#$%&*/=?^_`{|}~-z@example.org"),
        QStringLiteral("first.last@xn--bcher-kva.example"),
        QString(64, u'a') + QStringLiteral("@example.org"),
        at254,
        QStringLiteral("\"victim@example.net\"@example.org"),
        QStringLiteral("victim@[127.0.0.1]"),
        QStringLiteral("a@localhost"),
        QStringLiteral("a..b@example.org"),
        QStringLiteral(".a@example.org"),
        QStringLiteral("a.@example.org"),
        QStringLiteral("a@-example.org"),
        QStringLiteral("a@example-.org"),
        QStringLiteral("a@example..org"),
        QStringLiteral("a@example.org."),
        QStringLiteral("a@b\u00fccher.example"),
        QStringLiteral("j\u00f6rg@example.org"),
        QStringLiteral("\u212a@example.org"),
        QStringLiteral("a(comment)@example.org"),
        QString(65, u'a') + QStringLiteral("@example.org"),
        at254 + u'g',
    };
}
