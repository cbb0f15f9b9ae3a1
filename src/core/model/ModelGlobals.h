#pragma once

#include <QList>
#include <QString>

#include "core/model/EntryClass.h"

class FileClass;

// The program-wide helpers of the tournament model: sorting and ranking, entry
// copies, IDs and the First Four test. They keep no state: each caller ranks
// and copies into a list of its own.
namespace TallyhouseGlobals {

inline const QString kSortErrorMessage = QStringLiteral("ERROR: Sort Entries by score");

// Sorts positions first to last of the list by score, highest first (quicksort,
// not stable). False, with the list untouched, when the range lies outside the list.
bool SortEntriesByScore(QList<EntryClass> &list, int first, int last);

// What the ranking needs of the pool.
struct RankingContext {
    qint32 tiebreaker = 0;             // 0 None, 1 Manual, 2 Closest to a Number, 3 Pick Percentage
    qint32 teamsLeft = 0;              // the tie-breakers apply only when the tournament is decided (1)
    QString resultsTie;                // The Results' tiebreaker number
    bool tiebreakerFirstPlace = false; // "Tiebreaker First Place": only the leaders are re-ranked

    // From the pool: its tie-breaker kind, teams left, The Results and store.
    static RankingContext fromPool(qint32 tiebreaker, qint32 teamsLeft, const EntryClass &results,
                                   const FileClass &fc);
};

// Writes every entry's rank (competition ranks, "--" for a bogus entry) into a
// list sorted by score, highest first; with a tie-breaker that applies, reorders
// entries of equal score by it, and entries of equal score then share a rank
// only when their tie-breaker keys are equal too. Entries never pass an entry
// of another score.
void SetRankings2(QList<EntryClass> &list, const RankingContext &context);

// Entries at positions 1 to the last whose quick-pick flag equals the group flag.
qint32 BracketCountType(bool quickPick, const QList<EntryClass> &list);
// Resizes every entry's finish counts to upper bound places.
void ReDimEntryFinishes(QList<EntryClass> &list, qint32 places);

// Copies every field of source into target (finish and base from position 1).
void CopyEntry(const EntryClass &source, EntryClass &target);
// Appends copies of the entries of one group (positions 1 on), then, when
// withKey is set and anything was appended, a copy of The Results marked bogus.
void CopyBracketTypes(const QList<EntryClass> &source, QList<EntryClass> &target, bool quickPick,
                      bool withKey);

// The pool's "First Four Next Team Indexes" setting (default "6,22,34,50").
QString FirstFourIndexes(const FileClass &fc);
// True when the "First Four Next Team Indexes" text names any target.
bool UsingFirstFour(const QString &firstFourIndexes);
// The same test on the pool's setting (default "6,22,34,50").
bool UsingFirstFour(const FileClass &fc);

// The next entry ID from the pool's "Next ID" counter (absent: -1, so the
// first ID is 0); the counter then holds the ID handed out.
qint32 getNextID(FileClass &fc);
// New IDs 0, 1, 2, ... for entries 1 to the last in list order; The Results keeps its ID.
void ReAssignIDs(QList<EntryClass> &poolEntries, FileClass &fc);

} // namespace TallyhouseGlobals
