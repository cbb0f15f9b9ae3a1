// A pool teams text imported into an open pool.
#include <gtest/gtest.h>

#include "core/exchange/ExchangeFixtures.h"
#include "core/pool/PoolFixtures.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

TEST(TeamsTextImport, ANewFieldReplacesTheTeamsAndClearsTheResults) {
    ScriptedPrompter prompter;
    auto doc = pool(prompter);
    addFullEntry(*doc, QStringLiteral("Ann"), 1);
    // The Results get picks for games 1 to 10 so that clearing them on import can be seen.
    for (int g = 1; g <= 10; ++g)
        doc->SetPick(0, g, g);
    const EntryClass entry = doc->entries().at(1);
    doc->SetSaved(true);

    // The 2014 field without the First Four, saved with CR LF line ends.
    QString text = PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men"));
    // The import must accept CR LF line ends.
    text.replace(u'\n', QStringLiteral("\r\n"));
    ASSERT_TRUE(doc->ImportTeams(text));
    EXPECT_EQ(doc->teams().size(), 69);
    EXPECT_EQ(doc->teams().at(1).name, "Virginia");
    EXPECT_EQ(doc->teams().at(66).ID, 0);
    EXPECT_EQ(doc->regionNames().at(0), "East");
    EXPECT_EQ(doc->regionNames().at(4), "FINAL FOUR");
    EXPECT_EQ(doc->store().GetString(QStringLiteral("First Four Next Team Indexes"), QString()), ",,,");
    // A new field empties all 68 pick slots of the Results, while entry 1 is left as it was.
    EXPECT_EQ(doc->entries().at(0).picksArray, QList<qint32>(68, 0));
    EXPECT_EQ(fingerprint(doc->entries().at(1)), fingerprint(entry));
    // A successful import marks the pool as changed.
    EXPECT_FALSE(doc->isSaved());

    // A text that is not a teams text changes nothing.
    const QList<TeamClass> teams = doc->teams();
    // A fresh pick in the Results and a set saved flag show whether a refused text changes
    // anything.
    doc->SetPick(0, 1, 3);
    doc->SetSaved(true);
    // The text with an extra trailing line end, the text without its header row, and plain words
    // are each refused.
    const QStringList refused{text + "\r\n",
                              QString(text).remove(QStringLiteral("Team\tRecord\tSeed\tID\tABBR")),
                              QStringLiteral("just text")};
    for (const QString &bad : refused) {
        EXPECT_FALSE(doc->ImportTeams(bad));
        EXPECT_EQ(doc->teams().at(1).name, teams.at(1).name);
        EXPECT_EQ(doc->entries().at(0).picksArray.at(1), 3);
    }
}

} // namespace
