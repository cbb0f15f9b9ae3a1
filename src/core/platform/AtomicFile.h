#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QIODevice;

// Writing a file whole or not at all: the bytes go to a temporary file beside
// the target (".<name>.<process id>-<n>-<random>.tmp"), which replaces the
// target only when everything was written and flushed to the disk; then the
// folder is flushed, so that the new file, not the old one, is there after a
// power cut. On any failure the old file stays as it was and the cause comes
// back as a value, taken from the system's own error number (a full disk, a
// quota, a read-only disk, no permission) where there is one. Temporary files
// of the same target that a process killed half way through left behind (its
// process has ended) are removed by the next write of that target, on a disk
// of this machine (on a network share the process id may be another
// machine's, so they stay there). Every writer of the application's files
// goes through here; writers themselves take a QIODevice, so they can be
// tested on any device.
namespace AtomicFile {

enum class Cause {
    None,          // written
    MissingFolder, // the target's folder does not exist
    NoPermission,  // the folder or the file may not be written
    DiskFull,      // no room left on the disk (or over the quota)
    NotFlushed,    // the new file is in place, but its folder could not be flushed to the disk
    Other,         // anything else; reason says what
};

struct Result {
    Cause cause = Cause::None;
    QString reason; // the writer's or the system's words; empty when written
    bool ok() const { return cause == Cause::None; }
    // One sentence for the user: the cause in words, naming the file.
    QString message(const QString &path) const;
};

// Fills the device; false (with the reason in error when it knows one) when
// it could not.
using Writer = std::function<bool(QIODevice *device, QString *error)>;

// What a write does with a link at its target's name.
enum class Links {
    // The file the link names is replaced and the link stays: a pool saved
    // through a link, as its user expects.
    Follow,
    // The link itself is replaced by the new file, and nothing outside the
    // target's folder is touched: the pages of a web site, whose folder
    // others may write in. A link that appears there while the file is
    // written is replaced too. Such writes also own the temporary files
    // left in the folder: a batch removes all those whose process has ended.
    Replace,
};

// Why folder cannot take files, in words without a capital or a full stop:
// "the folder "…" does not exist", or ""…" is not a folder" when something
// else is at its name (a file, a FIFO). Empty for a folder, or a link to one.
QString folderProblem(const QString &folder);

// A target that exists and is no plain file (a folder, a device) is refused.
Result write(const QString &path, const Writer &writer, Links links = Links::Follow);
Result write(const QString &path, const QByteArray &bytes, Links links = Links::Follow);

// Many files, each replacing its target whole or not at all as write() does,
// with one flush to the disk for them all: each file is written beside its
// target when it is added; commit() flushes the disks once, moves each over
// its target and flushes each folder once. Files not committed leave their
// targets as they were. On a network share or a user-space file system, where
// one flush of the disk may not reach it, each file is flushed as it is added
// instead. While files are still being added, those added so far start on
// their way to the disk: every 32 MB added, a thread of the batch flushes
// the disk in the background (through a descriptor of its own, so that a
// failure it meets is still the commit's to report), and the commit's flush
// finds little left to write. Several threads may add files at once; commit()
// and discard() are for one thread while none adds. A link at a target's name
// is followed or replaced as links says; the files are made and moved within
// each folder's descriptor, which the batch holds from the first file added
// there to the commit.
// What a plain file is now, to tell later whether it is still the file that
// was written: its size, the time it was last changed and its number on the
// disk (a file put in its place has another). Invalid for a missing file, a
// link, a folder or a device.
struct Stamp {
    qint64 size = -1;
    qint64 modified = -1; // nanoseconds since the epoch
    quint64 inode = 0;
    bool valid() const { return size >= 0; }
    bool operator==(const Stamp &) const = default;
};
class Batch {
public:
    struct Failure {
        QString path;
        Result result;
    };
    explicit Batch(Links links = Links::Follow);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
    // Writes the file beside its target; a failure leaves the target alone.
    Result add(const QString &path, const QByteArray &bytes);
    // Moves every file added over its target; those that could not be. A
    // failed flush of the disk moves none of them; a failed flush of a
    // folder afterwards reports each file moved into it (Cause::NotFlushed).
    QList<Failure> commit();
    // Drops the file added for path (as add() was given it): its target stays
    // as it was.
    void discard(const QString &path);
    // The files added since the last commit.
    size_t size() const;
    // The files the commits so far put in place, by the path add() was
    // given, with their stamps as they were moved (the same as stampOf them
    // now, unless changed since). Files added through a link that was
    // followed, and those on a disk flushed file by file, are not here:
    // stampOf tells.
    const QHash<QString, Stamp> &moved() const { return moved_; }

private:
    struct Staged {
        QByteArray temporary;
        QString path;
        QByteArray finalPath;
        size_t folder;
        Stamp stamp;
    };
    struct Folder {
        QByteArray path;
        int fd;
        bool flushEachFile;
        // Every name the folder held when the batch opened it; none when it
        // could not be read, or on a disk flushed file by file.
        std::optional<std::unordered_set<std::string>> names;
    };
    using Leftovers = std::unordered_map<std::string, std::vector<std::string>>;
    int openFolder(const QString &finalPath, size_t *index);
    // Whether path names a file its folder, already opened by this batch, did
    // not hold then: a new file, whose final path is path made absolute.
    bool knownNew(const QString &path, QString *finalPath) const;
    // Starts the background flush of the disk of folder when enough bytes
    // wait for it and none runs; with mutex_ held.
    void flushAhead(const QByteArray &folder, qint64 bytes);
    // Waits for the background flush, if one runs.
    void waitForFlushAhead();
    Links links_;
    // The process that writes the temporary files, named in their names.
    pid_t pid_;
    mutable std::mutex mutex_;
    std::vector<Staged> staged_;
    std::vector<Folder> folders_;
    QHash<QString, Stamp> moved_;
    // Temporary files that ended processes left, by folder, then by their
    // target's name; each folder is looked through once.
    std::unordered_map<std::string, std::optional<Leftovers>> leftovers_;
    // The background flush, and the bytes added since it last started.
    std::thread ahead_;
    std::atomic<bool> aheadRunning_{false};
    qint64 notAhead_ = 0;
};

// The cause of a failure from the system's error text (strerror) and the
// target: what write() reports.
Cause causeOf(const QString &path, const QString &systemReason);

// Tests: every later write() fails as a full disk does once this many bytes
// have gone into the temporary file (negative: writes are not limited).
void setWriteLimitForTests(qint64 bytes);
// Tests: every later write whose target (its absolute path, a link at the
// name followed or not as the write does) full says true for meets a full
// disk before its first byte; full is asked from each thread that writes, at
// each try. Empty: none does.
void setDiskFullForTests(std::function<bool(const QString &path)> full);
// Tests: every later Batch::commit() fails to flush with this system error
// (0: flushes).
void setFlushErrorForTests(int error);
// Tests: a batch starts its background flush each time this many bytes were
// added (0 or less: the shipped amount).
void setFlushAheadBytesForTests(qint64 bytes);
// Tests: every later flush of a folder after its file was replaced, by
// write() and by Batch::commit(), fails with this system error (0: flushes).
void setFolderFlushErrorForTests(int error);

// Invalid for a path that holds a NUL character, which the system would cut
// short to another file's path.
Stamp stampOf(const QString &path);
// Removes the plain file at path only when it is still as stamp says (the
// same size, changed at the same time); true when it was removed.
bool removeIfUnchanged(const QString &path, const Stamp &stamp);

// Removes the folder name of folder, with what it holds, only when all it
// holds is plain files whose names ours accepts: what a run of ours killed
// half way left there. A link, a folder inside or any other file keeps the
// folder and everything in it as it is; a link of that name is no folder.
// True when it was removed.
bool removeFolderOfOwnFiles(const QString &folder, const QString &name,
                            const std::function<bool(std::string_view fileName)> &ours);

} // namespace AtomicFile
