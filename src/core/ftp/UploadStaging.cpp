#include "core/ftp/UploadStaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

const QString kPrefix = QStringLiteral("Tallyhouse-upload-");
const QString kLockSuffix = QStringLiteral(".lock");

// Why the folder at path is no folder of this user alone, in words; empty
// when it is one. A link at the name is never followed.
QString unusable(const QString &path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("it cannot be looked at");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("other users can write in it");
    return QString();
}

// Makes this user's folder when it is missing and looks at what is at its
// name; returns why it cannot be used, empty when it can.
QString madeUserFolder(const QString &path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("The folder %1 could not be made.").arg(shown);
    const QString reason = unusable(path);
    return reason.isEmpty() ? QString()
                            : QStringLiteral("The folder %1 cannot be used: %2.").arg(shown, reason);
}

// The folders of a single run, made when this user's folder of temp cannot
// be used: "Tallyhouse-<user id>-" and six random letters.
QString freshPrefix() {
    return QStringLiteral("Tallyhouse-") + QString::number(::geteuid()) + QLatin1Char('-');
}

// A folder of a name nobody can foresee, made for this user alone (it cannot
// be there before: it is made new or not at all); empty when none could be.
QString madeFreshFolder(const QString &temp) {
    QByteArray name = QFile::encodeName(QDir(temp).filePath(freshPrefix() + QStringLiteral("XXXXXX")));
    if (::mkdtemp(name.data()) == nullptr)
        return QString();
    return QFile::decodeName(name);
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

// Removes what is inside folder and then folder, never following a link out
// of it; stops early, leaving the rest, once stop is set. True when it went.
bool removeTree(const QString &folder, const std::atomic<bool> &stop) {
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : items) {
        if (stop.load())
            return false;
        if (item.isDir() && !item.isSymLink())
            removeTree(item.absoluteFilePath(), stop);
        else
            QFile::remove(item.absoluteFilePath());
    }
    return QDir().rmdir(folder);
}

// The thread that removes the work folders of ended uploads and the folders
// killed runs left, in the order they were handed over. Each keeps its lock
// until it has gone. At the end of the program the removal under way stops
// at its next file; its lock and those of the folders still waiting go, and
// the next upload hands what is left to this thread again.
class Remover {
public:
    struct Job {
        QString folder;
        QString freshParent; // removed too once empty
        std::unique_ptr<QLockFile> lock;
    };

    static Remover &instance() {
        static Remover remover;
        return remover;
    }
    Remover(const Remover &) = delete;
    Remover &operator=(const Remover &) = delete;
    ~Remover() {
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void add(Job job) {
        const std::lock_guard<std::mutex> guard(mutex_);
        jobs_.push_back(std::move(job));
        ++pending_;
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }
    void waitUntilDone() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0 || stop_; });
    }
    void setHook(std::function<void(const QString &)> hook) {
        const std::lock_guard<std::mutex> guard(mutex_);
        hook_ = std::move(hook);
    }

private:
    Remover() = default;

    void run() {
        for (;;) {
            Job job;
            std::function<void(const QString &)> hook;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                hook = hook_;
            }
            if (hook)
                hook(job.folder);
            removeTree(job.folder, stop_);
            if (stop_.load())
                return;
            job.lock->unlock();
            if (!job.freshParent.isEmpty())
                QDir().rmdir(job.freshParent);
            {
                const std::lock_guard<std::mutex> guard(mutex_);
                --pending_;
            }
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    int pending_ = 0;
    std::atomic<bool> stop_{false};
    std::function<void(const QString &)> hook_;
    std::thread thread_;
};

} // namespace

UploadStaging::UploadStaging(const QString &temp) {
    QString parent = userFolder(temp);
    const QString refused = madeUserFolder(parent);
    // The fresh folders of killed runs go on every upload, not only on one
    // that needs a fresh folder too: the user folder may be usable again.
    clearStaleFresh(temp);
    if (refused.isEmpty()) {
        clearStale(parent);
    } else {
        // Any user may make that name first, and in a temporary folder with
        // the sticky bit this user cannot even remove what is there: the
        // upload works in a fresh folder of its own instead, removed with it.
        parent = madeFreshFolder(temp);
        if (parent.isEmpty()) {
            error_ =
                refused +
                QStringLiteral(" No other folder could be made in %1.").arg(QDir::toNativeSeparators(temp));
            return;
        }
        freshParent_ = parent;
    }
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
    if (!freshParent_.isEmpty())
        QDir().rmdir(freshParent_);
}

UploadStaging::~UploadStaging() {
    if (!isValid())
        return;
    Remover::instance().add({path_, freshParent_, std::move(lock_)});
}

void UploadStaging::waitForRemovals() {
    Remover::instance().waitUntilDone();
}

void UploadStaging::setRemovalHook(std::function<void(const QString &folder)> hook) {
    Remover::instance().setHook(std::move(hook));
}

QString UploadStaging::userFolder(const QString &temp) {
    return QDir(temp).filePath(QStringLiteral("Tallyhouse-") + QString::number(::geteuid()));
}

int UploadStaging::clearStale(const QString &parent) {
    return clearStaleIn(parent, QString());
}

int UploadStaging::clearStaleIn(const QString &parent, const QString &freshParent) {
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
        // Looked at again under the lock: the listing is older, and the
        // removing thread may have taken the folder away since (and let go
        // of its lock). A folder gone is neither handed over nor counted.
        const QFileInfo now(folder);
        if (now.isSymLink() || !now.isDir()) {
            lock->unlock();
            continue;
        }
        // A killed run's folder may hold thousands of pages: it goes on the
        // removing thread, under the lock taken here, as an ended upload's does.
        Remover::instance().add({folder, freshParent, std::move(lock)});
        ++removed;
    }
    return removed;
}

void UploadStaging::clearStaleFresh(const QString &temp) {
    const QDir dir(temp);
    const QStringList names =
        dir.entryList({freshPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString folder = dir.filePath(name);
        // Only a folder of this user alone is looked into. It goes once what
        // its killed run left there has gone; one still empty is a run's
        // that is starting now, and stays.
        if (name.size() != freshPrefix().size() + 6 || !unusable(folder).isEmpty())
            continue;
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        if (QDir(folder).isEmpty(all))
            continue;
        // The folder itself goes after the last of its folders has gone, or
        // now when it held only the locks of folders already gone.
        clearStaleIn(folder, folder);
        if (QDir(folder).isEmpty(all))
            QDir().rmdir(folder);
    }
}
