#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/platform/AtomicFile.h"

namespace {

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void touch(const QString &path, const QByteArray &bytes = QByteArray("left over")) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The id of a process that has ended (a child that exited and was reaped),
// and of one that runs until this object goes.
struct Processes {
    pid_t ended = -1;
    pid_t running = -1;
    Processes() {
        ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        running = ::fork();
        if (running == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~Processes() {
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
    }
};

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Four threads add "bracket0.htm" ... to the batch at once, each file with
// bytes(its number); how many adds failed.
int addFromThreads(AtomicFile::Batch &batch, const QString &folder, int count,
                   const std::function<QByteArray(int)> &bytes) {
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < count; i += 4) {
                const QString path = QDir(folder).filePath(QStringLiteral("bracket%1.htm").arg(i));
                if (!batch.add(path, bytes(i)).ok())
                    ++failed;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return failed;
}

TEST(AtomicFile, WritesTheWholeFileAndReplacesTheOldOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("first")).ok());
    EXPECT_EQ(contents(path), QByteArray("first"));
    const AtomicFile::Result again = AtomicFile::write(path, [](QIODevice *device, QString *) {
        return device->write("second") == 6 && device->write(" part") == 5;
    });
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.reason.isEmpty());
    EXPECT_TRUE(again.message(path).isEmpty());
    EXPECT_EQ(contents(path), QByteArray("second part"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pool.thl")});
}

TEST(AtomicFile, AWriterThatFailsLeavesTheOldFileAndGivesItsReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.txt"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("kept")).ok());
    const AtomicFile::Result result = AtomicFile::write(path, [](QIODevice *device, QString *error) {
        device->write("half of it");
        *error = QStringLiteral("the list ran out");
        return false;
    });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.cause, AtomicFile::Cause::Other);
    EXPECT_EQ(result.reason, QStringLiteral("the list ran out"));
    EXPECT_EQ(result.message(path), QStringLiteral("\"prefs.txt\" could not be written: the list ran out"));
    EXPECT_EQ(contents(path), QByteArray("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prefs.txt")});
}

TEST(AtomicFile, AMissingFolderIsSaidSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/pool.thl"));
    const AtomicFile::Result result = AtomicFile::write(path, QByteArray("x"));
    EXPECT_EQ(result.cause, AtomicFile::Cause::MissingFolder);
    EXPECT_TRUE(result.message(path).contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A "folder" that is a file is no folder either.
    const QString file = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(AtomicFile::write(file, QByteArray("x")).ok());
    EXPECT_EQ(AtomicFile::write(file + QStringLiteral("/pool.thl"), QByteArray("x")).cause,
              AtomicFile::Cause::MissingFolder);
}

TEST(AtomicFile, AFolderThatMayNotBeWrittenIsSaidSo) {
    QTemporaryDir dir;
    QString folder;
    if (::geteuid() != 0) {
        folder = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (QFileInfo(QStringLiteral("/sys/kernel")).isDir()) {
        folder = QStringLiteral("/sys/kernel"); // even the superuser may not create files there
    } else {
        GTEST_SKIP() << "no folder this user may not write";
    }
    const QString path = QDir(folder).filePath(QStringLiteral("pool.thl"));
    const AtomicFile::Result result = AtomicFile::write(path, QByteArray("x"));
    EXPECT_EQ(result.cause, AtomicFile::Cause::NoPermission) << result.reason.toStdString();
    EXPECT_TRUE(result.message(path).contains(QStringLiteral("no permission")));
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(AtomicFile, AFullDiskIsSaidSo) {
    // A writer whose device ran out of room reports the system's words.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("kept")).ok());
    const AtomicFile::Result result = AtomicFile::write(path, [](QIODevice *, QString *error) {
        *error = systemText(ENOSPC);
        return false;
    });
    EXPECT_EQ(result.cause, AtomicFile::Cause::DiskFull) << result.reason.toStdString();
    EXPECT_EQ(result.message(path), QStringLiteral("\"pool.thl\" could not be written: the disk is full."));
    EXPECT_EQ(contents(path), QByteArray("kept"));
}

TEST(AtomicFile, OnlyPlainFilesAreReplaced) {
    // A folder, or a device where a file is expected, is never replaced.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pool.thl"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(AtomicFile::write(folder, QByteArray("x")).cause, AtomicFile::Cause::Other);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    if (QFileInfo::exists(QStringLiteral("/dev/null"))) {
        EXPECT_FALSE(AtomicFile::write(QStringLiteral("/dev/null"), QByteArray("x")).ok());
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
    }
}

TEST(AtomicFile, TheCauseFollowsTheSystemsWords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    EXPECT_EQ(AtomicFile::causeOf(path, systemText(ENOSPC)), AtomicFile::Cause::DiskFull);
    EXPECT_EQ(AtomicFile::causeOf(path, systemText(EDQUOT)), AtomicFile::Cause::DiskFull);
    EXPECT_EQ(AtomicFile::causeOf(path, systemText(EACCES)), AtomicFile::Cause::NoPermission);
    EXPECT_EQ(AtomicFile::causeOf(path, systemText(EROFS)), AtomicFile::Cause::NoPermission);
    EXPECT_EQ(AtomicFile::causeOf(path, systemText(EIO)), AtomicFile::Cause::Other);
    EXPECT_EQ(AtomicFile::causeOf(dir.filePath(QStringLiteral("gone/pool.thl")), systemText(EIO)),
              AtomicFile::Cause::MissingFolder);
}

// A batch: nothing replaced until the commit, then every file at once; the
// old files stay where a batch is dropped or a file of it fails.
TEST(AtomicFileBatch, ReplacesEveryFileOnlyAtTheCommit) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.htm"));
    const QString b = dir.filePath(QStringLiteral("b.htm"));
    ASSERT_TRUE(AtomicFile::write(a, QByteArray("old a")).ok());
    AtomicFile::Batch batch;
    ASSERT_TRUE(batch.add(a, QByteArray("new a")).ok());
    ASSERT_TRUE(batch.add(b, QByteArray("new b")).ok());
    EXPECT_EQ(contents(a), QByteArray("old a"));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(contents(a), QByteArray("new a"));
    EXPECT_EQ(contents(b), QByteArray("new b"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.htm", "b.htm"}));
}

TEST(AtomicFileBatch, ABatchDroppedUncommittedLeavesTheOldFilesAndNothingElse) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.htm"));
    ASSERT_TRUE(AtomicFile::write(a, QByteArray("old a")).ok());
    {
        AtomicFile::Batch batch;
        ASSERT_TRUE(batch.add(a, QByteArray("new a")).ok());
        ASSERT_TRUE(batch.add(dir.filePath(QStringLiteral("b.htm")), QByteArray("new b")).ok());
    }
    EXPECT_EQ(contents(a), QByteArray("old a"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.htm"});
}

TEST(AtomicFileBatch, AFileThatFailsKeepsItsOldFileAndTheOthersAreReplaced) {
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full.htm"));
    const QString folder = dir.filePath(QStringLiteral("folder.htm"));
    const QString late = dir.filePath(QStringLiteral("late.htm"));
    const QString fits = dir.filePath(QStringLiteral("fits.htm"));
    ASSERT_TRUE(AtomicFile::write(full, QByteArray("old")).ok());
    ASSERT_TRUE(QDir().mkpath(folder));
    AtomicFile::Batch batch;
    // Added: a file the disk has no room for, and one whose target is a folder.
    AtomicFile::setWriteLimitForTests(5);
    const AtomicFile::Result noRoom = batch.add(full, QByteArray("more than five"));
    const AtomicFile::Result small = batch.add(fits, QByteArray("five!"));
    AtomicFile::setWriteLimitForTests(-1);
    EXPECT_EQ(noRoom.cause, AtomicFile::Cause::DiskFull);
    EXPECT_TRUE(small.ok());
    EXPECT_EQ(batch.add(folder, QByteArray("x")).cause, AtomicFile::Cause::Other);
    // At the commit: a folder that took the target's place after the file was added.
    ASSERT_TRUE(batch.add(late, QByteArray("late")).ok());
    ASSERT_TRUE(QDir().mkpath(late));
    const QList<AtomicFile::Batch::Failure> failures = batch.commit();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().path, late);
    EXPECT_FALSE(failures.first().result.ok());
    EXPECT_TRUE(failures.first().result.message(late).startsWith(
        QStringLiteral("\"late.htm\" could not be written")));
    EXPECT_EQ(contents(full), QByteArray("old"));
    EXPECT_EQ(contents(fits), QByteArray("five!"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(late).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"fits.htm", "full.htm"}));
}

// A batch looks at each target once: a new file, a file replaced with its
// permissions kept, a link whose file is replaced while the link stays. The
// stamps it keeps of the files it moved are what the files are in place.
TEST(AtomicFileBatch, ReplacesThroughLinksKeepsPermissionsAndStampsWhatItMoved) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.htm"));
    const QString old = dir.filePath(QStringLiteral("old.htm"));
    const QString real = dir.filePath(QStringLiteral("real.htm"));
    const QString link = dir.filePath(QStringLiteral("link.htm"));
    const QString late = dir.filePath(QStringLiteral("late.htm"));
    ASSERT_TRUE(AtomicFile::write(old, QByteArray("old")).ok());
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(AtomicFile::write(real, QByteArray("real")).ok());
    ASSERT_TRUE(QFile::link(real, link));
    AtomicFile::Batch batch;
    for (const QString &path : {fresh, old, link, late})
        ASSERT_TRUE(batch.add(path, QByteArray("new ") + QFileInfo(path).fileName().toUtf8()).ok());
    ASSERT_TRUE(QDir().mkpath(late));
    ASSERT_EQ(batch.commit().size(), 1);
    EXPECT_EQ(contents(fresh), QByteArray("new new.htm"));
    EXPECT_EQ(contents(old), QByteArray("new old.htm"));
    EXPECT_EQ(QFile::permissions(old),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(real), QByteArray("new link.htm"));
    const QHash<QString, AtomicFile::Stamp> moved = batch.moved();
    EXPECT_EQ(moved.size(), 2);
    for (const QString &path : {fresh, old}) {
        ASSERT_TRUE(moved.contains(path)) << qPrintable(path);
        EXPECT_TRUE(moved.value(path).valid());
        EXPECT_EQ(moved.value(path), AtomicFile::stampOf(path)) << qPrintable(path);
    }
}

// Written inside its folder (a site's pages), a file replaces a link at its
// name, whether the link was there when the file was added or appeared
// before the commit, and what the link names stays as it was; a folder at
// the name is still refused. A pool saved through a link still replaces the
// file the link names.
TEST(AtomicFileBatch, InsideItsFolderALinkAtTheNameIsReplacedNeverFollowed) {
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QDir site(dir.path());
    const QString theirs = QDir(outside.path()).filePath(QStringLiteral("v1.txt"));
    touch(theirs, QByteArray("theirs"));
    const QString early = site.filePath(QStringLiteral("early.htm"));
    const QString plain = site.filePath(QStringLiteral("plain.htm"));
    const QString late = site.filePath(QStringLiteral("late.htm"));
    const QString toFolder = site.filePath(QStringLiteral("to-folder.htm"));
    const QString folder = site.filePath(QStringLiteral("folder.htm"));
    ASSERT_TRUE(QFile::link(theirs, early));
    touch(plain, QByteArray("old"));
    ASSERT_TRUE(QFile::link(outside.path(), toFolder));
    ASSERT_TRUE(site.mkpath(QStringLiteral("folder.htm")));

    AtomicFile::Batch batch(AtomicFile::Links::Replace);
    for (const QString &path : {early, plain, late, toFolder})
        ASSERT_TRUE(batch.add(path, QByteArray("new ") + QFileInfo(path).fileName().toUtf8()).ok());
    const AtomicFile::Result refused = batch.add(folder, QByteArray("page"));
    EXPECT_EQ(refused.message(folder),
              QStringLiteral("\"folder.htm\" could not be written: it is not a plain file"));
    // Links made after the files were added.
    ASSERT_TRUE(QFile::remove(plain));
    ASSERT_TRUE(QFile::link(theirs, plain));
    ASSERT_TRUE(QFile::link(theirs, late));
    EXPECT_TRUE(batch.commit().isEmpty());

    EXPECT_EQ(contents(theirs), QByteArray("theirs"));
    EXPECT_EQ(filesIn(outside.path()), QStringList{QStringLiteral("v1.txt")});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    for (const QString &path : {early, plain, late, toFolder}) {
        const QFileInfo file(path);
        EXPECT_TRUE(file.isFile() && !file.isSymLink()) << qPrintable(path);
        EXPECT_EQ(contents(path), QByteArray("new ") + file.fileName().toUtf8());
        EXPECT_EQ(batch.moved().value(path), AtomicFile::stampOf(path)) << qPrintable(path);
    }

    // One file on its own: the same inside the folder, the link followed for a pool.
    const QString list = site.filePath(QStringLiteral(".tallyhouse-site"));
    const QString pool = site.filePath(QStringLiteral("pool.thl"));
    ASSERT_TRUE(QFile::link(theirs, list));
    ASSERT_TRUE(QFile::link(theirs, pool));
    ASSERT_TRUE(AtomicFile::write(list, QByteArray("list"), AtomicFile::Links::Replace).ok());
    EXPECT_FALSE(QFileInfo(list).isSymLink());
    EXPECT_EQ(contents(list), QByteArray("list"));
    EXPECT_EQ(contents(theirs), QByteArray("theirs"));
    EXPECT_EQ(AtomicFile::write(folder, QByteArray("x"), AtomicFile::Links::Replace).cause,
              AtomicFile::Cause::Other);
    ASSERT_TRUE(AtomicFile::write(pool, QByteArray("pool")).ok());
    EXPECT_TRUE(QFileInfo(pool).isSymLink());
    EXPECT_EQ(contents(theirs), QByteArray("pool"));
}

TEST(AtomicFileBatch, AFailedFlushMovesNothingAndReportsEveryFile) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.htm"));
    const QString b = dir.filePath(QStringLiteral("b.htm"));
    ASSERT_TRUE(AtomicFile::write(a, QByteArray("old a")).ok());
    AtomicFile::setFlushErrorForTests(EIO);
    AtomicFile::Batch batch;
    ASSERT_TRUE(batch.add(a, QByteArray("new a")).ok());
    ASSERT_TRUE(batch.add(b, QByteArray("new b")).ok());
    const QList<AtomicFile::Batch::Failure> failures = batch.commit();
    AtomicFile::setFlushErrorForTests(0);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures.at(0).path, a);
    EXPECT_EQ(failures.at(1).path, b);
    EXPECT_EQ(failures.at(1).result.message(b),
              QStringLiteral("\"b.htm\" could not be written: ") + systemText(EIO));
    EXPECT_EQ(contents(a), QByteArray("old a"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.htm"});
}

// What a write killed half way left beside its target: the next write of
// that target removes it when its process has ended, and nothing else.
TEST(AtomicFile, LeftoversOfWritesWhoseProcessEndedAreRemovedByTheNextWrite) {
    const Processes processes;
    const auto name = [](const char *target, long pid, const char *rest) {
        return QStringLiteral(".%1.%2%3").arg(QLatin1String(target)).arg(pid).arg(QLatin1String(rest));
    };
    const long ended = processes.ended;
    struct Road {
        const char *name;
        std::function<bool(const QString &path)> write;
    };
    const std::vector<Road> roads{
        {"write", [](const QString &path) { return AtomicFile::write(path, QByteArray("new")).ok(); }},
        {"batch",
         [](const QString &path) {
             AtomicFile::Batch batch;
             return batch.add(path, QByteArray("new")).ok() && batch.commit().isEmpty();
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QStringList removed{name("pool.thl", ended, "-0-0123abcd.tmp"),
                                  name("pool.thl", ended, "-17-deadbeef.tmp")};
        const QStringList kept{
            name("pool.thl", long(::getpid()), "-3-0123abcd.tmp"),  // this process: a write now
            name("pool.thl", processes.running, "-0-0123abcd.tmp"), // a process still running
            name("other.thl", ended, "-0-0123abcd.tmp"),            // another file's
            name("pool.thl", ended, "-0-0123abcd.tmp.bak"),         // not the name a write gives
            name("pool.thl", ended, "-0-0123abc.tmp"),
            name("pool.thl", 0, "-0-0123abcd.tmp"),
            QStringLiteral("pool.thl.%1-0-0123abcd.tmp").arg(ended),
        };
        for (const QString &file : removed + kept)
            touch(folder.filePath(file));
        // A link of such a name is no temporary file.
        const QString link = name("pool.thl", ended, "-9-0123abcd.tmp");
        ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("other.thl")), folder.filePath(link)));

        ASSERT_TRUE(road.write(folder.filePath(QStringLiteral("pool.thl"))));
        QStringList expected = kept;
        expected << link << QStringLiteral("pool.thl");
        expected.sort();
        EXPECT_EQ(filesIn(dir.path()), expected);
        EXPECT_EQ(contents(folder.filePath(QStringLiteral("pool.thl"))), QByteArray("new"));
    }
}

// The folder is flushed after the new file took the old one's place: a
// failed flush is reported (the file is in place, but may not outlive a
// power cut), by write() and for every file a batch moved into that folder.
TEST(AtomicFile, AFailedFlushOfTheFolderIsReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("old")).ok());
    AtomicFile::setFolderFlushErrorForTests(EIO);
    const AtomicFile::Result result = AtomicFile::write(path, QByteArray("new"));
    AtomicFile::setFolderFlushErrorForTests(0);
    EXPECT_EQ(result.cause, AtomicFile::Cause::NotFlushed);
    EXPECT_EQ(result.message(path),
              QStringLiteral("\"pool.thl\" was written, but its folder could not be flushed to the disk, so "
                             "the file may not survive a power cut: ") +
                  systemText(EIO));
    EXPECT_EQ(contents(path), QByteArray("new"));

    const QString sub = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(sub));
    AtomicFile::Batch batch;
    const QStringList paths{dir.filePath(QStringLiteral("a.htm")),
                            QDir(sub).filePath(QStringLiteral("b.htm")),
                            dir.filePath(QStringLiteral("c.htm"))};
    for (const QString &file : paths)
        ASSERT_TRUE(batch.add(file, QByteArray("page")).ok());
    AtomicFile::setFolderFlushErrorForTests(EIO);
    const QList<AtomicFile::Batch::Failure> failures = batch.commit();
    AtomicFile::setFolderFlushErrorForTests(0);
    QStringList failed;
    for (const AtomicFile::Batch::Failure &failure : failures) {
        failed << failure.path;
        EXPECT_EQ(failure.result.cause, AtomicFile::Cause::NotFlushed);
    }
    failed.sort();
    QStringList expected = paths;
    expected.sort();
    EXPECT_EQ(failed, expected);
    for (const QString &file : paths)
        EXPECT_EQ(contents(file), QByteArray("page"));
}

TEST(AtomicFileBatch, ThreadsAddAtOnceAndADiscardedFileLeavesItsTarget) {
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.htm"));
    ASSERT_TRUE(AtomicFile::write(kept, QByteArray("old")).ok());
    AtomicFile::Batch batch;
    ASSERT_EQ(addFromThreads(batch, dir.path(), 200, [](int i) { return QByteArray::number(i); }), 0);
    ASSERT_TRUE(batch.add(kept, QByteArray("new")).ok());
    batch.discard(kept);
    EXPECT_EQ(batch.size(), 200u);
    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(contents(kept), QByteArray("old"));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("bracket%1.htm").arg(i))), QByteArray::number(i));
    EXPECT_EQ(filesIn(dir.path()).size(), 201);
}

// A batch takes a name its folder did not hold when it first wrote there as
// a new file: what appears there later is still replaced whole at the commit,
// or, when it is no plain file, reported and left as it is.
TEST(AtomicFileBatch, NamesThatAppearAfterTheBatchLookedAreReplacedOrReported) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.htm"));
    const QString file = dir.filePath(QStringLiteral("file.htm"));
    const QString folder = dir.filePath(QStringLiteral("folder.htm"));
    AtomicFile::Batch batch;
    ASSERT_TRUE(batch.add(first, QByteArray("first")).ok());
    touch(file, QByteArray("theirs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(batch.add(file, QByteArray("ours")).ok());
    ASSERT_TRUE(batch.add(folder, QByteArray("page")).ok());
    const QList<AtomicFile::Batch::Failure> failures = batch.commit();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().path, folder);
    EXPECT_FALSE(failures.first().result.ok());
    EXPECT_EQ(contents(first), QByteArray("first"));
    EXPECT_EQ(contents(file), QByteArray("ours"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"file.htm", "first.htm"}));
}

// A batch flushes what was added so far in the background while threads
// still add: each file still replaces its target only at the commit, the
// commit waits for the flush under way, and a batch dropped while one runs
// leaves nothing behind.
TEST(AtomicFileBatch, BackgroundFlushesWhileThreadsAddChangeNothingBeforeTheCommit) {
    AtomicFile::setFlushAheadBytesForTests(1);
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("bracket0.htm"));
        ASSERT_TRUE(AtomicFile::write(old, QByteArray("old")).ok());
        {
            AtomicFile::Batch batch;
            ASSERT_EQ(addFromThreads(batch, dir.path(), 120,
                                     [](int i) { return QByteArray(4096, char('a' + i % 26)); }),
                      0);
            EXPECT_EQ(contents(old), QByteArray("old"));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("bracket1.htm"))));
            if (commit) {
                EXPECT_TRUE(batch.commit().isEmpty());
            }
        }
        if (commit) {
            for (int i = 0; i < 120; ++i) {
                EXPECT_EQ(contents(dir.filePath(QStringLiteral("bracket%1.htm").arg(i))),
                          QByteArray(4096, char('a' + i % 26)));
            }
            EXPECT_EQ(filesIn(dir.path()).size(), 120);
        } else {
            EXPECT_EQ(contents(old), QByteArray("old"));
            EXPECT_EQ(filesIn(dir.path()), QStringList{"bracket0.htm"});
        }
    }
    AtomicFile::setFlushAheadBytesForTests(0);
}

// A file is known again only while it is as it was written.
TEST(AtomicFile, AFileIsRemovedOnlyWhileItIsAsItWasStamped) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bracket7.htm"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("page")).ok());
    const AtomicFile::Stamp stamp = AtomicFile::stampOf(path);
    ASSERT_TRUE(stamp.valid());
    EXPECT_EQ(stamp.size, 4);
    // Written again since: no longer the file stamped, and it stays.
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("the manager's own")).ok());
    EXPECT_FALSE(AtomicFile::removeIfUnchanged(path, stamp));
    EXPECT_TRUE(QFileInfo::exists(path));
    const AtomicFile::Stamp now = AtomicFile::stampOf(path);
    EXPECT_NE(now, stamp);
    EXPECT_TRUE(AtomicFile::removeIfUnchanged(path, now));
    EXPECT_FALSE(QFileInfo::exists(path));
    // Never a link or a folder.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    EXPECT_FALSE(AtomicFile::stampOf(dir.filePath(QStringLiteral("folder"))).valid());
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("page")).ok());
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link.htm"))));
    EXPECT_FALSE(AtomicFile::stampOf(dir.filePath(QStringLiteral("link.htm"))).valid());
    // Nor through a name with a NUL, which the system would cut short to the page's.
    const QString cut = path + QChar(u'\0') + QStringLiteral(".htm");
    EXPECT_FALSE(AtomicFile::stampOf(cut).valid());
    EXPECT_FALSE(AtomicFile::removeIfUnchanged(cut, AtomicFile::stampOf(path)));
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
