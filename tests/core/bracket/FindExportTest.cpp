/*
 * Tests the find box and the bracket export on a six-entry pool built in SetUp. The find tests
 * match entries by text across chosen fields, map the matched entries onto visible rows, and keep
 * the box choices in the pool's store. The export tests use entriesToWrite to turn a row list and
 * a row selection into a write order. They write those entries to an encrypted file and read it
 * back through ThCrypt and PoolRecords. They then check its order, its keys and element count, and
 * that a failed write leaves no file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/bracket/BracketExport.h"
#include "core/bracket/FindBracket.h"
#include "core/bracket/ToolsFixtures.h"
#include "core/model/PoolRecords.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"

using namespace ToolsFixtures;

namespace {

// Fixture pool: entry 0 is The Results, and entries 1 to 5 are added in order, so the index
// comments on each addEntry line are the entry numbers the match lists below expect.
class FindExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
        // The Results gets "Annapolis" in info 0, the same text entry 5 gets, so the info-field
        // search below would hit entry 0 too if The Results could be found.
        PoolFixtures::editEntry(*doc, 0, [&](EntryClass &e) {
            e.info[0] = QStringLiteral("Annapolis");
        }); // The Results is never found
        addEntry(*doc, QStringLiteral("Joanne"), QStringLiteral("jo@example.org")); // 1
        addEntry(*doc, QStringLiteral("ANNA"), QStringLiteral("a@example.org"));    // 2
        addEntry(*doc, QStringLiteral("Bob"), QStringLiteral("bob@example.org"));   // 3
        addEntry(*doc, QStringLiteral("Carl"), QStringLiteral("carl@annex.org"));   // 4
        // Entry 5 is the only entry with anything in info 0 or info 4, so each info-field row
        // below expects it alone.
        const int five = addEntry(*doc, QStringLiteral("Dee"), QStringLiteral("dee@example.org"));
        PoolFixtures::editEntry(*doc, five, [&](EntryClass &e) { e.info[0] = QStringLiteral("Annapolis"); });
        PoolFixtures::editEntry(*doc, five, [&](EntryClass &e) { e.info[4] = QStringLiteral("Office 3"); });
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

// The seven flags are name, e-mail, then info 0 to 4. "ann" matches "ANNA" and "Joanne" whatever
// the case. kDefaultFields leaves the info 0 box off, since entry 5's Annapolis is missing from
// its result. An empty text with the name box on matches every entry but The Results.
TEST_F(FindExportTest, FindLooksInTheChosenFieldsLetterCaseAside) {
    using F = FindBracket::Fields;
    const struct {
        const char *text;
        F fields;
        QList<int> found;
    } rows[] = {
        {"ann", FindBracket::kDefaultFields, {1, 2, 4}}, // name Joanne, ANNA; e-mail annex
        {"ann", F{true, false, false, false, false, false, false}, {1, 2}},
        {"ann", F{false, false, true, false, false, false, false}, {5}}, // info 1: Annapolis
        {"OFFICE", F{false, false, false, false, false, false, true}, {5}},
        {"ann", F{}, {}}, // no field chosen
        {"zzz", FindBracket::kDefaultFields, {}},
        {"", F{true, false, false, false, false, false, false}, {1, 2, 3, 4, 5}},
    };
    // Each failure prints the row's text, so the report names the search that went wrong.
    for (const auto &row : rows)
        EXPECT_EQ(FindBracket::matchingEntries(doc->entries(), QString::fromLatin1(row.text), row.fields),
                  row.found)
            << row.text;

    // Rows hold entries in a sorted order; hidden entries have no row; row 0 is The Results.
    const QList<int> rowEntries{0, 4, 2, 1};
    // Entries 1, 2 and 4 sit at rows 3, 2 and 1, and the rows come back in ascending order; entry
    // 5 has no row and is dropped.
    EXPECT_EQ(FindBracket::rowsToSelect(rowEntries, {1, 2, 4, 5}), (QList<int>{1, 2, 3}));
    // A match with no visible row selects nothing, even when it is the only match.
    EXPECT_EQ(FindBracket::rowsToSelect(rowEntries, {5}), QList<int>{});
    // Entry 0 sits at row 0 yet yields no row, so a find never selects The Results.
    EXPECT_EQ(FindBracket::rowsToSelect(rowEntries, {0}), QList<int>{});
}

// Field names and box states live in the pool's store, written through rememberSettings;
// storedFields returns the defaults until storeFields writes a choice.
TEST_F(FindExportTest, FindBoxesAreRememberedPerPool) {
    EXPECT_EQ(FindBracket::storedFields(doc->store()), FindBracket::kDefaultFields);
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 0"), QStringLiteral("Name"));
    });
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 3"), QStringLiteral("Office"));
    });
    const QList<QString> names = FindBracket::fieldNames(doc->store());
    EXPECT_EQ(names.at(0), QStringLiteral("Name"));
    EXPECT_EQ(names.at(3), QStringLiteral("Office"));
    // Only slots 0 and 3 were renamed, so slot 6 still reads its default name.
    EXPECT_EQ(names.at(6), QStringLiteral("Smack")); // a new pool holds the default field names

    FindBracket::Fields only3{};
    only3[3] = true;
    doc->rememberSettings([&](FileClass &store) { FindBracket::storeFields(store, only3); });
    EXPECT_EQ(FindBracket::storedFields(doc->store()), only3);
    // storeFields writes each box as a "Find CB Value n" string, so the unticked box 0 reads
    // "False".
    EXPECT_EQ(doc->store().GetString(QStringLiteral("Find CB Value 0"), QString()), QStringLiteral("False"));
}

// Reads an exported file back through the store.
QList<EntryClass> readExport(const QString &path, FileClass *storeOut = nullptr) {
    // A fresh prompter answers any question the decryption raises, apart from the fixture's own.
    ScriptedPrompter prompter;
    // Any status other than Text fails the expectation, but parsing goes on with whatever text
    // came back.
    const ThCrypt::ReadResult read = ThCrypt::DecryptFile(path, prompter);
    EXPECT_EQ(read.status, ThCrypt::ReadResult::Status::Text);
    FileClass store(read.text, nullptr);
    QList<EntryClass> entries;
    EXPECT_TRUE(PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries));
    // The parsed store is copied out so callers can check its keys and element count.
    if (storeOut)
        *storeOut = store;
    return entries;
}

TEST_F(FindExportTest, ExportedBracketsReadBackWithTheResultsFirstInRowOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brackets Export"));
    // Entry 3 gets the negative pick -6 in game 5, so the read-back shows the sign survives
    // export.
    doc->SetPick(3, 5, -6);
    // The list is sorted: rows show entries 5, 3, 1, 2, 4; rows 0, 1, 2 and 4 are selected.
    const QList<int> rowEntries{0, 5, 3, 1, 2, 4};
    // Selected rows 0, 1, 2 and 4 hold entries 0, 5, 3 and 2, and they are kept in row order with
    // The Results first.
    const QList<int> indexes =
        BracketExport::entriesToWrite(rowEntries, {0, 1, 2, 4}, int(doc->entries().size()));
    EXPECT_EQ(indexes, (QList<int>{0, 5, 3, 2}));
    RecordingProgress progress;
    ASSERT_TRUE(BracketExport::ExportBrackets(doc->entries(), indexes, path, prompter, &progress));
    EXPECT_TRUE(QFile::exists(path)); // no extension is added
    EXPECT_EQ(progress.labels.value(0), QStringLiteral("Saving File..."));

    FileClass store;
    const QList<EntryClass> back = readExport(path, &store);
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back.at(0).name, QStringLiteral("The Results"));
    EXPECT_EQ(back.at(1).name, QStringLiteral("Dee"));
    EXPECT_EQ(back.at(2).name, QStringLiteral("Bob"));
    EXPECT_EQ(back.at(3).name, QStringLiteral("ANNA"));
    EXPECT_EQ(back.at(1).info.at(4), QStringLiteral("Office 3"));
    EXPECT_EQ(back.at(2).picksArray.at(5), -6);
    EXPECT_EQ(back.at(1).ID, doc->entries().at(5).ID);
    // NElements is one less than the number of entries read: 3 for four here, 0 for one below.
    EXPECT_EQ(store.GetInteger(QStringLiteral("Pool Entries NElements"), -1), 3);
    // Every key belongs to the entries array, so no pool settings are written to the file.
    for (const QString &key : store.Keys())
        EXPECT_TRUE(key.startsWith(QStringLiteral("Pool Entries"))) << key.toStdString();

    // Only The Results selected: it alone, and a second export replaces the first.
    ASSERT_TRUE(BracketExport::ExportBrackets(
        doc->entries(), BracketExport::entriesToWrite(rowEntries, {0}, 6), path, prompter, nullptr));
    // Writing again to the same path replaces the file: only the single entry comes back.
    EXPECT_EQ(readExport(path, &store).size(), 1);
    EXPECT_EQ(store.GetInteger(QStringLiteral("Pool Entries NElements"), -1), 0);
    EXPECT_FALSE(doc->isSaved()); // the pool was never saved; export does not save it either
}

TEST_F(FindExportTest, AFailedExportSaysSoAndLeavesNothingBehind) {
    QTemporaryDir dir;
    // A directory named like the target file makes the write fail, as does the second path under a
    // missing folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.thl")));
    for (const QString &path :
         {dir.filePath(QStringLiteral("taken.thl")), dir.filePath(QStringLiteral("no/such/x.thl"))}) {
        // Clearing the prompter before each path lets the check count exactly one message per
        // failed export.
        prompter.clear();
        EXPECT_FALSE(BracketExport::ExportBrackets(doc->entries(), {0, 1}, path, prompter, nullptr));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileNotCreatedMessage());
    }
    // Neither failure left a file in the temporary folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

} // namespace
