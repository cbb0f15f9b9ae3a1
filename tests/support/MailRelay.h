#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include "support/TestPaths.h"

// Mail as a relay, a mail store or a web-mail forward passes it on.
namespace MailRelay {

// A saved message whose text (a single part) is sent on re-encoded in the
// transfer encoding "quoted-printable" or "base64" by Python's email package
// (tests/support/reencode_mail.py), its bytes kept as they are. Empty when the
// program failed.
inline QByteArray reencoded(const QByteArray &message, const QString &encoding) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {TestPaths::sourceDir() + QStringLiteral("/tests/support/reencode_mail.py"), encoding});
    if (!python.waitForStarted(60000))
        return {};
    python.write(message);
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

// Texts for the info field "JavaInfo5:" whose line is longer than mail allows:
// after the label, a character of 2, 3 and 4 bytes starts at byte 997, 996 and
// 995 of the line, so a break after byte 998 would cut it.
inline QStringList longInfosOfWideCharacters() {
    return {
        QStringLiteral("x") + QString(499, QChar(0xE9)),
        QStringLiteral("xx") + QString(329, QChar(0x20AC)),
        QStringLiteral("x") + QString(QStringLiteral("\U0001F600")).repeated(247),
    };
}

// What keeps a message from passing every relay as it stands: each line
// (without its line end) longer than mail allows (998 bytes) or not valid
// UTF-8 on its own, named by its number and start. Empty when there is none.
inline QStringList lineFaults(const QByteArray &message) {
    QStringList faults;
    int number = 0;
    for (QByteArray line : message.split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        if (line.size() > 998)
            faults << QStringLiteral("line %1 has %2 bytes").arg(number).arg(line.size());
        if (utf8.hasError())
            faults << QStringLiteral("line %1 is no UTF-8: %2").arg(number).arg(decoded.left(60));
    }
    return faults;
}

} // namespace MailRelay
