#include "core/ftp/UploadStaging.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kPrefix = QStringLiteral("Tallyhouse-upload-");
const QString kLockSuffix = QStringLiteral(".lock");

// A lock that only the death of its process makes stale: an upload may run
// for as long as it takes.
std::unique_ptr<QLockFile> lockFor(const QString &folder) {
    auto lock = std::make_unique<QLockFile>(folder + kLockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

UploadStaging::UploadStaging(const QString &parent) {
    clearStale(parent);
    const QDir dir(parent);
    if (!dir.mkpath(QStringLiteral("."))) {
        error_ = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(parent));
        return;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = kPrefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        const QString folder = dir.filePath(name);
        // The lock comes first: a folder without one is a killed run's.
        auto lock = lockFor(folder);
        if (!lock->tryLock(0))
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
        if (!lock->tryLock(0))
            continue; // in use
        if (item.isDir() && QDir(folder).removeRecursively())
            ++removed;
        lock->unlock();
    }
    return removed;
}
