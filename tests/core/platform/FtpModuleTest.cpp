/*
 * Checks FtpModule's helpers and the listing parser without any server, using fixed inputs and
 * expected outputs. It covers byte counts formatted for display, joining and splitting remote
 * paths, and which names count as text files. It also covers which strings may go into an FTP
 * command or serve as a local file name. Line-end conversion is tested with state kept between
 * blocks. Unix, DOS and MLSD directory listings are parsed into FtpListItem values, and lines
 * whose names would act as paths are dropped.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "core/platform/FtpListing.h"
#include "core/platform/FtpModule.h"

namespace {

TEST(FtpModule, FormatBytes) {
    // The expected strings use a comma for thousands and a dot for decimals, so the default locale
    // is pinned to US English here and set back to the system locale at the end. A failing EXPECT
    // does not return early, so the reset always runs.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The table traces the unit steps. Below 1024 the figure is whole bytes with grouping (1023
    // gives "1,023B"). From 1024 it is whole kilobytes: 1048575 / 1024 is 1023.999 and shows as
    // "1023K", not rounded up to 1024K. From 1048576 it is megabytes with one decimal. 5e9 /
    // 1073741824 is about 4.66, shown as "4.7GB".
    const struct {
        double bytes;
        const char *text;
    } cases[] = {{0, "0B"},          {512, "512B"},         {1000, "1,000B"},   {1023, "1,023B"},
                 {1024, "1K"},       {2048, "2K"},          {1048575, "1023K"}, {1048576, "1.0MB"},
                 {1572864, "1.5MB"}, {1073741824, "1.0GB"}, {5e9, "4.7GB"}};
    // Each check streams its byte count into the failure message, so a mismatch names the input.
    for (const auto &c : cases)
        EXPECT_EQ(FtpModule::FormatBytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    QLocale::setDefault(QLocale::system());
}

TEST(FtpModule, RemotePaths) {
    // An empty directory and "/" both give "/name". A trailing slash on the directory is not
    // doubled. A name that already starts with "/" is taken as absolute and replaces the
    // directory.
    EXPECT_EQ(FtpModule::JoinRemote(QStringLiteral("/"), QStringLiteral("index.htm")), "/index.htm");
    EXPECT_EQ(FtpModule::JoinRemote(QString(), QStringLiteral("index.htm")), "/index.htm");
    EXPECT_EQ(FtpModule::JoinRemote(QStringLiteral("/pub"), QStringLiteral("a.htm")), "/pub/a.htm");
    EXPECT_EQ(FtpModule::JoinRemote(QStringLiteral("/pub/"), QStringLiteral("a.htm")), "/pub/a.htm");
    EXPECT_EQ(FtpModule::JoinRemote(QStringLiteral("/pub"), QStringLiteral("/abs")), "/abs");

    const QString cur = QStringLiteral("/home/me");
    // An absolute path loses its last component, a trailing slash is ignored, and the result never
    // goes above "/". A relative path is resolved against the second argument: "pool" yields cur
    // itself and "a/b" yields "/home/me/a".
    EXPECT_EQ(FtpModule::ParentDirectory(QStringLiteral("/public_html"), cur), "/");
    EXPECT_EQ(FtpModule::ParentDirectory(QStringLiteral("/public_html/pool/"), cur), "/public_html");
    EXPECT_EQ(FtpModule::ParentDirectory(QStringLiteral("/"), cur), "/");
    EXPECT_EQ(FtpModule::ParentDirectory(QStringLiteral("pool"), cur), cur);
    EXPECT_EQ(FtpModule::ParentDirectory(QStringLiteral("a/b"), cur), "/home/me/a");
    // RemoteName ignores a trailing slash in the same way and returns the last component.
    EXPECT_EQ(FtpModule::RemoteName(QStringLiteral("/a/b/")), "b");
}

TEST(FtpModule, TextNamesAndSafeNames) {
    // Text names are matched by their last extension, case-insensitively ("styles.CSS"), and a
    // bare "txt" is accepted. "README" has no extension. "a.htm.gz" and "htm.png" end in other
    // extensions, so they are not text.
    for (const char *name : {"index.htm", "styles.CSS", "a.b.php3", "txt", "x.rb", "readme.txt"})
        EXPECT_TRUE(FtpModule::IsTextName(QString::fromLatin1(name))) << name;
    for (const char *name : {"logo.gif", "a.htm.gz", "README", "data.xls", "htm.png"})
        EXPECT_FALSE(FtpModule::IsTextName(QString::fromLatin1(name))) << name;

    // CR, LF and NUL are refused because they would let a name end one FTP command and start
    // another, such as DELE. Spaces and parentheses are fine.
    EXPECT_FALSE(FtpModule::IsSafeCommandText(QStringLiteral("a\r\nDELE b")));
    EXPECT_FALSE(FtpModule::IsSafeCommandText(QStringLiteral("a\nb")));
    EXPECT_FALSE(FtpModule::IsSafeCommandText(QString(QChar(0))));
    EXPECT_TRUE(FtpModule::IsSafeCommandText(QStringLiteral("/pub/Pick Summary (1).htm")));
    // Refused: empty names, the dot entries, any slash or backslash, and control characters such
    // as tab. Leading dots alone do not make a name unsafe.
    for (const char *name : {"", ".", "..", "../x", "a/b", "a\\b", "a\tb"})
        EXPECT_FALSE(FtpModule::IsSafeLocalName(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(FtpModule::IsSafeLocalName(QStringLiteral("..x")));
    EXPECT_TRUE(FtpModule::IsSafeLocalName(QStringLiteral(".htaccess")));
}

TEST(FtpModule, LineEndsAcrossBlocks) {
    // LineEnds keeps state between calls. A CR at the end of one block is held until the next
    // block shows whether an LF follows, so "b\r" followed by "\nc" gives one CRLF, not two. Each
    // bare LF becomes CRLF on the way up.
    FtpModule::LineEnds up;
    QByteArray wire = up.toNetwork("a\nb\r");
    wire += up.toNetwork("\nc\n\n");
    EXPECT_EQ(wire, QByteArray("a\r\nb\r\nc\r\n\r\n"));
    // On the way down CRLF collapses to LF while a lone CR stays, as in "c\rd". The block's final
    // "\r" is held back and only released by finish(), so finish() must follow the last block.
    FtpModule::LineEnds down;
    QByteArray local = down.toLocal("a\r\nb\r");
    local += down.toLocal("\nc\rd\r");
    local += down.finish();
    EXPECT_EQ(local, QByteArray("a\nb\nc\rd\r"));
}

TEST(FtpListParser, ReadsUnixDosAndMlsdListings) {
    // A fixed "now" gives Unix lines that show a time instead of a year a predictable year.
    const QDateTime now(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC);
    // The "total" line is skipped and names may contain spaces. A symlink's " -> target" is cut
    // from its name. The FIFO entry is kept, with an empty Type().
    const QByteArray unix = "total 12\r\n"
                            "drwxr-xr-x    2 web      web          4096 Mar 14 12:00 public html\r\n"
                            "-rw-r--r--    1 web      web          1023 Jan  2  2023 index.htm\r\n"
                            "lrwxrwxrwx    1 web      web            11 Dec 30 09:15 current -> 2024\r\n"
                            "prw-r--r--    1 web      web             0 Mar 14 12:00 fifo\r\n";
    const QList<FtpListItem> u = FtpListParser::parse(unix, QStringLiteral("/www"), false, now);
    ASSERT_EQ(u.size(), 4);
    EXPECT_EQ(u[0].Name, "public html");
    EXPECT_TRUE(u[0].IsDirectory());
    EXPECT_EQ(u[0].Path, "/www/public html");
    EXPECT_EQ(u[0].LastModified, QDateTime(QDate(2024, 3, 14), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(u[1].Size, 1023);
    EXPECT_EQ(u[1].LastModified.date(), QDate(2023, 1, 2));
    EXPECT_TRUE(u[2].IsLink());
    EXPECT_EQ(u[2].Name, "current");
    EXPECT_EQ(u[2].LastModified.date(), QDate(2023, 12, 30)); // a date ahead of now is last year's
    EXPECT_EQ(u[3].Type(), QString());

    // DOS lines use MM-DD-YY with a 12-hour clock: "98" becomes 1998, "24" becomes 2024, and
    // "<DIR>" marks a directory.
    const QByteArray dos = "03-14-24  12:30PM       <DIR>          pool\r\n"
                           "11-02-98  08:05AM                 2048 logo.gif\r\n";
    const QList<FtpListItem> d = FtpListParser::parse(dos, QStringLiteral("/"), false, now);
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].IsDirectory());
    EXPECT_EQ(d[0].LastModified, QDateTime(QDate(2024, 3, 14), QTime(12, 30), Qt::UTC));
    EXPECT_EQ(d[1].Path, "/logo.gif");
    EXPECT_EQ(d[1].Size, 2048);
    EXPECT_EQ(d[1].LastModified.date(), QDate(1998, 11, 2));

    // Fact names are matched case-insensitively ("Type=") and OS.unix=slink marks a link. The name
    // is everything after the space that ends the facts, so "a b.htm" keeps its space, and the "."
    // entry is kept as an item.
    const QByteArray mlsd = "type=cdir;modify=20240314120000; .\r\n"
                            "type=dir;modify=20240314120000;perm=el; sub dir\r\n"
                            "type=file;size=1048576;modify=20240101000000; a b.htm\r\n"
                            "Type=OS.unix=slink:/x;size=1; link\r\n";
    const QList<FtpListItem> m = FtpListParser::parse(mlsd, QStringLiteral("/p"), true);
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0].Name, ".");
    EXPECT_EQ(m[1].Type(), "Directory");
    EXPECT_EQ(m[2].Name, "a b.htm");
    EXPECT_EQ(m[2].Size, 1048576);
    EXPECT_TRUE(m[3].IsLink());

    FtpListing listing;
    listing.items = m;
    EXPECT_EQ(listing.VisibleFiles().Count(), 3);
}

TEST(FtpListParser, DropsNamesThatWouldActAsPaths) {
    // Names containing "..", a slash, or a leading slash would point outside the listed directory
    // once joined to it, so those items are dropped. Lines in no known format are dropped too,
    // which leaves only "ok.htm".
    const QByteArray hostile = "type=file;size=1; ../../etc/passwd\r\n"
                               "type=file;size=1; a/b\r\n"
                               "type=file;size=1; ok.htm\r\n"
                               "-rw-r--r-- 1 u g 5 Mar 14 2024 /abs\r\n"
                               "garbage line\r\n";
    const QList<FtpListItem> items = FtpListParser::parse(hostile, QStringLiteral("/"), false);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].Name, "ok.htm");
}

} // namespace
