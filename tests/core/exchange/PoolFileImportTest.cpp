// Entries of another pool file: this edition, an earlier one, exported
// brackets, plain key/value text, and files that are not pools.
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/bracket/BracketExport.h"
#include "core/exchange/ExchangeFixtures.h"
#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolFileImport.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/store/ThCrypt.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

class PoolFileImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = pool(prompter);
        other = pool(prompter);
        for (int n = 1; n <= 3; ++n)
            addFullEntry(*other, QStringLiteral("Other %1").arg(n), n);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QString saveOther(const QString &name) {
        const QString file = path(name);
        EXPECT_EQ(other->SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
        return file;
    }
    EntryImports::Report import(const QString &file) {
        return EntryImports::commitPoolFile(*doc,
                                            PoolFileImport::Import_File(file, int(doc->teams().size())));
    }
    qint32 nextId() const { return doc->store().GetInteger(QStringLiteral("Next ID"), -1); }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
    std::unique_ptr<PoolDocument> other;
};

TEST_F(PoolFileImportTest, EntriesAreAddedWithNewIdsAndScored) {
    addFullEntry(*doc, QStringLiteral("Mine"), 9);
    doc->SetPick(0, 1, other->entries().at(1).picksArray.at(1));
    const QString file = saveOther("Other.thl");
    const qint32 counter = nextId();
    doc->SetSaved(true);

    const EntryImports::Report report = import(file);
    EXPECT_TRUE(report.changed);
    EXPECT_EQ(report.message, QString());
    EXPECT_EQ(report.added, QList<int>({2, 3, 4}));
    ASSERT_EQ(doc->entries().size(), 5);
    for (int i = 1; i <= 3; ++i) {
        const EntryClass &got = doc->entries().at(i + 1);
        EXPECT_EQ(fingerprint(got), fingerprint(other->entries().at(i)));
        EXPECT_EQ(got.ID, counter + i);
    }
    EXPECT_EQ(nextId(), counter + 3);
    EXPECT_FALSE(doc->isSaved());
    EXPECT_FALSE(doc->scoresStale());
    EXPECT_GT(doc->entries().at(2).score, 0);

    // The same file again: a second copy of every entry.
    import(file);
    EXPECT_EQ(doc->entries().size(), 8);
}

TEST_F(PoolFileImportTest, ImpossiblePicksAreClearedAndTabsAndLineBreaksKeptSensibly) {
    qint32 wrongChampion = 0;
    PoolFixtures::editEntry(*other, 1, [&wrongChampion](EntryClass &e) {
        while (++wrongChampion == std::abs(e.picksArray.at(61)) ||
               wrongChampion == std::abs(e.picksArray.at(62))) {
        }
        e.picksArray[63] = wrongChampion; // it plays neither semifinal
    });
    PoolFixtures::editEntry(*other, 2, [](EntryClass &e) {
        e.name = QStringLiteral("Other\t2");
        e.info[0] = QStringLiteral("Sales\r\nFloor 2");       // a field shown on one line
        e.info[3] = QStringLiteral("1 Main St\nSpringfield"); // "Entry Field Mult Lines 5"
    });
    QList<qint32> first = other->entries().at(1).picksArray;
    first[63] = 0;
    const QString file = saveOther("Other.thl");

    const EntryImports::Report report = import(file);
    EXPECT_EQ(report.message,
              "1 pick could not come true in this pool's bracket; it was cleared. Brackets with "
              "cleared picks: Other 1.");
    ASSERT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(doc->entries().at(1).picksArray, first);
    const EntryClass &second = doc->entries().at(2);
    EXPECT_EQ(second.name, "Other 2");
    EXPECT_EQ(second.info.at(0), "Sales Floor 2");
    EXPECT_EQ(second.info.at(3), "1 Main St\nSpringfield");
    EXPECT_EQ(second.picksArray, other->entries().at(2).picksArray);
}

// An imported entry keeps the rank history its record holds, whatever the
// baselines of this pool: the baselines window pads a shorter one and offers
// to reset when one is longer, as for any entry.
TEST_F(PoolFileImportTest, RankHistoryIsKeptAsRead) {
    PoolFixtures::editEntry(*other, 1, [](EntryClass &e) { e.base = QStringList{QString(), "4", "2"}; });
    PoolFixtures::editEntry(*other, 2, [](EntryClass &e) { e.base = QStringList{QString(), "7"}; });
    const QString file = saveOther("Other.thl");
    for (const int baselines : {0, 1, 2}) {
        doc = pool(prompter);
        doc->rememberSettings([baselines](FileClass &store) {
            store.SetInteger(QStringLiteral("Baseline Listbox Contents NRows"), baselines);
        });
        import(file);
        ASSERT_EQ(doc->entries().size(), 4);
        EXPECT_EQ(doc->entries().at(1).base, QStringList({"", "4", "2"})) << baselines;
        EXPECT_EQ(doc->entries().at(2).base, QStringList({"", "7"})) << baselines;
        EXPECT_EQ(doc->entries().at(3).base, QStringList({""})) << baselines;
    }
}

TEST_F(PoolFileImportTest, ExportedBracketsAndPlainTextAreReadToo) {
    const QString exported = path("Brackets Export.thl");
    ASSERT_TRUE(BracketExport::ExportBrackets(other->entries(), {0, 2}, exported, prompter, nullptr));
    import(exported);
    ASSERT_EQ(doc->entries().size(), 2);
    EXPECT_EQ(doc->entries().at(1).name, "Other 2");

    // Key/value text without the container header.
    FileClass store = other->store();
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), other->entries());
    const QString plain = path("Plain.th9");
    ASSERT_TRUE(writeFile(plain, store.WriteDataString().toUtf8()));
    import(plain);
    EXPECT_EQ(doc->entries().size(), 5);
}

// Plain text as the key/value text reads it: lines that are not one key and
// its value, a key given twice, a count with a sign, a flag "1" and a last
// line without its line end. Its entries are imported.
TEST_F(PoolFileImportTest, PlainTextIsImportedAsTheTextReadsIt) {
    FileClass store = other->store();
    PoolSettings::applicationName.set(store, QStringLiteral("Tallyhouse 2014"));
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), other->entries());
    QString text =
        QStringLiteral("no tab here\rPool Title\tFirst\rPool Title\tSecond\r") + store.WriteDataString();
    ASSERT_TRUE(text.endsWith(u'\r'));
    ASSERT_TRUE(text.section(u'\r', -2, -2).startsWith(QStringLiteral("Pool Entries(3) Data\t")));
    text.chop(1);
    const QString count = QStringLiteral("Pool Entries NElements\t3\r");
    ASSERT_TRUE(text.contains(count));
    text.replace(count, QStringLiteral("Pool Entries NElements\t+3\r"));
    // Entry 1's flags, all false, as "1", empty and "false".
    const auto joined = [](const QStringList &parts) { return parts.join(QChar(31)); };
    const QString flags = joined({{}, "false", "false", "false", {}});
    const qsizetype record = text.indexOf(QStringLiteral("Pool Entries(1) Data\t"));
    const qsizetype at = text.indexOf(flags, record);
    ASSERT_LT(at, text.indexOf(u'\r', record));
    text.replace(at, flags.size(), joined({{}, "1", {}, "false", {}}));
    const QString plain = path("Plain.th9");
    ASSERT_TRUE(writeFile(plain, text.toUtf8()));
    const EntryImports::Report report = import(plain);
    EXPECT_EQ(report.message, QString());
    ASSERT_EQ(doc->entries().size(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(doc->entries().at(i).name, other->entries().at(i).name);
        EXPECT_EQ(doc->entries().at(i).picksArray, other->entries().at(i).picksArray);
    }
    EXPECT_FALSE(doc->entries().at(1).ziviRaz);
    EXPECT_FALSE(doc->entries().at(1).paid);
}

// A file without the check line is read as opening reads it: in a line that
// has its line end, records part by part as they stand (an empty pick, "x",
// a record cut short after its flags) and no element beyond the entry count;
// a container whose text does not end in a line end was cut and adds nothing,
// where plain text reads its last line; a record broken by a line end made
// inside it (a byte turned into CR, lines wrapped by a mail program) adds
// nothing.
TEST_F(PoolFileImportTest, AFileWithoutTheCheckLineIsReadAsOpeningReadsIt) {
    FileClass store = other->store();
    PoolSettings::applicationName.set(store, QStringLiteral("Tallyhouse 2014"));
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), other->entries());
    const QString data1 = QStringLiteral("Pool Entries(1) Data");
    const QString data2 = QStringLiteral("Pool Entries(2) Data");
    QStringList parts = store.GetString(data1, {}).split(QChar(31));
    ASSERT_EQ(parts.size(), 80);
    parts[12] = QString();
    parts[13] = QStringLiteral("x");
    store.SetString(data1, parts.join(QChar(31)));
    store.SetString(data2, store.GetString(data2, {}).section(QChar(31), 0, 11));
    store.SetString(QStringLiteral("Pool Entries(4) Data"), store.GetString(data1, {}));
    const QString text = store.WriteDataString() + QStringLiteral("Pool Title\tOffice");
    // A byte of entry 1's name turned into CR.
    QString brokenName = text;
    const qsizetype name1 = text.indexOf(QChar(31), text.indexOf(data1 + u'\t')) + 1;
    ASSERT_EQ(text.mid(name1, 7), other->entries().at(1).name);
    brokenName[name1 + 3] = u'\r';
    const auto container = [](const QString &t) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ThCrypt::WriteContainer(&buffer, t));
        return buffer.data();
    };
    const struct {
        const char *what;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"plain text", text.toUtf8(), true},
        {"an earlier container", container(text + u'\r'), true},
        {"an earlier container without its last line end", container(text), false},
        {"a byte of an entry's name turned into CR", brokenName.toUtf8(), false},
        {"an earlier container, a byte of an entry's name turned into CR", container(brokenName + u'\r'),
         false},
        {"lines wrapped at 76 characters", PoolFixtures::wrappedAt(text, 76).toUtf8(), false},
    };
    for (const auto &c : cases) {
        doc = pool(prompter);
        doc->SetSaved(true);
        const QString file = path("Earlier.th9");
        ASSERT_TRUE(writeFile(file, c.bytes));
        const EntryImports::Report report = import(file);
        if (!c.read) {
            EXPECT_EQ(report.message,
                      "Problem occured with import. Be sure this is a 2004 or newer Tallyhouse file.")
                << c.what;
            EXPECT_EQ(doc->entries().size(), 1) << c.what;
            EXPECT_TRUE(doc->isSaved()) << c.what;
            continue;
        }
        ASSERT_EQ(doc->entries().size(), 4) << c.what << ": " << report.message.toStdString();
        const EntryClass &first = doc->entries().at(1);
        EXPECT_EQ(first.name, other->entries().at(1).name) << c.what;
        EXPECT_EQ(first.picksArray.mid(1, 2), QList<qint32>({0, 0})) << c.what;
        EXPECT_EQ(doc->entries().at(2).name, other->entries().at(2).name) << c.what;
        EXPECT_EQ(doc->entries().at(2).picksArray, QList<qint32>(68, 0)) << c.what;
        EXPECT_EQ(doc->entries().at(3).picksArray, other->entries().at(3).picksArray) << c.what;
    }
}

TEST_F(PoolFileImportTest, AnEarlierEditionIsConverted) {
    // A 65-team pool whose entries hold 64 picks: the play-in game first, then games 1 to 63.
    FileClass earlier;
    earlier.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2009"));
    QList<TeamClass> teams(66);
    for (int i = 1; i <= 65; ++i) {
        teams[i].ID = i;
        teams[i].name = QStringLiteral("Team %1").arg(i);
    }
    PoolRecords::Set_TH_Array_Team(earlier, QStringLiteral("Pool Teams"), teams);
    QList<EntryClass> entries;
    for (int n = 0; n <= 2; ++n) {
        EntryClass e(64);
        e.name = n == 0 ? QStringLiteral("The Results") : QStringLiteral("Old %1").arg(n);
        e.picksArray[1] = 65; // the play-in winner
        // Games 1 to 63: the first team of every first-round game wins it (the
        // odd places, none of which a First Four game of this pool decides),
        // and the winner of the earlier of its two games wins every later game.
        for (int g = 1; g <= 63; ++g)
            e.picksArray[g + 1] = g <= 32 ? 2 * g - 1 : e.picksArray.at(2 * (g - 32) - 1 + 1);
        entries.append(e);
    }
    PoolRecords::Set_TH_Array_Entry(earlier, QStringLiteral("Pool Entries"), entries);
    const QString file = path("Old.th9");
    ASSERT_TRUE(ThCrypt::EncryptFile(earlier.WriteDataString(), file, prompter));

    import(file);
    ASSERT_EQ(doc->entries().size(), 3);
    const EntryClass &e = doc->entries().at(1);
    EXPECT_EQ(e.name, "Old 1");
    EXPECT_EQ(e.UBoundPicks(), 67);
    for (int g = 1; g <= 63; ++g)
        EXPECT_EQ(e.picksArray.at(g), entries.at(1).picksArray.at(g + 1)) << g;
}

TEST_F(PoolFileImportTest, FilesThatAreNotPoolsChangeNothing) {
    doc->SetSaved(true);
    FileClass odd;
    QList<TeamClass> teams(40);
    PoolRecords::Set_TH_Array_Team(odd, QStringLiteral("Pool Teams"), teams);
    ASSERT_TRUE(writeFile(path("odd.thl"), odd.WriteDataString().toUtf8()));
    ASSERT_TRUE(writeFile(path("damaged.thl"), "Pool Entries NElements\t3\rPool Entries(1) Data\t1\x1f"
                                               "Ann\r"));
    const QByteArray header = QByteArray(ThCrypt::kHeader) + QByteArray("\x01\x00\x80", 3);
    ASSERT_TRUE(writeFile(path("broken.thl"), header + QByteArray("\xff\xfe\xfd", 3)));
    // This program's pool as plain text, cut where its entries begin: without
    // the check line only the missing entry list tells it from a pool of none.
    FileClass whole = other->store();
    PoolSettings::applicationName.set(whole, QStringLiteral("Tallyhouse 2014")); // as a save writes it
    PoolRecords::Set_TH_Array_Entry(whole, QStringLiteral("Pool Entries"), other->entries());
    const QString text = whole.WriteDataString();
    const qsizetype entriesAt = text.indexOf(QStringLiteral("\rPool Entries"));
    ASSERT_GT(entriesAt, 0);
    ASSERT_TRUE(writeFile(path("cut.thl"), text.left(entriesAt + 1).toUtf8()));
    for (const char *name : {"missing.thl", "odd.thl", "damaged.thl", "cut.thl"}) {
        const EntryImports::Report report = import(path(QLatin1String(name)));
        EXPECT_EQ(report.message,
                  "Problem occured with import. Be sure this is a 2004 or newer Tallyhouse file.")
            << name;
        EXPECT_FALSE(report.changed);
    }
    // A file of any other text holds no entries: nothing to add, nothing to say.
    ASSERT_TRUE(writeFile(path("notes.txt"), "just some notes\n"));
    EXPECT_EQ(import(path("notes.txt")).message, QString());
    EXPECT_EQ(doc->entries().size(), 1);
    EXPECT_TRUE(doc->isSaved());
}

} // namespace
