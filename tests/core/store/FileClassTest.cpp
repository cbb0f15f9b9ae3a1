/*
 * Exercises the key/value store through its text form, its typed getters and setters, its progress
 * reporting and its binding to a file on disk. Most tests build a store from text with no progress
 * object, or start empty, then read values back or compare the text it writes. The text form is
 * one key, a tab and a value per record, each ending in a CR, with control characters written as
 * caret markers. The fixture tests use a temporary folder and a scripted prompter, so any message
 * the store shows is recorded rather than displayed.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "support/FailingDevice.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"

namespace {

// Builds a store from in-memory text with no progress object, so nothing is reported while
// reading.
FileClass fromText(const QString &text) {
    return FileClass(text, nullptr);
}

// A line with no tab or with two tabs is dropped whole, so "b" is absent. An empty key or an empty
// value still makes a pair.
TEST(FileClassText, LinesNeedExactlyOneTab) {
    const FileClass fc = fromText(QStringLiteral("a\t1\rno tab here\rb\t2\tthree\r\tempty key\rc\t\rd\t4"));
    EXPECT_EQ(fc.Keys(), QStringList({"a", "", "c", "d"}));
    EXPECT_EQ(fc.GetString("a", "x"), "1");
    EXPECT_EQ(fc.GetString("", "x"), "empty key");
    EXPECT_EQ(fc.GetString("c", "x"), "");  // present and empty
    EXPECT_EQ(fc.GetString("d", "x"), "4"); // last line without CR
    EXPECT_FALSE(fc.HasKey("b"));
}

TEST(FileClassText, EmptyTextAndEmptyStore) {
    EXPECT_EQ(fromText(QString()).Count(), 0);
    // Runs of CRs make empty lines, and they add nothing.
    EXPECT_EQ(fromText(QStringLiteral("\r\ra\t1\r\r")).Keys(), QStringList{"a"}); // empty lines are skipped
    EXPECT_EQ(FileClass().WriteDataString(), QString());
}

// One key in any letter case names one pair, and reading keeps the value of the last line.
TEST(FileClassText, KeysIgnoreLetterCaseAndLaterLineWins) {
    FileClass fc = fromText(QStringLiteral("Pool Title\tfirst\rPOOL TITLE\tsecond\r"));
    EXPECT_EQ(fc.Count(), 1);
    EXPECT_EQ(fc.GetString("pool title", ""), "second");
    fc.SetString("pOOL tITLE", "third");
    // Setting through another spelling replaces the value but keeps the key as first stored.
    EXPECT_EQ(fc.WriteDataString(), QStringLiteral("Pool Title\tthird\r")); // first spelling kept

    // Letters beyond ASCII fold too.
    const struct {
        const char16_t *stored;
        const char16_t *asked;
    } others[] = {{u"Équipe Nom", u"équipe nom"}, {u"ÖL Öffnen", u"öl öFFNEN"}, {u"Σ Title", u"σ title"}};
    // Each case stores one spelling, reads and deletes through another, and must end with no
    // pairs, so deletion folds case too.
    for (const auto &c : others) {
        FileClass other;
        other.SetString(QString::fromUtf16(c.stored), QStringLiteral("v"));
        EXPECT_EQ(other.GetString(QString::fromUtf16(c.asked), ""), "v")
            << QString::fromUtf16(c.stored).toStdString();
        other.DeletePref(QString::fromUtf16(c.asked));
        EXPECT_EQ(other.Count(), 0);
    }
}

TEST(FileClassText, LfLineEndsAloneAreNotLines) {
    // Removing the LFs leaves a single line holding three tabs, which is not a valid pair, so
    // nothing is read.
    EXPECT_EQ(fromText(QStringLiteral("a\t1\nb\t2\nc\t3\n").remove(QChar(10))).Count(), 0);
}

TEST(FileClassText, ControlCharactersAreEscapedAndComeBack) {
    FileClass fc;
    const QString value = QStringLiteral("line1\r\nline2\tcol \u00e9\u00fc\u4e2d\U0001F3C0");
    fc.SetString("k", value);
    const QString text = fc.WriteDataString();
    // CR, LF and tab become ^CR, ^LF and ^TAB when written. Other characters, including ones
    // beyond the BMP, are written unchanged.
    EXPECT_EQ(text, QStringLiteral("k\tline1^CR^LFline2^TABcol \u00e9\u00fc\u4e2d\U0001F3C0\r"));
    EXPECT_EQ(fromText(text).GetString("k", ""), value);
}

TEST(FileClassText, MarkersReadAsControlCharactersInAnyCase) {
    const FileClass fc = fromText(QStringLiteral("k\ta^tabb^Crc^lFd\r"));
    EXPECT_EQ(fc.GetString("k", ""), QStringLiteral("a\tb\rc\nd"));
    // An absent key gives the default exactly as passed, markers and all.
    EXPECT_EQ(fc.GetString("absent", "x^CRy"), "x^CRy");
}

// Builds 500 values of six random pieces and checks each against three case-insensitive replaces
// done in order.
TEST(FileClassText, MarkersReadLikeReplacingEachKindInTurn) {
    // Any mix of markers, carets and letters reads as replacing "^CR", then
    // "^LF", then "^TAB" (any letter case) over the whole value.
    const QStringList pieces{QStringLiteral("^"),   QStringLiteral("^cr"),  QStringLiteral("^CR"),
                             QStringLiteral("^Lf"), QStringLiteral("^tab"), QStringLiteral("^TA"),
                             QStringLiteral("CR"),  QStringLiteral("x"),    QStringLiteral("^^")};
    // A fixed seed and a fixed step give the same values on every run, so a failure can be
    // repeated.
    quint32 seed = 7;
    for (int round = 0; round < 500; ++round) {
        QString value;
        for (int k = 0; k < 6; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The higher bits of the state pick the piece; the state is advanced before each pick.
            value += pieces.at(int((seed >> 16) % quint32(pieces.size())));
        }
        QString expected = value;
        expected.replace(QLatin1String("^CR"), QStringLiteral("\r"), Qt::CaseInsensitive);
        expected.replace(QLatin1String("^LF"), QStringLiteral("\n"), Qt::CaseInsensitive);
        expected.replace(QLatin1String("^TAB"), QStringLiteral("\t"), Qt::CaseInsensitive);
        const FileClass fc(QStringLiteral("K\t") + value + QStringLiteral("\r"), nullptr);
        // ASSERT stops at the first mismatch and prints the value that caused it.
        ASSERT_EQ(fc.GetString(QStringLiteral("K"), QString()), expected) << value.toStdString();
    }
}

TEST(FileClassScalars, BooleansReadTrueOnlyForTrue) {
    // Only "true" in any letter case reads as true. "1", "yes", an empty value and a leading space
    // all read as false, even when the default is true.
    FileClass fc = fromText(QStringLiteral("a\tTRUE\rb\ttrue\rc\t1\rd\tyes\re\t\rf\t true\r"));
    EXPECT_TRUE(fc.GetBoolean("a", false));
    EXPECT_TRUE(fc.GetBoolean("b", false));
    for (const char *k : {"c", "d", "e", "f"})
        EXPECT_FALSE(fc.GetBoolean(k, true)) << k;
    EXPECT_TRUE(fc.GetBoolean("absent", true));
    // Booleans are written capitalised, as "True" and "False".
    fc.SetBoolean("g", true);
    EXPECT_EQ(fc.GetString("g", ""), "True");
    fc.SetBoolean("g", false);
    EXPECT_EQ(fc.GetString("g", ""), "False");
}

struct NumberCase {
    const char *stored;
    qint32 integer;
    double real;
};

// Each case gives the stored text, the integer read and the real read. The real is the longest
// number at the start of the text. The integer matches that real cut toward zero and held within
// the qint32 range, so "85.7%" gives 85 and "1.5e3x" gives 1500. "1e999" gives 0 for both. "3e"
// reads as 3, since an exponent with no digits is left out.
TEST(FileClassScalars, NumbersAreTheNumberAtTheStart) {
    const NumberCase cases[] = {
        {"42", 42, 42},
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-17", -17, -17},
        {"85.7%", 85, 85.7},
        {"--", 0, 0},
        {" 7", 7, 7},
        {"1.5e3x", 1500, 1500},
        {"-0.25", 0, -0.25},
        {".5", 0, 0.5},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
        {"1e999", 0, 0},
        {"3e", 3, 3},
        {"+8", 8, 8},
    };
    for (const NumberCase &c : cases) {
        // No trailing CR is needed, since the last line is read without one.
        const FileClass fc = fromText(QStringLiteral("n\t") + QString::fromLatin1(c.stored));
        EXPECT_EQ(fc.GetInteger("n", 99), c.integer) << c.stored;
        EXPECT_DOUBLE_EQ(fc.GetDouble("n", 99), c.real) << c.stored;
    }
    // Only a key that is absent gives the default; unreadable text gives 0.
    const FileClass empty;
    EXPECT_EQ(empty.GetInteger("n", 99), 99);
    EXPECT_EQ(empty.GetDouble("n", 2.5), 2.5);
    EXPECT_EQ(empty.GetSingle("n", 1.25f), 1.25f);
}

// Values written and read again must compare equal, extreme doubles and the qint32 limits
// included.
TEST(FileClassScalars, NumbersRoundTripExactly) {
    FileClass fc;
    const double doubles[] = {0.1, -1234.5678, 1e21, 5e-324, 1.0 / 3.0, 100000, -0.0, 2.5};
    const qint32 ints[] = {0, -1, 2147483647, -2147483647 - 1, 67};
    for (double d : doubles) {
        fc.SetDouble("d", d);
        EXPECT_EQ(fromText(fc.WriteDataString()).GetDouble("d", 7), d) << d;
    }
    for (qint32 i : ints) {
        fc.SetInteger("i", i);
        EXPECT_EQ(fromText(fc.WriteDataString()).GetInteger("i", 7), i) << i;
    }
    fc.SetSingle("s", 0.1f);
    // A float is written in its shortest form as a float, so 0.1f gives "0.1", not the longer
    // digits of its double value.
    EXPECT_EQ(fc.GetString("s", ""), "0.1");
    EXPECT_EQ(fc.GetSingle("s", 7), 0.1f);
    fc.SetDouble("d", 100000);
    // Whole doubles are written without an exponent or decimal point.
    EXPECT_EQ(fc.GetString("d", ""), "100000");
}

// A German locale writes 1,5 and reads "1.5" as 15; the store must do neither.
TEST(FileClassScalars, NumbersIgnoreTheLocale) {
    // Saves both the Qt default locale and the C library locale, and restores both at the end.
    // EXPECT failures do not stop the test, so the restore always runs.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *savedC = setlocale(LC_ALL, nullptr);
    const std::string savedCopy = savedC ? savedC : "C";
    setlocale(LC_ALL, "de_DE.UTF-8");
    FileClass fc;
    fc.SetDouble("d", 1234.5);
    fc.SetSingle("s", 0.75f);
    fc.SetInteger("i", -1234567);
    EXPECT_EQ(fc.GetString("d", ""), "1234.5");
    EXPECT_EQ(fc.GetString("s", ""), "0.75");
    EXPECT_EQ(fc.GetString("i", ""), "-1234567");
    const FileClass back = fromText(QStringLiteral("d\t1234.5\ry\t2,5\r"));
    EXPECT_EQ(back.GetDouble("d", 0), 1234.5);
    // The comma ends the number, so "2,5" reads as 2, not as 2.5 or 25.
    EXPECT_EQ(back.GetDouble("y", 0), 2.0);
    setlocale(LC_ALL, savedCopy.c_str());
    QLocale::setDefault(saved);
}

TEST(FileClassScalars, Colors) {
    // A missing part reads as 0, and each part is held within 0 to 255, so "300,-4,12" gives
    // 255,0,12.
    FileClass fc = fromText(QStringLiteral("two\t255,0\rempty\t\rwild\t300,-4,12\r"));
    EXPECT_EQ(fc.GetColor("two", {}), (RgbColor{255, 0, 0}));
    // An empty value is present, so it reads as black and not as the default.
    EXPECT_EQ(fc.GetColor("empty", RgbColor{1, 2, 3}), (RgbColor{0, 0, 0}));
    EXPECT_EQ(fc.GetColor("wild", {}), (RgbColor{255, 0, 12}));
    fc.SetColor("c", RgbColor::fromRgb(0x000066));
    // 0x66 is 102, and colours are written as three decimal parts joined by commas.
    EXPECT_EQ(fc.GetString("c", ""), "0,0,102");
    EXPECT_EQ(fc.GetColor("absent", RgbColor{9, 8, 7}), (RgbColor{9, 8, 7}));
}

TEST(FileClassScalars, DatesKeepTheirSeconds) {
    FileClass fc;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1394900000);
    fc.SetDate("d", when);
    // GetDate also writes the value it found into the passed date, and it returns that date.
    QDateTime target = QDateTime::fromSecsSinceEpoch(5);
    EXPECT_EQ(fc.GetDate("d", target), when);
    EXPECT_EQ(target, when);
    QDateTime untouched = QDateTime::fromSecsSinceEpoch(77);
    // For an absent key the date passed in comes back unchanged.
    EXPECT_EQ(fc.GetDate("absent", untouched), QDateTime::fromSecsSinceEpoch(77));
}

TEST(FileClassScalars, FolderItems) {
    QTemporaryDir dir;
    FileClass fc;
    const QString inFolder = QDir(dir.path()).filePath("pool.thl"); // need not exist
    fc.SetFolderItem("f", inFolder);
    EXPECT_EQ(fc.GetFolderItemNil("f", QString()), inFolder);
    fc.SetString("gone", "/no/such/folder/pool.thl");
    // With the flag true, a path whose folder is missing reads as empty. With the flag false it
    // reads as some non-empty path.
    EXPECT_EQ(fc.GetFolderItem("gone", QString(), true), QString());
    EXPECT_FALSE(fc.GetFolderItem("gone", QString(), false).isEmpty()); // the default folder
    EXPECT_EQ(fc.GetFolderItemNil("absent", QString()), QString());
    // Setting an empty path removes the key.
    fc.SetFolderItem("f", QString());
    EXPECT_FALSE(fc.HasKey("f"));
}

// Each case gives the line count, the expected progress maximum and the expected number of value
// changes. 120 lines give a maximum of 50 and 60 changes, one per two lines. 99 lines give 99
// changes, one per line.
TEST(FileClassProgress, ReadingAdvancesEveryFiftiethOfTheLines) {
    struct Case {
        int lines, maximum, advances;
    };
    for (const Case c : {Case{99, 50, 99}, Case{120, 50, 60}, Case{10, 10, 10}}) {
        QString text;
        for (int i = 0; i < c.lines; ++i)
            text += QStringLiteral("k%1\tv").arg(i) + (i + 1 < c.lines ? "\r" : "");
        RecordingProgress progress;
        FileClass fc(text, &progress, true);
        EXPECT_EQ(fc.Count(), c.lines);
        EXPECT_EQ(progress.labels, QStringList{"Opening File..."});
        EXPECT_EQ(progress.maximum, c.maximum) << c.lines;
        EXPECT_EQ(progress.valueChanges, c.advances) << c.lines;
        EXPECT_TRUE(progress.shown);
        EXPECT_EQ(progress.ended, 1);
    }
}

TEST(FileClassProgress, WritingAdvancesPerPair) {
    // 30 pairs give a maximum of 29 and 30 changes. 100 pairs give a maximum of 50 and 100
    // changes, one per pair.
    for (const auto &[pairs, maximum, advances] : {std::tuple{30, 29, 30}, std::tuple{100, 50, 100}}) {
        FileClass fc;
        for (int i = 0; i < pairs; ++i)
            fc.SetInteger(QStringLiteral("k%1").arg(i), i);
        RecordingProgress progress;
        fc.WriteDataString(&progress);
        EXPECT_EQ(progress.labels, QStringList{"Saving File..."});
        EXPECT_EQ(progress.maximum, maximum);
        EXPECT_EQ(progress.valueChanges, advances);
        EXPECT_EQ(progress.ended, 1);
    }
}

TEST(FileClassProgress, LongLoopsCallTheBackgroundHook) {
    int calls = 0;
    // The hook is cleared right after reading so it cannot count calls from other tests. Three
    // lines give three calls, one per line.
    BackgroundTask::setHook([&calls] { ++calls; });
    FileClass fc(QStringLiteral("a\t1\rb\t2\rc\t3"), nullptr);
    BackgroundTask::setHook({});
    EXPECT_EQ(calls, 3);
}

// Each test gets a fresh temporary folder, removed when the test ends, and a prompter that records
// what would be shown.
class FileClassBoundFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString path(const char *name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
};

TEST_F(FileClassBoundFile, OpeningAMissingFileCreatesItEmpty) {
    FileClass fc;
    ASSERT_TRUE(fc.OpenFile(path("prefs")));
    EXPECT_TRUE(QFile::exists(path("prefs")));
    EXPECT_TRUE(fc.Created());
    // A file just created counts as saved, since it matches the empty store.
    EXPECT_TRUE(fc.Saved);
    EXPECT_EQ(fc.Count(), 0);
    // A file that cannot be created is said, and leaves the store unbound.
    QString error;
    FileClass nowhere;
    // The folder does not exist, so the file cannot be created. The error text names the file.
    EXPECT_FALSE(nowhere.OpenFile(path("no folder/prefs"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("prefs"))) << error.toStdString();
    EXPECT_FALSE(nowhere.Created());
}

TEST_F(FileClassBoundFile, WriteAndReopenKeepsEveryValue) {
    FileClass fc;
    // Create_File binds the store to the path and keeps the two codes as given.
    ASSERT_TRUE(fc.Create_File(path("prefs"), "DOZE", "pref", prompter));
    // The codes are kept for callers; Linux files have none.
    EXPECT_EQ(fc.fileCreatorCode(), "DOZE");
    EXPECT_EQ(fc.fileTypeCode(), "pref");
    EXPECT_EQ(fc.theFile, path("prefs"));
    fc.SetString("Last File Opened 2014", "/home/x/My Pool\u00e9.thl");
    fc.SetString("multi", "a\r\nb\tc");
    fc.SetInteger("Bracket Bkgd Empty", 8);
    ASSERT_TRUE(fc.WriteFile(prompter));
    FileClass back;
    ASSERT_TRUE(back.OpenFile(path("prefs")));
    EXPECT_EQ(back.GetString("Last File Opened 2014", ""), "/home/x/My Pool\u00e9.thl");
    EXPECT_EQ(back.GetString("multi", ""), "a\r\nb\tc");
    EXPECT_EQ(back.GetInteger("Bracket Bkgd Empty", 0), 8);
    // No message was shown during create, write or reopen.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// A value read from a line that ends in more than one CR keeps the CRs before
// the line end; written back and read again it is the same text.
TEST_F(FileClassBoundFile, AValueEndingInCrReadsBackTheSame) {
    // Each case gives the raw bytes of the file and the value the key must hold after reading.
    struct Case {
        const char *what;
        QByteArray line;
        QString value;
    };
    const Case cases[] = {
        {"CR before CR LF", "Last File Opened 2014\t/a\r\r\n", QStringLiteral("/a\r")},
        {"CR before LF", "Last File Opened 2014\t/a\r\n", QStringLiteral("/a")},
        {"two CRs and a caret before CR LF", "Last File Opened 2014\t/a^\r\r\r\n", QStringLiteral("/a^\r\r")},
        {"CR inside and at the end, no line end", "Last File Opened 2014\tx\ry\r\r",
         QStringLiteral("x\ry\r")},
    };
    // Each round overwrites the file, reads it, writes it back through the store and reads it
    // again.
    for (const Case &c : cases) {
        QFile file(path("prefs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.line);
        file.close();
        FileClass fc;
        ASSERT_TRUE(fc.OpenFile(path("prefs")));
        ASSERT_EQ(fc.GetString("Last File Opened 2014", {}), c.value) << c.what;
        ASSERT_TRUE(fc.WriteFile(prompter));
        FileClass back;
        ASSERT_TRUE(back.OpenFile(path("prefs")));
        EXPECT_EQ(back.GetString("Last File Opened 2014", {}), c.value) << c.what;
        // One pair after the round trip shows that a CR kept in the value was written as a marker,
        // not as a line end.
        EXPECT_EQ(back.Count(), 1) << c.what;
    }
}

TEST_F(FileClassBoundFile, UnboundStoreRefusesToWrite) {
    FileClass fc;
    fc.SetInteger("k", 1);
    EXPECT_FALSE(fc.WriteFile(prompter));
    // Writing with no bound file fails with this message, and no file is touched.
    EXPECT_EQ(prompter.lastMessage(), "The file could not be saved as it has not been created");
}

TEST_F(FileClassBoundFile, FailedWriteKeepsTheOldFile) {
    FileClass fc;
    ASSERT_TRUE(fc.Create_File(path("prefs"), "", "", prompter));
    fc.SetInteger("k", 1);
    ASSERT_TRUE(fc.WriteFile(prompter));
    QFile f(path("prefs"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // The temporary file cannot be made: the folder does not exist.
    fc.SetInteger("k", 2);
    // Rebinding to a path under a missing folder makes the write fail before the existing file is
    // replaced.
    fc.theFile = path("sub/prefs");
    EXPECT_FALSE(fc.WriteFile(prompter));

    FailingDevice device(2);
    QString error;
    // A device that fails part way makes WriteTo return false and fill in the error text.
    EXPECT_FALSE(fc.WriteTo(&device, &error));
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Neither failure changed the bytes of the file written first.
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(FileClassBoundFile, WritesIntoABuffer) {
    FileClass fc;
    fc.SetString("a", "1");
    fc.SetString("b", "x\ty");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(fc.WriteTo(&buffer));
    // WriteTo ends each record with LF, while WriteDataString ends each with CR. The markers are
    // the same in both.
    EXPECT_EQ(buffer.data(), QByteArray("a\t1\nb\tx^TABy\n"));
}

} // namespace
