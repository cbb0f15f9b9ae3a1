// The targets a command takes when it starts, found again after its question:
// each entry where it moved, a gone one skipped (and counted, and told), never
// another entry in its place.
#include <gtest/gtest.h>

#include "core/model/EntryClass.h"
#include "core/pool/EntryTargets.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

// A new 2014 men's pool holds The Results at index 0, followed by the five entries named here, so
// each test can take targets by name or by index.
class EntryTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        for (const char *name : {"Ann", "Bob", "Cy", "Dee", "Eve"})
            doc.AddEntry(QLatin1String(name));
    }
    // Looks up by name, which is unique in this fixture; gives -1 when no entry has the name.
    int indexOf(const char *name) const {
        for (int i = 0; i < doc.entries().size(); ++i)
            if (doc.entries().at(i).name == QLatin1String(name))
                return i;
        return -1;
    }
    // Every index must be inside the pool, since at() is used.
    QStringList namesAt(const QList<int> &indexes) const {
        QStringList names;
        for (int index : indexes)
            names << doc.entries().at(index).name;
        return names;
    }

    // Declared before doc because doc is built from it, and members are initialised in declaration
    // order.
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
};

TEST_F(EntryTargetsTest, AnUnchangedPoolGivesTheTargetsBackInTheOrderTaken) {
    // The targets come back in the order they were taken, not sorted by index.
    const EntryTargets taken = EntryTargets::take(doc, {4, 0, 2});
    EXPECT_EQ(taken.size(), 3);
    const EntryTargets::Found found = taken.find(doc);
    EXPECT_EQ(found.indexes, (QList<int>{4, 0, 2}));
    EXPECT_EQ(found.skipped, 0);
}

TEST_F(EntryTargetsTest, IndexesOutsideThePoolOrGivenTwiceAreNoTargets) {
    // -1 and 99 lie outside the six entries and the second 2 repeats the first, so one target is
    // left. An empty list and a default-constructed EntryTargets both find nothing.
    const EntryTargets taken = EntryTargets::take(doc, {-1, 2, 2, 99});
    EXPECT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.find(doc).indexes, QList<int>{2});
    EXPECT_TRUE(EntryTargets::take(doc, {}).isEmpty());
    EXPECT_TRUE(EntryTargets().find(doc).indexes.isEmpty());
}

// Deleting Ann moves Cy from index 3 to 2 and Eve from 5 to 4; find follows them to their new
// places.
TEST_F(EntryTargetsTest, ATargetIsFoundWhereADeletionMovedIt) {
    const EntryTargets taken = EntryTargets::take(doc, {indexOf("Cy"), indexOf("Eve")});
    doc.DeleteEntries({indexOf("Ann")});
    const EntryTargets::Found found = taken.find(doc);
    EXPECT_EQ(namesAt(found.indexes), (QStringList{"Cy", "Eve"}));
    EXPECT_EQ(found.skipped, 0);
}

// Once Bob is gone, Cy slides into Bob's old index. find must not hand back Cy there, so only Dee
// is found and one target is counted as skipped.
TEST_F(EntryTargetsTest, ADeletedTargetIsSkippedNeverReplacedByTheEntryNowInItsPlace) {
    const EntryTargets taken = EntryTargets::take(doc, {indexOf("Bob"), indexOf("Dee")});
    doc.DeleteEntries({indexOf("Bob")});
    const EntryTargets::Found found = taken.find(doc);
    EXPECT_EQ(namesAt(found.indexes), QStringList{"Dee"});
    EXPECT_EQ(found.skipped, 1);
}

TEST_F(EntryTargetsTest, EntriesReplacedByOthersAreAllGoneButTheResults) {
    const EntryTargets taken = EntryTargets::take(doc, {0, 1, 2, 3});
    // As an import that overwrites them: new entries under new IDs.
    QList<EntryClass> others;
    for (const char *name : {"Fay", "Gus", "Hal", "Ida", "Jo"}) {
        others << doc.blankEntry(QLatin1String(name));
        // Gives the five new entries IDs 101 to 105, none shared with the old entries.
        others.last().ID = 100 + int(others.size());
    }
    // The Results stays and the five old entries give way to five new ones: six entries in all. Of
    // the four targets only index 0 survives, and the other three are skipped.
    doc.replaceEntries(others);
    ASSERT_EQ(doc.entries().size(), 6);
    const EntryTargets::Found found = taken.find(doc);
    EXPECT_EQ(found.indexes, QList<int>{0});
    EXPECT_EQ(found.skipped, 3);
}

TEST_F(EntryTargetsTest, AnEntryUpdatedInItsPlaceIsStillTheTarget) {
    const int bob = indexOf("Bob");
    const EntryTargets taken = EntryTargets::take(doc, {bob});
    // A new name and a new pick leave the same entry at the same index, so it is still found.
    doc.SetEntryName(bob, QStringLiteral("Robert"));
    doc.SetPick(bob, 1, 1);
    EXPECT_EQ(taken.find(doc).indexes, QList<int>{bob});
}

TEST_F(EntryTargetsTest, TwoEntriesSharingAnIdAreToldApartOnlyByPlace) {
    // A damaged pool: Dee carries Bob's ID.
    EntryClass dee = doc.entries().at(indexOf("Dee"));
    dee.ID = doc.entries().at(indexOf("Bob")).ID;
    doc.SetEntry(indexOf("Dee"), dee);
    const EntryTargets bob = EntryTargets::take(doc, {indexOf("Bob")});
    // Nothing has moved yet, so the taken index still holds Bob and he is found despite the shared
    // ID.
    EXPECT_EQ(namesAt(bob.find(doc).indexes), QStringList{"Bob"});
    // Moved, the ID alone could be either: neither is taken for it.
    doc.DeleteEntries({indexOf("Ann")});
    const EntryTargets::Found found = bob.find(doc);
    EXPECT_TRUE(found.indexes.isEmpty());
    EXPECT_EQ(found.skipped, 1);
}

// The overload that takes a prompter shows one message only when something was skipped. It states
// the count and uses the singular form for one.
TEST_F(EntryTargetsTest, TheManagerIsToldHowManyWereSkipped) {
    const EntryTargets taken = EntryTargets::take(doc, {indexOf("Ann"), indexOf("Bob"), indexOf("Cy")});
    EXPECT_EQ(taken.find(doc, prompter).indexes.size(), 3);
    EXPECT_TRUE(prompter.shown().isEmpty());

    doc.DeleteEntries({indexOf("Ann"), indexOf("Cy")});
    const EntryTargets::Found found = taken.find(doc, prompter);
    EXPECT_EQ(namesAt(found.indexes), QStringList{"Bob"});
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("2 of the chosen brackets are no longer in the pool and were skipped."));
    EXPECT_EQ(prompter.shown().first().explanation, EntryTargets::skippedExplanation());
    EXPECT_EQ(EntryTargets::skippedMessage(1),
              QStringLiteral("1 of the chosen brackets is no longer in the pool and was skipped."));
}

} // namespace
