// The IDs imported entries keep or are given.
#include <QSet>
#include <gtest/gtest.h>

#include <limits>

#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/Globals.h"
#include "support/ScriptedPrompter.h"

namespace {

// IDs as a tab-delimited file gives them: a number beyond the largest ID
// reads as the largest.
TEST(EntryImportsIds, AnIdOutOfRangeIsReplacedAndNoIdOverflows) {
    constexpr qint32 kLargest = std::numeric_limits<qint32>::max();
    struct Case {
        const char *what;
        qint32 nextId; // "Next ID" of the pool before the import
        QStringList ids;
        int replaced; // IDs given anew for being out of range
    };
    const Case cases[] = {
        {"above the largest", 1, {"4294967296", "5", "6"}, 1},
        {"the largest twice", 1, {"2147483647", "2147483647"}, 2},
        {"negative", 1, {"-3", "7"}, 1},
        {"the counter at the largest", kLargest, {"9"}, 0},
        {"the counter just below it", kLargest - 1, {}, 0},
    };
    for (const Case &c : cases) {
        ScriptedPrompter prompter;
        PoolDocument doc(prompter);
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        doc.AddEntry(QStringLiteral("Kept"));
        doc.setNextIDCounter(c.nextId);
        TabImport::Staged staged;
        staged.headerMatched = true;
        for (const QString &id : c.ids) {
            EntryClass entry = doc.blankEntry(QStringLiteral("ID ") + id);
            entry.ID = Globals::ValInt(id);
            staged.entries.append(entry);
        }
        // Two more without an ID of their own: the counter hands them out.
        for (int i = 0; i < 2; ++i) {
            EntryClass entry = doc.blankEntry(QStringLiteral("drawn"));
            entry.ID = 1; // held by "Kept"
            staged.entries.append(entry);
        }
        const EntryImports::Report report = EntryImports::commitTabImport(doc, staged, true);
        ASSERT_TRUE(report.changed) << c.what;
        QSet<qint32> seen;
        for (int i = 1; i < doc.entries().size(); ++i) {
            const qint32 id = doc.entries().at(i).ID;
            EXPECT_GE(id, 0) << c.what << ": " << doc.entries().at(i).name.toStdString();
            EXPECT_LT(id, kLargest) << c.what;
            EXPECT_FALSE(seen.contains(id)) << c.what << ": ID " << id << " twice";
            seen.insert(id);
        }
        EXPECT_GE(doc.store().GetInteger(QStringLiteral("Next ID"), -2), 0) << c.what;
        const QString said = c.replaced == 1
                                 ? QStringLiteral("1 bracket was given a new ID: its ID was not a "
                                                  "number from 0 to 2147483646.")
                                 : QStringLiteral("%1 brackets were given new IDs: their IDs were "
                                                  "not numbers from 0 to 2147483646.")
                                       .arg(c.replaced);
        EXPECT_EQ(report.explanation.contains(said), c.replaced > 0)
            << c.what << ": " << report.explanation.toStdString();
    }
}

} // namespace
