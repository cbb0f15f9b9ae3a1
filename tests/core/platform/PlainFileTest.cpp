// Opening a file for reading only when it is a plain file, never waiting on
// what is at the name.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "core/platform/AtomicFile.h"
#include "core/platform/PlainFile.h"
#include "support/WaitingFifo.h"

// Each case opens one name in a temporary folder and expects either its content or the reason it
// was refused. A regular file opens. A symbolic link opens only with Links::Follow, and only if
// its target is a regular file, so the link to /dev/null is refused. A FIFO and a directory are
// refused either way. A missing name reports the system's ENOENT text and sets missing.
TEST(PlainFile, OnlyAPlainFileIsOpenedAndNothingIsWaitedOn) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(AtomicFile::write(folder.filePath(QStringLiteral("page.htm")), QByteArray("page")).ok());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("folder")));
    // The link target is relative, so it resolves inside the folder to page.htm.
    ASSERT_TRUE(QFile::link(QStringLiteral("page.htm"), folder.filePath(QStringLiteral("link.htm"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("device.htm"))));
    // Opening a FIFO for reading would block until a writer appears. waited() being false after
    // stop() shows that open checked the type without blocking on it.
    WaitingFifo fifo(folder.filePath(QStringLiteral("fifo.htm")));
    ASSERT_TRUE(fifo.made());

    const QString notPlain = PlainFile::notPlainReason();
    struct Case {
        const char *name;
        PlainFile::Links links;
        QByteArray read; // what is read when it opens
        QString problem; // else why not
        bool missing = false;
    };
    const Case cases[] = {
        {"page.htm", PlainFile::Links::Refuse, "page", {}},
        {"link.htm", PlainFile::Links::Refuse, {}, notPlain},
        {"link.htm", PlainFile::Links::Follow, "page", {}},
        {"device.htm", PlainFile::Links::Follow, {}, notPlain},
        {"fifo.htm", PlainFile::Links::Refuse, {}, notPlain},
        {"fifo.htm", PlainFile::Links::Follow, {}, notPlain},
        {"folder", PlainFile::Links::Follow, {}, notPlain},
        {"none.htm", PlainFile::Links::Follow, {}, QString::fromLocal8Bit(std::strerror(ENOENT)), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == PlainFile::Links::Follow ? " followed" : ""));
        const PlainFile::Opened opened = PlainFile::open(folder.filePath(QLatin1String(c.name)), c.links);
        // ok() holds exactly when problem is empty, and the file is read only when it opened.
        EXPECT_EQ(opened.ok(), c.problem.isEmpty());
        EXPECT_EQ(opened.problem, c.problem);
        EXPECT_EQ(opened.missing, c.missing);
        if (opened.ok())
            EXPECT_EQ(opened.file->readAll(), c.read);
    }
    fifo.stop();
    EXPECT_FALSE(fifo.waited());
}
