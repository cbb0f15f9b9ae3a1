#include "core/platform/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <optional>

namespace AtomicFile {

namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool folderExists(const QString &path) {
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

qint64 &writeLimit() {
    static qint64 limit = -1;
    return limit;
}

// Passes writes on to the temporary file until the limit, then fails with the
// system's words for a full disk.
class LimitedDevice : public QIODevice {
public:
    LimitedDevice(QIODevice &target, qint64 limit) : target_(target), limit_(limit) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override {
        const qint64 room = qMax<qint64>(0, limit_ - written_);
        if (len > room) {
            // What fits reaches the file; then the disk is full.
            written_ += qMax<qint64>(0, target_.write(data, room));
            setErrorString(systemText(ENOSPC));
            return -1;
        }
        const qint64 done = target_.write(data, len);
        if (done > 0)
            written_ += done;
        return done;
    }

private:
    QIODevice &target_;
    qint64 limit_;
    qint64 written_ = 0;
};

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
    std::optional<LimitedDevice> limited;
    if (writeLimit() >= 0)
        limited.emplace(file, writeLimit());
    QIODevice *device = limited ? static_cast<QIODevice *>(&*limited) : &file;
    if (!writer(device, &reason)) {
        // The device's own error (a full disk) says more than a short count.
        QString deviceError = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        if (deviceError.isEmpty() && limited)
            deviceError = limited->errorString();
        file.cancelWriting();
        if (reason.isEmpty())
            reason = deviceError;
        Result result = failed(path, deviceError.isEmpty() ? reason : deviceError);
        result.reason = reason;
        return result;
    }
    if (!file.commit())
        return failed(path, file.errorString());
    return Result{};
}

void setWriteLimitForTests(qint64 bytes) {
    writeLimit() = bytes;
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
