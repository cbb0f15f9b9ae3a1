#include "core/exchange/MailMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MailMessages {

namespace {
constexpr qint64 kChunk = 64 * 1024;
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

} // namespace

bool forEachMessage(QIODevice *device, const std::function<bool(const Message &message)> &onMessage,
                    const ImportControl &control, QString *error) {
    const qint64 total = device->isSequential() ? 0 : device->size();
    qint64 done = 0;
    QByteArray message;         // the message read so far, while it is not too large
    qint64 messageBytes = 0;    // its whole size
    QByteArray line;            // the line being read, at most kMaxMessageBytes
    qint64 lineBytes = 0;       // its whole size
    bool previousEmpty = false; // the line before was empty
    bool atStart = true;        // no line has been read yet
    bool opened = false;        // the first line of text has been read
    bool mailbox = false;       // the file opens with a mailbox's "From " line
    int number = 0;
    bool stopped = false;

    const auto flush = [&]() {
        if (messageBytes > 0 && !stopped) {
            Message m;
            m.number = ++number;
            m.tooLarge = messageBytes > kMaxMessageBytes;
            if (!m.tooLarge)
                m.bytes = std::move(message);
            if (!onMessage(m))
                stopped = true;
        }
        message.clear();
        messageBytes = 0;
    };
    const auto endLine = [&](bool ended) {
        // A byte-order mark at the start of the file, and empty lines before its
        // first line of text, belong to no message: the first line of text decides
        // whether the file is a mailbox.
        if (atStart && line.startsWith(kByteOrderMark)) {
            line.remove(0, kByteOrderMark.size());
            lineBytes -= kByteOrderMark.size();
        }
        atStart = false;
        const bool empty = lineBytes == 0 || line == "\n" || line == "\r\n" || line == "\r";
        if (!opened && empty) {
            line.clear();
            lineBytes = 0;
            return;
        }
        // Only a mailbox is split: in a single message a line "From ..." after an
        // empty line is text of the message.
        if (!opened)
            mailbox = line.startsWith("From ");
        else if (mailbox && previousEmpty && line.startsWith("From "))
            flush();
        opened = true;
        messageBytes += lineBytes;
        if (messageBytes <= kMaxMessageBytes)
            message.append(line);
        else
            message.clear();
        previousEmpty = empty && ended;
        line.clear();
        lineBytes = 0;
    };
    const auto addToLine = [&](const char *bytes, qint64 n) {
        // A line is kept up to the largest message: it may open the next one.
        lineBytes += n;
        if (line.size() < kMaxMessageBytes)
            line.append(bytes, qMin<qint64>(n, kMaxMessageBytes - line.size()));
    };

    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        if (control.canceled() || stopped)
            return true;
        const qint64 read = device->read(buffer.data(), kChunk);
        if (read < 0) {
            if (error)
                *error = device->errorString();
            return false;
        }
        if (read == 0)
            break;
        qint64 start = 0;
        for (qint64 i = 0; i < read; ++i) {
            if (buffer.at(i) != '\n')
                continue;
            addToLine(buffer.constData() + start, i + 1 - start);
            endLine(true);
            start = i + 1;
        }
        if (start < read)
            addToLine(buffer.constData() + start, read - start);
        done += read;
        control.report(done, total);
    }
    if (lineBytes > 0)
        endLine(false);
    flush();
    return true;
}

bool forEachMessage(const QString &path, const std::function<bool(const Message &message)> &onMessage,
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
