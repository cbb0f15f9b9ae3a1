#pragma once

#include <QList>
#include <QString>

class BracketTopology;
class EntryClass;
class PoolDocument;

// The tools that fill or repair brackets without the bracket editor's slots:
// favourites by seed position, the most-picked bracket, the First Four
// correction and duplicate removal. Each works on the pool document; the
// bracket page shows the outcome.
namespace BracketTools {

// ---- favourites ----
// The feeder of a winner slot where the better seed stands when every
// favourite wins (the favourites wiring), and the other feeder.
int favouriteFeeder(const BracketTopology &topology, int winnerSlot);
int underdogFeeder(const BracketTopology &topology, int winnerSlot);

// Fills games 1 to lastGame (-1: every game, the play-in games after the
// final) of the entry with the favourites, each taken from the slot the
// favourites wiring names. Games after lastGame keep their picks.
void PickFavorites(EntryClass &entry, const BracketTopology &topology, int lastGame);

// The command: false (nothing changes) while brackets are locked. Fills the
// entry shown (-1: none, only the pool is marked modified); on The Results
// the eliminated flags and every score are worked out again.
bool PickTheFavorites(PoolDocument &pool, int shownEntry, int lastGame, bool bracketsLocked);

// ---- most picked ----
// Appends the bogus entry "Most Picked": each game goes to whichever of the
// two teams that reach it in the new bracket more of the counted entries
// (those whose quick-pick flag equals quickPicks) picked for that round;
// ties go to the favourite. Returns the new entry's index.
int MakeEntryFromMostPicked(PoolDocument &pool, bool quickPicks);

// ---- First Four correction ----
inline constexpr const char kFirstFourMessage[] =
    "Make First Four games correct (only if not already correct) based on The Results?";
inline constexpr const char kFirstFourExplanation[] =
    "WARNING: Scoring will not be affected but this will change incorrect First Four picks to correct picks "
    "(based on The Results bracket).";
QString firstFourCountMessage(int count); // "Number of Brackets updated: N"

// Changes wrong play-in picks of the entry into The Results' winners (as
// picks that do not count) and puts the winner in place of the wrongly
// picked team in games 1-63. Adds 1 to count when the entry changed.
void MakeFirstFourCorrectForBracket(EntryClass &entry, const EntryClass &results,
                                    const QList<qint32> &targets, int &count);
// Corrects the given entries (The Results and indexes outside the pool are
// skipped) and marks the pool modified. Returns the count of changed entries.
int MakeFirstFourCorrect(PoolDocument &pool, const QList<int> &entryIndexes);
// Every entry but The Results.
QList<int> allEntryIndexes(const PoolDocument &pool);

// ---- duplicates ----
// Two entries are the same bracket when name, e-mail, tiebreaker, bogus and
// quick-pick flags and info fields agree field by field (letter case aside)
// and every pick shows the same team.
bool sameBracket(const EntryClass &a, const EntryClass &b);
// Two entries share an e-mail address (letter case aside); entries without
// an address share nothing.
bool sameEmail(const EntryClass &a, const EntryClass &b);

// What the duplicate removal tells: "2 Brackets were removed from the file.",
// with the noun counted ("1 Bracket was removed from the file.").
QString duplicatesRemovedMessage(int removed);

// Removes all but the first of every group of duplicate entries (The Results
// always stays element 0), puts the entries in ID order and marks the pool
// modified. Returns the number removed.
int RemoveDuplicateEntries(PoolDocument &pool, bool byEmail);

} // namespace BracketTools
