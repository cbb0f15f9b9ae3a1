// The tab-delimited entry text: header, entry lines, whole export and writing.
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ExchangeFixtures.h"
#include "core/platform/AtomicFile.h"
#include "support/FailingDevice.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

// Each test gets a new pool from the fixtures, so entries added in one test are not seen by
// another.
class EntryTabTextTest : public ::testing::Test {
protected:
    void SetUp() override { doc = pool(prompter); }
    QString exportAll() const { return EntryTabText::exportText(doc->store(), doc->entries(), doc->teams()); }

    // Declared before doc, so it is destroyed after the document built with it.
    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(EntryTabTextTest, HeaderHas83ColumnsWithTheFieldNames) {
    nameFields(*doc);
    const QStringList header = EntryTabText::CreateImportExportHeader(doc->store(), 67).split(u'\t');
    // Nine fixed titles, five more, 67 pick titles, Tiebreaker and PickIDs: 9 + 5 + 67 + 2 = 83.
    ASSERT_EQ(header.size(), 83);
    EXPECT_EQ(header.mid(0, 9), QStringList({"Unique ID", "Name", "Email", "Office", "Phone", "Team", "Note",
                                             "Extra", "Paid"}));
    EXPECT_EQ(header.mid(9, 6),
              QStringList({"ZiviRaz", "Bogus", "Score", "Upset Pts", "Best Score", "Pick 1"}));
    EXPECT_EQ(header.at(80), "Pick 67");
    EXPECT_TRUE(
        EntryTabText::CreateImportExportHeader(doc->store(), 67).endsWith("Pick 67\tTiebreaker\tPickIDs"));

    // Absent field names give empty titles; the count stays.
    doc->changeSettings([](FileClass &store) { store.DeletePref(QStringLiteral("Entry Field Name 3")); });
    const QStringList fewer = EntryTabText::CreateImportExportHeader(doc->store(), 67).split(u'\t');
    EXPECT_EQ(fewer.size(), 83);
    // Deleting the pref empties the title at index 4 but keeps every later column in place.
    EXPECT_EQ(fewer.at(4), QString());
}

TEST_F(EntryTabTextTest, EntryLines) {
    const int index = addFullEntry(*doc, QStringLiteral("Ann Lee"), 4);
    EntryClass e = doc->entries().at(index);
    e.ID = 17;
    e.score = 120;
    e.upsetsScore = 12.5;
    e.bestScore = 250.25;
    // The picks array is indexed from 1, so picksArray[3] is "Pick 3" at cell 16 and the first
    // value of PickIDs.
    e.picksArray[3] = -5; // a pick that does not count
    e.picksArray[4] = 0;  // no pick
    const QStringList cells = EntryTabText::Export_Entry(e, doc->teams()).split(u'\t');
    ASSERT_EQ(cells.size(), 83);
    EXPECT_EQ(cells.mid(0, 14),
              QStringList({"17", "Ann Lee", "annlee@example.org", "Office 4", "555-1004", "Blue", "",
                           "\u00e9t\u00e9 4", "true", "false", "true", "120", "12.5", "250.25"}));
    // The team is found by the absolute value: -5 still names team 5.
    EXPECT_EQ(cells.at(14 + 2), doc->teams().at(5).name); // Pick 3 names the team, sign or not
    EXPECT_EQ(cells.at(14 + 3), QString());               // Pick 4: no team
    // Cell 81 is the tiebreaker that addFullEntry gave this entry.
    EXPECT_EQ(cells.at(81), "134");
    const QStringList ids = cells.at(82).split(u',');
    ASSERT_EQ(ids.size(), 67);
    // PickIDs keeps raw values with signs, unlike the pick name cells.
    EXPECT_EQ(ids.at(2), "-5"); // the sign of a pick that does not count is kept
    EXPECT_EQ(ids.at(3), "0");
    EXPECT_EQ(ids.at(0), QString::number(e.picksArray.at(1)));

    // An entry without picks: 67 empty pick names and 67 zeros.
    EntryClass empty(67);
    const QStringList blank = EntryTabText::Export_Entry(empty, doc->teams()).split(u'\t');
    ASSERT_EQ(blank.size(), 83);
    EXPECT_EQ(blank.mid(14, 67), QStringList(67, QString()));
    EXPECT_EQ(blank.at(82), QStringList(67, "0").join(u','));
}

TEST_F(EntryTabTextTest, TabsAndLineEndsInsideATextBecomeBlanks) {
    const int index = doc->AddEntry(QStringLiteral("Tab\there"));
    EntryClass e = doc->entries().at(index);
    e.info[0] = QStringLiteral("two\r\nlines\rand\nmore");
    e.tie = QStringLiteral("1\t2");
    const QString line = EntryTabText::Export_Entry(e, doc->teams());
    EXPECT_FALSE(line.contains(u'\r'));
    EXPECT_FALSE(line.contains(u'\n'));
    const QStringList cells = line.split(u'\t');
    ASSERT_EQ(cells.size(), 83);
    EXPECT_EQ(cells.at(1), "Tab here");
    // "\r\n" becomes one blank, not two, and a lone "\r" or "\n" each becomes one.
    EXPECT_EQ(cells.at(3), "two lines and more");
    // A tab inside the tiebreaker becomes a blank too, so the line still splits into exactly 83
    // cells.
    EXPECT_EQ(cells.at(81), "1 2");
}

TEST_F(EntryTabTextTest, WholeTextAndWriting) {
    // Only The Results: the header and its line end.
    EXPECT_EQ(exportAll(), EntryTabText::CreateImportExportHeader(doc->store(), 67) + "\n");

    addFullEntry(*doc, QStringLiteral("Bo"), 1);
    addFullEntry(*doc, QStringLiteral("Cy"), 2);
    const QString text = exportAll();
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 4); // header, two entries, and the empty piece after the last line end
    EXPECT_TRUE(lines.at(1).startsWith(QString::number(doc->entries().at(1).ID) + "\tBo\t"));
    EXPECT_EQ(lines.at(3), QString());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Writing keeps the text byte for byte as UTF-8 with no byte order mark.
    EXPECT_TRUE(EntryTabText::write(&buffer, text));
    EXPECT_EQ(QString::fromUtf8(buffer.data()), text);
    EXPECT_FALSE(buffer.data().startsWith("\xEF\xBB\xBF"));

    FailingDevice full(100);
    QString error;
    // The device fails after 100 bytes; the error text comes from the device.
    EXPECT_FALSE(EntryTabText::write(&full, text, &error));
    EXPECT_EQ(error, "No space left on device");

    // A file is replaced only by a complete text.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Pool.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    EXPECT_TRUE(EntryTabText::writeFile(path, text));
    EXPECT_EQ(readFile(path), text);
    // A missing folder fails and sets an error message.
    EXPECT_FALSE(EntryTabText::writeFile(QDir(dir.path()).filePath("no/such/folder.txt"), text, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(EntryTabTextTest, AnExportThatDoesNotFitKeepsTheOldFileAndSaysWhy) {
    addFullEntry(*doc, QStringLiteral("Bo"), 1);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Pool.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    QString error;
    // The limit is reset right after the call so it does not leak into later tests.
    AtomicFile::setWriteLimitForTests(10);
    const bool written = EntryTabText::writeFile(path, exportAll(), &error);
    AtomicFile::setWriteLimitForTests(-1);
    EXPECT_FALSE(written);
    // The message names only the file, not its folder.
    EXPECT_EQ(error, QStringLiteral("\"Pool.txt\" could not be written: the disk is full."));
    EXPECT_EQ(readFile(path), QStringLiteral("old"));
    // Hidden files are listed too, so this also proves no temporary file is left beside the old
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pool.txt"});
}

TEST_F(EntryTabTextTest, ACancelledExportGivesNothing) {
    addFullEntry(*doc, QStringLiteral("Bo"), 1);
    std::atomic<bool> cancel{true};
    ImportControl control;
    control.cancel = &cancel;
    // The flag is already set, so the result is empty, without even the header.
    EXPECT_EQ(EntryTabText::exportText(doc->store(), doc->entries(), doc->teams(), control), QString());
}

} // namespace
