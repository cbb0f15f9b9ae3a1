// Baselines: places per group, taking, deleting and padding rank histories,
// always applied whole through the pool document.
#include <gtest/gtest.h>

#include "core/baselines/Baselines.h"
#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

// One test entry: its score, plus the two flags that choose its ranking group and whether it is
// ranked at all.
struct E {
    double score;
    bool quickPick = false;
    bool bogus = false;
};

// Builds a pool list in which entry 0 stands for The Results, followed by one entry per E in
// order, so the ranks of E number i are at index i + 1.
QList<EntryClass> entries(const QList<E> &list) {
    QList<EntryClass> out{EntryClass(67)};
    out.first().score = 999; // The Results is never ranked
    for (const E &e : list) {
        EntryClass entry(67);
        entry.score = e.score;
        entry.ziviRaz = e.quickPick;
        entry.bogus = e.bogus;
        out.append(entry);
    }
    return out;
}

// Entries with ziviRaz set (quick picks in the case names) are ranked among themselves, the others
// among themselves. Equal scores share a place and the next place skips, so 100, 100, 90 gives 1,
// 1, 3. Bogus entries get "--" and take no place, so they push no one down.
TEST(Baselines, PlacesPerGroup) {
    const struct {
        const char *name;
        QList<E> entries;
        QStringList ranks; // entries 1 to the last
    } cases[] = {
        {"equal scores share a place", {{100}, {100}, {90}}, {"1", "1", "3"}},
        {"bogus takes no place", {{100}, {100, false, true}, {100}}, {"1", "--", "1"}},
        {"bogus between two scores", {{100}, {95, false, true}, {95}}, {"1", "--", "2"}},
        {"bogus above a lower score", {{100}, {95, false, true}, {90}}, {"1", "--", "2"}},
        {"bogus quick pick above a lower one", {{60, true}, {50, true, true}, {40, true}}, {"1", "--", "2"}},
        {"all bogus", {{10, false, true}, {20, false, true}}, {"--", "--"}},
        {"quick picks ranked apart",
         {{50}, {10, true}, {70}, {20, true}, {20, true}},
         {"2", "3", "1", "1", "1"}},
        {"quick picks only", {{5, true}, {7, true}}, {"2", "1"}},
        {"input order does not matter", {{90}, {100}, {100}}, {"3", "1", "1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList ranks = Baselines::ranks(entries(c.entries));
        // The Results' rank is always the empty string.
        EXPECT_EQ(ranks.first(), QString());
        EXPECT_EQ(ranks.mid(1), c.ranks);
    }
}

// withBaseline returns one history per entry after The Results, appending the current place to
// each. Feeding the result back as base and then changing scores appends a second place.
TEST(Baselines, TakeDeleteAndPad) {
    QList<EntryClass> list = entries({{100}, {90}, {80, true}});
    const QList<QStringList> first = Baselines::withBaseline(list);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first.at(0), (QStringList{"", "1"}));
    EXPECT_EQ(first.at(2), (QStringList{"", "1"}));
    for (int i = 0; i < 3; ++i)
        list[i + 1].base = first.at(i);
    // Entry 1 drops from 100 to 50, below entry 2's 90, so its new place is 2.
    list[1].score = 50;
    for (const QStringList &h : Baselines::withBaseline(list))
        EXPECT_EQ(h.size(), 3);
    EXPECT_EQ(Baselines::withBaseline(list).at(0), (QStringList{"", "1", "2"}));

    // Rows 0 and 2 of three go; the former row 1 stays.
    list[1].base = {"", "a", "b", "c"};
    // The rows need not be given in order, and they are counted after the leading empty item.
    EXPECT_EQ(Baselines::withoutRows(list, {2, 0}).at(0), (QStringList{"", "b"}));

    // An entry added after two baselines is padded with its current place.
    QList<EntryClass> later = entries({{100}, {90}, {95}});
    later[1].base = {"", "1", "1"};
    later[2].base = {"", "2", "2"};
    // With two baselines taken, entry 3's base holds only the leading empty item, so it needs
    // padding. padded fills it with its current place: 95 among 100, 90 and 95 is 2, giving "",
    // "2", "2".
    EXPECT_EQ(Baselines::check(later, 2), Baselines::Agreement::Padding);
    EXPECT_EQ(Baselines::padded(later, 2).at(2), (QStringList{"", "2", "2"}));
    later[3].base = {"", "1", "2", "3"};
    // One place too many is Broken, while exactly two places is Same.
    EXPECT_EQ(Baselines::check(later, 2), Baselines::Agreement::Broken);
    later[3].base = {"", "1", "2"};
    EXPECT_EQ(Baselines::check(later, 2), Baselines::Agreement::Same);
    // cleared gives each ranked entry a history of just the empty item.
    EXPECT_EQ(Baselines::cleared(later), QList<QStringList>(3, QStringList{QString()}));
}

// SetBaselines refuses histories that do not cover every entry (one history for two entries here).
// It then leaves the saved flag, the entries' bases and the stored row captions as they were.
TEST(Baselines, TheDocumentTakesHistoriesWholeOrNotAtAll) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    doc.AddEntry(QStringLiteral("Ann"));
    doc.AddEntry(QStringLiteral("Bob"));
    doc.SetSaved(true);
    EXPECT_FALSE(doc.SetBaselines({{QString(), QStringLiteral("1")}}, {QStringLiteral("64 Teams Left")}));
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(doc.entries().at(1).base.size(), 1);
    EXPECT_TRUE(Baselines::storedRows(doc.store()).isEmpty());

    // A full set is applied whole: the pool becomes unsaved, the entries take their histories, The
    // Results keeps only the empty item, and rowText(64) is stored as "64 Teams Left".
    ASSERT_TRUE(doc.SetBaselines(Baselines::withBaseline(doc.entries()), {Baselines::rowText(64)}));
    EXPECT_FALSE(doc.isSaved());
    EXPECT_EQ(doc.entries().at(1).base, (QStringList{"", "1"}));
    EXPECT_EQ(doc.entries().at(0).base, (QStringList{""}));
    EXPECT_EQ(Baselines::storedRows(doc.store()), (QStringList{"64 Teams Left"}));
}

// A count matches only as an exact item between commas; spaces, leading zeros and empty items do
// not match.
TEST(Baselines, OfferedAtTheListedCounts) {
    const QString list = QStringLiteral(",48,32,24,16,12,8,6,4,2,1,");
    EXPECT_TRUE(Baselines::offeredAt(list, 32));
    EXPECT_TRUE(Baselines::offeredAt(list, 1));
    EXPECT_FALSE(Baselines::offeredAt(list, 3));
    EXPECT_FALSE(Baselines::offeredAt(QStringLiteral(",48, 32,"), 32));
    EXPECT_FALSE(Baselines::offeredAt(QStringLiteral(",032,"), 32));
    EXPECT_FALSE(Baselines::offeredAt(QStringLiteral(",,"), 0));
}

} // namespace
