/*
 * Sorts pool entries by score and writes their competition ranks, re-ordering ties by a
 * tie-breaker once the tournament is decided. It also copies, counts and re-numbers entries in
 * lists where position 0 is set apart from the rest. The sort and the ranking change the caller's
 * list in place and call BackgroundTask::yield inside their loops. SetRankings2 relies on equal
 * scores sitting next to each other, as SortEntriesByScore leaves them. IDs come from the pool's
 * stored counter, so getNextID and ReAssignIDs write to the FileClass they are given.
 */
#include "core/model/ModelGlobals.h"

#include <algorithm>
#include <cmath>

#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace TallyhouseGlobals {

namespace {

// Hoare-style partition around the middle element's score: i stops at a score not above the pivot,
// j at one not below it, and the pair is swapped, so higher scores gather on the left; once j < i,
// first..j and i..last are sorted separately.
void quickSortByScore(QList<EntryClass> &list, int first, int last) {
    const double pivot = list.at((first + last) / 2).score;
    int i = first;
    int j = last;
    while (i <= j) {
        while (list.at(i).score > pivot) {
            ++i;
            BackgroundTask::yield();
        }
        while (list.at(j).score < pivot) {
            --j;
            BackgroundTask::yield();
        }
        if (i <= j) {
            if (i != j)
                list.swapItemsAt(i, j);
            ++i;
            --j;
        }
        BackgroundTask::yield();
    }
    if (first < j)
        quickSortByScore(list, first, j);
    if (i < last)
        quickSortByScore(list, i, last);
}

} // namespace

// An empty range counts as sorted; a range reaching outside the list is refused before any element
// is touched.
bool SortEntriesByScore(QList<EntryClass> &list, int first, int last) {
    if (first > last)
        return true;
    if (first < 0 || last >= list.size())
        return false;
    quickSortByScore(list, first, last);
    return true;
}

void SetRankings2(QList<EntryClass> &list, const RankingContext &context) {
    const int n = int(list.size()) - 1;
    if (n < 0)
        return;
    const bool closest = context.tiebreaker == 2;
    const bool percentage = context.tiebreaker == 3;
    const double actual = Globals::Val(context.resultsTie);
    // The key orders first by score group, then by the tie-breaker within it.
    struct Key {
        int group;
        double offset;
    };
    QList<Key> keys(list.size());
    int rank = 1;
    int counter = 1;
    int group = 0;
    // First pass: counter is one more than the ranked entries so far, and rank jumps to it only
    // where the score changes, so scores 10, 10, 8 rank 1, 1, 3; a bogus entry is not counted.
    // group numbers runs of equal score and never decreases.
    for (int p = 0; p <= n; ++p) {
        EntryClass &e = list[p];
        if (e.bogus) {
            e.rank = QStringLiteral("--");
        } else {
            e.rank = QString::number(rank);
            ++counter;
        }
        // A closest key is the distance from the Results' tie number; a percentage key is 100
        // minus the pick percentage, so a higher percentage sorts first.
        if (closest)
            keys[p] = {group, std::fabs(actual - Globals::Val(e.tie))};
        else if (percentage)
            keys[p] = {group, 100 - Globals::Val(e.correctPicksPct)};
        if (p < n && e.score != list.at(p + 1).score) {
            rank = counter;
            ++group;
        }
        BackgroundTask::yield();
    }
    const bool applies = context.teamsLeft == 1 && ((closest && actual != 0) || percentage);
    if (!applies)
        return;

    QList<int> order(list.size());
    for (int p = 0; p <= n; ++p)
        order[p] = p;
    // Because group rises with position, runs of equal score keep their order; inside a run a
    // smaller key comes first, and equal keys keep their old order.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        if (keys.at(a).group != keys.at(b).group)
            return keys.at(a).group < keys.at(b).group;
        return keys.at(a).offset < keys.at(b).offset;
    });
    QList<EntryClass> sorted;
    QList<Key> sortedKeys;
    sorted.reserve(list.size());
    sortedKeys.reserve(list.size());
    // Keys travel with their entries, so sortedKeys.at(j) belongs to list[j] below.
    for (int p : order) {
        sorted.append(std::move(list[p]));
        sortedKeys.append(keys.at(p));
    }
    list = std::move(sorted);

    // Two entries share a rank only when the tie-breaker cannot tell them
    // apart: the same score and the same key. A bogus entry takes no rank, so
    // the next entry compared is the next one that is ranked.
    const int limit = context.tiebreakerFirstPlace ? 1 : n;
    rank = 1;
    counter = 1;
    // Second pass re-ranks from the top and stops at the first rank text reading above limit;
    // later entries keep their first-pass rank. Example: two scores of 10 with keys 2 and 5 become
    // ranks 1 and 2.
    for (int j = 0; j <= n; ++j) {
        EntryClass &e = list[j];
        if (Globals::Val(e.rank) > limit)
            break;
        if (e.bogus)
            continue;
        e.rank = QString::number(rank);
        ++counter;
        int next = j + 1;
        while (next <= n && list.at(next).bogus)
            ++next;
        if (next > n || list.at(next).score != e.score ||
            sortedKeys.at(next).offset != sortedKeys.at(j).offset)
            rank = counter;
        BackgroundTask::yield();
    }
}

qint32 BracketCountType(bool quickPick, const QList<EntryClass> &list) {
    qint32 count = 0;
    // Position 0 is never counted.
    for (int p = 1; p < list.size(); ++p) {
        if (list.at(p).ziviRaz == quickPick)
            ++count;
        BackgroundTask::yield();
    }
    return count;
}

void ReDimEntryFinishes(QList<EntryClass> &list, qint32 places) {
    for (EntryClass &e : list) {
        // Size places + 1 makes indices 1..places usable; a negative places leaves one slot.
        e.finish.resize(qMax(places, 0) + 1);
        BackgroundTask::yield();
    }
}

void CopyEntry(const EntryClass &source, EntryClass &target) {
    // Position 0 of finish and base stays the target's: saved before the assignment and written
    // back after it.
    const qint32 finish0 = target.finish.isEmpty() ? 0 : target.finish.at(0);
    const QString base0 = target.base.isEmpty() ? QString() : target.base.at(0);
    target = source;
    if (!target.finish.isEmpty())
        target.finish[0] = finish0;
    if (!target.base.isEmpty())
        target.base[0] = base0;
}

void CopyBracketTypes(const QList<EntryClass> &source, QList<EntryClass> &target, bool quickPick,
                      bool withKey) {
    for (int p = 1; p < source.size(); ++p) {
        if (source.at(p).ziviRaz == quickPick) {
            target.append(EntryClass());
            CopyEntry(source.at(p), target.last());
        }
        BackgroundTask::yield();
    }
    // The bogus copy of position 0 is added whenever target is non-empty, including entries it
    // held before the call.
    if (withKey && !target.isEmpty() && !source.isEmpty()) {
        target.append(EntryClass());
        CopyEntry(source.at(0), target.last());
        target.last().bogus = true;
    }
}

RankingContext RankingContext::fromPool(qint32 tiebreaker, qint32 teamsLeft, const EntryClass &results,
                                        const FileClass &fc) {
    return {tiebreaker, teamsLeft, results.tie, PoolSettings::tiebreakerFirstPlace.get(fc)};
}

QString FirstFourIndexes(const FileClass &fc) {
    return PoolSettings::firstFourNextTeamIndexes.get(fc);
}

bool UsingFirstFour(const FileClass &fc) {
    return UsingFirstFour(FirstFourIndexes(fc));
}

qint32 getNextID(FileClass &fc) {
    const qint32 id = PoolSettings::nextId.get(fc) + 1;
    PoolSettings::nextId.set(fc, id);
    return id;
}

void ReAssignIDs(QList<EntryClass> &poolEntries, FileClass &fc) {
    // With the counter at -1, the first ID handed out is 0; position 0 keeps its ID.
    PoolSettings::nextId.set(fc, -1);
    for (int p = 1; p < poolEntries.size(); ++p) {
        poolEntries[p].ID = getNextID(fc);
        BackgroundTask::yield();
    }
}

bool UsingFirstFour(const QString &firstFourIndexes) {
    // ",,," means no targets; otherwise any nonzero index turns the test on, as 6 does in
    // "6,22,34,50".
    if (firstFourIndexes.trimmed() == u",,,")
        return false;
    for (qint32 t : Globals::SplitToIntArray(firstFourIndexes, QStringLiteral(","))) {
        BackgroundTask::yield();
        if (t != 0)
            return true;
    }
    return false;
}

} // namespace TallyhouseGlobals
