// Whole brackets from tab-delimited text: parsing into a staging list and
// the one commit into the pool.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/TabImport.h"
#include "core/model/BracketCheck.h"
#include "core/pool/EntryImports.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

// Each test starts from the 68-team pool with its seven field names, three full entries (seeds 1
// to 3) and computed scores; element 0 of the entry list holds the results, so imported brackets
// are counted from index 1.
class TabImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = pool(prompter);
        nameFields(*doc);
        for (int n = 1; n <= 3; ++n)
            addFullEntry(*doc, QStringLiteral("Entrant %1").arg(n), n);
        doc->CalculateAllScores();
    }

    // The header that parse compares the first line against, built from the pool's own field names
    // for 67 picks, so renaming a field in a test text makes it a different header.
    QString header() const { return EntryTabText::CreateImportExportHeader(doc->store(), 67); }
    QString exported() const { return EntryTabText::exportText(doc->store(), doc->entries(), doc->teams()); }
    // Parsing only stages entries and never touches the pool; the commit in import is the one step
    // that changes it.
    TabImport::Staged parse(const QString &text) const {
        // The team count bounds the IDs a pick may name: in this 68-team pool, 69 or -300 name no
        // team.
        return TabImport::ImportBracketsFromTextFile(text, u'\t', header(), 67, int(doc->teams().size()));
    }
    // append false replaces every bracket of the pool; append true adds the staged ones after
    // those already there.
    EntryImports::Report import(const QString &text, bool append) {
        return EntryImports::commitTabImport(*doc, parse(text), append);
    }
    qint32 nextId() const { return doc->store().GetInteger(QStringLiteral("Next ID"), -1); }
    // Skips element 0, the results row that SetPick(0, …) writes, so only entrants' brackets are
    // compared.
    QStringList fingerprints() const {
        QStringList out;
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            out << fingerprint(doc->entries().at(i));
        return out;
    }
    // A line of the export with its fields changed by f.
    QString line(int entry, const std::function<void(QStringList &)> &f) const {
        // Export_Entry gives 83 tab-separated cells: 0 the ID, 1 the name, 8 to 10 the three
        // flags, 11 the score, 81 the tiebreaker and 82 the comma-joined picks, as the tests below
        // index them.
        QStringList cells = EntryTabText::Export_Entry(doc->entries().at(entry), doc->teams()).split(u'\t');
        f(cells);
        return cells.join(u'\t');
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(TabImportTest, OverwriteWithTheExportGivesTheSameBracketsWithNewIds) {
    const QString text = exported();
    const QStringList before = fingerprints();
    // Kept to show that an overwrite never reuses an ID, even one the replaced entries had.
    const QList<qint32> oldIds{doc->entries().at(1).ID, doc->entries().at(2).ID, doc->entries().at(3).ID};
    const qint32 counter = nextId();
    doc->SetSaved(true);

    const EntryImports::Report report = import(text, false);
    EXPECT_EQ(report.message, "3 Brackets were updated.");
    EXPECT_EQ(report.explanation, QString());
    EXPECT_EQ(report.added, QList<int>({1, 2, 3}));
    ASSERT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(fingerprints(), before);
    for (int i = 1; i <= 3; ++i) {
        // Overwriting numbers the brackets from the counter on, one each in file order: counter +
        // 1, + 2, + 3.
        EXPECT_EQ(doc->entries().at(i).ID, counter + i);
        EXPECT_FALSE(oldIds.contains(doc->entries().at(i).ID));
    }
    EXPECT_EQ(nextId(), counter + 3);
    EXPECT_FALSE(doc->isSaved());
    EXPECT_FALSE(doc->scoresStale());
}

TEST_F(TabImportTest, AppendKeepsIdsThatAreFreeAndGivesNewOnesToTakenIds) {
    // Line 1 carries the ID of an entry of the pool, line 2 a free ID, line 3 the ID of line 2.
    const QString text = header() + "\n" + line(1, [](QStringList &) {}) + "\n" +
                         line(2, [](QStringList &c) { c[0] = "500"; }) + "\n" +
                         line(3, [](QStringList &c) { c[0] = "500"; }) + "\n";
    const EntryImports::Report report = import(text, true);
    EXPECT_EQ(report.message, "3 Brackets were updated.");
    EXPECT_EQ(report.explanation, "2 brackets were given new IDs: their IDs were already in use.");
    // The results row, three kept entries and three appended ones.
    ASSERT_EQ(doc->entries().size(), 7);
    QSet<qint32> ids;
    for (const EntryClass &e : doc->entries())
        ids.insert(e.ID);
    EXPECT_EQ(ids.size(), 7); // every ID is unique
    EXPECT_EQ(doc->entries().at(5).ID, 500);
    // "Next ID" lies past the largest ID kept, so the next entry gets a fresh one.
    EXPECT_EQ(doc->entries().at(6).ID, 501);
    EXPECT_EQ(doc->AddEntry(QStringLiteral("Later")), 7);
    EXPECT_EQ(doc->entries().at(7).ID, 502);
}

// Every case fails before the commit starts, in both modes, so the entries and the saved flag stay
// as they were.
TEST_F(TabImportTest, AWrongHeaderOrNoLineImportsNothingAndKeepsEveryEntry) {
    const QString body = exported().section(u'\n', 1);
    const QStringList before = fingerprints();
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"other field names", header().replace("Office", "Desk") + "\n" + body},
        {"no header", body},
        {"header only", header() + "\n"},
        {"no line after the header", header()},
        {"empty file", QString()},
        {"lines of another game count", header() + "\n" + line(1, [](QStringList &c) { c.removeAt(20); })},
    };
    for (const auto &c : cases) {
        for (bool append : {false, true}) {
            doc->SetSaved(true);
            const EntryImports::Report report = import(c.text, append);
            EXPECT_EQ(report.message, "No Brackets were Imported. Is file correctly formatted?") << c.what;
            EXPECT_EQ(
                report.explanation,
                "File must be tab-delimited and contain a valid header (Hint: Use File -> Export File menu "
                "item for valid header information)");
            EXPECT_FALSE(report.changed);
            EXPECT_EQ(fingerprints(), before) << c.what << append;
            EXPECT_TRUE(doc->isSaved()) << c.what;
        }
    }
    // A header that differs only in letter case is the pool's header.
    EXPECT_EQ(import(header().toUpper() + "\n" + body, true).message, "3 Brackets were updated.");
}

TEST_F(TabImportTest, OnlyLinesOf83FieldsAreRead) {
    const QString ok = line(1, [](QStringList &) {});
    // Six lines after the header: 82 fields, a good one, 84 fields, an empty one, and a good one
    // again.
    const QString text = header() + "\r\n" + line(1, [](QStringList &c) { c.removeLast(); }) + "\r\n" + ok +
                         "\r\n" + line(2, [](QStringList &c) { c.append("x"); }) + "\r\n\r\n" + ok + "\r\n";
    const TabImport::Staged staged = parse(text);
    EXPECT_TRUE(staged.headerMatched);
    EXPECT_EQ(staged.entries.size(), 2);
    EXPECT_EQ(staged.skipped, 2); // 82 and 84 fields; the empty lines are not counted
    const EntryImports::Report report = EntryImports::commitTabImport(*doc, staged, false);
    EXPECT_EQ(report.message, "2 Brackets were updated.");
    EXPECT_EQ(report.explanation, "2 lines were skipped: they did not have the columns of the header.");
    // An overwrite with two staged brackets leaves the results row and those two.
    EXPECT_EQ(doc->entries().size(), 3);

    const QString one = header() + "\n" + ok;
    // With one bracket the message uses the singular.
    EXPECT_EQ(import(one, true).message, "1 Bracket was updated.");
}

TEST_F(TabImportTest, FieldValues) {
    const QString text =
        header() + "\n" +
        line(1,
             [](QStringList &c) {
                 // The control character is dropped and the name is capped at 100 characters: "Ann
                 // Lee" (7) plus 93 of the 200 x's.
                 c[1] =
                     QStringLiteral("Ann\x01 Lee") + QString(200, u'x'); // a control character and too long
                 c[8] = "TRUE";
                 // The second flag reads "1" as false here, unlike the first and third flags,
                 // which accept TRUE in any letter case.
                 c[9] = "1";
                 c[10] = "tRuE";
                 c[11] = "7.5";
                 c[81] = "99";
                 QStringList ids = c[82].split(u',').mid(0, 60); // 60 picks: games 61-67 get none
                 // Parsing keeps a negative pick of a known team as given; only the commit checks
                 // whether it can come true.
                 ids[0] = "-12";                                 // a pick that does not count
                 ids[1] = "69";                                  // no team of this pool
                 ids[2] = "-300";
                 // A pick that is no number becomes 0 without counting as cleared, so clearedPicks
                 // counts only 69 and -300.
                 ids[3] = "junk";
                 c[82] = ids.join(u',');
             }) +
        "\n" + line(2, [](QStringList &c) { c[82] = c[82] + ",5,5,5"; }); // 70 picks: the last three ignored
    const TabImport::Staged staged = parse(text);
    ASSERT_EQ(staged.entries.size(), 2);
    EXPECT_EQ(staged.clearedPicks, 2);
    const EntryClass &e = staged.entries.at(0);
    EXPECT_EQ(e.name, "Ann Lee" + QString(93, u'x'));
    EXPECT_TRUE(e.paid);
    EXPECT_FALSE(e.ziviRaz);
    EXPECT_TRUE(e.bogus);
    EXPECT_EQ(e.score, 7.5);
    EXPECT_EQ(e.tie, "99");
    EXPECT_EQ(e.picksArray.at(1), -12);
    EXPECT_EQ(e.picksArray.at(2), 0);
    EXPECT_EQ(e.picksArray.at(3), 0);
    EXPECT_EQ(e.picksArray.at(4), 0);
    for (int g = 61; g <= 67; ++g)
        EXPECT_EQ(e.picksArray.at(g), 0);
    EXPECT_EQ(staged.entries.at(1).picksArray, doc->entries().at(2).picksArray);

    // After the commit, only game 1 changes: team 12 cannot win it, while the other games keep
    // what parsing left.
    QList<qint32> kept = e.picksArray;
    kept[1] = 0;
    const EntryImports::Report report = EntryImports::commitTabImport(*doc, staged, true);
    // Team 12 cannot win game 1: that pick is cleared. The games without a
    // pick stay without one, and the later picks that count on their teams stay.
    EXPECT_EQ(
        report.explanation,
        "2 brackets were given new IDs: their IDs were already in use. 2 picks named teams that this pool "
        "does not have; they were cleared. 1 pick could not come true in this pool's bracket; it was "
        "cleared. Brackets with cleared picks: Ann Lee" +
            QString(93, u'x') + ".");
    const EntryClass &added = doc->entries().at(doc->entries().size() - 2);
    EXPECT_EQ(added.picksArray, kept);
    // The Entry rule check passes with empty games, so clearing one pick still leaves a bracket
    // that can come true.
    EXPECT_TRUE(BracketCheck::faults(doc->topology(), doc->teams().size(), added.picksArray,
                                     BracketCheck::Rule::Entry)
                    .isEmpty());
    EXPECT_EQ(doc->entries().last().picksArray, doc->entries().at(2).picksArray);
}

TEST_F(TabImportTest, PicksThatCannotComeTrueAreClearedAndTheirBracketsNamed) {
    // A team that plays neither semifinal wins the final: it cannot come true.
    const auto notAFinalist = [this](int entry) {
        const EntryClass &e = doc->entries().at(entry);
        for (qint32 team = 1;; ++team)
            if (team != std::abs(e.picksArray.at(61)) && team != std::abs(e.picksArray.at(62)))
                return team;
    };
    const qint32 wrongChampion = notAFinalist(1);
    const QString text = header() + "\n" +
                         line(1,
                              [&](QStringList &c) {
                                  QStringList ids = c[82].split(u',');
                                  // Cell 62 of the comma list is game 63, the final, since game 1
                                  // stands at cell 0.
                                  ids[62] = QString::number(wrongChampion);
                                  c[82] = ids.join(u',');
                              }) +
                         "\n" +
                         line(2,
                              [](QStringList &c) {
                                  QStringList ids = c[82].split(u',');
                                  // A team the pool lacks is counted among unknown teams, not
                                  // among picks that cannot come true, yet both brackets are
                                  // named.
                                  ids[62] = "-200"; // no team of this pool
                                  c[82] = ids.join(u',');
                              }) +
                         "\n" + line(3, [](QStringList &) {}) + "\n";
    const QList<qint32> third = doc->entries().at(3).picksArray;
    QList<qint32> first = doc->entries().at(1).picksArray;
    first[63] = 0;
    QList<qint32> second = doc->entries().at(2).picksArray;
    second[63] = 0;

    const EntryImports::Report report = import(text, false);
    EXPECT_EQ(report.message, "3 Brackets were updated.");
    EXPECT_EQ(
        report.explanation,
        "1 pick named a team that this pool does not have; it was cleared. 1 pick could not come true in "
        "this pool's bracket; it was cleared. Brackets with cleared picks: Entrant 1, Entrant 2.");
    ASSERT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(doc->entries().at(1).picksArray, first);
    EXPECT_EQ(doc->entries().at(2).picksArray, second);
    EXPECT_EQ(doc->entries().at(3).picksArray, third);
}

TEST_F(TabImportTest, RoundTripOfAThousandEntriesIntoAnEmptyPool) {
    for (int n = 4; n <= 1000; ++n)
        addFullEntry(*doc, QStringLiteral("Entrant %1").arg(n), n);
    // Results for the first round: entry 1's picks, so that scores differ.
    for (int g = 1; g <= 32; ++g)
        doc->SetPick(0, g, std::abs(doc->entries().at(1).picksArray.at(g)));
    doc->CalculateAllScores();
    const QString text = exported();

    auto target = pool(prompter);
    nameFields(*target);
    // Giving the target the same results lets the commit's scoring produce the same scores as the
    // source pool.
    PoolFixtures::editEntry(*target, 0,
                            [&](EntryClass &e) { e.picksArray = doc->entries().at(0).picksArray; });
    const TabImport::Staged staged = TabImport::ImportBracketsFromTextFile(
        text, u'\t', EntryTabText::CreateImportExportHeader(target->store(), 67), 67,
        int(target->teams().size()));
    // Appending into a pool without entries finds no ID taken, so every bracket keeps its exported
    // ID and no explanation is given.
    const EntryImports::Report report = EntryImports::commitTabImport(*target, staged, true);
    EXPECT_EQ(report.message, "1000 Brackets were updated.");
    EXPECT_EQ(report.explanation, QString());
    ASSERT_EQ(target->entries().size(), doc->entries().size());
    EXPECT_GT(doc->entries().at(1).score, 0);
    for (qsizetype i = 1; i < doc->entries().size(); ++i) {
        const EntryClass &a = doc->entries().at(i);
        const EntryClass &b = target->entries().at(i);
        ASSERT_EQ(fingerprint(b), fingerprint(a)) << i;
        EXPECT_EQ(b.ID, a.ID);
        EXPECT_EQ(b.score, a.score);
        EXPECT_EQ(b.upsetsScore, a.upsetsScore);
        EXPECT_EQ(b.scores, a.scores);
        EXPECT_EQ(b.correctPicksPct, a.correctPicksPct);
    }
}

} // namespace
