#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

// Writing a file whole or not at all: the bytes go to a temporary file beside
// the target, which replaces the target only when everything was written and
// flushed to the disk. On any failure the old file stays as it was and the
// cause comes back as a value, taken from the system's own error number (a
// full disk, a quota, a read-only disk, no permission) where there is one.
// Every writer of the application's files goes through here; writers
// themselves take a QIODevice, so they can be tested on any device.
namespace AtomicFile {

enum class Cause {
    None,          // written
    MissingFolder, // the target's folder does not exist
    NoPermission,  // the folder or the file may not be written
    DiskFull,      // no room left on the disk (or over the quota)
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

// A target that exists and is no plain file (a folder, a device) is refused.
Result write(const QString &path, const Writer &writer);
Result write(const QString &path, const QByteArray &bytes);

// Many files, each replacing its target whole or not at all as write() does,
// with one flush to the disk for them all: each file is written beside its
// target when it is added; commit() flushes the disks once and moves each
// over its target. Files not committed leave their targets as they were. On
// a network share or a user-space file system, where one flush of the disk
// may not reach it, each file is flushed as it is added instead.
class Batch {
public:
    struct Failure {
        QString path;
        Result result;
    };
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
    // Writes the file beside its target; a failure leaves the target alone.
    Result add(const QString &path, const QByteArray &bytes);
    // Moves every file added over its target; those that could not be. A
    // failed flush moves none of them.
    QList<Failure> commit();
    // The files added since the last commit.
    size_t size() const { return staged_.size(); }

private:
    struct Staged {
        QByteArray temporary;
        QString path;
        QByteArray finalPath;
    };
    struct Folder {
        QByteArray path;
        int fd;
        bool flushEachFile;
    };
    int openFolder(const QString &finalPath, size_t *index);
    std::vector<Staged> staged_;
    std::vector<Folder> folders_;
};

// The cause of a failure from the system's error text (strerror) and the
// target: what write() reports.
Cause causeOf(const QString &path, const QString &systemReason);

// Tests: every later write() fails as a full disk does once this many bytes
// have gone into the temporary file (negative: writes are not limited).
void setWriteLimitForTests(qint64 bytes);
// Tests: every later Batch::commit() fails to flush with this system error
// (0: flushes).
void setFlushErrorForTests(int error);

} // namespace AtomicFile
