/*
 * Checks the pool file container. It is made of a byte cipher driven by a fixed key, a header that
 * identifies the file, an optional CRC-32 check, and a file layer whose writes can be limited
 * through AtomicFile. Cipher tests compare every byte with the add-or-subtract rule. Container
 * tests feed crafted byte strings to ReadContainerBytes. File tests use a temporary folder for
 * each test and check the message shown, that the old file keeps its bytes and that no temporary
 * file stays. The real disk-full tests run the save in a forked child, so a small mount or a file
 * size limit ends with it.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/platform/AtomicFile.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "support/FailingDevice.h"
#include "support/ScriptedPrompter.h"
#include "support/TestPaths.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the gtest ASSERT macros need that; a failed open ends only this helper, not
// the calling test.
void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the bytes before the text: the header, then two bytes the test names call the version,
// then the flag byte; a 15-character header gives 18 bytes.
QByteArray prefix(const QByteArray &header, quint8 hi, quint8 lo, quint8 flag) {
    return header + QByteArray(1, char(hi)) + QByteArray(1, char(lo)) + QByteArray(1, char(flag));
}

TEST(ThCryptCipher, RoundTripsAnyBytesWithAnyKey) {
    QRandomGenerator rng(2014);
    // Lengths around 64, the size EncryptionKey gives a generated key, plus an empty buffer and a
    // long one.
    for (int len : {0, 1, 63, 64, 65, 1000}) {
        QByteArray data(len, Qt::Uninitialized);
        for (char &c : data)
            c = char(rng.bounded(256));
        for (const QByteArray &key : {QByteArray("k"), QByteArray(70, 'z'), ThCrypt::GenerateKey()}) {
            QByteArray buffer = data;
            ThCrypt::Encrypt(buffer, key);
            // Only longer buffers must change; a key byte of 0 leaves its byte as it is, so a very
            // short buffer might not change at all.
            if (len > 16) {
                EXPECT_NE(buffer, data);
            }
            ThCrypt::Decrypt(buffer, key);
            EXPECT_EQ(buffer, data) << len;
        }
    }
}

TEST(ThCryptCipher, OddKeyBytesAddEvenOnesSubtractWithWrap) {
    // A key text of 64 bytes or more is used as it is.
    QByteArray key(64, char(1));
    // Key bytes 1, 4 and 0 act on 0xff, 0x02 and 0x07. 1 is odd, so 0xff + 1 wraps to 0x00. 4 is
    // even, so 0x02 - 4 wraps to 0xfe. 0 is even and leaves 0x07.
    key[1] = char(4);
    key[2] = char(0);
    QByteArray buffer("\xff\x02\x07", 3);
    ThCrypt::Encrypt(buffer, key);
    EXPECT_EQ(buffer, QByteArray("\x00\xfe\x07", 3));
    ThCrypt::Decrypt(buffer, key);
    EXPECT_EQ(buffer, QByteArray("\xff\x02\x07", 3));
}

TEST(ThCryptCipher, EveryByteMovesByItsKeyByteAcrossSlicesAndKeyLengths) {
    // The rule byte by byte: key byte j mod the key's length, added when its
    // low bit is 1 (enciphering) and subtracted otherwise.
    QRandomGenerator random(2014);
    // The lengths include 64 KiB and 200003, which is no multiple of 64, so a rule that broke at a
    // boundary of the data or of the key would show.
    for (const qsizetype length : {qsizetype(1), qsizetype(63), qsizetype(64 * 1024), qsizetype(200003)}) {
        for (const QByteArray &keyText : QList<QByteArray>{QByteArray("pool"), QByteArray(71, 'k')}) {
            QByteArray plain(length, Qt::Uninitialized);
            for (char &c : plain)
                c = char(random.bounded(256));
            // The expected bytes use the expanded key, which the cipher walks through by position.
            const QByteArray key = ThCrypt::EncryptionKey(keyText);
            QByteArray expected = plain;
            for (qsizetype j = 0; j < length; ++j) {
                const quint8 kb = quint8(key.at(j % key.size()));
                // The char cast cuts the sum or difference to one byte, which gives the
                // wrap-around.
                expected[j] = char((kb & 1) ? quint8(expected.at(j)) + kb : quint8(expected.at(j)) - kb);
            }
            QByteArray enciphered = plain;
            ThCrypt::Encrypt(enciphered, keyText);
            ASSERT_EQ(enciphered, expected) << length;
            ThCrypt::Decrypt(enciphered, keyText);
            ASSERT_EQ(enciphered, plain) << length;
        }
    }
}

TEST(ThCryptCipher, KeyIsStableAndSixtyFourBytes) {
    const QByteArray text = ThCrypt::GenerateKey();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LT(text.size(), 64);
    EXPECT_EQ(ThCrypt::EncryptionKey(text).size(), 64);
    // GenerateKey gives the same text on every call, which is what lets a saved pool be opened
    // again.
    EXPECT_EQ(ThCrypt::GenerateKey(), text);
    // A text of 64 bytes is taken unchanged.
    EXPECT_EQ(ThCrypt::EncryptionKey(QByteArray(64, 'a')), QByteArray(64, 'a'));
}

TEST(ThCryptContainer, StartsWithTheHeaderVersionAndFlag) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The text is 33 ASCII characters, so 33 bytes follow the 18-byte prefix: the unchecked
    // container adds nothing after the text.
    ASSERT_TRUE(ThCrypt::WriteContainer(&buffer, QStringLiteral("Application Name\tTallyhouse 2014\r")));
    const QByteArray bytes = buffer.data();
    EXPECT_EQ(bytes.left(18), QByteArray("Tallyhouse 2014\x01\x00\x80", 18));
    EXPECT_EQ(bytes.size(), 18 + 33);
    EXPECT_EQ(ThCrypt::ReadContainerBytes(bytes).text, QStringLiteral("Application Name\tTallyhouse 2014\r"));
}

// A pool written by this program: any change of the key or the format makes
// this fixture unreadable, as it would every pool already saved.
TEST(ThCryptContainer, ReadsTheGoldenPool) {
    // The fixture pair: the container as saved, and its text as UTF-8.
    const QByteArray bytes = readAll(TestPaths::dataFile("store/golden.thl"));
    ASSERT_FALSE(bytes.isEmpty());
    const auto r = ThCrypt::ReadContainerBytes(bytes);
    ASSERT_EQ(r.status, ThCrypt::ReadResult::Status::Text);
    EXPECT_EQ(r.text.toUtf8(), readAll(TestPaths::dataFile("store/golden.txt")));
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    // Writing the text again must rebuild the very same bytes, so the writer still uses the same
    // header, flag and key.
    ThCrypt::WriteContainer(&again, r.text);
    EXPECT_EQ(again.data(), bytes);
}

TEST(ThCryptContainer, HeaderAndVersionRules) {
    using S = ThCrypt::ReadResult::Status;
    const QByteArray text("k\tv\r");
    struct Case {
        QByteArray bytes;
        S status;
        QString result;
    };
    QByteArray enciphered = text;
    ThCrypt::Encrypt(enciphered, ThCrypt::GenerateKey());
    // The header is compared without regard to case, and a header ending in 2011 reads too. A
    // first version byte of 7 still reads, while 0 with 255 and 128 with 0 are refused. With flag
    // 128 the rest is deciphered; with 0, 1 and 255 it is taken as plain text. A prefix with
    // nothing after it reads as an empty text.
    const Case cases[] = {
        {prefix("Tallyhouse 2011", 1, 0, 128) + enciphered, S::Text, "k\tv\r"},
        {prefix("TALLYHOUSE 2014", 1, 0, 128) + enciphered, S::Text, "k\tv\r"},
        {prefix("Tallyhouse 2014", 7, 0, 128) + enciphered, S::Text, "k\tv\r"},
        {prefix("Tallyhouse 2014", 0, 255, 128) + enciphered, S::NotAContainer, {}},
        {prefix("Tallyhouse 2014", 128, 0, 128) + enciphered, S::NotAContainer, {}},
        {prefix("Tallyhouse 2014", 1, 0, 0) + text, S::Text, "k\tv\r"},
        {prefix("Tallyhouse 2014", 1, 0, 1) + text, S::Text, "k\tv\r"},
        {prefix("Tallyhouse 2014", 1, 0, 255) + text, S::Text, "k\tv\r"},
        {prefix("Tallyhouse 2014", 1, 0, 128), S::Text, ""},
        {prefix("Tallyhose  2014", 1, 0, 128) + enciphered, S::NotAContainer, {}},
        {QByteArray("Pool Title\tx\r"), S::NotAContainer, {}},
        {QByteArray(), S::NotAContainer, {}},
    };
    for (const Case &c : cases) {
        const auto r = ThCrypt::ReadContainerBytes(c.bytes);
        // The hex of the first 18 bytes names the failing case.
        EXPECT_EQ(r.status, c.status) << c.bytes.left(18).toHex().constData();
        if (c.status == S::Text) {
            EXPECT_EQ(r.text, c.result);
        } else {
            EXPECT_EQ(r.text, QString::fromUtf8(c.bytes)); // the whole file, to be read as plain text
        }
    }
}

TEST(ThCryptContainer, DamagedContainersAreRefused) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ThCrypt::WriteContainer(&buffer, QStringLiteral("Name\tJos\u00e9 \u00fcber \u4e2d\u6587\r"));
    const QByteArray good = buffer.data();
    const QByteArray damaged[] = {
        good.left(12),                           // header cut short
        good.left(17),                           // no flag
        good.left(good.size() - 2),              // cut inside a multi-byte character
        QByteArray(good).replace(20, 1, "\x00"), // a byte changed
    };
    for (const QByteArray &bytes : damaged) {
        const auto r = ThCrypt::ReadContainerBytes(bytes);
        // Every kind of damage gives the same message and no text.
        EXPECT_EQ(r.status, ThCrypt::ReadResult::Status::Unreadable) << bytes.size();
        EXPECT_EQ(r.message, "File could not opened\n\nFile may be corrupted or is not the right format.");
        EXPECT_TRUE(r.text.isEmpty());
    }
}

// Every container written now ends in its check: it reads back exactly, and
// no cut and no single changed bit anywhere reads as a text.
TEST(ThCryptContainer, TheCheckRefusesEveryCutAndEveryChangedBit) {
    // The texts cover an empty text, a single line, a missing final CR and multi-byte UTF-8.
    const QString texts[] = {QString(), QStringLiteral("k\tv\r"), QStringLiteral("k\tv"),
                             QStringLiteral("Name\tJos\u00e9 \u4e2d\rPick\t27\r")};
    for (const QString &text : texts) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ThCrypt::WriteCheckedContainer(&buffer, text));
        const QByteArray good = buffer.data();
        // The checked form differs from the plain one in the second version byte.
        EXPECT_EQ(good.left(18), QByteArray("Tallyhouse 2014\x01\x01\x80", 18));
        const ThCrypt::ReadResult whole = ThCrypt::ReadContainerBytes(good);
        ASSERT_EQ(whole.status, ThCrypt::ReadResult::Status::Text);
        EXPECT_TRUE(whole.checked);
        EXPECT_EQ(whole.text, text);
        // Every shorter prefix, from empty up to all but the last byte, must fail.
        for (qsizetype cut = 0; cut < good.size(); ++cut)
            EXPECT_NE(ThCrypt::ReadContainerBytes(good.left(cut)).status, ThCrypt::ReadResult::Status::Text)
                << text.toStdString() << " cut at " << cut;
        // Every single-bit change: 8 for each byte, across prefix, text and check.
        for (qsizetype at = 0; at < good.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray changed = good;
                changed[at] = char(quint8(changed.at(at)) ^ (1u << bit));
                const ThCrypt::ReadResult r = ThCrypt::ReadContainerBytes(changed);
                EXPECT_NE(r.status, ThCrypt::ReadResult::Status::Text)
                    << text.toStdString() << " bit " << bit << " of byte " << at;
                // A change inside the first 18 bytes may instead make the file no container at
                // all, so only changes past the prefix must give the damaged explanation.
                if (r.status == ThCrypt::ReadResult::Status::Unreadable && at >= 18) {
                    EXPECT_EQ(r.explanation, ThCrypt::fileDamagedExplanation());
                }
            }
        }
    }
    // Files of earlier editions carry no check and read as before.
    QBuffer earlier;
    earlier.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ThCrypt::WriteContainer(&earlier, QStringLiteral("k\tv\r")));
    const ThCrypt::ReadResult r = ThCrypt::ReadContainerBytes(earlier.data());
    EXPECT_EQ(r.status, ThCrypt::ReadResult::Status::Text);
    // A container without a check reads with checked false.
    EXPECT_FALSE(r.checked);
    EXPECT_EQ(r.text, QStringLiteral("k\tv\r"));
}

// The CRC-32 of zip and PNG.
TEST(ThCryptContainer, Crc32IsTheStandardOne) {
    // The published check value of the standard CRC-32 for the nine ASCII digits.
    EXPECT_EQ(ThCrypt::crc32(QByteArrayView("123456789")), 0xCBF43926u);
    EXPECT_EQ(ThCrypt::crc32(QByteArrayView("")), 0u);
    // The second argument carries on a running CRC, so the CRC of two pieces equals the CRC of the
    // whole.
    EXPECT_EQ(ThCrypt::crc32(QByteArrayView("56789"), ThCrypt::crc32(QByteArrayView("1234"))), 0xCBF43926u);
}

// Each test gets a new temporary folder and a new prompter; path names a file inside that folder.
class ThCryptFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString path(const char *name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
};

TEST_F(ThCryptFiles, SaveAndOpen) {
    // The text holds a literal ^CR next to a real CR, and both must come back unchanged.
    const QString text = QStringLiteral("a\tb\rc\td^CR\r");
    ASSERT_TRUE(ThCrypt::EncryptFile(text, path("pool.thl"), prompter));
    const auto r = ThCrypt::DecryptFile(path("pool.thl"), prompter);
    EXPECT_EQ(r.status, ThCrypt::ReadResult::Status::Text);
    EXPECT_EQ(r.text, text);
    // A good save and open show no dialog.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ThCryptFiles, MissingFileIsSaid) {
    const auto r = ThCrypt::DecryptFile(path("nothing.thl"), prompter);
    EXPECT_EQ(r.status, ThCrypt::ReadResult::Status::Missing);
    EXPECT_EQ(prompter.lastMessage(), "File does not exist");
}

TEST_F(ThCryptFiles, DamagedFileIsSaidAndLeftAlone) {
    // A valid prefix with flag 128, followed by three bytes that must not read as a text.
    const QByteArray bytes = prefix("Tallyhouse 2014", 1, 0, 128) + QByteArray("\xff\xfe\xfd", 3);
    writeAll(path("bad.thl"), bytes);
    const auto r = ThCrypt::DecryptFile(path("bad.thl"), prompter);
    EXPECT_EQ(r.status, ThCrypt::ReadResult::Status::Unreadable);
    EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileUnreadableMessage());
    // Opening never writes: the damaged bytes are still there.
    EXPECT_EQ(readAll(path("bad.thl")), bytes);
}

TEST_F(ThCryptFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(ThCrypt::EncryptFile(QStringLiteral("v\t1\r"), path("pool.thl"), prompter));
    const QByteArray before = readAll(path("pool.thl"));

    // A folder that does not exist: nothing can be created there.
    EXPECT_FALSE(ThCrypt::EncryptFile(QStringLiteral("v\t2\r"), path("missing/pool.thl"), prompter));
    // The save into a folder that does not exist fails, and the explanation names the cause.
    EXPECT_EQ(prompter.lastMessage(),
              "File could not be created.\n\nChoose File --> Save As and select a folder "
              "which has read/write permissions.");
    EXPECT_TRUE(prompter.shown().last().explanation.contains(QStringLiteral("does not exist")))
        << prompter.shown().last().explanation.toStdString();
    // The target is a folder: the finished file cannot take its place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.thl"));
    // Failing here must not touch the pool saved earlier in the same folder.
    EXPECT_FALSE(ThCrypt::EncryptFile(QStringLiteral("v\t2\r"), path("taken.thl"), prompter));
    EXPECT_EQ(readAll(path("pool.thl")), before);
    // The folder taken.thl is not a file, so only the earlier pool may appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pool.thl"}); // no temporary left
}

TEST_F(ThCryptFiles, FolderInsteadOfAFileIsUnreadable) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.thl"));
    // A folder reads as unreadable, not as missing.
    EXPECT_EQ(ThCrypt::DecryptFile(path("folder.thl"), prompter).status,
              ThCrypt::ReadResult::Status::Unreadable);
    EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileUnreadableMessage());
}

TEST_F(ThCryptFiles, ReadOnlyFolderKeepsTheOldFile) {
    // The superuser can write in read-only folders, so the failure under test could not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(ThCrypt::EncryptFile(QStringLiteral("v\t1\r"), path("pool.thl"), prompter));
    const QByteArray before = readAll(path("pool.thl"));
    // Read and search only: the old file can still be read, but nothing can be created or replaced
    // in the folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool saved = ThCrypt::EncryptFile(QStringLiteral("v\t2\r"), path("pool.thl"), prompter);
    // Write permission comes back before any check, so the temporary folder can still be removed
    // if a check fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileNotCreatedMessage());
    EXPECT_EQ(readAll(path("pool.thl")), before);
}

TEST_F(ThCryptFiles, AWriteFailingAtTheSamePathKeepsTheOldFileAndNamesTheCause) {
    ASSERT_TRUE(ThCrypt::EncryptFile(QStringLiteral("v\t1\r"), path("pool.thl"), prompter));
    const QByteArray before = readAll(path("pool.thl"));
    // The disk fills up at the header, inside it, and in the middle of the text.
    for (qint64 limit : {0, 5, 40}) {
        // The limit is global, so it is lifted right after the save; the checks, the next round
        // and later tests then write freely.
        AtomicFile::setWriteLimitForTests(limit);
        const bool saved =
            ThCrypt::EncryptFile(QStringLiteral("v\t2\r") + QString(200, u'x'), path("pool.thl"), prompter);
        AtomicFile::setWriteLimitForTests(-1);
        EXPECT_FALSE(saved) << limit;
        // Each failure reports the same message, with a disk-full explanation that names the file.
        EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileNotCreatedMessage(true)) << limit;
        EXPECT_EQ(prompter.shown().last().explanation,
                  QStringLiteral("\"pool.thl\" could not be written: the disk is full."));
        EXPECT_EQ(readAll(path("pool.thl")), before) << limit;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pool.thl"}) << limit;
    }
    // Once the limit is gone, a save at the same path succeeds and replaces the old bytes.
    EXPECT_TRUE(ThCrypt::EncryptFile(QStringLiteral("v\t3\r"), path("pool.thl"), prompter));
    EXPECT_NE(readAll(path("pool.thl")), before);
}

// What a save reported in a child process, where a small disk or a file
// size limit stays: "skip" when the child could not set it up.
QMap<QString, QString> saveInChild(const std::function<bool(const QString &folder)> &setUp,
                                   const QString &folder) {
    // The pipe carries the child's results back to the parent, because the child's memory is its
    // own.
    int fds[2];
    if (::pipe(fds) != 0)
        return {{"skip", "no pipe"}};
    // The set-up runs only in the child, so a mount or a file size limit never reaches the test
    // process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        QMap<QString, QString> out;
        if (!setUp(folder)) {
            // errno still holds the cause left by the set-up call that failed.
            out["skip"] = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            ScriptedPrompter prompter;
            const QString file = QDir(folder).filePath("pool.thl");
            out["old saved"] = ThCrypt::EncryptFile("v\t1\r", file, prompter) ? "yes" : "no";
            const QByteArray before = readAll(file);
            // The old file is saved first while it still fits; then 200000 characters, more than
            // the 64 KB either set-up allows.
            const bool saved = ThCrypt::EncryptFile("v\t2\r" + QString(200000, u'x'), file, prompter);
            out["saved"] = saved ? "yes" : "no";
            out["message"] = prompter.lastMessage();
            out["explanation"] = prompter.shown().isEmpty() ? QString() : prompter.shown().last().explanation;
            out["old kept"] = readAll(file) == before ? "yes" : "no";
            // Hidden files are listed too, so a leftover temporary file shows up whatever its
            // name.
            out["files"] = QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u',');
        }
        QByteArray bytes;
        // Each pair is written as key, 0x1f, value, 0x1e, all in UTF-8.
        for (auto it = out.cbegin(); it != out.cend(); ++it)
            bytes += (it.key() + u'\x1f' + it.value() + u'\x1e').toUtf8();
        // The whole result goes out in one write; the child then leaves through _exit, which skips
        // the test framework's exit handlers.
        [[maybe_unused]] const ssize_t n = ::write(fds[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    // Reads until end of file, which comes when the child exits; the parent closed its own write
    // end first, or the read would never see it.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fds[0]);
    // Reaps the child; its exit status is not used.
    int status = 0;
    ::waitpid(pid, &status, 0);
    QMap<QString, QString> out;
    // Splits the records back into the map; a section with only a start keeps a value that
    // contains 0x1f.
    for (const QString &pair : QString::fromUtf8(bytes).split(u'\x1e', Qt::SkipEmptyParts))
        out[pair.section(u'\x1f', 0, 0)] = pair.section(u'\x1f', 1);
    // An empty map means the child ended before writing, so the case is skipped, not failed.
    if (out.isEmpty())
        out["skip"] = "the child reported nothing";
    return out;
}

// A disk that really fills up, not a test device: the save says the disk is
// full, and the old file stays with no temporary file left beside it.
TEST(ThCryptDiskFull, ARealFullDiskIsSaidAndKeepsTheOldFile) {
    struct Case {
        const char *what;
        std::function<bool(const QString &folder)> setUp;
    };
    // Two ways to make writes really fail. The first is a 64 KiB tmpfs mounted over the folder in
    // a private mount namespace, with mounts made private recursively so the new mount is not
    // passed on to other namespaces. The second is a 64 KiB file size limit with SIGXFSZ ignored,
    // so an oversize write fails with an error instead of ending the child.
    const Case cases[] = {
        {"a 64 KB file system",
         [](const QString &folder) {
             // In a mount namespace of its own the mount ends with the child.
             return ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
         }},
        {"a 64 KB file size limit",
         [](const QString &) {
             ::signal(SIGXFSZ, SIG_IGN);
             // Soft and hard limits are both 64 KiB.
             const rlimit limit{64 * 1024, 64 * 1024};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
    };
    int ran = 0;
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QMap<QString, QString> out = saveInChild(c.setUp, dir.path());
        // A case the machine cannot set up, for lack of privileges for example, is printed and
        // skipped.
        if (out.contains("skip")) {
            std::cout << c.what << " not tried: " << out["skip"].toStdString() << std::endl;
            continue;
        }
        ++ran;
        // Values become std::string so that failures print readable text.
        const auto said = [&out](const char *key) { return out.value(key).toStdString(); };
        EXPECT_EQ(said("old saved"), "yes") << c.what;
        EXPECT_EQ(said("saved"), "no") << c.what;
        EXPECT_EQ(said("message"), ThCrypt::fileNotCreatedMessage(true).toStdString()) << c.what;
        EXPECT_EQ(said("explanation"), "\"pool.thl\" could not be written: the disk is full.") << c.what;
        EXPECT_EQ(said("old kept"), "yes") << c.what;
        // Only the old pool remains, with no temporary file beside it.
        EXPECT_EQ(said("files"), "pool.thl") << c.what;
    }
    // The test counts as skipped only when neither case ran.
    if (ran == 0)
        GTEST_SKIP() << "neither a small file system nor a file size limit could be set up";
}

TEST(ThCryptContainer, DeviceFailingMidWayIsReported) {
    // The failure points 0, 10, 18 and 40 fall before, inside and at the end of the 18-byte
    // prefix, and in the text.
    for (qint64 n : {0, 10, 18, 40}) {
        FailingDevice device(n);
        QString error;
        EXPECT_FALSE(ThCrypt::WriteContainer(&device, QString(100, QLatin1Char('x')), &error)) << n;
        // Each failure comes with an error text.
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
