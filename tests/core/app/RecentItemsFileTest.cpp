/*
 * Tests the binary recent items file: serialize and parse of a path list, how damaged data is
 * handled, the limit of 15 entries read, and save and load in the application data folder. The
 * entry helper builds a record byte by byte, so the tests pin down the exact layout rather than
 * only round trips. Lists are newest first in memory, while the bytes hold the oldest record
 * first.
 */
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>

#include "core/app/RecentItemsFile.h"
#include "core/platform/AppPaths.h"

namespace {

// Builds one record: one name-length byte, the name, a big-endian 32-bit reference length, then
// the reference. refLength overrides the stored length to forge damaged records. For example,
// entry("a.thl", "/pools/a.thl") is 1 + 5 + 4 + 12 = 22 bytes.
QByteArray entry(const QByteArray &name, const QByteArray &ref,
                 std::optional<qint32> refLength = std::nullopt) {
    QByteArray out;
    out += char(name.size());
    out += name;
    char len[4];
    qToBigEndian<qint32>(refLength.value_or(qint32(ref.size())), len);
    out += QByteArray(len, 4);
    out += ref;
    return out;
}

const QStringList kThree = {"/pools/c.thl", "/pools/b.thl", "/pools/a.thl"}; // newest first

// The first record written is a.thl, the last path of the list, yet parse gives back the
// newest-first order. Empty input gives empty output both ways.
TEST(RecentItemsFile, RoundTripKeepsOrderAndWritesOldestFirst) {
    const QByteArray bytes = RecentItemsFile::serialize(kThree);
    EXPECT_TRUE(bytes.startsWith(entry("a.thl", "/pools/a.thl")));
    EXPECT_EQ(RecentItemsFile::parse(bytes), kThree);
    EXPECT_TRUE(RecentItemsFile::serialize({}).isEmpty());
    EXPECT_TRUE(RecentItemsFile::parse({}).isEmpty());
}

// Each damaged tail follows two good records, and parse must still return those two, newest first,
// and nothing from the tail.
TEST(RecentItemsFile, DamagedDataKeepsTheEntriesBeforeTheDamage) {
    const QByteArray good = entry("a.thl", "/pools/a.thl") + entry("b.thl", "/pools/b.thl");
    const QStringList before = {"/pools/b.thl", "/pools/a.thl"};
    // Cuts of the 22-byte c.thl record: 3 bytes stop inside the name, 8 inside the four length
    // bytes (after 1 + 5), and 15 five bytes into the reference.
    struct Case {
        const char *what;
        QByteArray tail;
    } cases[] = {
        {"truncated inside the name", entry("c.thl", "/pools/c.thl").left(3)},
        {"truncated inside the length", entry("c.thl", "/pools/c.thl").left(8)},
        {"truncated inside the reference", entry("c.thl", "/pools/c.thl").left(15)},
        {"reference length past the end", entry("c.thl", "/pools/c.thl", 4000)},
        {"absurd reference length", entry("c.thl", "/pools/c.thl", 0x7fffffff)},
        {"negative reference length", entry("c.thl", "/pools/c.thl", -5)},
        {"zero reference length", entry("c.thl", "")},
        {"name length past the end", QByteArray(1, char(200)) + "abc"},
        {"reference that is not a path", entry("c.thl", "not a path")},
        {"a resource path, not the disk's", entry("c.thl", ":/pools/c.thl")},
        {"a resource path that cleans to a relative one", entry("c.thl", ":home/../c.thl")},
        {"one stray byte", QByteArray(1, '\x01')},
    };
    // Damage covers short reads, lengths past the data or negative or zero lengths, a reference
    // that is not an absolute disk path, and a resource path starting with a colon.
    for (const Case &c : cases)
        EXPECT_EQ(RecentItemsFile::parse(good + c.tail), before) << c.what;
}

// Forty records are written oldest first, p0 to p39. parse keeps the last 15, from p39 down to
// p25, newest first.
TEST(RecentItemsFile, AtMostTheFifteenNewestAreRead) {
    QByteArray bytes;
    for (int i = 0; i < 40; ++i)
        bytes += entry("p.thl", QStringLiteral("/pools/p%1.thl").arg(i).toUtf8());
    const QStringList paths = RecentItemsFile::parse(bytes);
    ASSERT_EQ(paths.size(), 15);
    EXPECT_EQ(paths.first(), QStringLiteral("/pools/p39.thl"));
    EXPECT_EQ(paths.last(), QStringLiteral("/pools/p25.thl"));
}

// The file name (300 x plus .thl, 304 characters) does not fit a one-byte length, yet the full
// path comes back, as does a path with accented letters.
TEST(RecentItemsFile, LongNamesAreCutAndNonAsciiPathsSurvive) {
    const QString longPath =
        QStringLiteral("/pools/") + QString(300, QLatin1Char('x')) + QStringLiteral(".thl");
    const QString accented = QStringLiteral("/pools/Pool de l'\u00e9t\u00e9.thl");
    EXPECT_EQ(RecentItemsFile::parse(RecentItemsFile::serialize({accented, longPath})),
              QStringList({accented, longPath}));
}

// Works on the real application data folder. A missing file loads as an empty list, the file sits
// under "Tallyhouse 2014", and saving an empty list leaves a zero-length file.
TEST(RecentItemsFile, SaveAndLoadUseTheApplicationFolder) {
    ASSERT_FALSE(AppPaths::applicationDataFolder(true).isEmpty());
    QFile::remove(RecentItemsFile::filePath());
    EXPECT_TRUE(RecentItemsFile::load().isEmpty());
    ASSERT_TRUE(RecentItemsFile::save(kThree));
    EXPECT_TRUE(RecentItemsFile::filePath().endsWith(
        QStringLiteral("Tallyhouse 2014/com.vellumark.tallyhousemacapp.recentitems")));
    EXPECT_EQ(RecentItemsFile::load(), kThree);
    ASSERT_TRUE(RecentItemsFile::save({}));
    EXPECT_EQ(QFile(RecentItemsFile::filePath()).size(), 0);
}

} // namespace
