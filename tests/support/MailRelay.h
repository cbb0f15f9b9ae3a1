#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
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

} // namespace MailRelay
