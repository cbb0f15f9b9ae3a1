// Entries updated from tab-delimited text by column names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/TabUpdate.h"
#include "core/pool/EntryImports.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

// Each test starts from a new pool with named entry fields and three full entries, Entrant 1 to 3
// at indexes 1 to 3; index 0 holds the Results, whose ID is 0.
class TabUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = pool(prompter);
        nameFields(*doc);
        for (int n = 1; n <= 3; ++n)
            addFullEntry(*doc, QStringLiteral("Entrant %1").arg(n), n);
    }
    // The column names the parser recognises, built from the pool's store for 67 games, the same
    // count that parse passes on.
    QStringList known() const { return EntryTabText::headerNames(doc->store(), 67); }
    TabUpdate::Staged parse(const QString &text) const {
        // Parsing only stages the changes and leaves the document alone; update then commits them
        // and returns the report whose message and explanation the tests check.
        return TabUpdate::UpdateBracketInfoFromTextFile(text, u'\t', known(), 67, doc->entries(),
                                                        doc->teams());
    }
    EntryImports::Report update(const QString &text) { return EntryImports::commitUpdate(*doc, parse(text)); }
    QString id(int index) const { return QString::number(doc->entries().at(index).ID); }
    const QString &team(int id) const { return doc->teams().at(id).name; }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(TabUpdateTest, OnlyTheNamedColumnsOfTheNamedEntriesChange) {
    const EntryClass third = doc->entries().at(3);
    const EntryClass results = doc->entries().at(0);
    // Header names match whatever their letter case, and an unknown column is ignored: only Paid
    // counts as a field, over the two lines whose IDs name a bracket.
    const QString text = "unique id\tPAID\tNot a column\n" + id(1) + "\ttrue\tx\n" + id(2) + "\tfalse\ty\n";
    const EntryImports::Report report = update(text);
    EXPECT_EQ(report.message, "1 Fields of 2 Brackets were updated.");
    EXPECT_TRUE(doc->entries().at(1).paid);
    EXPECT_FALSE(doc->entries().at(2).paid);
    EXPECT_EQ(doc->entries().at(1).name, "Entrant 1");
    EXPECT_EQ(fingerprint(doc->entries().at(3)), fingerprint(third));
    EXPECT_EQ(fingerprint(doc->entries().at(0)), fingerprint(results));
    // Changing only whether entries have paid leaves the scores current.
    EXPECT_FALSE(doc->scoresStale());

    // With one bracket updated the message uses the singular, Bracket.
    EXPECT_EQ(update("Unique ID\tPaid\n" + id(3) + "\tfalse\n").message,
              "1 Fields of 1 Bracket were updated.");
}

TEST_F(TabUpdateTest, FieldCountOfTheHeader) {
    const struct {
        QString header;
        int fields;
    } cases[] = {
        {EntryTabText::CreateImportExportHeader(doc->store(), 67), 78}, // all 83 columns: 82, at most 78
        {"Unique ID\tPaid\tBogus", 2},
        {"Unique ID\tScore\tPickIDs\tPaid\tPaid",
         3}, // known names that set nothing still count; a repeat does not
        {"Unique ID", 0},
    };
    // Each header is parsed above one line naming entry 1. Unique ID itself is never counted, and
    // Bogus counts like Paid, unlike the unknown Not a column in the test above.
    for (const auto &c : cases)
        EXPECT_EQ(parse(c.header + "\n" + id(1)).fields, c.fields) << c.header.left(40).toStdString();
}

// Pick columns take team names. Pick 8 names no team, so it keeps its old value, yet every pick
// column and the Tiebreaker still count, which gives 5 fields.
TEST_F(TabUpdateTest, PicksByTeamName) {
    const EntryClass before = doc->entries().at(1);
    // Game 5 is played by teams 9 and 10: the other of the two becomes the pick.
    const qint32 other = std::abs(before.picksArray.at(5)) == 9 ? 10 : 9;
    // A negative pick is one that does not count; naming its team again turns it positive.
    ASSERT_LT(before.picksArray.at(6), 0); // a pick that does not count
    const QString text = "Unique ID\tPick 5\tPick 6\tPick 7\tPick 8\tTiebreaker\n" + id(1) + "\t" +
                         team(other).toUpper() + "\t" + team(-before.picksArray.at(6)) +
                         "\t\tNo Such Team\t141\n";
    const EntryImports::Report report = update(text);
    EXPECT_EQ(report.message, "5 Fields of 1 Bracket were updated.");
    const EntryClass &e = doc->entries().at(1);
    EXPECT_EQ(e.picksArray.at(5), other);                    // letter case aside
    EXPECT_EQ(e.picksArray.at(6), -before.picksArray.at(6)); // named again: counts again
    EXPECT_EQ(e.picksArray.at(7), 0);                        // empty: no pick
    EXPECT_EQ(e.picksArray.at(8), before.picksArray.at(8));  // no such team: unchanged
    EXPECT_EQ(e.tie, "141");
    EXPECT_EQ(e.bogus, before.bogus);
    // Later picks of the old winners of games 5 and 7 can no longer come true: they are cleared.
    int cleared = 0;
    // Games 33 to 63 are the later rounds. Only picks of the old winners of games 5 and 7 are
    // cleared, because game 6 was named with the same team. Absolute values are compared, since a
    // pick can be negative.
    for (int g = 33; g <= 63; ++g) {
        const qint32 old = std::abs(before.picksArray.at(g));
        const bool lost =
            old == std::abs(before.picksArray.at(5)) || old == std::abs(before.picksArray.at(7));
        EXPECT_EQ(e.picksArray.at(g), lost ? 0 : before.picksArray.at(g)) << g;
        cleared += lost ? 1 : 0;
    }
    ASSERT_GT(cleared, 0);
    EXPECT_EQ(
        report.explanation,
        QString::number(cleared) +
            " picks could not come true in this pool's bracket; they were cleared. Brackets with cleared "
            "picks: Entrant 1.");
}

TEST_F(TabUpdateTest, LinesWithoutAValidIdAreSkippedAndTheResultsAreLeftAlone) {
    const EntryClass results = doc->entries().at(0);
    ASSERT_EQ(results.ID, 0);
    // The first four lines are skipped and the blank line is not counted among them. An ID with
    // blanks around it still matches, so entry 2 is named by two lines.
    const QString text = "Unique ID\tEmail\tPick 1\n"
                         "\tnobody@example.org\t" +
                         team(4) +
                         "\n" // empty ID: would read as 0
                         "abc\tnobody@example.org\t" +
                         team(4) +
                         "\n"
                         "0x1\tnobody@example.org\t" +
                         team(4) +
                         "\n"
                         "9999\tnobody@example.org\t" +
                         team(4) +
                         "\n"
                         "\n" +
                         id(2) + "\tnew@example.org\n" + // fewer cells than the header: the pick stays
                         " " + id(2) + " \tnewer@example.org\n";
    const EntryClass second = doc->entries().at(2);
    const EntryImports::Report report = update(text);
    // Both columns, Email and Pick 1, count as fields, and the two lines for entry 2 count as two
    // brackets even though they name the same one.
    EXPECT_EQ(report.message, "2 Fields of 2 Brackets were updated.");
    EXPECT_EQ(report.explanation, "4 lines were skipped: their Unique ID names no bracket of this pool.");
    EXPECT_EQ(fingerprint(doc->entries().at(0)), fingerprint(results));
    EXPECT_EQ(doc->entries().at(2).email, "newer@example.org"); // the later line wins
    EXPECT_EQ(doc->entries().at(2).picksArray, second.picksArray);

    // The Results is updated like any entry when a line names its ID.
    update("Unique ID\tPick 1\n0\t" + team(2) + "\n");
    // Pick 1 of the Results becomes team 2.
    EXPECT_EQ(doc->entries().at(0).picksArray.at(1), 2);
}

TEST_F(TabUpdateTest, NoMatchChangesNothing) {
    doc->SetSaved(true);
    const QString before = fingerprint(doc->entries().at(1));
    // The first text has no Unique ID column; the second names an ID no entry has.
    for (const QString &text : QStringList{"Paid\ntrue", "Unique ID\tPaid\n12345\ttrue"}) {
        const EntryImports::Report report = update(text);
        EXPECT_EQ(report.message, "No Brackets were updated. Is file correctly formatted?");
        EXPECT_EQ(
            report.explanation,
            "File must be tab-delimited and contain valid header fields (Hint: Use File -> Export File menu "
            "item for valid header information)");
    }
    EXPECT_EQ(fingerprint(doc->entries().at(1)), before);
    // The saved flag is still set, so a failed update does not mark the pool as changed.
    EXPECT_TRUE(doc->isSaved());
}

TEST_F(TabUpdateTest, ColumnsOfOneTitleAreMatchedInOrder) {
    // A pool whose field names were never set: seven empty titles.
    doc->changeSettings([](FileClass &store) {
        // Removing the seven names gives seven columns with the same empty title.
        for (int i = 0; i <= 6; ++i)
            store.DeletePref(QStringLiteral("Entry Field Name %1").arg(i));
    });
    const EntryClass before = doc->entries().at(1);
    // The export of such a pool, edited: each empty title keeps its own column.
    QStringList cells = EntryTabText::Export_Entry(before, doc->teams()).split(u'\t');
    cells[2] = "changed@example.org";
    cells[8] = before.paid ? "false" : "true";
    const QString text = EntryTabText::CreateImportExportHeader(doc->store(), 67) + "\n" + cells.join(u'\t');
    // All recognised columns count, changed or not, as the 78 shows.
    EXPECT_EQ(update(text).message, "78 Fields of 1 Bracket were updated.");
    const EntryClass &e = doc->entries().at(1);
    EXPECT_EQ(e.name, before.name);
    EXPECT_EQ(e.email, "changed@example.org");
    EXPECT_EQ(e.info, before.info);
    EXPECT_EQ(e.paid, !before.paid);
    // Every pick is named again, so each now counts.
    for (int g = 1; g <= 67; ++g)
        EXPECT_EQ(e.picksArray.at(g), std::abs(before.picksArray.at(g))) << g;
}

} // namespace
