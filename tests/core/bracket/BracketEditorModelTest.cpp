/*
 * Tests BracketEditorModel, which shows one entry's bracket as numbered slots, together with
 * EntryCommands and the entry list. The fixture opens a team list into a PoolDocument, stores the
 * First Four setting and rebuilds the slots with DrawTeamNames. A test then shows an entry with
 * GotoEntry, drives it with click, clearPick, toggleDontCount and contextMenu, and reads back the
 * picks the document holds. Slots 1 to 64 hold the fixed teams, slot 64 + g the pick of game g for
 * games 1 to 63, and slots 128 to 135 the play-in teams of games 64 to 67.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/bracket/BracketEditorModel.h"
#include "core/bracket/EntryCommands.h"
#include "core/bracket/EntryListModel.h"
#include "core/bracket/EntryListRows.h"
#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

const QString kFirstFourKey = QStringLiteral("First Four Next Team Indexes");

class BracketModelTest : public ::testing::Test {
protected:
    // The slots are rebuilt only after the setting is stored, since DrawTeamNames reads the First
    // Four setting from the store.
    void open(const QString &teams, const QString &firstFour) {
        doc.OpenNewFile(PoolFixtures::teamsText(teams));
        doc.rememberSettings([&](FileClass &store) { store.SetString(kFirstFourKey, firstFour); });
        model.DrawTeamNames();
    }
    // New entries go through EntryCommands; false leaves the ziviRaz flag off.
    int addEntry() { return EntryCommands::NewEntry(doc, false); }
    // A stored pick is 0 for none, a team ID, or a negated team ID for a don't-count pick.
    qint32 pick(int entry, int game) const { return doc.entries().at(entry).picksArray.at(game); }

    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    BracketEditorModel model{doc};
};

// ---------------------------------------------------------------- rebuild

struct FirstFourCase {
    // The raw setting text. refused marks settings the rebuild rejects and replaces with ",,,".
    const char *setting;
    bool refused;
    QList<int> targets; // the targets the bracket uses
};

class FirstFourSettingTest : public BracketModelTest, public ::testing::WithParamInterface<FirstFourCase> {};

// A target slot named by the setting is left unlocked and empty, with the two play-in slots as its
// seeds. Every other first-round slot is locked and shows its own team.
TEST_P(FirstFourSettingTest, RebuildLocksWiresAndPlacesTeamsFromTheSetting) {
    const FirstFourCase &c = GetParam();
    open(QStringLiteral("Teams_2014_Men_FF"), QLatin1String(c.setting));
    const QString stored = doc.store().GetString(kFirstFourKey, QString());
    // A refused setting is overwritten in the store with ",,,".
    if (c.refused) {
        EXPECT_EQ(stored, QStringLiteral(",,,"));
        // A second rebuild with the repaired setting is accepted silently.
        EXPECT_TRUE(model.DrawTeamNames().isEmpty());
    } else {
        EXPECT_EQ(stored, QLatin1String(c.setting));
    }
    int picks = 0;
    for (int s = 1; s <= 64; ++s) {
        const bool target = c.targets.contains(s);
        EXPECT_EQ(model.slot(s).locked, !target) << s;
        EXPECT_EQ(model.slot(s).teamID, target ? 0 : s) << s;
        if (!target) {
            EXPECT_EQ(model.slot(s).text, doc.teams().at(s).name);
        }
    }
    // For play-in game k, the slots are 128 + 2k and 129 + 2k, holding team 65 + k and the
    // target's team, and game 64 + k maps to the target. For k = 1 these are slots 130 and 131,
    // team 66 and game 65. An unused game hides both slots, and its upper slot's nextTeamIdx falls
    // back to the fixed 2, 18, 34, 50.
    for (int k = 0; k < 4; ++k) {
        const int t = c.targets.value(k);
        const int upper = 128 + 2 * k;
        EXPECT_EQ(model.slot(upper).visible, t != 0);
        EXPECT_EQ(model.slot(upper + 1).visible, t != 0);
        EXPECT_EQ(model.slot(upper).teamID, 65 + k);
        EXPECT_EQ(model.kGameIndexMap().at(64 + k), t);
        if (t != 0) {
            EXPECT_EQ(model.slot(upper + 1).teamID, t);
            EXPECT_EQ(model.slot(upper).nextTeamIdx, t);
            EXPECT_EQ(model.slot(t).highSeed, upper);
            EXPECT_EQ(model.slot(t).lowSeed, upper + 1);
            EXPECT_EQ(model.slot(t).pickIndex, 64 + k);
        } else {
            const int tableNext[4] = {2, 18, 34, 50};
            EXPECT_EQ(model.slot(upper).nextTeamIdx, tableNext[k]);
        }
    }
    for (int g = 1; g <= 67; ++g)
        if (model.kGameIndexMap().at(g) != 0)
            ++picks;
    // Games 1 to 63 always map to a slot, plus one per nonzero target, so "6,22,0,0" gives 65.
    EXPECT_EQ(picks,
              63 + int(std::count_if(c.targets.begin(), c.targets.end(), [](int t) { return t != 0; })));
    // Slot 0 is never used: it is locked and hidden.
    EXPECT_TRUE(model.slot(0).locked);
    EXPECT_FALSE(model.slot(0).visible);
}

// Accepted: four comma items, each empty, 0 (unused) or a distinct first-round slot, with spaces
// allowed around items. Refused: three or five items, a duplicate, 65, a negative number, and
// non-numbers.
INSTANTIATE_TEST_SUITE_P(Settings, FirstFourSettingTest,
                         ::testing::Values(FirstFourCase{",,,", false, {0, 0, 0, 0}},
                                           FirstFourCase{"6,22,34,50", false, {6, 22, 34, 50}},
                                           FirstFourCase{"6,22,0,0", false, {6, 22, 0, 0}},
                                           FirstFourCase{" 6, 22 ,,0", false, {6, 22, 0, 0}},
                                           FirstFourCase{"6,22,34", true, {0, 0, 0, 0}},
                                           FirstFourCase{"6,22,34,50,1", true, {0, 0, 0, 0}},
                                           FirstFourCase{"6,6,34,50", true, {0, 0, 0, 0}},
                                           FirstFourCase{"6,22,34,65", true, {0, 0, 0, 0}},
                                           FirstFourCase{"-6,22,34,50", true, {0, 0, 0, 0}},
                                           FirstFourCase{"a,b,c,d", true, {0, 0, 0, 0}}));

// The refusal message quotes the setting it rejected.
TEST_F(BracketModelTest, ARefusedSettingIsReportedWithItsText) {
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF")));
    doc.rememberSettings(
        [&](FileClass &store) { store.SetString(kFirstFourKey, QStringLiteral("6,6,34,50")); });
    const QString message = model.DrawTeamNames();
    EXPECT_TRUE(message.contains(QStringLiteral("6,6,34,50"))) << message.toStdString();
}

// The picks of play-in game 64 (team 65) and of game 1 (team 6) must survive every setting and
// rebuild, including a bad one. A rebuild changes slots only.
TEST_F(BracketModelTest, ARebuildNeverWritesIntoThePicksOfTheEntryShown) {
    open(QStringLiteral("Teams_2014_Men_FF"), QStringLiteral("6,22,34,50"));
    const int e = addEntry();
    doc.SetPick(e, 64, 65);
    doc.SetPick(e, 1, 6);
    model.GotoEntry(e, false);
    const QList<qint32> before = doc.entries().at(e).picksArray;
    for (const char *setting : {",,,", "18,34,38,42", "6,22,34,50", "bad"}) {
        doc.rememberSettings(
            [&](FileClass &store) { store.SetString(kFirstFourKey, QLatin1String(setting)); });
        model.DrawTeamNames();
        EXPECT_EQ(doc.entries().at(e).picksArray, before) << setting;
    }
}

// ---------------------------------------------------------------- picks

struct Step {
    char action; // 'c' click, 'x' clear-click, 'm' "Clear Pick", 'd' "Don't Count Pick"
    int slot;
    QList<QPair<int, qint32>> picks; // game, stored pick after the step
};

// Each step acts on one slot of a new entry and lists stored picks expected after it. A click
// moves the slot's team into the next game, replacing the old pick there and wherever that old
// team had been moved later. A clear removes the pick and the same team further on.
TEST_F(BracketModelTest, PickChainsMoveReplaceAndClear) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int e = addEntry();
    model.GotoEntry(e, false);
    const QList<Step> steps = {
        {'c', 1, {{1, 1}, {33, 0}}},               // slot 1 into 65
        {'c', 65, {{1, 1}, {33, 1}}},              // on into 97
        {'c', 97, {{33, 1}, {49, 1}}},             // on into 113
        {'c', 2, {{1, 2}, {33, 2}, {49, 2}}},      // slot 2 replaces team 1 all along its path
        {'c', 3, {{2, 3}, {33, 2}}},               // the other game of 97
        {'c', 66, {{2, 3}, {33, 3}, {49, 0 + 3}}}, // team 3 replaces team 2 in 97 and beyond
        {'d', 97, {{33, -3}}},                     // does not count; nothing else changes
        {'c', 97, {{33, -3}, {49, 3}}},            // moved on as a counting pick
        {'d', 97, {{33, 3}, {49, 3}}},             // twice: counts again
        {'x', 1, {{1, 2}, {33, 3}}},               // clear-click on a fixed team changes nothing
        {'x', 65, {{1, 0}, {33, 0}, {49, 0}}},     // clears 65, 97 (the other team) and team 3 beyond
        {'c', 1, {{1, 1}, {33, 0}}},
        {'m', 65, {{1, 0}, {33, 0}}}, // "Clear Pick" clears like the clear-click
    };
    for (int i = 0; i < steps.size(); ++i) {
        const Step &s = steps.at(i);
        switch (s.action) {
        case 'c':
            model.click(s.slot, false);
            break;
        case 'x':
            model.click(s.slot, true);
            break;
        case 'm':
            model.clearPick(s.slot);
            break;
        case 'd':
            model.toggleDontCount(s.slot);
            break;
        }
        for (const auto &[game, expected] : s.picks)
            EXPECT_EQ(pick(e, game), expected) << "step " << i << " game " << game;
        // What the slots show is what the entry holds.
        for (int g = 1; g <= 63; ++g)
            EXPECT_EQ(model.slot(64 + g).teamID, pick(e, g)) << "step " << i << " game " << g;
    }
}

// Slot 65 holds no team, so clicking or clear-clicking it changes no pick, keeps team 3 in game 33
// and leaves the pool saved.
TEST_F(BracketModelTest, AClickOnAnEmptySlotErasesNoPick) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int e = addEntry();
    model.GotoEntry(e, false);
    model.click(3, false);
    model.click(66, false); // team 3 in 97, slot 65 still empty
    doc.SetSaved(true);
    for (bool clear : {false, true}) {
        model.click(65, clear);
        EXPECT_EQ(pick(e, 33), 3);
        EXPECT_EQ(model.slot(97).teamID, 3);
        EXPECT_TRUE(doc.isSaved());
    }
}

// Slot 127 shows game 63's pick and has no next game. A click there keeps the pick, yet counts as
// an edit and marks the pool unsaved.
TEST_F(BracketModelTest, TheChampionSlotMovesNothingButCounts) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int e = addEntry();
    doc.SetPick(e, 63, 1);
    model.GotoEntry(e, false);
    doc.CalculateAllScores(); // the scores are fresh
    doc.reportsRebuilt();     // and so are the reports
    doc.SetSaved(true);
    model.click(127, false);
    EXPECT_EQ(pick(e, 63), 1);
    EXPECT_FALSE(doc.isSaved());
    // Rescored since, as the shown entry was read: the reports follow.
    EXPECT_FALSE(doc.scoresStale());
    EXPECT_TRUE(doc.reportsStale());
}

// With targets 6, 22, 34 and 50, slot 128 holds team 65 and slot 129 team 6 for game 64. Slot 6
// then shows that game's winner and feeds game 3, so clear-clicking it empties both games.
TEST_F(BracketModelTest, APlayInClickIsThePickOfItsGame) {
    open(QStringLiteral("Teams_2014_Men_FF"), QStringLiteral("6,22,34,50"));
    const int e = addEntry();
    model.GotoEntry(e, false);
    model.click(128, false);
    EXPECT_EQ(pick(e, 64), 65);
    model.click(6, false); // the target moves its team on like a first-round team
    EXPECT_EQ(pick(e, 3), 65);
    model.click(129, false); // the other play-in team replaces it all along
    EXPECT_EQ(pick(e, 64), 6);
    EXPECT_EQ(pick(e, 3), 6);
    model.click(6, true);
    EXPECT_EQ(pick(e, 64), 0);
    EXPECT_EQ(pick(e, 3), 0);
}

// ---------------------------------------------------------------- menus, locks, marks

struct MenuCase {
    const char *what;
    bool results; // The Results shown
    bool locked;  // brackets locked
    int slot;
    bool filled; // the slot holds a team
    BracketEditorModel::MenuState expected;
};

// A fixed team slot offers no menu. A pick slot offers one, with Clear and Don't Count enabled
// only while it holds a team. A lock takes the menu away on an entrant's bracket but not on The
// Results, where Don't Count is never enabled.
TEST_F(BracketModelTest, ContextMenuFollowsLockResultsAndEmptySlots) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int e = addEntry();
    const QList<MenuCase> cases = {
        {"fixed team", false, false, 1, true, {false, false, false, false}},
        {"empty pick", false, false, 65, false, {true, false, false, false}},
        {"entrant's pick", false, false, 65, true, {true, true, true, false}},
        {"locked entrant", false, true, 65, true, {false, false, false, false}},
        {"results", true, false, 65, true, {true, true, false, false}},
        {"locked results", true, true, 65, true, {true, true, false, false}},
    };
    for (const MenuCase &c : cases) {
        model.GotoEntry(c.results ? 0 : e, false);
        // ClearPicks empties the shown entry, so only the click below decides whether slot 65 is
        // filled.
        model.ClearPicks();
        if (c.filled)
            model.click(1, false);
        const BracketEditorModel::MenuState m = model.contextMenu(c.slot, c.locked);
        EXPECT_EQ(m.offered, c.expected.offered) << c.what;
        EXPECT_EQ(m.clearEnabled, c.expected.clearEnabled) << c.what;
        EXPECT_EQ(m.dontCountEnabled, c.expected.dontCountEnabled) << c.what;
    }
    model.GotoEntry(e, false);
    model.click(1, false);
    model.toggleDontCount(65);
    EXPECT_TRUE(model.contextMenu(65, false).dontCountChecked);
    // A don't-count pick shows in its slot as the negated team ID, here -1.
    EXPECT_EQ(model.slot(65).teamID, -1);
    // The Results takes no "Don't Count Pick".
    model.GotoEntry(0, false);
    model.click(1, false);
    model.toggleDontCount(65);
    // The pick of The Results stays positive.
    EXPECT_EQ(pick(0, 1), 1);
}

struct MarkCase {
    const char *what;
    bool marksOn;
    qint32 resultPick; // The Results' pick of game 1
    qint32 entryPick;
    bool loserEliminated; // team 1 eliminated (decided elsewhere)
    int mark;
};

// pickState 1 marks a correct pick, 2 a wrong one and 0 none. A don't-count pick is wrong even
// when its team won, and a pick in an undecided game is wrong only once its team is eliminated.
TEST_F(BracketModelTest, ShownPicksAreMarkedCorrectOrWrong) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int e = addEntry();
    const QList<MarkCase> cases = {
        {"marks off", false, 1, 2, false, 0},
        {"correct", true, 1, 1, false, 1},
        {"wrong", true, 2, 1, false, 2},
        {"don't-count winner", true, 1, -1, false, 2},
        {"undecided, team out", true, 0, 1, true, 2},
        {"undecided, team in", true, 0, 1, false, 0},
    };
    for (const MarkCase &c : cases) {
        doc.SetPick(0, 1, c.resultPick);
        doc.SetPick(e, 1, c.entryPick);
        model.GotoEntry(0, false); // reads the pool: scored and eliminations worked out
        // The flag is set after GotoEntry(0), which works out eliminations, so the case's value is
        // the one in force when the entry is shown.
        doc.setTeamEliminated(1, c.loserEliminated);
        model.GotoEntry(e, c.marksOn);
        EXPECT_EQ(model.slot(65).pickState, c.mark) << c.what;
        EXPECT_EQ(model.slot(65).teamID, c.entryPick) << c.what;
    }
}

// ---------------------------------------------------------------- eliminations

void randomResults(BracketEditorModel &model, PoolDocument &doc, unsigned seed, int steps) {
    // Applies random clicks, clear-clicks and Clear Pick to the visible slots of the shown
    // bracket; of six kinds drawn, four are clicks. After each step, the eliminated flags left by
    // the clicks must equal those SetEliminatedForTeams recomputes from scratch, skipping team 0.
    // The seed makes each run repeat exactly.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> slotOf(1, 135);
    std::uniform_int_distribution<int> kind(0, 5);
    for (int i = 0; i < steps; ++i) {
        const int s = slotOf(random);
        if (!model.slot(s).visible)
            continue;
        switch (kind(random)) {
        case 0:
            model.click(s, true);
            break;
        case 1:
            model.clearPick(s);
            break;
        default:
            model.click(s, false);
            break;
        }
        // The flags as clicked, against a full recomputation.
        QList<bool> clicked;
        for (const TeamClass &t : doc.teams())
            clicked.append(t.eliminated);
        doc.SetEliminatedForTeams();
        for (int t = 1; t < doc.teams().size(); ++t)
            ASSERT_EQ(clicked.at(t), doc.teams().at(t).eliminated)
                << "seed " << seed << " step " << i << " slot " << s << " team " << t;
    }
}

// Runs on The Results under three First Four settings and twelve seeds, 150 steps each. The pool
// is opened afresh for every run, so no state carries over.
TEST_F(BracketModelTest, EliminatedFlagsFromClicksEqualAFullRecomputation) {
    for (const char *setting : {",,,", "18,34,38,42", "6,0,34,0"}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            open(QStringLiteral("Teams_2014_Men_FF"), QLatin1String(setting));
            model.GotoEntry(0, false);
            model.ClearPicks();
            randomResults(model, doc, seed, 150);
        }
    }
}

// ---------------------------------------------------------------- entries

struct CompletenessCase {
    // The setting text, the games left without a pick, and whether the entry counts as complete.
    const char *setting;
    QList<int> missing; // games without a pick
    bool complete;
};

// isComplete needs a pick for games 1 to 63 and for each play-in game with a nonzero target.
// Unused play-in games are ignored, and a don't-count pick (game 5 here, -3) counts as a pick.
TEST_F(BracketModelTest, CompletenessCountsEveryGameOfTheBracket) {
    const QList<CompletenessCase> cases = {
        {",,,", {}, true},         {",,,", {63}, false},        {",,,", {64, 65, 66, 67}, true},
        {"6,22,34,50", {}, true},  {"6,22,34,50", {67}, false}, {"6,22,0,0", {66, 67}, true},
        {"6,22,0,0", {65}, false},
    };
    for (const CompletenessCase &c : cases) {
        EntryClass entry;
        for (int g = 1; g <= 67; ++g)
            entry.setPicks(g, c.missing.contains(g) ? 0 : (g == 5 ? -3 : 1)); // a don't-count pick counts
        QList<qint32> targets;
        // parseFirstFour fills targets from the setting and returns whether the setting is
        // accepted; BracketTopology is built from those targets.
        ASSERT_TRUE(BracketEditorModel::parseFirstFour(QLatin1String(c.setting), targets));
        EXPECT_EQ(BracketEditorModel::isComplete(entry, BracketTopology(targets)), c.complete) << c.setting;
    }
}

// Deleting an entry before the shown one leaves the page showing no entry. Clicks and menu items
// afterwards write nowhere, not even into b, which now sits at index 1.
TEST_F(BracketModelTest, AfterEntriesAreDeletedNothingWritesIntoOne) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int a = addEntry();
    const int b = addEntry();
    model.GotoEntry(b, false);
    EntryCommands::DeleteEntries(doc, {a});
    EXPECT_EQ(model.currentIndex(), -1);
    EXPECT_EQ(model.shownEntry(), nullptr);
    model.click(1, false);
    model.toggleDontCount(65);
    EXPECT_EQ(pick(1, 1), 0);
    EXPECT_EQ(model.slot(65).teamID, 0);
}

// IDs count up from the first new entry and are never reused, while indexes shift. After deleting
// index 1, the next new entry lands at index 3 with ID first + 3. DuplicateEntry copies the picks
// and names the copy after the given name with " copy".
TEST_F(BracketModelTest, EntryCommandsKeepIdsAndFlags) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    const int a = EntryCommands::NewEntry(doc, false);
    const int b = EntryCommands::NewEntry(doc, true);
    const qint32 first = doc.entries().at(a).ID;
    EXPECT_EQ(doc.entries().at(b).ID, first + 1);
    EXPECT_TRUE(doc.entries().at(b).ziviRaz);
    EXPECT_EQ(doc.entries().at(a).name, QStringLiteral("New Entry"));
    doc.SetPick(0, 1, 1);
    const int copy = EntryCommands::DuplicateEntry(doc, 0, QStringLiteral("Key"));
    EXPECT_EQ(doc.entries().at(copy).name, QStringLiteral("Key copy"));
    EXPECT_EQ(doc.entries().at(copy).picks(1), 1);
    EXPECT_EQ(doc.entries().at(copy).ID, first + 2);
    EntryCommands::DeleteEntries(doc, {a});
    EXPECT_EQ(EntryCommands::NewEntry(doc, false), 3);
    EXPECT_EQ(doc.entries().at(3).ID, first + 3); // IDs are never reused
    // Bogus follows the first entry's flag, and paid goes with it.
    PoolFixtures::editEntry(doc, 1, [&](EntryClass &e) { e.bogus = true; });
    EXPECT_FALSE(EntryCommands::MarkBogus(doc, {1, 2}));
    EXPECT_FALSE(doc.entries().at(2).bogus);
    EXPECT_FALSE(doc.entries().at(2).paid);
    // Entry 2 is no longer bogus, so the listed entries are set bogus and entry 1's paid flag is
    // set with them; The Results at index 0 is left alone.
    EXPECT_TRUE(EntryCommands::MarkBogus(doc, {2, 1, 0}));
    EXPECT_TRUE(doc.entries().at(1).paid);
    EXPECT_FALSE(doc.entries().at(0).bogus);
    // MarkPaid leaves The Results unpaid.
    EntryCommands::MarkPaid(doc, {0, 3});
    EXPECT_FALSE(doc.entries().at(0).paid);
    EXPECT_TRUE(doc.entries().at(3).paid);
}

// Building and sorting rows never change the entries. In every mode The Results row stays first,
// even when named zzz and with the rows reversed, and the other rows follow lessThan. build's
// first flag keeps entries without ziviRaz and its second those with it, marking them "*". The
// Results is always kept, and caption counts the rows after it.
TEST(EntryListRowsTest, SortingKeepsTheResultsFirstAndNeverRenumbers) {
    QList<EntryClass> entries(6);
    const char *names[] = {"The Results", "delta", "Alpha", "charlie", "Bravo", "alpha"};
    for (int i = 0; i < entries.size(); ++i) {
        entries[i].name = QLatin1String(names[i]);
        entries[i].ID = 40 - i;
        entries[i].ziviRaz = i % 2 == 0;
    }
    entries[0].name = QStringLiteral("zzz");
    for (int mode : {0, 1, 2, 7}) {
        QList<EntryListRow> rows = EntryListRows::build(entries, true, true);
        std::reverse(rows.begin(), rows.end()); // The Results last before sorting
        EntryListRows::sort(rows, mode);
        ASSERT_EQ(rows.size(), 6);
        EXPECT_EQ(rows.first().index, 0) << mode;
        EXPECT_TRUE(
            std::is_sorted(rows.begin(), rows.end(), [mode](const EntryListRow &a, const EntryListRow &b) {
                return EntryListRows::lessThan(a, b, mode);
            }));
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries.at(i).ID, 40 - i);
    }
    QList<EntryListRow> rows = EntryListRows::build(entries, true, true);
    EntryListRows::sort(rows, EntryListRows::ByPoolId);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows.at(i).index, i);
    // Of six entries, indexes 0, 2 and 4 have ziviRaz, so keeping only the others leaves The
    // Results plus 1, 3 and 5.
    EXPECT_EQ(EntryListRows::build(entries, false, false).size(), 1);
    EXPECT_EQ(EntryListRows::build(entries, true, false).size(), 4);
    EXPECT_EQ(EntryListRows::build(entries, false, true).at(1).marker, QStringLiteral("*"));
    EXPECT_EQ(EntryListRows::caption(1), QStringLiteral("Brackets (0)"));
}

TEST_F(BracketModelTest, TheEntryListFollowsThePoolAsTheListRulesSay) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    for (const char *name : {"delta", "alpha", "Charlie"})
        doc.AddEntry(QLatin1String(name));
    // Charlie (index 3) gets ziviRaz, so it carries the "*" marker and is the only entrant kept
    // when just ziviRaz entries are shown.
    doc.SetFlag({3}, PoolDocument::Flag::ZiviRaz, true);
    EntryListModel list(doc);
    const auto names = [&list] {
        QStringList out;
        for (int row = 0; row < list.rowCount(); ++row)
            out << list.index(row, EntryListModel::NameColumn).data().toString();
        return out;
    };
    list.rebuild(true, true, EntryListRows::ByName);
    EXPECT_EQ(names(), (QStringList{"The Results", "alpha", "Charlie", "delta"}));
    EXPECT_EQ(list.caption(), QStringLiteral("Brackets (3)"));
    EXPECT_EQ(list.index(2, EntryListModel::MarkerColumn).data().toString(), QStringLiteral("*"));
    EXPECT_EQ(list.index(2, 0).data(EntryListModel::EntryIndexRole).toInt(), 3);
    // rowOf maps an entry index to its row and entryAt maps a row to an entry index, giving -1
    // past the end. Sorted by name, delta (entry 1) is in row 3.
    EXPECT_EQ(list.rowOf(1), 3);
    EXPECT_EQ(list.entryAt(99), -1);

    // A new entry is appended unsorted; a new name shows in its row without moving it.
    doc.AddEntry(QStringLiteral("Aaron"));
    EXPECT_EQ(names().last(), QStringLiteral("Aaron"));
    doc.SetEntryName(2, QStringLiteral("zulu"));
    EXPECT_EQ(names(), (QStringList{"The Results", "zulu", "Charlie", "delta", "Aaron"}));

    // Removing entries makes the rows again, filtered and sorted as before; no index is stale.
    doc.DeleteEntries({1});
    EXPECT_EQ(names(), (QStringList{"The Results", "Aaron", "Charlie", "zulu"}));
    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ(doc.entries().at(list.entryAt(row)).name, names().at(row));

    // The filters: quick picks only, then neither (The Results always).
    list.rebuild(false, true, EntryListRows::ByName);
    EXPECT_EQ(names(), (QStringList{"The Results", "Charlie"}));
    list.rebuild(false, false, EntryListRows::ByPoolId);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.caption(), QStringLiteral("Brackets (0)"));
}

} // namespace

// ---------------------------------------------------------------- a menu over an entry not shown

// Clear Pick and Don't Count Pick of a slot's menu that was opened over an
// entry the page no longer shows change that entry's picks in the pool as
// they change the picks of the entry shown: two entries with the same random
// brackets, one shown, the other not, end with the same picks.
TEST_F(BracketModelTest, AMenuItemOnAnEntryNotShownChangesItsPicksAsOnTheEntryShown) {
    open(QStringLiteral("Teams_2014_Men_FF"), QStringLiteral("6,22,34,50"));
    const int shown = addEntry();
    const int other = addEntry();
    model.GotoEntry(shown, false);
    std::mt19937 random(59);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> slotOf(1, 135);
    // A whole bracket of random winners, then a few more clicks each round.
    for (int s = 1; s < BracketTopology::kChampionSlot; ++s)
        if (model.slot(s).visible && coin(random))
            model.click(s, false);
    int cleared = 0;
    int negated = 0;
    for (int round = 0; round < 24; ++round) {
        for (int i = 0; i < 8; ++i)
            if (const int s = slotOf(random); model.slot(s).visible)
                model.click(s, false);
        // Copies the shown entry's picks into the other one game by game, writing only where they
        // differ.
        for (int g = 1; g <= BracketEditorModel::kNumberOfGames; ++g)
            if (pick(other, g) != pick(shown, g))
                doc.SetPick(other, g, pick(shown, g));
        int s = slotOf(random);
        // Draws slots until one whose menu enables Clear, a pick slot holding a team.
        while (!model.contextMenu(s, false).clearEnabled)
            s = slotOf(random);
        // Odd rounds use Don't Count and even rounds Clear Pick, 12 each. Each acts by index on
        // both entries, and the picks must still match while the shown entry stays current.
        const bool dontCount = round % 2 == 1;
        if (dontCount) {
            model.toggleDontCount(shown, s);
            model.toggleDontCount(other, s);
            ++negated;
        } else {
            model.clearPick(shown, s);
            model.clearPick(other, s);
            ++cleared;
        }
        ASSERT_EQ(doc.entries().at(other).picksArray, doc.entries().at(shown).picksArray)
            << "round " << round << (dontCount ? " Don't Count Pick" : " Clear Pick") << " of slot " << s;
        EXPECT_EQ(model.currentIndex(), shown);
    }
    EXPECT_EQ(cleared, 12);
    EXPECT_EQ(negated, 12);
}
