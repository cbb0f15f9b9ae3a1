/*
 * Tests the preferences store that AppPreferences keeps through static functions: opening it from
 * the application data folder, reading and setting keyed values, writing them back, and falling
 * back to an empty store. SetUp clears both the in-memory store and the data folder, so each test
 * starts as a first run and sees no file or value left by another. The tests rely on open()
 * rereading the file and dropping values set since the last write, and on a failed open keeping
 * what was held before. They also check that lastFileOpened and defaultFileDirectory vet the
 * stored paths before returning them.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/app/AppPreferences.h"
#include "core/platform/AppPaths.h"

namespace {

class AppPreferencesTest : public ::testing::Test {
protected:
    // Reset and folder removal together make every test a first run, whatever order the tests run
    // in.
    void SetUp() override {
        AppPreferences::reset();
        QDir(AppPaths::applicationDataFolder(false)).removeRecursively();
    }
};

// With no folder, the first open creates both the folder and a zero-length file, and an unknown
// key reads as an empty string.
TEST_F(AppPreferencesTest, FirstOpenCreatesTheFolderAndAnEmptyFile) {
    ASSERT_TRUE(AppPreferences::open());
    EXPECT_TRUE(QFile::exists(AppPreferences::filePath()));
    EXPECT_EQ(QFile(AppPreferences::filePath()).size(), 0);
    EXPECT_TRUE(AppPreferences::value(QStringLiteral("Last File Opened 2014")).isEmpty());
}

// open() rereads the file: a.thl, which was written, comes back, and b.thl, set only in memory, is
// lost.
TEST_F(AppPreferencesTest, OpeningAgainForgetsWhatWasNotWritten) {
    ASSERT_TRUE(AppPreferences::open());
    AppPreferences::setValue(QStringLiteral("Last File Opened 2014"), QStringLiteral("/pools/a.thl"));
    ASSERT_TRUE(AppPreferences::write());
    AppPreferences::setValue(QStringLiteral("Last File Opened 2014"), QStringLiteral("/pools/b.thl"));
    ASSERT_TRUE(AppPreferences::open());
    EXPECT_EQ(AppPreferences::value(QStringLiteral("Last File Opened 2014")), QStringLiteral("/pools/a.thl"));
}

// A file whose last opened pool ends in a CR (written elsewhere, before its
// CR LF line end) reads the same once the shell has written it back.
TEST_F(AppPreferencesTest, APathEndingInCrReadsTheSameAfterAWrite) {
    ASSERT_TRUE(AppPreferences::open());
    {
        QFile file(AppPreferences::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Raw bytes: the key, a tab, then the value /a followed by a stray CR before the CR LF
        // line end. Only the final CR LF ends the line, so the value read is "/a\r".
        file.write("Last File Opened 2014\t/a\r\r\n");
    }
    ASSERT_TRUE(AppPreferences::open());
    const QString last = AppPreferences::value(QStringLiteral("Last File Opened 2014"));
    EXPECT_EQ(last, QStringLiteral("/a\r"));
    // Writing and reopening must keep the trailing CR, neither dropping it nor letting it end the
    // line early.
    ASSERT_TRUE(AppPreferences::write());
    ASSERT_TRUE(AppPreferences::open());
    EXPECT_EQ(AppPreferences::value(QStringLiteral("Last File Opened 2014")), last);
}

// Replacing the file with a folder makes the next open fail with a non-empty error text, yet the
// store stays open and keeps the unwritten /pools value.
TEST_F(AppPreferencesTest, AFailedOpenKeepsTheStoreHeldBefore) {
    ASSERT_TRUE(AppPreferences::open());
    AppPreferences::setValue(QStringLiteral("Mac OpenSave Folder"), QStringLiteral("/pools"));
    // A folder where the file should be cannot be read as preferences.
    ASSERT_TRUE(QFile::remove(AppPreferences::filePath()));
    ASSERT_TRUE(QDir().mkpath(AppPreferences::filePath()));
    QString error;
    EXPECT_FALSE(AppPreferences::open(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(AppPreferences::isOpen());
    EXPECT_EQ(AppPreferences::value(QStringLiteral("Mac OpenSave Folder")), QStringLiteral("/pools"));
}

TEST_F(AppPreferencesTest, LastFileOpenedIsAnAbsolutePathOrNothing) {
    ASSERT_TRUE(AppPreferences::open());
    EXPECT_TRUE(AppPreferences::lastFileOpened().isEmpty());
    const QString docs = AppPaths::documentsFolder();
    AppPreferences::setValue(QStringLiteral("Last File Opened 2014"),
                             docs + QStringLiteral("/../Documents/a.thl"));
    // The stored docs/../Documents/a.thl is cleaned to docs/a.thl, which holds when the documents
    // folder's own name is Documents. The relative a.thl gives an empty result instead.
    EXPECT_EQ(AppPreferences::lastFileOpened(), QDir(docs).filePath(QStringLiteral("a.thl")));
    AppPreferences::setValue(QStringLiteral("Last File Opened 2014"), QStringLiteral("a.thl"));
    EXPECT_TRUE(AppPreferences::lastFileOpened().isEmpty());
}

// A stored folder is returned only while it exists; once it is removed, the documents folder is
// returned again.
TEST_F(AppPreferencesTest, DefaultFolderFallsBackToDocuments) {
    ASSERT_TRUE(AppPreferences::open());
    EXPECT_EQ(AppPreferences::defaultFileDirectory(), AppPaths::documentsFolder());
    const QString folder = QDir(AppPaths::temporaryFolder()).filePath(QStringLiteral("pools"));
    ASSERT_TRUE(QDir().mkpath(folder));
    AppPreferences::setDefaultFileDirectory(folder);
    EXPECT_EQ(AppPreferences::defaultFileDirectory(), folder);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(AppPreferences::defaultFileDirectory(), AppPaths::documentsFolder());
}

// After useEmptyStore, write() reports success but creates no file, even with a value set.
TEST_F(AppPreferencesTest, AnEmptyFallbackStoreIsNeverWritten) {
    AppPreferences::useEmptyStore();
    AppPreferences::setValue(QStringLiteral("Last File Opened 2014"), QStringLiteral("/pools/a.thl"));
    EXPECT_TRUE(AppPreferences::write());
    EXPECT_FALSE(QFile::exists(AppPreferences::filePath()));
}

} // namespace
