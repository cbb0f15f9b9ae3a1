/*
 * Tests the bracket tools on pools built from team fixtures. The tools cover picking favourites up
 * to a chosen round, building a "Most Picked" entry from vote tallies, correcting wrong First Four
 * play-in picks, and removing duplicate entries. Each test builds a document with pool, adds
 * entries with addEntry and sets picks through SetPick or editEntry. It then calls one
 * BracketTools function and checks the stored picks, the return value and whether the document was
 * marked unsaved. Entry 0 is The Results; its picks act as game results for elimination, scoring
 * and play-in correction.
 */
#include <gtest/gtest.h>

#include "core/bracket/BracketTools.h"
#include "core/bracket/ToolsFixtures.h"
#include "support/ScriptedPrompter.h"

using namespace ToolsFixtures;

namespace {

constexpr qint32 kUntouched = 99; // a sentinel pick that no tool writes

class BracketToolsTest : public ::testing::Test {
protected:
    // Each test gets a fresh ScriptedPrompter, handed to pool when the document is built.
    ScriptedPrompter prompter;
};

// ---------------------------------------------------------------- favourites

struct FavouritesCase {
    const char *menu;
    // Passed to PickTheFavorites as the last game to fill; -1 asks for every round.
    int lastGame;
    // Highest game expected to be filled: 67 for -1, since play-in games in this fixture run up to
    // 67.
    int lastPicked;
};

class FavouritesTest : public BracketToolsTest, public ::testing::WithParamInterface<FavouritesCase> {};

TEST_P(FavouritesTest, PicksTheBetterSeedUpToTheChosenRoundAndLeavesLaterGames) {
    const FavouritesCase c = GetParam();
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    const int index = addEntry(*doc, QStringLiteral("Fav"));
    // Every game first holds the sentinel so games past the chosen round can be seen untouched;
    // marking the document saved lets the test see the tool clear that flag.
    for (int g = 1; g <= 67; ++g)
        doc->SetPick(index, g, kUntouched);
    doc->SetSaved(true);

    // The last argument is false here; with true the tool refuses, as the locked-bracket test
    // shows.
    ASSERT_TRUE(BracketTools::PickTheFavorites(*doc, index, c.lastGame, false));
    const EntryClass &entry = doc->entries().at(index);
    for (int g = 1; g <= 67; ++g) {
        // Past the chosen round the sentinel must remain, e.g. for Sweet 16 games 49 to 67 keep
        // 99.
        if (g > c.lastPicked) {
            EXPECT_EQ(entry.picksArray.at(g), kUntouched) << c.menu << " game " << g;
            continue;
        }
        const qint32 team = entry.picksArray.at(g);
        ASSERT_GT(team, 0) << c.menu << " game " << g;
        if (g <= 60) { // inside a region the favourite is the best seed that can get there
            // Compared by seed rather than team index, so this check does not depend on which of
            // two equal seeds is taken.
            EXPECT_EQ(doc->teams().at(team).seed, bestSeedAbleToWin(*doc, g)) << c.menu << " game " << g;
        }
    }
    EXPECT_FALSE(doc->isSaved());
}

// Lets gtest label each instance with its menu text instead of printing the struct's bytes.
void PrintTo(const FavouritesCase &c, std::ostream *os) {
    *os << c.menu;
}

INSTANTIATE_TEST_SUITE_P(PickFavoritesMenu, FavouritesTest,
                         ::testing::Values(FavouritesCase{"Round of 32", 32, 32},
                                           FavouritesCase{"Sweet 16", 48, 48},
                                           FavouritesCase{"Great 8", 56, 56},
                                           FavouritesCase{"Final Four", 60, 60},
                                           FavouritesCase{"All Rounds", -1, 67}));

// Fixed rows pin down how seed order, ties between regions and play-ins resolve over the whole FF
// bracket.
TEST_F(BracketToolsTest, FavouritesOfTheWholeBracketFollowTheSeedPositions) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    const int index = addEntry(*doc, QStringLiteral("Fav"));
    ASSERT_TRUE(BracketTools::PickTheFavorites(*doc, index, -1, false));
    const EntryClass &e = doc->entries().at(index);
    const struct {
        int game;
        qint32 team;
        const char *why;
    } rows[] = {
        {1, 1, "1 against 16: the upper slot"},
        {3, 5, "5 against 12"},
        {34, 7, "5 against 4: the lower feeder holds the 4 seed"},
        {35, 11, "6 against 3"},
        {36, 15, "7 against 2"},
        {50, 15, "3 against 2"},
        {49, 1, "1 against 4"},
        {57, 1, "1 against 2"},
        {61, 1, "equal seeds: region 0 over region 1"},
        {62, 33, "equal seeds: region 2 over region 3"},
        {63, 1, "the final goes to region 0's top seed"},
        {64, 65, "play-in: the First Four's extra team"},
        {67, 68, "play-in: the First Four's extra team"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(e.picksArray.at(row.game), row.team) << row.why;
    // Team 7 is the 4 seed, so game 34 going to team 7 over team 5 follows seed rather than slot
    // order.
    EXPECT_EQ(doc->teams().at(7).seed, 4);
    EXPECT_EQ(firstInconsistentGame(e, doc->topology()), 0);
}

// Uses the fixture without the First Four, so play-in games have no teams to pick.
TEST_F(BracketToolsTest, LockedBracketsAndPoolsWithoutFirstFourKeepTheirPicks) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    const int index = addEntry(*doc, QStringLiteral("Fav"));
    doc->SetSaved(true);
    // With true the call returns false for both the new entry and The Results, and neither the
    // saved flag nor game 1 changes.
    EXPECT_FALSE(BracketTools::PickTheFavorites(*doc, index, -1, true));
    EXPECT_FALSE(BracketTools::PickTheFavorites(*doc, 0, -1, true));
    EXPECT_TRUE(doc->isSaved());
    EXPECT_EQ(doc->entries().at(index).picks(1), 0);

    // Unlocked, the bracket fills through game 63, but play-in games 64 to 67 stay 0 in a pool
    // without play-ins.
    ASSERT_TRUE(BracketTools::PickTheFavorites(*doc, index, -1, false));
    for (int g = 64; g <= 67; ++g)
        EXPECT_EQ(doc->entries().at(index).picks(g), 0) << g;
    EXPECT_EQ(doc->entries().at(index).picks(63), 1);
}

// Picks on The Results act as results: filling its first 32 games with favourites eliminates 32
// first-round losers and rescores entries at once, leaving scores not stale.
TEST_F(BracketToolsTest, FavouritesOnTheResultsEliminateTheLosersAndRescore) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    doc->rememberSettings([&](FileClass &store) {
        // Index 1 holds the first round's points, so each first-round game is worth 1.
        store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
    });
    const int index = addEntry(*doc, QStringLiteral("Chalk"));
    ASSERT_TRUE(BracketTools::PickTheFavorites(*doc, index, -1, false));
    ASSERT_TRUE(BracketTools::PickTheFavorites(*doc, 0, 32, false));
    EXPECT_TRUE(doc->teams().at(2).eliminated); // the 16 seed lost to team 1
    EXPECT_FALSE(doc->teams().at(1).eliminated);
    EXPECT_EQ(doc->teamsLeft(), 32);
    EXPECT_FALSE(doc->scoresStale());
    // The chalk entry gets 32 × 1; its later-round picks add nothing while those games stay
    // undecided on The Results.
    EXPECT_EQ(doc->entries().at(index).score, 32); // 32 first-round games right
    // With no entry shown only the pool is marked modified.
    doc->SetSaved(true);
    EXPECT_TRUE(BracketTools::PickTheFavorites(*doc, -1, -1, false));
    EXPECT_FALSE(doc->isSaved());
}

// ---------------------------------------------------------------- most picked

// An entry with the favourites of every round, then some picks changed.
int chalkEntry(PoolDocument &doc, const QString &name, QList<QPair<int, qint32>> changes = {},
               bool quickPick = false) {
    // Favourites come from PickFavorites run on the entry itself, then the changes are written in
    // order through SetPick, and ziviRaz is set last.
    const int index = addEntry(doc, name);
    PoolFixtures::editEntry(doc, index,
                            [&doc](EntryClass &e) { BracketTools::PickFavorites(e, doc.topology(), -1); });
    for (const auto &[game, team] : changes)
        doc.SetPick(index, game, team);
    // quickPick lands in ziviRaz, the flag MakeEntryFromMostPicked leaves out of the tally.
    PoolFixtures::editEntry(doc, index, [&](EntryClass &e) { e.ziviRaz = quickPick; });
    return index;
}

struct MostPickedCase {
    const char *name;
    int underdogVotes; // entries taking team 2 (16 seed) over team 1 in game 1
    int favouriteVotes;
    int quickPickVotes; // quick picks taking team 2: never counted
    // Expected winner of game 1, where team 1 is the favourite and team 2 the underdog.
    qint32 expectedGame1;
    // Expected pick in game 63, the final.
    qint32 expectedChampion;
};

void PrintTo(const MostPickedCase &c, std::ostream *os) {
    *os << c.name;
}

class MostPickedTest : public BracketToolsTest, public ::testing::WithParamInterface<MostPickedCase> {};

TEST_P(MostPickedTest, EachGameGoesToTheTeamMorePickedThereTiesToTheFavourite) {
    const MostPickedCase c = GetParam();
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    // U entries differ from chalk only in game 1; their later picks still name team 1.
    for (int i = 0; i < c.underdogVotes; ++i)
        chalkEntry(*doc, QStringLiteral("U"), {{1, 2}});
    for (int i = 0; i < c.favouriteVotes; ++i)
        chalkEntry(*doc, QStringLiteral("F"));
    for (int i = 0; i < c.quickPickVotes; ++i)
        chalkEntry(*doc, QStringLiteral("Q"), {{1, 2}}, true);

    // Returns the index of the new entry, appended after the existing ones.
    const int index = BracketTools::MakeEntryFromMostPicked(*doc, false);
    const EntryClass &made = doc->entries().at(index);
    EXPECT_EQ(made.name, QStringLiteral("Most Picked"));
    EXPECT_TRUE(made.bogus);
    EXPECT_FALSE(made.ziviRaz);
    EXPECT_TRUE(made.tie.isEmpty());
    EXPECT_EQ(made.picks(1), c.expectedGame1) << c.name;
    // Later games compare only the two teams there: with no votes for either, the favourite's slot wins.
    EXPECT_EQ(made.picks(63), c.expectedChampion) << c.name;
    // Play-in game 64 goes to team 65, as in the favourites bracket.
    EXPECT_EQ(made.picks(64), 65) << c.name;
    EXPECT_EQ(firstInconsistentGame(made, doc->topology()), 0) << c.name;
}

// In the majority case 3 votes to 2 give team 2 game 1, and it then stands where team 1 would,
// winning through to game 63. In the last case 5 quick picks for team 2 would outvote 2 favourite
// votes if counted, yet team 1 still wins.
INSTANTIATE_TEST_SUITE_P(Tallies, MostPickedTest,
                         ::testing::Values(MostPickedCase{"no counted entries: the favourites", 0, 0, 3, 1,
                                                          1},
                                           MostPickedCase{"a tie goes to the favourite", 2, 2, 0, 1, 1},
                                           MostPickedCase{"the majority takes the underdog", 3, 2, 0, 2, 2},
                                           MostPickedCase{"quick picks are left out", 1, 2, 5, 1, 1}));

TEST_F(BracketToolsTest, MostPickedComparesOnlyTheTwoTeamsThatReachTheGame) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    // Everybody has team 5 (seed 5) winning game 49, the third-round game of
    // region 0, yet losing game 34 to team 7 before it: it cannot get there.
    for (int i = 0; i < 3; ++i)
        chalkEntry(*doc, QStringLiteral("E"), {{49, 5}});
    // Every vote for team 5 in game 49 is wasted because the made bracket already has team 7
    // winning game 34.
    const int index = BracketTools::MakeEntryFromMostPicked(*doc, false);
    const EntryClass made = doc->entries().at(index);
    EXPECT_EQ(made.picks(3), 5);  // 5 against 12: chalk
    EXPECT_EQ(made.picks(34), 7); // 5 against 4: the 4 seed, as everyone picked
    EXPECT_EQ(made.picks(49), 1); // team 5 is not in this game of the new bracket
    EXPECT_EQ(firstInconsistentGame(made, doc->topology()), 0);
    // Pool without play-ins: games 64 to 67 stay 0 in the made entry too.
    for (int g = 64; g <= 67; ++g)
        EXPECT_EQ(made.picks(g), 0);

    // A second run counts the first "Most Picked" entry as well.
    const int second = BracketTools::MakeEntryFromMostPicked(*doc, false);
    // The second entry follows the first; because the first copies the majority, counting it
    // leaves every pick unchanged.
    EXPECT_EQ(second, index + 1);
    EXPECT_EQ(doc->entries().at(second).picksArray, made.picksArray);
}

// ---------------------------------------------------------------- First Four correction

// Teams_2014_Men_FF: play-in game 64 is team 65 against team 18 (target slot 18,
// first-round game 9); game 65 is team 66 against 34 (game 17).
struct FirstFourCase {
    const char *name;
    QList<QPair<int, qint32>> results; // The Results' picks
    QList<QPair<int, qint32>> before;  // the entry's stored picks
    QList<QPair<int, qint32>> after;   // expected stored picks
    // Number of entries reported as changed; one entry counts once however many play-in games it
    // fixes.
    int count;
};

void PrintTo(const FirstFourCase &c, std::ostream *os) {
    *os << c.name;
}

class FirstFourTest : public BracketToolsTest, public ::testing::WithParamInterface<FirstFourCase> {};

TEST_P(FirstFourTest, WrongPlayInPicksBecomeTheWinnerAsDontCount) {
    const FirstFourCase c = GetParam();
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    // Results go onto entry 0; the entry's picks are stored raw, so a negative value is a
    // don't-count pick.
    for (const auto &[g, t] : c.results)
        doc->SetPick(0, g, t);
    const int index = addEntry(*doc, QStringLiteral("E"));
    for (const auto &[g, t] : c.before)
        doc->SetPick(index, g, t);
    doc->SetSaved(true);

    // allEntryIndexes includes The Results, yet only the added entry is ever corrected.
    EXPECT_EQ(BracketTools::MakeFirstFourCorrect(*doc, BracketTools::allEntryIndexes(*doc)), c.count)
        << c.name;
    for (const auto &[g, t] : c.after)
        EXPECT_EQ(doc->entries().at(index).picksArray.at(g), t) << c.name << " game " << g;
    EXPECT_FALSE(doc->isSaved());
    // A second run finds nothing left to correct.
    EXPECT_EQ(BracketTools::MakeFirstFourCorrect(*doc, BracketTools::allEntryIndexes(*doc)), 0) << c.name;
}

// First case: the entry had team 18 in game 64 but 65 won, so game 64 becomes -65 and games 9 and
// 37 that carried 18 become 65, while game 1 is untouched. Last case: game 64 held -18, so only
// game 37 with -18 becomes 65, and game 9 with 18 stays.
INSTANTIATE_TEST_SUITE_P(
    Corrections, FirstFourTest,
    ::testing::Values(
        FirstFourCase{"wrong pick carried through later rounds",
                      {{64, 65}},
                      {{64, 18}, {9, 18}, {37, 18}, {1, 1}},
                      {{64, -65}, {9, 65}, {37, 65}, {1, 1}},
                      1},
        FirstFourCase{
            "already correct as a counting pick", {{64, 65}}, {{64, 65}, {9, 65}}, {{64, 65}, {9, 65}}, 0},
        FirstFourCase{"already correct as a don't-count pick", {{64, 65}}, {{64, -65}}, {{64, -65}}, 0},
        FirstFourCase{
            "undecided play-in game is left alone", {}, {{64, 18}, {9, 18}}, {{64, 18}, {9, 18}}, 0},
        FirstFourCase{"two wrong play-in picks count once",
                      {{64, 65}, {65, 34}},
                      {{64, 18}, {65, 66}, {17, 66}},
                      {{64, -65}, {65, -34}, {17, 34}},
                      1},
        FirstFourCase{
            "no pick gets the winner and nothing else", {{64, 18}}, {{9, 1}}, {{64, -18}, {9, 1}}, 1},
        FirstFourCase{"later picks match by stored sign",
                      {{64, 65}},
                      {{64, -18}, {9, 18}, {37, -18}},
                      {{64, -65}, {9, 18}, {37, 65}},
                      1}));

TEST_F(BracketToolsTest, FirstFourCorrectionSkipsThePoolWithoutPlayInsAndTheResults) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    doc->SetPick(0, 64, 65);
    const int a = addEntry(*doc, QStringLiteral("A"));
    const int b = addEntry(*doc, QStringLiteral("B"));
    doc->SetPick(a, 64, 18);
    doc->SetPick(b, 64, 18);
    // Only the chosen entries; The Results is never corrected.
    EXPECT_EQ(BracketTools::MakeFirstFourCorrect(*doc, {0, b}), 1);
    // Entry a was not listed, so it keeps its wrong pick.
    EXPECT_EQ(doc->entries().at(a).picksArray.at(64), 18);
    EXPECT_EQ(doc->entries().at(0).picksArray.at(64), 65);
    // Listing only The Results corrects nothing.
    EXPECT_EQ(BracketTools::MakeFirstFourCorrect(*doc, {0}), 0);

    // A next-team string of nothing but commas leaves no play-in targets, so a full run changes
    // nothing.
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("First Four Next Team Indexes"), QStringLiteral(",,,"));
    });
    EXPECT_EQ(BracketTools::MakeFirstFourCorrect(*doc, BracketTools::allEntryIndexes(*doc)), 0);
    EXPECT_EQ(doc->entries().at(a).picksArray.at(64), 18);
    // Zero still takes the plural "Brackets".
    EXPECT_EQ(BracketTools::firstFourCountMessage(0), QStringLiteral("Number of Brackets updated: 0"));
}

// ---------------------------------------------------------------- duplicates

struct DuplicateCase {
    const char *name;
    // True compares e-mail addresses alone; false compares the whole entry.
    bool byEmail;
    std::function<void(EntryClass &)> first;
    std::function<void(EntryClass &)> second;
    // Expected count removed, either 0 or 1 with two candidates.
    int removed;
};

void PrintTo(const DuplicateCase &c, std::ostream *os) {
    *os << c.name;
}

class DuplicatesTest : public BracketToolsTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicatesTest, RemovesOnlyTrueDuplicates) {
    const DuplicateCase &c = GetParam();
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    // Both entries start identical, down to favourite picks, tiebreaker "140" and info[0]; each
    // case then edits them apart.
    const int a = addEntry(*doc, QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    const int b = addEntry(*doc, QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    for (int i : {a, b}) {
        PoolFixtures::editEntry(
            *doc, i, [&doc](EntryClass &e) { BracketTools::PickFavorites(e, doc->topology(), -1); });
        PoolFixtures::editEntry(*doc, i, [&](EntryClass &e) { e.tie = QStringLiteral("140"); });
        PoolFixtures::editEntry(*doc, i, [&](EntryClass &e) { e.info[0] = QStringLiteral("Office"); });
    }
    PoolFixtures::editEntry(*doc, a, c.first);
    PoolFixtures::editEntry(*doc, b, c.second);
    EXPECT_EQ(BracketTools::RemoveDuplicateEntries(*doc, c.byEmail), c.removed) << c.name;
    // Three entries in all, counting The Results at index 0.
    EXPECT_EQ(doc->entries().size(), 3 - c.removed);
    EXPECT_EQ(doc->entries().at(0).name, QStringLiteral("The Results"));
}

// Leaves the entry exactly as the shared setup made it.
const auto same = [](EntryClass &) {};

// Letter case in name and info is ignored, as are paid, score and a pick's sign. A different pick,
// tiebreaker, bogus, ziviRaz or info field keeps both. Name "ab" with e-mail "c" is no match for
// "a" with "bc", so fields are compared separately. By e-mail a different pick still counts as a
// duplicate, but two empty addresses never match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicatesTest,
    ::testing::Values(
        DuplicateCase{"identical", false, same, same, 1},
        DuplicateCase{"letter case only", false, same,
                      [](EntryClass &e) {
                          e.name = QStringLiteral("ANN");
                          e.info[0] = QStringLiteral("office");
                      },
                      1},
        DuplicateCase{"paid, scores and don't-count marks are not compared", false, same,
                      [](EntryClass &e) {
                          e.paid = true;
                          e.score = 12;
                          e.picksArray[1] = -e.picksArray[1];
                      },
                      1},
        DuplicateCase{"different pick", false, same, [](EntryClass &e) { e.setPicks(1, 2); }, 0},
        DuplicateCase{"different tiebreaker", false, same,
                      [](EntryClass &e) { e.tie = QStringLiteral("141"); }, 0},
        DuplicateCase{"bogus flag", false, same, [](EntryClass &e) { e.bogus = true; }, 0},
        DuplicateCase{"quick-pick flag", false, same, [](EntryClass &e) { e.ziviRaz = true; }, 0},
        DuplicateCase{"info field", false, same, [](EntryClass &e) { e.info[4] = QStringLiteral("x"); }, 0},
        DuplicateCase{"name and e-mail split the same letters differently", false,
                      [](EntryClass &e) {
                          e.name = QStringLiteral("ab");
                          e.email = QStringLiteral("c");
                      },
                      [](EntryClass &e) {
                          e.name = QStringLiteral("a");
                          e.email = QStringLiteral("bc");
                      },
                      0},
        DuplicateCase{"by e-mail: letter case aside", true, same,
                      [](EntryClass &e) {
                          e.email = QStringLiteral("ANN@example.org");
                          e.setPicks(1, 2);
                      },
                      1},
        DuplicateCase{"by e-mail: different addresses", true, same,
                      [](EntryClass &e) { e.email = QStringLiteral("bob@example.org"); }, 0},
        DuplicateCase{"by e-mail: no address is nobody's duplicate", true,
                      [](EntryClass &e) { e.email.clear(); }, [](EntryClass &e) { e.email.clear(); }, 0}));

TEST_F(BracketToolsTest, DuplicateRemovalKeepsTheFirstAndLeavesIdOrder) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    // IDs 1..5 in this pool order: Cy, Al, Al, Bo, Al.
    for (const char *name : {"Cy", "Al", "Al", "Bo", "Al"})
        addEntry(*doc, QString::fromLatin1(name), QStringLiteral("same@example.org"));
    doc->SetEntryEmail(0, QString()); // The Results would be a duplicate by its key
    // Entry 2 is the first Al (ID 2); the swap below moves Cy and Bo, leaving the order Bo, Al,
    // Al, Cy, Al.
    qint32 firstAl = doc->entries().at(2).ID;
    QList<EntryClass> reordered = doc->entries();
    std::swap(reordered[1], reordered[4]); // pool order is not ID order
    doc->ReplaceEntries(reordered);
    doc->SetSaved(true);

    // The two later Als are removed and the one with the lowest ID stays, while Cy and Bo differ
    // by name.
    EXPECT_EQ(BracketTools::RemoveDuplicateEntries(*doc, false), 2);
    ASSERT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(doc->entries().at(0).name, QStringLiteral("The Results"));
    QList<qint32> ids;
    for (int i = 1; i < doc->entries().size(); ++i)
        ids.append(doc->entries().at(i).ID);
    // Removal leaves the entries after The Results in ascending ID order though they started
    // unsorted.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    int als = 0;
    for (const EntryClass &e : doc->entries())
        if (e.name == QStringLiteral("Al")) {
            ++als;
            EXPECT_EQ(e.ID, firstAl);
        }
    EXPECT_EQ(als, 1);
    EXPECT_FALSE(doc->isSaved());

    // By e-mail all three remaining share one address: one stays.
    EXPECT_EQ(BracketTools::RemoveDuplicateEntries(*doc, true), 2);
    // The Results plus the one remaining entry.
    EXPECT_EQ(doc->entries().size(), 2);
    // No duplicates: nothing removed, still in ID order.
    EXPECT_EQ(BracketTools::RemoveDuplicateEntries(*doc, false), 0);
}

// Singular noun and verb only for exactly 1; 0 and 11 both take the plural.
TEST(DuplicatesRemovedMessage, CountsTheNoun) {
    const struct {
        int removed;
        const char *message;
    } cases[] = {
        {0, "0 Brackets were removed from the file."},
        {1, "1 Bracket was removed from the file."},
        {2, "2 Brackets were removed from the file."},
        {11, "11 Brackets were removed from the file."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BracketTools::duplicatesRemovedMessage(c.removed), QLatin1String(c.message)) << c.removed;
}

} // namespace
