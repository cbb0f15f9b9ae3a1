#include "core/platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <utility>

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

std::function<bool(const QString &)> &diskFullForTests() {
    static std::function<bool(const QString &)> full;
    return full;
}

int &flushErrorForTests() {
    static int error = 0;
    return error;
}

// What a batch adds before its background flush starts: enough to keep the
// disk busy while the next pages are made, few enough flushes to cost little.
constexpr qint64 kFlushAheadBytes = 32 * 1024 * 1024;

qint64 &flushAheadBytes() {
    static qint64 bytes = kFlushAheadBytes;
    return bytes;
}

int &folderFlushErrorForTests() {
    static int error = 0;
    return error;
}

// File systems whose flush of the whole disk (syncfs) puts every file
// written on it on the disk. Elsewhere (network shares, user-space file
// systems) each file is flushed on its own, as write() does.
bool flushesWhole(const struct statfs &disk) {
    switch (static_cast<unsigned long>(disk.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0xF2F52010UL: // f2fs
    case 0x2FC12FC1UL: // zfs
    case 0x794C7630UL: // overlay
    case 0x01021994UL: // tmpfs
        return true;
    default:
        return false;
    }
}

// Disks of this machine, where the process id in a temporary file's name is
// one of this machine's processes: those flushed whole, and the disks of
// other systems that pool files are often kept on (memory sticks, shared
// partitions). Network shares and user-space file systems are not.
bool onThisMachine(const struct statfs &disk) {
    switch (static_cast<unsigned long>(disk.f_type)) {
    case 0x4D44UL:     // vfat, msdos
    case 0x2011BAB0UL: // exfat
    case 0x7366746EUL: // ntfs3
    case 0x482BUL:     // hfsplus
        return true;
    default:
        return flushesWhole(disk);
    }
}

Stamp stampFrom(const struct stat &info) {
    if (!S_ISREG(info.st_mode))
        return Stamp{};
    return Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 quint64(info.st_ino)};
}

// Flushes a folder's entries (a file just moved into it) to the disk; the
// system's error, or 0.
int flushFolder(int fd) {
    if (folderFlushErrorForTests() != 0)
        return folderFlushErrorForTests();
    // EINVAL: a file system that keeps no folder of its own to flush.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

// The target's name and the process id in the name of a temporary file
// (".<target>.<process id>-<n>-<8 hex digits>.tmp"); false for any other name.
bool parseTemporary(std::string_view name, std::string_view *target, long *pid) {
    constexpr std::string_view kTail = ".tmp";
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTail))
        return false;
    name.remove_suffix(kTail.size());
    if (name.size() < 9)
        return false;
    for (const char c : name.substr(name.size() - 8))
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    name.remove_suffix(8);
    // The digits that end name, before a separator; how many.
    auto digitsBefore = [&name](char separator) -> size_t {
        if (name.empty() || name.back() != separator)
            return 0;
        name.remove_suffix(1);
        size_t n = 0;
        while (n < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - n])))
            ++n;
        return n;
    };
    const size_t counter = digitsBefore('-');
    if (counter == 0)
        return false;
    name.remove_suffix(counter);
    const size_t digits = digitsBefore('-');
    if (digits == 0 || digits > 10)
        return false;
    long value = 0;
    for (const char c : name.substr(name.size() - digits))
        value = value * 10 + (c - '0');
    name.remove_suffix(digits);
    // What is left is "." + the target + ".".
    if (name.size() < 3 || name.back() != '.')
        return false;
    *target = name.substr(1, name.size() - 2);
    *pid = value;
    return true;
}

// True only when no process has the id any more. A process of another user
// (EPERM) is alive; an id that a new process has taken since keeps its files
// until that process ends too.
bool processEnded(long pid) {
    if (pid <= 0 || pid > INT_MAX || pid == long(::getpid()))
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The temporary files in a folder whose process has ended (plain files only),
// by the name of their target; only those of one target when it is given.
// None on a disk of another machine, where the id may be a process there.
// With names given, every name the folder holds goes there in the same look
// (left empty when the folder cannot be read).
std::unordered_map<std::string, std::vector<std::string>>
leftoversIn(const QByteArray &folder, const std::string *onlyTarget,
            std::optional<std::unordered_set<std::string>> *names = nullptr) {
    std::unordered_map<std::string, std::vector<std::string>> found;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    struct statfs disk {};
    const bool ours = ::fstatfs(::dirfd(dir), &disk) == 0 && onThisMachine(disk);
    if (!ours && !names) {
        ::closedir(dir);
        return found;
    }
    if (names)
        names->emplace();
    while (const struct dirent *item = ::readdir(dir)) {
        if (names)
            (*names)->emplace(item->d_name);
        std::string_view target;
        long pid = 0;
        if (!ours || !parseTemporary(item->d_name, &target, &pid) || (onlyTarget && target != *onlyTarget))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (processEnded(pid))
            found[std::string(target)].push_back(folder.toStdString() + '/' + item->d_name);
    }
    ::closedir(dir);
    return found;
}

// Every name in a folder; none when it cannot be read.
std::optional<std::unordered_set<std::string>> namesIn(const QByteArray &folder) {
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    std::unordered_set<std::string> names;
    while (const struct dirent *item = ::readdir(dir))
        names.emplace(item->d_name);
    ::closedir(dir);
    return names;
}

// A path of a file in folder as the calls on folder's descriptor take it:
// the whole path for the current folder (AT_FDCWD), else its name.
const char *relativeTo(int folder, const QByteArray &path) {
    if (folder == AT_FDCWD)
        return path.constData();
    const qsizetype slash = path.lastIndexOf('/');
    return path.constData() + slash + 1;
}

void removeAll(const std::vector<std::string> &files) {
    for (const std::string &file : files)
        ::unlink(file.c_str());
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

// The cause of a system error (errno) while writing.
Result failedWith(int error) {
    Cause cause = Cause::Other;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        cause = Cause::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        cause = Cause::NoPermission;
        break;
    case ENOENT:
    case ENOTDIR:
        cause = Cause::MissingFolder;
        break;
    default:
        break;
    }
    return Result{cause, systemText(error)};
}

// An unbuffered device over a file descriptor that keeps the system's error
// (errno) of the write that failed.
class FileDevice : public QIODevice {
public:
    explicit FileDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int systemError() const { return error_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override {
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(fd_, data + done, size_t(len - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // What was written stays unreported: the whole write failed.
                error_ = n < 0 ? errno : EIO;
                setErrorString(systemText(error_));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    int error_ = 0;
};

// A new file beside the target, removed again unless it replaced the target.
// Given the descriptor of the target's folder, it is made, moved and removed
// there, whatever the folder's path names meanwhile.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlinkat(folder_, inFolder(name_), 0);
    }
    // The target's folder and name as the system spells them, this
    // process's id, and the folder's descriptor when it is open.
    bool open(const QByteArray &folder, const QByteArray &fileName, pid_t pid, int folderFd = AT_FDCWD) {
        static std::atomic<unsigned> counter{0};
        folder_ = folderFd;
        const QByteArray head = folder + "/." + fileName + '.' + QByteArray::number(pid) + '-';
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = head + QByteArray::number(counter++) + '-' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') +
                    ".tmp";
            // Created as any new file is (0666 less the umask); never through a link.
            fd_ = ::openat(folder_, inFolder(name_), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           0666);
            if (fd_ >= 0)
                return true;
            error_ = errno;
            if (error_ != EEXIST)
                break;
        }
        name_.clear();
        return false;
    }
    int fd() const { return fd_; }
    int error() const { return error_; }
    // The old file's permissions carry over to the new one (a plain file's
    // only, never those of what a link names).
    void keepModeOf(const QString &path) {
        struct stat old {};
        if (::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
            keepMode(old.st_mode);
    }
    void keepMode(mode_t mode) { ::fchmod(fd_, mode & 07777); }
    Stamp stamp() const {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            return Stamp{};
        return stampFrom(info);
    }
    // Flushes to the disk and closes; the system's error, or 0.
    int finish() {
        int error = 0;
        if (::fsync(fd_) != 0 && errno != EINVAL)
            error = errno;
        if (::close(fd_) != 0 && error == 0 && errno != EINTR)
            error = errno;
        fd_ = -1;
        return error;
    }
    // Closes without a flush; the system's error, or 0.
    int close() {
        const int error = ::close(fd_) != 0 && errno != EINTR ? errno : 0;
        fd_ = -1;
        return error;
    }
    // The file outlives this object: its path, now the caller's to move or remove.
    QByteArray keep() { return std::exchange(name_, QByteArray()); }
    // Moves the file over the target, in the same folder; whatever is at the
    // target's name (a link too) is replaced, never followed.
    int replace(const QString &target) {
        const QByteArray path = QFile::encodeName(target);
        if (::renameat(folder_, inFolder(name_), folder_, inFolder(path)) != 0)
            return errno;
        name_.clear();
        return 0;
    }

private:
    // A path of the folder as the calls on folder_ take it.
    const char *inFolder(const QByteArray &path) const { return relativeTo(folder_, path); }

    QByteArray name_;
    int folder_ = AT_FDCWD;
    int fd_ = -1;
    int error_ = 0;
};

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

namespace {

// folderProblem's words for a folder that is not there; also what a write
// says of a folder that was gone when it looked and is back when it reports.
QString notThere(const QString &folder, bool somethingElse) {
    return somethingElse ? QStringLiteral("\"%1\" is not a folder").arg(folder)
                         : QStringLiteral("the folder \"%1\" does not exist").arg(folder);
}

} // namespace

QString folderProblem(const QString &folder) {
    const QFileInfo at(folder);
    return at.isDir() ? QString() : notThere(folder, at.exists());
}

QString Result::message(const QString &path) const {
    const QString name = QFileInfo(path).fileName();
    switch (cause) {
    case Cause::None:
        return QString();
    case Cause::MissingFolder: {
        const QString folder = QFileInfo(path).absolutePath();
        const QString problem = folderProblem(folder);
        return QStringLiteral("\"%1\" could not be written: %2.")
            .arg(name, problem.isEmpty() ? notThere(folder, false) : problem);
    }
    case Cause::NoPermission:
        return QStringLiteral("\"%1\" could not be written: there is no permission to write there.")
            .arg(name);
    case Cause::DiskFull:
        return QStringLiteral("\"%1\" could not be written: the disk is full.").arg(name);
    case Cause::NotFlushed:
        return QStringLiteral("\"%1\" was written, but its folder could not be flushed to the disk, so the "
                              "file may not survive a power cut: %2")
            .arg(name, reason);
    case Cause::Other:
        break;
    }
    return QStringLiteral("\"%1\" could not be written: %2").arg(name, reason);
}

namespace {

// The file a write replaces: the target itself, or the file a link at the
// target names when links are followed; or why it may not be written.
Result resolve(const QString &path, Links links, QString *finalPath, bool *exists) {
    if (path.isEmpty())
        return Result{Cause::Other, QStringLiteral("no file was named")};
    if (!folderExists(path))
        return Result{Cause::MissingFolder, systemText(ENOENT)};
    const QFileInfo target(path);
    // A link that is not followed is replaced as a new file would be.
    if (links == Links::Replace && target.isSymLink()) {
        *exists = false;
        *finalPath = target.absoluteFilePath();
        return Result{};
    }
    // Only a plain file is replaced: never a folder or a device in its place.
    *exists = target.exists();
    if (*exists && !target.isFile())
        return Result{Cause::Other, QStringLiteral("it is not a plain file")};
    // A link is followed: the file it names is replaced, the link stays.
    const QString linked = target.isSymLink() ? target.canonicalFilePath() : QString();
    *finalPath = linked.isEmpty() ? target.absoluteFilePath() : linked;
    return Result{};
}

// Lets the writer fill the open temporary file of the final path.
Result fillOpened(TemporaryFile &temporary, const QString &finalPath, const Writer &writer) {
    if (const auto &full = diskFullForTests(); full && full(finalPath))
        return failedWith(ENOSPC);
    QString reason;
    FileDevice file(temporary.fd());
    std::optional<LimitedDevice> limited;
    if (writeLimit() >= 0)
        limited.emplace(file, writeLimit());
    QIODevice *device = limited ? static_cast<QIODevice *>(&*limited) : &file;
    if (writer(device, &reason))
        return Result{};
    // The system's error (a full disk) says more than the writer's short count.
    if (file.systemError() != 0) {
        Result result = failedWith(file.systemError());
        if (!reason.isEmpty())
            result.reason = reason;
        return result;
    }
    const QString deviceError = limited ? limited->errorString() : QString();
    Result result = failed(finalPath, deviceError.isEmpty() ? reason : deviceError);
    result.reason = reason.isEmpty() ? deviceError : reason;
    return result;
}

// The mode of the file at path (links followed), or 0.
mode_t modeOf(const QString &path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// resolve() for the many files of a batch: one look at the target in the
// common cases (a new file, a plain file, a link that is replaced); its mode
// when it exists. A link that is followed and a name whose folder is missing
// take resolve()'s way.
Result resolveQuickly(const QString &path, Links links, QString *finalPath, bool *exists, mode_t *mode,
                      bool *linked) {
    if (path.isEmpty())
        return Result{Cause::Other, QStringLiteral("no file was named")};
    struct stat info {};
    const bool found = ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    *linked = found && S_ISLNK(info.st_mode) && links == Links::Follow;
    if ((!found && errno != ENOENT) || *linked)
        return resolve(path, links, finalPath, exists);
    if (found && S_ISLNK(info.st_mode)) {
        *exists = false;
        *finalPath = QFileInfo(path).absoluteFilePath();
        return Result{};
    }
    if (found && !S_ISREG(info.st_mode))
        return Result{Cause::Other, QStringLiteral("it is not a plain file")};
    *exists = found;
    *mode = info.st_mode;
    *finalPath = QFileInfo(path).absoluteFilePath();
    return Result{};
}

Writer bytesWriter(const QByteArray &bytes) {
    return [&bytes](QIODevice *device, QString *error) {
        if (device->write(bytes) == bytes.size())
            return true;
        if (error)
            *error = device->errorString();
        return false;
    };
}

} // namespace

Result write(const QString &path, const Writer &writer, Links links) {
    QString finalPath;
    bool exists = false;
    if (Result resolved = resolve(path, links, &finalPath, &exists); !resolved.ok())
        return resolved;
    const QFileInfo target(finalPath);
    const QByteArray folderPath = QFile::encodeName(target.absolutePath());
    // What killed writes of this file left beside it goes first: it makes room.
    const std::string name = QFile::encodeName(target.fileName()).toStdString();
    for (const auto &leftover : leftoversIn(folderPath, &name))
        removeAll(leftover.second);
    // A folder this user may write but not read cannot be flushed; the file
    // is still replaced whole.
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct FolderCloser {
        int fd;
        ~FolderCloser() {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{folder};
    // Made and moved within the folder it opened: a link at the name is
    // replaced, not followed, also one that appears meanwhile.
    TemporaryFile temporary;
    if (!temporary.open(folderPath, QFile::encodeName(target.fileName()), ::getpid(),
                        folder >= 0 ? folder : AT_FDCWD))
        return failedWith(temporary.error());
    if (exists)
        temporary.keepModeOf(finalPath);
    if (Result filled = fillOpened(temporary, finalPath, writer); !filled.ok())
        return filled;
    // Only bytes that reached the disk replace the old file.
    if (const int error = temporary.finish(); error != 0)
        return failedWith(error);
    if (const int error = temporary.replace(finalPath); error != 0)
        return failedWith(error);
    // The new file is in place; the folder on the disk must say so too.
    if (folder >= 0) {
        if (const int error = flushFolder(folder); error != 0)
            return Result{Cause::NotFlushed, systemText(error)};
    }
    return Result{};
}

Batch::Batch(Links links) : links_(links), pid_(::getpid()) {}

Batch::~Batch() {
    waitForFlushAhead();
    for (const Staged &file : staged_)
        ::unlink(file.temporary.constData());
    for (const Folder &folder : folders_)
        ::close(folder.fd);
}

int Batch::openFolder(const QString &finalPath, size_t *index) {
    const QByteArray path = QFile::encodeName(QFileInfo(finalPath).absolutePath());
    for (size_t i = 0; i < folders_.size(); ++i) {
        if (folders_[i].path == path) {
            *index = i;
            return 0;
        }
    }
    // Open from the first file written there to the commit, so that the
    // flush reports any failure to write back since then.
    folders_.reserve(folders_.size() + 1);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct statfs disk {};
    const bool whole = flushErrorForTests() != 0 || (::fstatfs(fd, &disk) == 0 && flushesWhole(disk));
    // The folder is looked through once for what killed writes left there.
    // A batch that writes inside its folders removes them all at once; one
    // that follows links only those of the files it writes.
    // The names it holds now tell a new file without a look at the disk; the
    // first opening reads them in that same look, a later one (after a
    // commit) reads them anew.
    std::optional<std::unordered_set<std::string>> names;
    auto &leftovers = leftovers_[path.toStdString()];
    if (!leftovers) {
        leftovers.emplace(leftoversIn(path, nullptr, whole ? &names : nullptr));
        if (links_ == Links::Replace) {
            for (const auto &target : *leftovers)
                removeAll(target.second);
            leftovers->clear();
        }
    } else if (whole) {
        names = namesIn(path);
    }
    folders_.push_back(Folder{path, fd, !whole, std::move(names)});
    *index = folders_.size() - 1;
    return 0;
}

bool Batch::knownNew(const QString &path, QString *finalPath) const {
    if (path.isEmpty())
        return false;
    const QFileInfo target(path);
    const QByteArray name = QFile::encodeName(target.fileName());
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Folder &opened : folders_) {
        if (opened.path != folder)
            continue;
        if (!opened.names || opened.names->count(name.toStdString()) != 0)
            return false;
        *finalPath = target.absoluteFilePath();
        return true;
    }
    return false;
}

size_t Batch::size() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return staged_.size();
}

Result Batch::add(const QString &path, const QByteArray &bytes) {
    QString finalPath;
    bool exists = false;
    mode_t mode = 0;
    bool linked = false;
    // A name its folder did not hold when the batch opened it is taken as
    // new; any other is looked at.
    if (!knownNew(path, &finalPath)) {
        if (Result resolved = resolveQuickly(path, links_, &finalPath, &exists, &mode, &linked);
            !resolved.ok())
            return resolved;
    }
    if (exists && mode == 0)
        mode = modeOf(finalPath);
    const QByteArray fileName = QFile::encodeName(QFileInfo(finalPath).fileName());
    size_t folder = 0;
    bool flushEachFile = false;
    QByteArray folderPath;
    int folderFd = -1;
    std::vector<std::string> leftovers;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (const int error = openFolder(finalPath, &folder); error != 0)
            return failedWith(error);
        flushEachFile = folders_[folder].flushEachFile;
        folderPath = folders_[folder].path;
        folderFd = folders_[folder].fd;
        auto &inFolder = *leftovers_[folderPath.toStdString()];
        if (!inFolder.empty()) {
            const auto found = inFolder.find(fileName.toStdString());
            if (found != inFolder.end()) {
                leftovers = std::move(found->second);
                inFolder.erase(found);
            }
        }
    }
    removeAll(leftovers);
    TemporaryFile temporary;
    if (!temporary.open(folderPath, fileName, pid_, folderFd))
        return failedWith(temporary.error());
    if (exists)
        temporary.keepMode(mode);
    if (Result filled = fillOpened(temporary, finalPath, bytesWriter(bytes)); !filled.ok())
        return filled;
    // What the file is once moved: a move keeps its size, time and number.
    // Disks flushed file by file (network shares) may set the time as the
    // file reaches them, and a link is no plain file at the path: those are
    // looked at in place.
    const Stamp stamp = flushEachFile || linked ? Stamp{} : temporary.stamp();
    const int error = flushEachFile ? temporary.finish() : temporary.close();
    if (error != 0)
        return failedWith(error);
    Staged staged{QByteArray(), path, QFile::encodeName(finalPath), folder, stamp};
    const std::lock_guard<std::mutex> lock(mutex_);
    // Room first, so that nothing can throw once the temporary is kept; grown
    // by doubling, as a site stages thousands of pages.
    if (staged_.size() == staged_.capacity())
        staged_.reserve(std::max<size_t>(64, staged_.capacity() * 2));
    staged.temporary = temporary.keep();
    staged_.push_back(std::move(staged));
    if (!flushEachFile)
        flushAhead(folderPath, bytes.size());
    return Result{};
}

void Batch::flushAhead(const QByteArray &folder, qint64 bytes) {
    notAhead_ += bytes;
    if (notAhead_ < flushAheadBytes() || aheadRunning_.load())
        return;
    // The last flush has ended (or is ending): its thread is done with.
    if (ahead_.joinable())
        ahead_.join();
    notAhead_ = 0;
    aheadRunning_ = true;
    // Without a thread to spare, the commit's flush does it all.
    try {
        ahead_ = std::thread([this, folder] {
            // Its own descriptor: a failed write back it meets is still
            // reported to the commit's flush, whose descriptor is older.
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::syncfs(fd);
                ::close(fd);
            }
            aheadRunning_ = false;
        });
    } catch (const std::system_error &) {
        aheadRunning_ = false;
    }
}

void Batch::waitForFlushAhead() {
    if (ahead_.joinable())
        ahead_.join();
    notAhead_ = 0;
}

void Batch::discard(const QString &path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto file = staged_.begin(); file != staged_.end();) {
        if (file->path == path) {
            ::unlink(file->temporary.constData());
            file = staged_.erase(file);
        } else {
            ++file;
        }
    }
}

QList<Batch::Failure> Batch::commit() {
    QList<Failure> failures;
    waitForFlushAhead();
    // One flush of each disk the files are on: only bytes that reached the
    // disk replace the old files.
    int flushError = 0;
    for (const Folder &folder : folders_) {
        if (flushError == 0 && !folder.flushEachFile) {
            if (flushErrorForTests() != 0)
                flushError = flushErrorForTests();
            else if (::syncfs(folder.fd) != 0)
                flushError = errno;
        }
    }
    std::vector<bool> wasMoved(staged_.size(), false);
    std::vector<bool> folderChanged(folders_.size(), false);
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Staged &file = staged_[i];
        int error = flushError;
        // Within the folder the batch opened: a link at the target's name,
        // also one made since the file was added, is replaced, not followed.
        const int fd = folders_[file.folder].fd;
        if (error == 0 &&
            ::renameat(fd, relativeTo(fd, file.temporary), fd, relativeTo(fd, file.finalPath)) != 0)
            error = errno;
        if (error == 0) {
            wasMoved[i] = true;
            folderChanged[file.folder] = true;
            if (file.stamp.valid())
                moved_.insert(file.path, file.stamp);
            continue;
        }
        failures.append(Failure{file.path, failedWith(error)});
        ::unlink(file.temporary.constData());
    }
    // Then each folder once, so that the files moved into it are there after
    // a power cut.
    for (size_t f = 0; f < folders_.size(); ++f) {
        const int error = folderChanged[f] ? flushFolder(folders_[f].fd) : 0;
        ::close(folders_[f].fd);
        if (error == 0)
            continue;
        for (size_t i = 0; i < staged_.size(); ++i) {
            if (wasMoved[i] && staged_[i].folder == f)
                failures.append(Failure{staged_[i].path, Result{Cause::NotFlushed, systemText(error)}});
        }
    }
    folders_.clear();
    staged_.clear();
    return failures;
}

void setFlushAheadBytesForTests(qint64 bytes) {
    flushAheadBytes() = bytes > 0 ? bytes : kFlushAheadBytes;
}

void setFolderFlushErrorForTests(int error) {
    folderFlushErrorForTests() = error;
}

Stamp stampOf(const QString &path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (encoded.contains('\0') || ::lstat(encoded.constData(), &info) != 0)
        return Stamp{};
    return stampFrom(info);
}

bool removeIfUnchanged(const QString &path, const Stamp &stamp) {
    if (!stamp.valid() || stampOf(path) != stamp)
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

namespace {

// The plain files of the open folder fd, by name, when ours accepts every
// name it holds and it holds nothing else.
std::optional<std::vector<std::string>> ownFilesIn(int fd,
                                                   const std::function<bool(std::string_view)> &ours) {
    const int listed = ::dup(fd);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    std::vector<std::string> files;
    bool all = true;
    while (const struct dirent *item = ::readdir(dir)) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (!ours(name) || ::fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            all = false;
            break;
        }
        files.emplace_back(name);
    }
    ::closedir(dir);
    if (!all)
        return std::nullopt;
    return files;
}

} // namespace

bool removeFolderOfOwnFiles(const QString &folder, const QString &name,
                            const std::function<bool(std::string_view fileName)> &ours) {
    const QByteArray encoded = QFile::encodeName(name);
    if (encoded.isEmpty() || encoded.contains('/') || encoded.contains('\0') || encoded == "." ||
        encoded == "..")
        return false;
    const int parent = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return false;
    // Opened as a folder, never through a link; then all is done within it.
    const int fd = ::openat(parent, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool removed = false;
    if (fd >= 0) {
        if (const auto files = ownFilesIn(fd, ours)) {
            for (const std::string &file : *files)
                ::unlinkat(fd, file.c_str(), 0);
            removed = ::unlinkat(parent, encoded.constData(), AT_REMOVEDIR) == 0;
        }
        ::close(fd);
    }
    ::close(parent);
    return removed;
}

void setFlushErrorForTests(int error) {
    flushErrorForTests() = error;
}

void setWriteLimitForTests(qint64 bytes) {
    writeLimit() = bytes;
}

void setDiskFullForTests(std::function<bool(const QString &path)> full) {
    diskFullForTests() = std::move(full);
}

Result write(const QString &path, const QByteArray &bytes, Links links) {
    return write(path, bytesWriter(bytes), links);
}

} // namespace AtomicFile
