#pragma once

#include <QList>
#include <QString>

#include "model/EntryClass.h"

// The program-wide helpers of the tournament model: the shared work list,
// sorting and ranking, entry copies, IDs and the First Four test.
namespace TallyhouseGlobals {

// Work list of entry copies shared by the standings builder and the imports;
// each user empties or refills it before use. Event thread only.
extern QList<EntryClass> tempEntries;
// Image markup shown beside an upward / downward rank movement.
extern QString imgMoveUp;
extern QString imgMoveDown;

inline const QString kSortErrorMessage = QStringLiteral("ERROR: Sort Entries by score");

// Sorts positions first to last of the list by score, highest first (quicksort,
// not stable). False, with the list untouched, when the range lies outside the list.
bool SortEntriesByScore(QList<EntryClass> &list, int first, int last);
bool SortEntriesByScore(int first, int last); // on tempEntries

// What the ranking needs of the pool.
struct RankingContext
{
    qint32 tiebreaker = 0;          // 0 None, 1 Manual, 2 Closest to a Number, 3 Pick Percentage
    qint32 teamsLeft = 0;           // the tie-breakers apply only when the tournament is decided (1)
    QString resultsTie;             // The Results' tiebreaker number
    bool tiebreakerFirstPlace = false; // "Tiebreaker First Place": only the leaders are re-ranked
};

// Writes every entry's rank (competition ranks, "--" for a bogus entry) into a
// list sorted by score, highest first; with a tie-breaker that applies, reorders
// entries of equal score by it. Entries never pass an entry of another score.
void SetRankings2(QList<EntryClass> &list, const RankingContext &context);

// Entries at positions 1 to the last whose quick-pick flag equals the group flag.
qint32 BracketCountType(bool quickPick, const QList<EntryClass> &list);
// Resizes every entry's finish counts to upper bound places.
void ReDimEntryFinishes(QList<EntryClass> &list, qint32 places);

// Copies every field of source into target (finish and base from position 1).
void CopyEntry(const EntryClass &source, EntryClass &target);
// Appends copies of the entries of one group (positions 1 on), then, when
// withKey is set and anything was appended, a copy of The Results marked bogus.
void CopyBracketTypes(const QList<EntryClass> &source, QList<EntryClass> &target, bool quickPick, bool withKey);

// True when the "First Four Next Team Indexes" text names any target.
bool UsingFirstFour(const QString &firstFourIndexes);

} // namespace TallyhouseGlobals
