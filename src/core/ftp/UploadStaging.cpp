#include "core/ftp/UploadStaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("Tallyhouse-upload-");
const QString kLockSuffix = QStringLiteral(".lock");

// Makes this user's folder when it is missing and looks at what is at its
// name; returns why it cannot be used, empty when it can.
QString madeUserFolder(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    const QString shown = QDir::toNativeSeparators(path);
    struct stat info {};
    if ((::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(name.constData(), &info) != 0)
        return QStringLiteral("The folder %1 could not be made.").arg(shown);
    QString reason;
    if (S_ISLNK(info.st_mode))
        reason = QStringLiteral("it is a link");
    else if (!S_ISDIR(info.st_mode))
        reason = QStringLiteral("it is not a folder");
    else if (info.st_uid != ::geteuid())
        reason = QStringLiteral("it belongs to another user");
    else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        reason = QStringLiteral("other users can write in it");
    return reason.isEmpty() ? QString()
                            : QStringLiteral("The folder %1 cannot be used: %2.").arg(shown, reason);
}

// The lock of folder, taken, when nothing holds it. Only the death of its
// process makes it stale: an upload may run for as long as it takes. Taking a
// lock that is there reads it, so a lock file that is not a plain file of
// this user (a FIFO would make the read wait) is never opened: none is taken.
std::unique_ptr<QLockFile> lockFor(const QString &folder) {
    const QString path = folder + kLockSuffix;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            return nullptr;
    } else if (errno != ENOENT) {
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

UploadStaging::UploadStaging(const QString &temp) {
    const QString parent = userFolder(temp);
    error_ = madeUserFolder(parent);
    if (!error_.isEmpty())
        return;
    clearStale(parent);
    const QDir dir(parent);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = kPrefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        const QString folder = dir.filePath(name);
        // The lock comes first: a folder without one is a killed run's.
        auto lock = lockFor(folder);
        if (!lock)
            continue;
        if (QFileInfo::exists(folder) || !dir.mkdir(name)) {
            lock->unlock();
            continue;
        }
        path_ = folder;
        lock_ = std::move(lock);
        return;
    }
    error_ = QStringLiteral("No folder could be made in %1.").arg(QDir::toNativeSeparators(parent));
}

UploadStaging::~UploadStaging() {
    if (!isValid())
        return;
    QDir(path_).removeRecursively();
    lock_->unlock();
}

QString UploadStaging::userFolder(const QString &temp) {
    return QDir(temp).filePath(QStringLiteral("Tallyhouse-") + QString::number(::geteuid()));
}

int UploadStaging::clearStale(const QString &parent) {
    const QDir dir(parent);
    int removed = 0;
    const QFileInfoList items = dir.entryInfoList(
        {kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : items) {
        if (item.isSymLink())
            continue;
        QString folder = item.absoluteFilePath();
        if (item.isFile()) {
            // A lock whose folder is gone; the folder's own turn handles the rest.
            if (!folder.endsWith(kLockSuffix))
                continue;
            folder.chop(kLockSuffix.size());
            if (QFileInfo::exists(folder))
                continue;
        } else if (!item.isDir()) {
            continue;
        }
        auto lock = lockFor(folder);
        if (!lock)
            continue; // in use, or not ours to look at
        if (item.isDir() && QDir(folder).removeRecursively())
            ++removed;
        lock->unlock();
    }
    return removed;
}
