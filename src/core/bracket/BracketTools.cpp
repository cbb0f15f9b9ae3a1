/*
 * Holds the bracket commands that change a pool's entries: filling the shown entry with
 * favourites, building a "Most Picked" entry from the other entries' picks, moving picks onto
 * First Four winners, and removing duplicate entries. Each command edits copies of EntryClass
 * records and hands them back through PoolDocument's SetEntry, SetEntries or ReplaceEntries with
 * the stale level it needs. Picks are filled game by game over ResultsReply::slotTeams: each
 * winner is written into the slot list, and later games read their feeders from that list.
 * BackgroundTask::yield is called inside the long loops.
 */
#include "core/bracket/BracketTools.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/ResultsReply.h"

namespace BracketTools {

namespace {

// The stored pick of a game, 0 for a game the record does not hold.
qint32 storedPick(const EntryClass &entry, int game) {
    // QList::value gives 0 for a game past the end of the record.
    return entry.picksArray.value(game);
}

void storePick(EntryClass &entry, int game, qint32 team) {
    // A game outside 1 to UBoundPicks is ignored, so a short record is never grown.
    if (game >= 1 && game <= entry.UBoundPicks())
        entry.setPicks(game, team);
}

bool validEntry(const PoolDocument &pool, int index) {
    return pool.entry(index) != nullptr;
}

// The winner slots whose better seed stands in the lower feeder: in each
// region r the 5-4, 6-3 and 7-2 games of the second round and the 3-2 game
// of the third.
bool swappedUnderFavourites(int slot) {
    // Example: region 0 gives slots 98, 99, 100 and 114; region 1 gives 102, 103, 104 and 116.
    for (int r = 0; r < 4; ++r)
        if (slot == 98 + 4 * r || slot == 99 + 4 * r || slot == 100 + 4 * r || slot == 114 + 2 * r)
            return true;
    return false;
}

// Games in the order a bracket is filled: the play-in games first, then 1-63.
QList<int> fillOrder() {
    // Each game's winner is written into the slot list before any game later in this order reads
    // it.
    QList<int> order{64, 65, 66, 67};
    for (int g = 1; g <= 63; ++g)
        order.append(g);
    return order;
}

} // namespace

// ---------------------------------------------------------------- favourites

int favouriteFeeder(const BracketTopology &topology, int winnerSlot) {
    // For most winner slots the favourite comes from the high-seed feeder. The four swapped slots
    // per region take it from the low-seed feeder instead.
    return swappedUnderFavourites(winnerSlot) ? topology.lowSeed(winnerSlot) : topology.highSeed(winnerSlot);
}

int underdogFeeder(const BracketTopology &topology, int winnerSlot) {
    return swappedUnderFavourites(winnerSlot) ? topology.highSeed(winnerSlot) : topology.lowSeed(winnerSlot);
}

void PickFavorites(EntryClass &entry, const BracketTopology &topology, int lastGame) {
    QList<qint32> shown = ResultsReply::slotTeams(topology, entry);
    // A lastGame of -1 means every game. Any other value is clamped to 0..kNumberOfGames, and 0
    // picks nothing.
    const int last = lastGame == -1 ? BracketTopology::kNumberOfGames
                                    : std::clamp(lastGame, 0, int(BracketTopology::kNumberOfGames));
    for (int game = 1; game <= last; ++game) {
        const int slot = topology.gameSlot(game);
        if (slot == 0)
            continue; // a play-in game that is not played
        // Writing the favourite into shown lets a later game whose feeder is this slot pick from
        // it.
        const qint32 team = shown.at(favouriteFeeder(topology, slot));
        shown[slot] = team;
        storePick(entry, game, team);
    }
}

bool PickTheFavorites(PoolDocument &pool, int shownEntry, int lastGame, bool bracketsLocked) {
    // With brackets locked the pool is left as it is and false is returned. Otherwise the result
    // is true, even when no entry is shown.
    if (bracketsLocked)
        return false;
    if (validEntry(pool, shownEntry)) {
        // The entry is edited as a copy and written back with a single SetEntry.
        EntryClass entry = *pool.entry(shownEntry);
        PickFavorites(entry, pool.topology(), lastGame);
        pool.SetEntry(shownEntry, entry);
    } else {
        // With no entry shown the command still counts as a change of the pool.
        pool.SetEntries({}, {}, PoolDocument::Stale::Nothing);
    }
    return true;
}

// ---------------------------------------------------------------- most picked

int MakeEntryFromMostPicked(PoolDocument &pool, bool quickPicks) {
    // The tally is indexed [team][round]. Picks are counted by absolute value, so a pick that does
    // not count is tallied for its team.
    constexpr int kTeams = 69; // IDs 0 (no pick) to 68
    constexpr int kRounds = 7;
    std::array<std::array<qint32, kRounds>, kTeams> tally{};
    for (int i = 1; i < pool.entries().size(); ++i) {
        const EntryClass &entry = pool.entries().at(i);
        // Entry 0 (The Results) is skipped, as is every entry whose ziviRaz differs from
        // quickPicks.
        if (entry.ziviRaz != quickPicks)
            continue;
        for (int game = 1; game <= BracketTopology::kNumberOfGames; ++game) {
            const qint32 team = std::abs(storedPick(entry, game));
            if (team < kTeams) // a team outside the field (a damaged record) counts for nobody
                ++tally[team][BracketTopology::gameRound(game)];
        }
        BackgroundTask::yield();
    }
    auto count = [&](qint32 team, int round) { return team >= 0 && team < kTeams ? tally[team][round] : 0; };

    // The tally is finished before this entry is added, so the new entry never counts toward
    // itself.
    const int index = pool.AddEntry(QStringLiteral("Most Picked"));
    EntryClass entry = *pool.entry(index);
    entry.bogus = true;
    const BracketTopology topology = pool.topology();
    QList<qint32> shown = ResultsReply::slotTeams(topology, entry);
    for (int game : fillOrder()) {
        const int slot = topology.gameSlot(game);
        if (slot == 0)
            continue;
        const qint32 favourite = shown.at(favouriteFeeder(topology, slot));
        const qint32 other = shown.at(underdogFeeder(topology, slot));
        const int round = BracketTopology::gameRound(game);
        // A game is decided by the picks for each team in that game's round, and a tie goes to the
        // favourite. Example: favourite 5, other 5 keeps the favourite; other 6 takes the game.
        const qint32 winner = count(other, round) > count(favourite, round) ? other : favourite;
        shown[slot] = winner;
        storePick(entry, game, winner);
        BackgroundTask::yield();
    }
    // The new entry goes back with Stale::Reports, and its index is returned.
    pool.SetEntry(index, entry, PoolDocument::Stale::Reports);
    return index;
}

// ---------------------------------------------------------------- First Four

QString firstFourCountMessage(int count) {
    return QStringLiteral("Number of Brackets updated: ") + QString::number(count);
}

void MakeFirstFourCorrectForBracket(EntryClass &entry, const EntryClass &results,
                                    const QList<qint32> &targets, int &count) {
    // For each played play-in game, a pick that differs from the result is replaced by the negated
    // winner. Every game 1-63 that held the old pick gets the winner. Example: pick 12, result 30:
    // the play-in pick becomes -30 and any later 12 becomes 30. count rises once per entry,
    // however many games changed.
    bool changed = false;
    for (int game = 64; game <= 67; ++game) {
        const int k = game - 64;
        // The winner as The Results shows it (a stored result is never a
        // pick that does not count, whatever its sign in the record).
        const qint32 winner = std::abs(storedPick(results, game));
        if (targets.value(k) == 0 || winner == 0)
            continue;
        // Games past the record's bound are skipped, as are picks that already equal the result.
        if (game > entry.UBoundPicks() || entry.picks(game) == winner)
            continue;
        const qint32 oldPick = storedPick(entry, game);
        storePick(entry, game, -winner);
        if (oldPick != 0) {
            for (int later = 1; later <= 63; ++later)
                if (storedPick(entry, later) == oldPick)
                    storePick(entry, later, winner);
        }
        changed = true;
    }
    if (changed)
        ++count;
}

QList<int> allEntryIndexes(const PoolDocument &pool) {
    QList<int> indexes;
    for (int i = 1; i < pool.entries().size(); ++i)
        indexes.append(i);
    return indexes;
}

int MakeFirstFourCorrect(PoolDocument &pool, const QList<int> &entryIndexes) {
    int count = 0;
    // An empty pool returns 0 without any call to SetEntries.
    if (pool.entries().isEmpty())
        return count;
    const QList<qint32> targets = pool.topology().firstFourTargets();
    const EntryClass results = pool.entries().at(0);
    QList<int> corrected;
    QList<EntryClass> entries;
    for (int index : entryIndexes) {
        // Index 0 and indexes outside the list are skipped. Only entries that changed are
        // collected for the write-back.
        if (index >= 1 && index < pool.entries().size()) {
            EntryClass entry = pool.entries().at(index);
            const int before = count;
            MakeFirstFourCorrectForBracket(entry, results, targets, count);
            if (count != before) {
                corrected.append(index);
                entries.append(entry);
            }
        }
        BackgroundTask::yield();
    }
    // SetEntries is called even when nothing changed, with Stale::Nothing, and scores go stale
    // only when an entry was corrected.
    pool.SetEntries(corrected, entries,
                    count > 0 ? PoolDocument::Stale::Scores : PoolDocument::Stale::Nothing);
    return count;
}

// ---------------------------------------------------------------- duplicates

namespace {

int compareText(const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Orders entries by their whole bracket, field by field.
int compareBrackets(const EntryClass &a, const EntryClass &b) {
    // Text fields compare without regard to case. A false bogus or ziviRaz sorts before true. A
    // shorter info or picks list sorts first.
    for (auto field : {&EntryClass::name, &EntryClass::email, &EntryClass::tie})
        if (const int c = compareText(a.*field, b.*field))
            return c;
    if (a.bogus != b.bogus)
        return a.bogus ? 1 : -1;
    if (a.ziviRaz != b.ziviRaz)
        return a.ziviRaz ? 1 : -1;
    if (a.info.size() != b.info.size())
        return a.info.size() < b.info.size() ? -1 : 1;
    for (int i = 0; i < a.info.size(); ++i)
        if (const int c = compareText(a.info.at(i), b.info.at(i)))
            return c;
    if (a.picksArray.size() != b.picksArray.size())
        return a.picksArray.size() < b.picksArray.size() ? -1 : 1;
    // Picks compare by absolute value, so a pick that does not count equals the same team counted.
    for (int g = 0; g < a.picksArray.size(); ++g) {
        const qint32 x = std::abs(a.picksArray.at(g));
        const qint32 y = std::abs(b.picksArray.at(g));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

bool sameBracket(const EntryClass &a, const EntryClass &b) {
    return compareBrackets(a, b) == 0;
}

bool sameEmail(const EntryClass &a, const EntryClass &b) {
    // An empty address matches nothing, so entries without an email are never removed by email.
    return !a.email.isEmpty() && !b.email.isEmpty() && compareText(a.email, b.email) == 0;
}

QString duplicatesRemovedMessage(int removed) {
    // Only a count of exactly 1 takes the singular; 0 reads "0 Brackets were removed from the
    // file."
    return QString::number(removed) + (removed == 1
                                           ? QStringLiteral(" Bracket was removed from the file.")
                                           : QStringLiteral(" Brackets were removed from the file."));
}

int RemoveDuplicateEntries(PoolDocument &pool, bool byEmail) {
    const QList<EntryClass> &entries = pool.entries();
    if (entries.isEmpty())
        return 0;
    // Sort positions 1 on by key (stable: of equal keys the earlier entry stays first).
    QList<int> order(entries.size() - 1);
    std::iota(order.begin(), order.end(), 1);
    auto compare = [&](int x, int y) {
        return byEmail ? compareText(entries.at(x).email, entries.at(y).email)
                       : compareBrackets(entries.at(x), entries.at(y));
    };
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return compare(x, y) < 0; });

    QList<int> kept;
    int removed = 0;
    // After sorting, equal keys are adjacent, so each entry is compared only with the last one
    // kept. The first of a run survives, and with the stable sort that is the earliest position.
    for (int i = 0; i < order.size(); ++i) {
        const EntryClass &entry = entries.at(order.at(i));
        const bool duplicate = !kept.isEmpty() && (byEmail ? sameEmail(entries.at(kept.last()), entry)
                                                           : sameBracket(entries.at(kept.last()), entry));
        if (duplicate)
            ++removed;
        else
            kept.append(order.at(i));
        BackgroundTask::yield();
    }
    // After The Results, the entries that stay in ID order.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](int x, int y) { return entries.at(x).ID < entries.at(y).ID; });
    QList<EntryClass> result;
    result.reserve(kept.size() + 1);
    result.append(entries.at(0));
    for (int index : kept)
        result.append(entries.at(index));
    // The whole entry list is replaced at once with The Results first and the survivors after it.
    pool.ReplaceEntries(result);
    return removed;
}

} // namespace BracketTools
