/*
 * Reads and writes the recent-items list as a stream of entries stored oldest first. parse walks
 * that stream with a bounds check before every read and prepends each path, so its result comes
 * out newest first. serialize walks its list backwards, so the bytes go back oldest first. load
 * and save wrap these two around the file in the application data folder, and save writes through
 * AtomicFile. Both loops yield to BackgroundTask once per entry.
 */
#include "core/app/RecentItemsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "core/platform/AppPaths.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"

namespace RecentItemsFile {

namespace {
// No path of ours comes near this; a longer reference is damage.
constexpr qint32 kMaxReferenceBytes = 64 * 1024;
} // namespace

QString filePath() {
    // An empty folder gives an empty path; save reports that as the missing folder.
    const QString folder = AppPaths::applicationDataFolder(false);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kFileName));
}

QStringList parse(const QByteArray &data) {
    QStringList newestFirst;
    qsizetype pos = 0;
    const qsizetype size = data.size();
    while (pos < size) {
        // The name length is one unsigned byte (0 to 255). The name is skipped unread; only the
        // reference is kept.
        const auto nameLength = static_cast<unsigned char>(data.at(pos));
        pos += 1;
        if (size - pos < nameLength)
            break;
        pos += nameLength;
        if (size - pos < 4)
            break;
        // Example: the bytes 00 00 01 2C give a reference length of 300.
        const qint32 refLength = qFromBigEndian<qint32>(data.constData() + pos);
        pos += 4;
        // Each length is checked against the bytes left before pos moves, so no read runs past the
        // data.
        if (refLength <= 0 || refLength > kMaxReferenceBytes || size - pos < refLength)
            break;
        const QString path = QDir::cleanPath(QString::fromUtf8(data.constData() + pos, refLength));
        pos += refLength;
        // A file on the disk: Qt also calls its resource paths (":...") absolute.
        if (!path.startsWith(u'/') || path.contains(QChar(0)))
            break;
        // Prepending turns the stored oldest-first order into newest first.
        newestFirst.prepend(path);
        BackgroundTask::yield();
    }
    // Trimming happens after the whole file is read, so with 20 stored entries the 5 oldest are
    // dropped.
    while (newestFirst.size() > kMaxItems)
        newestFirst.removeLast();
    return newestFirst;
}

QByteArray serialize(const QStringList &newestFirst) {
    QByteArray out;
    // Walking from the last element, which is the oldest, writes the file oldest first, the order
    // parse expects.
    for (qsizetype n = newestFirst.size() - 1; n >= 0; --n) {
        const QString &path = newestFirst.at(n);
        QByteArray name = QFileInfo(path).fileName().toUtf8();
        name.truncate(255); // the name is never read back
        out += char(static_cast<unsigned char>(name.size()));
        out += name;
        const QByteArray ref = path.toUtf8();
        char length[4];
        qToBigEndian<qint32>(static_cast<qint32>(ref.size()), length);
        out += QByteArray(length, 4);
        out += ref;
        BackgroundTask::yield();
    }
    return out;
}

QStringList load() {
    QFile file(filePath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

bool save(const QStringList &newestFirst, QString *error) {
    const QString path = filePath();
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        if (error)
            *error = QStringLiteral("The folder \"Tallyhouse 2014\" is missing.");
        return false;
    }
    const AtomicFile::Result written = AtomicFile::write(path, serialize(newestFirst));
    if (!written.ok() && error)
        *error = written.message(path);
    return written.ok();
}

} // namespace RecentItemsFile
