/*
 * Get_Possibilities counts, for each entry of a ReferencePool, how often it lands in each payout
 * place over every outcome of the games still open. It does this only when between 1 and 16 teams
 * are left. Entries are copied into a 1-based work list, with ziviRaz entries moved after the
 * others so the two groups are ranked apart. Then every remaining bracket is walked into a key
 * copied from the results. For each outcome, Calculate_Possibles adds the points of matching
 * picks, ranks the entries, counts places and restores the scores. The file-level state below
 * holds the pool and the work lists only for the span of one Get_Possibilities call.
 */
#include "core/model/PossibilitiesReference.h"

#include "core/model/ModelGlobals.h"
#include "core/store/TallyhouseGlobals.h"

using TallyhouseGlobals::CopyEntry;
using TallyhouseGlobals::SortEntriesByScore;

namespace PossibilitiesReference {

namespace {

// Points at the pool only during Get_Possibilities. Every helper below reads it.
ReferencePool *wb = nullptr;
// The work list of entry copies the run ranks; empty between runs.
QList<EntryClass> tempEntries;
// The outcome being walked: a copy of the results with the open games filled in.
EntryClass tempKey;
// Per game: true when its points are already in every entry's score, so Calculate_Possibles must
// not add them again.
QList<bool> Score_Calculated;
QList<EntryClass> qp_entries;
// Index in tempEntries of the first ziviRaz copy, which equals one past the last regular entry.
qint32 Seperator = 0;
bool Two_Pools = false;
bool poss_calculated = false;

// For a bogus entry, this copies the identity fields but zeroes every score and pick. Such an
// entry gains no points in any outcome, though it is still ranked.
void Copy_Blank_Entry(const EntryClass &source, EntryClass &target) {
    target.email = source.email;
    target.name = source.name;
    target.ID = source.ID;
    target.ziviRaz = source.ziviRaz;
    target.tie = source.tie;
    target.paid = source.paid;
    target.bogus = source.bogus;
    for (int r = 0; r <= 6; ++r)
        target.scores[r] = 0;
    target.score = 0;
    target.upsetsScore = 0;
    target.bestScore = 0;
    target.bestPossScore = 0;
    for (int g = 1; g <= TallyhouseGlobals::kAppNumberOfGames; ++g) {
        target.setPicks(g, 0);
        target.correctPicks[g] = false;
    }
    target.finish.resize(source.finish.size());
    for (int p = 1; p < target.finish.size(); ++p)
        target.finish[p] = 0;
    target.base = source.base;
}

// Clears places 1..payoutPlaces. Each finish list must hold at least payoutPlaces+1 items.
void Reset_Temp_Finishes() {
    const int n = wb->payoutPlaces;
    for (int p = 1; p < tempEntries.size(); ++p) {
        for (int k = 1; k <= n; ++k)
            tempEntries[p].finish[k] = 0;
        tempEntries[p].bestPossScore = 0;
    }
}

// Works on an already sorted range [first,last]. Tied scores share the place of the first entry in
// the tie, so scores 50, 50, 40 get places 1, 1, 3. Once a place passes payoutPlaces, counting
// stops. Every entry in the range still has its score reset to bestScore, which holds its score
// before the walk, so the next outcome starts clean.
void Determine_Finishes(int first, int last) {
    const int n = wb->payoutPlaces;
    int c = 0;
    int place = 0;
    double previous = 0;
    int p = first;
    for (; p <= last; ++p) {
        EntryClass &e = tempEntries[p];
        ++c;
        if (p == first || e.score != previous)
            place = c;
        if (place > n)
            break;
        e.finish[place] += 1;
        previous = e.score;
        e.score = e.bestScore;
    }
    for (; p <= last; ++p)
        tempEntries[p].score = tempEntries[p].bestScore;
}

// The literal algorithm expects the results to be entered round by round. When
// a game after the first walked round is already decided (game 61 while 57 and
// 58 are open), it walks outcomes in which that game has another winner and
// adds the decided game's points a second time. This oracle departs from the
// literal text there, as the application does: an outcome that contradicts a
// decided game is passed over, and no decided game is scored again (its points
// are already in every entry's score).
bool ContradictsResults(int firstGame) {
    // Only games from firstGame on are compared. Earlier games are either fixed by the results or
    // chosen by the walk.
    const EntryClass &results = wb->poolEntries.at(0);
    for (int g = firstGame; g <= 63; ++g)
        if (results.picks(g) != 0 && tempKey.picks(g) != results.picks(g))
            return true;
    return false;
}

// Returns at once for an outcome that disagrees with a decided game, so that outcome is counted
// for no one. With firstGame 64 the game loops are empty: no points are added, and the current
// scores are simply ranked.
void Calculate_Possibles(int firstGame) {
    if (ContradictsResults(firstGame))
        return;
    const int count = int(tempEntries.size()) - 1;
    ScoringSystemClass &engine = *wb->ScoringSystem;
    engine.SetKey(tempKey);
    engine.UpdateScoringParameters(firstGame);
    for (int p = 1; p <= count; ++p) {
        EntryClass &e = tempEntries[p];
        for (int g = firstGame; g <= 63; ++g) {
            if (!Score_Calculated.at(g) && e.picks(g) == tempKey.picks(g))
                e.score += engine.ScoreForGame.at(g);
            if (e.score > e.bestPossScore)
                e.bestPossScore = e.score;
        }
    }
    // With ziviRaz entries present, each group is sorted and placed on its own. Places of one
    // group never count the other.
    if (Two_Pools) {
        SortEntriesByScore(tempEntries, 1, Seperator - 1);
        Determine_Finishes(1, Seperator - 1);
        SortEntriesByScore(tempEntries, Seperator, count);
        Determine_Finishes(Seperator, count);
    } else {
        SortEntriesByScore(tempEntries, 1, count);
        Determine_Finishes(1, count);
    }
}

// This is a quicksort on ID over the inclusive range [first,last]. Sorting both lists this way
// lines index p up with the same entry in each, provided both hold the same IDs.
void Sort_Entries_by_ID(QList<EntryClass> &list, int first, int last) {
    const qint32 pivot = list.at((first + last) / 2).ID;
    int i = first;
    int j = last;
    while (i <= j) {
        while (list.at(i).ID < pivot)
            ++i;
        while (list.at(j).ID > pivot)
            --j;
        if (i <= j) {
            if (i != j)
                list.swapItemsAt(i, j);
            ++i;
            --j;
        }
    }
    if (first < j)
        Sort_Entries_by_ID(list, first, j);
    if (i < last)
        Sort_Entries_by_ID(list, i, last);
}

// Relies on both lists being sorted by ID, so position p in each is the same entry.
void Copy_Finishes() {
    const int n = wb->payoutPlaces;
    for (int p = 1; p < wb->poolEntries.size(); ++p) {
        for (int k = 1; k <= n; ++k)
            wb->poolEntries[p].finish[k] = tempEntries.at(p).finish.at(k);
        wb->poolEntries[p].bestPossScore = tempEntries.at(p).bestPossScore;
    }
}

// A fresh copy of the results, so each walk starts from the real decided games.
void makeTempKey() {
    tempKey = EntryClass();
    CopyEntry(wb->poolEntries.at(0), tempKey);
}

// The game of the first walked round that game g feeds, through the slot wiring.
int nextGame(int g) {
    return wb->topology.nextTeamIdx(wb->topology.kGameIndexMap().at(g)) - 64;
}

// Set-up of the 4-, 8- and 16-team walks: contenders 1..2K and pair limits 1..K.
void setUp(int k, int offset, QList<qint32> &contender, QList<int> &limit) {
    makeTempKey();
    contender.fill(0, 2 * k + 1);
    limit.fill(0, k + 1);
    for (int p = 1; p <= k; ++p)
        limit[p] = 2 * p;
    for (int o = 1; o <= 2 * k - 1; o += 2) {
        const int pair = (o + 1) / 2;
        const int g = nextGame(offset + o);
        if (tempKey.picks(g) != 0) {
            contender[o] = tempKey.picks(g);
            limit[pair] = o;
            Score_Calculated[g] = true;
        } else {
            contender[o] = tempKey.picks(offset + o);
            contender[o + 1] = tempKey.picks(offset + o + 1);
        }
    }
}

void Possibilities_1_Team() {
    makeTempKey();
    Calculate_Possibles(64);
}

// Each of the two finalists, the winners of games 61 and 62, is tried as champion.
void Possibilities_2_Teams() {
    makeTempKey();
    const qint32 contender[3] = {0, tempKey.picks(61), tempKey.picks(62)};
    for (int p = 1; p <= 2; ++p) {
        tempKey.setPicks(63, contender[p]);
        Calculate_Possibles(63);
    }
}

// Each loop picks game 61's winner from contenders 1-2 and game 62's from 3-4, then tries both as
// champion. That gives 2×2×2 = 8 outcomes when nothing is decided.
void Possibilities_4_Teams() {
    QList<qint32> c;
    QList<int> limit;
    setUp(2, 56, c, limit);
    for (int p1 = 1; p1 <= limit[1]; ++p1)
        for (int p2 = 3; p2 <= limit[2]; ++p2)
            for (int w63 : {p1, p2}) {
                tempKey.setPicks(61, c[p1]);
                tempKey.setPicks(62, c[p2]);
                tempKey.setPicks(63, c[w63]);
                Calculate_Possibles(61);
            }
}

// Bumps progressValue once every step calls. The counter starts at 0 in each walk, so the first
// bump comes on call step+1.
void advanceProgress(int &counter, qint64 step) {
    if (counter == step) {
        ++wb->progressValue;
        counter = 1;
    } else {
        ++counter;
    }
}

void Possibilities_8_Teams() {
    QList<qint32> c;
    QList<int> limit;
    setUp(4, 48, c, limit);
    // 2^(Teams_Left-1) outcomes: 8 teams left give 128, and step = 128/25 = 5.
    const qint64 total = qint64(1) << (wb->Teams_Left - 1);
    const qint64 step = total / 25;
    int counter = 0;
    for (int p1 = 1; p1 <= limit[1]; ++p1)
        for (int p2 = 3; p2 <= limit[2]; ++p2)
            for (int p3 = 5; p3 <= limit[3]; ++p3)
                for (int p4 = 7; p4 <= limit[4]; ++p4)
                    for (int w61 : {p1, p2})
                        for (int w62 : {p3, p4})
                            for (int w63 : {w61, w62}) {
                                tempKey.setPicks(57, c[p1]);
                                tempKey.setPicks(58, c[p2]);
                                tempKey.setPicks(59, c[p3]);
                                tempKey.setPicks(60, c[p4]);
                                tempKey.setPicks(61, c[w61]);
                                tempKey.setPicks(62, c[w62]);
                                tempKey.setPicks(63, c[w63]);
                                Calculate_Possibles(57);
                                advanceProgress(counter, step);
                            }
}

// The outer loops fix the winners of games 49-56 in p. This loop walks the 128 outcomes of games
// 57-63 on top of them. It returns false as soon as the user-cancel callback says so, ending every
// outer loop.
bool Possibilities_16_Teams_InnerLoop(const int p[9], const QList<qint32> &c, EntryClass &key, int &counter) {
    // 16 teams left give 2^15 = 32768 outcomes and a step of 655.
    const qint64 total = qint64(1) << (wb->Teams_Left - 1);
    const qint64 step = total / 50;
    for (int w57 : {p[1], p[2]})
        for (int w58 : {p[3], p[4]})
            for (int w59 : {p[5], p[6]})
                for (int w60 : {p[7], p[8]})
                    for (int w61 : {w57, w58})
                        for (int w62 : {w59, w60})
                            for (int w63 : {w61, w62}) {
                                for (int g = 49; g <= 56; ++g)
                                    key.setPicks(g, c[p[g - 48]]);
                                key.setPicks(57, c[w57]);
                                key.setPicks(58, c[w58]);
                                key.setPicks(59, c[w59]);
                                key.setPicks(60, c[w60]);
                                key.setPicks(61, c[w61]);
                                key.setPicks(62, c[w62]);
                                key.setPicks(63, c[w63]);
                                Calculate_Possibles(49);
                                advanceProgress(counter, step);
                                if (wb->userCancelled && wb->userCancelled())
                                    return false;
                            }
    return true;
}

void Possibilities_16_Teams() {
    QList<qint32> c;
    QList<int> limit;
    setUp(8, 32, c, limit);
    int counter = 0;
    int p[9] = {};
    for (p[1] = 1; p[1] <= limit[1]; ++p[1])
        for (p[2] = 3; p[2] <= limit[2]; ++p[2])
            for (p[3] = 5; p[3] <= limit[3]; ++p[3])
                for (p[4] = 7; p[4] <= limit[4]; ++p[4])
                    for (p[5] = 9; p[5] <= limit[5]; ++p[5])
                        for (p[6] = 11; p[6] <= limit[6]; ++p[6])
                            for (p[7] = 13; p[7] <= limit[7]; ++p[7])
                                for (p[8] = 15; p[8] <= limit[8]; ++p[8])
                                    if (!Possibilities_16_Teams_InnerLoop(p, c, tempKey, counter))
                                        return;
}

} // namespace

void Get_Possibilities(ReferencePool &w) {
    wb = &w;
    // Index 0 is unused. A game decided in the results already has its points in every entry's
    // score.
    Score_Calculated.fill(false, 68);
    for (int g = 1; g <= 63; ++g)
        Score_Calculated[g] = w.poolEntries.at(0).picks(g) != 0; // decided: see ContradictsResults
    const int n = int(w.poolEntries.size()) - 1;
    // Index 0 of both lists is a placeholder, so entries keep their 1-based pool positions.
    qp_entries.append(EntryClass());
    tempEntries.append(EntryClass());
    for (int p = 1; p <= n; ++p) {
        const EntryClass &e = w.poolEntries.at(p);
        QList<EntryClass> &target = e.ziviRaz ? qp_entries : tempEntries;
        target.append(EntryClass());
        if (e.bogus)
            Copy_Blank_Entry(e, target.last());
        else
            CopyEntry(e, target.last());
        // bestScore saves the current score. Determine_Finishes restores each entry's score from
        // it after every outcome.
        target.last().bestScore = target.last().score;
    }
    // Regular entries end here. The ziviRaz copies are appended after them.
    Seperator = qint32(tempEntries.size());
    for (int p = 1; p < qp_entries.size(); ++p) {
        tempEntries.append(EntryClass());
        CopyEntry(qp_entries.at(p), tempEntries.last());
    }
    Two_Pools = qp_entries.size() > 1;
    qp_entries.clear();
    // Every copy must have its places cleared before the first outcome is counted.
    Reset_Temp_Finishes();

    // With fewer than 1 or more than 16 teams left, no walk runs. The cleared places and zero best
    // scores are then copied back as they stand.
    const qint32 left = w.Teams_Left;
    if (left == 1)
        Possibilities_1_Team();
    else if (left == 2)
        Possibilities_2_Teams();
    else if (left <= 4)
        Possibilities_4_Teams();
    else if (left <= 8)
        Possibilities_8_Teams();
    else if (left <= 16)
        Possibilities_16_Teams();

    // Both lists are sorted by ID over entries 1..n. This undoes the split into two groups before
    // the counts are copied back.
    if (n >= 1) {
        Sort_Entries_by_ID(w.poolEntries, 1, n);
        Sort_Entries_by_ID(tempEntries, 1, n);
    }
    Copy_Finishes();
    tempEntries.clear();
    poss_calculated = true;
    // The engine was last keyed to a walked outcome. Keying it again to the real results from game
    // 1 restores it for later scoring.
    w.ScoringSystem->SetKey(w.poolEntries.at(0));
    w.ScoringSystem->UpdateScoringParameters(1);
    Score_Calculated.clear();
    wb = nullptr;
}

} // namespace PossibilitiesReference
