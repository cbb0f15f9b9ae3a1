#include "core/platform/PlainFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlainFile {

namespace {

Opened refused(const QString &problem, bool missing = false) {
    Opened out;
    out.problem = problem;
    out.missing = missing;
    return out;
}

Opened failedWith(int error) {
    return refused(QString::fromLocal8Bit(std::strerror(error)), error == ENOENT);
}

} // namespace

QString notPlainReason() {
    return QStringLiteral("it is not a plain file");
}

Opened open(const QString &path, Links links) {
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || encoded.contains('\0'))
        return failedWith(ENOENT);
    const QFileInfo target(path);
    const QByteArray name = QFile::encodeName(target.fileName());
    if (name.isEmpty() || name == "." || name == "..")
        return refused(notPlainReason());
    // The folder as it is now; the name is then looked at and opened within it.
    const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (folder < 0)
        return failedWith(errno);
    struct FolderCloser {
        int fd;
        ~FolderCloser() { ::close(fd); }
    } closer{folder};
    const int noFollow = links == Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0;
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, noFollow) != 0)
        return failedWith(errno);
    // Only a plain file is opened at all: opening a device may act on it.
    if (!S_ISREG(info.st_mode))
        return refused(notPlainReason());
    // Without blocking: what was put at the name since the look above opens
    // at once, and is refused below.
    const int fd =
        ::openat(folder, name.constData(),
                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0)
        return errno == ELOOP ? refused(notPlainReason()) : failedWith(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return failedWith(error);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refused(notPlainReason());
    }
    // A plain file reads the same either way; it is read as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    file->setFileName(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(file->errorString());
    }
    Opened out;
    out.file = std::move(file);
    return out;
}

} // namespace PlainFile
