/*
 * Checks TallyhouseGlobals::SetRankings2, which writes a rank string into each entry of a
 * score-sorted list, along with SortEntriesByScore, BracketCountType and ReDimEntryFinishes. Each
 * entry's name records its original position, so ranksByName can read the ranks back in that order
 * whatever order ranking leaves. The case names pair context value 1 with manual tiebreaks, 2 with
 * closest to a number and 3 with pick percentage.
 */
#include <gtest/gtest.h>

#include "core/model/ModelGlobals.h"

namespace {

using TallyhouseGlobals::RankingContext;

struct Row {
    double score;
    const char *tie;
    bool bogus;
    const char *pct;
};

QList<EntryClass> makeList(const QList<Row> &rows) {
    QList<EntryClass> list;
    int i = 0;
    for (const Row &r : rows) {
        EntryClass e;
        // The name "e" plus the index lets ranksByName find the row again.
        e.name = QStringLiteral("e%1").arg(i++);
        e.score = r.score;
        e.tie = QString::fromLatin1(r.tie);
        e.bogus = r.bogus;
        e.correctPicksPct = QString::fromLatin1(r.pct);
        list.append(e);
    }
    return list;
}

// Ranks of the entries, listed by the entries' original positions.
QStringList ranksByName(const QList<EntryClass> &list) {
    QStringList out(list.size());
    for (const EntryClass &e : list)
        out[e.name.mid(1).toInt()] = e.rank;
    return out;
}

TEST(Ranking, Cases) {
    struct Case {
        const char *what;
        QList<Row> rows; // sorted by score, highest first
        RankingContext context;
        QStringList ranks;
    };
    const QList<Row> closest = {
        {150, "145", false, ""}, {150, "160", false, ""}, {150, "150", false, ""}, {140, "100", false, ""}};
    const QList<Case> cases = {
        {"shared ranks",
         {{150, "", false, ""}, {150, "", false, ""}, {140, "", false, ""}, {120, "", false, ""}},
         {},
         {"1", "1", "3", "4"}},
        {"bogus leader",
         {{200, "", true, ""}, {150, "", false, ""}, {140, "", false, ""}},
         {},
         {"--", "1", "2"}},
        {"closest to a number", closest, {2, 1, "152", false}, {"2", "3", "1", "4"}},
        {"closest, no actual number", closest, {2, 1, "", false}, {"1", "1", "1", "4"}},
        {"closest, actual reads 0", closest, {2, 1, "0", false}, {"1", "1", "1", "4"}},
        {"closest, tournament open", closest, {2, 2, "152", false}, {"1", "1", "1", "4"}},
        {"same guess shares",
         {{150, "150", false, ""}, {150, "150", false, ""}, {150, "170", false, ""}, {140, "", false, ""}},
         {2, 1, "152", false},
         {"1", "1", "3", "4"}},
        {"pick percentage",
         {{150, "1", false, "60.0%"}, {150, "2", false, "70.0%"}},
         {3, 1, "", false},
         {"2", "1"}},
        {"pick percentage: the same guess does not share unequal percentages",
         {{150, "9", false, "60.0%"}, {150, "9", false, "70.0%"}},
         {3, 1, "", false},
         {"2", "1"}},
        {"pick percentage: equal percentages share",
         {{150, "1", false, "70.0%"}, {150, "2", false, "70.0%"}, {150, "3", false, "60.0%"}},
         {3, 1, "", false},
         {"1", "1", "3"}},
        {"a bogus entry with the leader's guess does not carry the shared rank past it",
         {{150, "158", false, ""}, {150, "158", true, ""}, {150, "145", false, ""}, {140, "", false, ""}},
         {2, 1, "152", false},
         {"1", "--", "2", "3"}},
        {"different guesses at the same distance share",
         {{150, "148", false, ""}, {150, "156", false, ""}, {150, "151", false, ""}},
         {2, 1, "152", false},
         {"2", "2", "1"}},
        {"manual", {{150, "1", false, ""}, {150, "2", false, ""}}, {1, 1, "152", false}, {"1", "1"}},
        {"first place only",
         {{150, "140", false, ""}, {150, "151", false, ""}, {150, "160", false, ""}, {140, "152", false, ""}},
         {2, 1, "152", true},
         {"3", "1", "2", "4"}},
        {"far-off guess stays in its score group",
         {{150, "1", false, ""}, {149, "1500", false, ""}, {148, "1500", false, ""}},
         {2, 1, "1500", false},
         {"1", "2", "3"}},
    };
    for (const Case &c : cases) {
        // Each case ranks a fresh list, and ranking must keep the scores in descending order.
        QList<EntryClass> list = makeList(c.rows);
        TallyhouseGlobals::SetRankings2(list, c.context);
        EXPECT_EQ(ranksByName(list), c.ranks) << c.what;
        for (int i = 1; i < list.size(); ++i)
            EXPECT_GE(list.at(i - 1).score, list.at(i).score) << c.what << ": score order kept";
    }
    QList<EntryClass> empty;
    // An empty list stays empty.
    TallyhouseGlobals::SetRankings2(empty, {2, 1, "1", false});
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Ranking, SortCountAndResize) {
    QList<EntryClass> list = makeList({{3, "", false, ""},
                                       {9, "", false, ""},
                                       {3, "", false, ""},
                                       {12, "", false, ""},
                                       {0.5, "", false, ""}});
    // Sorts positions 0 to 4 by score, highest first. A one-position range also succeeds, and a
    // range past the end returns false.
    ASSERT_TRUE(TallyhouseGlobals::SortEntriesByScore(list, 0, 4));
    QList<double> scores;
    for (const EntryClass &e : list)
        scores.append(e.score);
    EXPECT_EQ(scores, QList<double>({12, 9, 3, 3, 0.5}));
    EXPECT_TRUE(TallyhouseGlobals::SortEntriesByScore(list, 2, 2));
    EXPECT_FALSE(TallyhouseGlobals::SortEntriesByScore(list, 0, 9)) << "a range outside the list";

    // Positions 1 and 3 become quick picks, so counting quick picks gives 2. The regular count
    // also gives 2, positions 2 and 4, because position 0 is skipped; a list holding only position
    // 0 gives 0.
    list[1].ziviRaz = true;
    list[3].ziviRaz = true;
    EXPECT_EQ(TallyhouseGlobals::BracketCountType(true, list), 2);
    EXPECT_EQ(TallyhouseGlobals::BracketCountType(false, list), 2) << "position 0 is never counted";
    EXPECT_EQ(TallyhouseGlobals::BracketCountType(false, list.mid(0, 1)), 0);
    // Three places give finish lists of size 4: index 0 plus places 1 to 3.
    TallyhouseGlobals::ReDimEntryFinishes(list, 3);
    for (const EntryClass &e : list)
        EXPECT_EQ(e.finish.size(), 4);
}

} // namespace
