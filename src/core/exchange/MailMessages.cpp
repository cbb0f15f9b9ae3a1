#include "core/exchange/MailMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MailMessages {

namespace {
constexpr qint64 kChunk = 64 * 1024;

bool opensMessage(const QByteArray &line) {
    return line.startsWith("From ");
}
} // namespace

bool forEachMessage(QIODevice *device, const std::function<bool(const QString &message)> &onMessage,
                    const ImportControl &control, QString *error) {
    const qint64 total = device->isSequential() ? 0 : device->size();
    qint64 done = 0;
    QByteArray message;        // the message read so far, at most kMaxMessageBytes
    QByteArray line;           // the line being read, at most kMaxMessageBytes
    bool previousEmpty = true; // the start of the file counts as after an empty line
    bool any = false;          // the message holds something
    bool stopped = false;

    const auto flush = [&]() {
        if (any && !stopped && !onMessage(QString::fromUtf8(message)))
            stopped = true;
        message.clear();
        any = false;
    };
    const auto endLine = [&](bool ended) {
        const bool empty = line == "\n" || line == "\r\n" || line == "\r" || line.isEmpty();
        if (previousEmpty && opensMessage(line))
            flush();
        if (message.size() < kMaxMessageBytes)
            message.append(line.left(kMaxMessageBytes - message.size()));
        any = any || !line.isEmpty();
        previousEmpty = empty && ended;
        line.clear();
    };

    char buffer[kChunk];
    for (;;) {
        if (control.canceled() || stopped)
            return true;
        const qint64 read = device->read(buffer, kChunk);
        if (read < 0) {
            if (error)
                *error = device->errorString();
            return false;
        }
        if (read == 0)
            break;
        qint64 start = 0;
        for (qint64 i = 0; i < read; ++i) {
            if (buffer[i] != '\n')
                continue;
            if (line.size() < kMaxMessageBytes)
                line.append(buffer + start, qMin<qint64>(i + 1 - start, kMaxMessageBytes - line.size()));
            endLine(true);
            start = i + 1;
        }
        if (start < read && line.size() < kMaxMessageBytes)
            line.append(buffer + start, qMin<qint64>(read - start, kMaxMessageBytes - line.size()));
        done += read;
        control.report(done, total);
    }
    if (!line.isEmpty())
        endLine(false);
    flush();
    return true;
}

bool forEachMessage(const QString &path, const std::function<bool(const QString &message)> &onMessage,
                    const ImportControl &control, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return forEachMessage(&file, onMessage, control, error);
}

QString Get_OSX_Mailbox(const QString &folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("mbox"));
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace MailMessages
