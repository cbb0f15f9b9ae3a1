#include "core/platform/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace AtomicFile {

namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool folderExists(const QString &path) {
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

Result failed(const QString &path, const QString &reason) {
    return Result{causeOf(path, reason), reason};
}

} // namespace

Cause causeOf(const QString &path, const QString &systemReason) {
    if (!folderExists(path))
        return Cause::MissingFolder;
    for (int error : {ENOSPC, EDQUOT, EFBIG})
        if (systemReason.contains(systemText(error), Qt::CaseInsensitive))
            return Cause::DiskFull;
    for (int error : {EACCES, EPERM, EROFS})
        if (systemReason.contains(systemText(error), Qt::CaseInsensitive))
            return Cause::NoPermission;
    for (int error : {ENOENT, ENOTDIR})
        if (systemReason.contains(systemText(error), Qt::CaseInsensitive))
            return Cause::MissingFolder;
    const QFileInfo target(path);
    if (target.exists() && !target.isWritable())
        return Cause::NoPermission;
    return Cause::Other;
}

QString Result::message(const QString &path) const {
    const QString name = QFileInfo(path).fileName();
    switch (cause) {
    case Cause::None:
        return QString();
    case Cause::MissingFolder:
        return QStringLiteral("\"%1\" could not be written: the folder \"%2\" does not exist.")
            .arg(name, QFileInfo(path).absolutePath());
    case Cause::NoPermission:
        return QStringLiteral("\"%1\" could not be written: there is no permission to write there.")
            .arg(name);
    case Cause::DiskFull:
        return QStringLiteral("\"%1\" could not be written: the disk is full.").arg(name);
    case Cause::Other:
        break;
    }
    return QStringLiteral("\"%1\" could not be written: %2").arg(name, reason);
}

Result write(const QString &path, const Writer &writer) {
    if (path.isEmpty())
        return Result{Cause::Other, QStringLiteral("no file was named")};
    if (!folderExists(path))
        return Result{Cause::MissingFolder, systemText(ENOENT)};
    // Only a plain file is replaced: never a folder or a device in its place.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return Result{Cause::Other, QStringLiteral("it is not a plain file")};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(path, file.errorString());
    QString reason;
    if (!writer(&file, &reason)) {
        // The device's own error (a full disk) says more than a short count.
        const QString device = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        file.cancelWriting();
        if (reason.isEmpty())
            reason = device;
        Result result = failed(path, device.isEmpty() ? reason : device);
        result.reason = reason;
        return result;
    }
    if (!file.commit())
        return failed(path, file.errorString());
    return Result{};
}

Result write(const QString &path, const QByteArray &bytes) {
    return write(path, [&bytes](QIODevice *device, QString *error) {
        if (device->write(bytes) == bytes.size())
            return true;
        if (error)
            *error = device->errorString();
        return false;
    });
}

} // namespace AtomicFile
