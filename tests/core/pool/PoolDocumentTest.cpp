/*
 * Tests PoolDocument, the pool model. It creates a new pool from a team list, saves it and reopens
 * it, accepts plain-text and earlier-edition files by their keys, converts 65-team pools to 69
 * teams of 67 picks, and refuses damaged files with a status and a message. The later tests follow
 * the change pipeline. Each edit raises revision(), clears isSaved(), and marks scores or reports
 * stale by what it touched. Reading entries, an entry, teams or teamsLeft rescores a stale pool
 * first, once for a whole batch. Helpers write stores as plain key/value files and add the team
 * and entry lists a pool needs.
 */
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "core/bracket/FindBracket.h"
#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolConversion.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/store/ThCrypt.h"
#include "support/ScriptedPrompter.h"

namespace {

// Writes a store as a plain key/value pool file (CR line ends).
void writePlain(const QString &path, const FileClass &store, const char *lineEnd = "\r") {
    // WriteDataString ends lines with CR; each CR is turned into the requested line end, so "\r\n"
    // gives CR LF and "\n" gives LF alone.
    QString text = store.WriteDataString();
    if (QByteArray(lineEnd) != "\r")
        text.replace(u'\r', QString::fromLatin1(lineEnd));
    QFile file(path);
    // A fatal assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// What every pool file holds besides its settings: its team list (69 teams,
// element 0 none) and its entries (The Results alone).
void addListsOfAPool(FileClass &store) {
    // Element 0 is a default team with no ID; teams 1 to 68 follow, 69 elements in all.
    QList<TeamClass> teams(1);
    for (int i = 1; i <= 68; ++i) {
        TeamClass team;
        team.ID = i;
        team.name = QStringLiteral("Team %1").arg(i);
        teams.append(team);
    }
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    EntryClass results;
    results.name = QStringLiteral("The Results");
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), {results});
}

class PoolDocumentTest : public ::testing::Test {
protected:
    // A test that stops early leaves no hook over its dead locals behind.
    void TearDown() override { BackgroundTask::setHook({}); }

    // The file goes in the fixture's temporary folder, which is removed with the fixture.
    QString path(const QString &name) const { return dir.filePath(name); }

    // A saved 64-team pool with two entries and a few results.
    QString savedPool() {
        PoolDocument doc(prompter);
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        // Alice is index 1 and Bob index 2. Alice picks team 1 in game 1 and the negative -3 in
        // game 63, while The Results has team 1 winning game 1 and Bob has no picks.
        const int a = doc.AddEntry(QStringLiteral("Alice"));
        doc.AddEntry(QStringLiteral("Bob"));
        doc.SetPick(a, 1, 1);
        doc.SetPick(a, 63, -3);
        doc.SetPick(0, 1, 1);
        const QString file = path(QStringLiteral("Office Pool.thl"));
        // EXPECT rather than ASSERT, because this function returns a value and a fatal assertion
        // can only be used in one that returns nothing.
        EXPECT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
        return file;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(PoolDocumentTest, NewPoolHoldsTheResultsAloneUnsavedAndWithoutAFile) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    ASSERT_EQ(doc.entries().size(), 1);
    EXPECT_EQ(doc.entries()[0].name, QStringLiteral("The Results"));
    EXPECT_EQ(doc.entries()[0].ID, 0);
    // The picks run from index 0 to 67.
    EXPECT_EQ(doc.entries()[0].UBoundPicks(), 67);
    EXPECT_EQ(doc.teams().size(), 69);
    EXPECT_EQ(doc.teams()[1].name, QStringLiteral("Virginia"));
    EXPECT_EQ(doc.regionNames()[4], QStringLiteral("FINAL FOUR"));
    EXPECT_EQ(doc.store().GetString(QStringLiteral("Results DB Name"), {}),
              QStringLiteral("Results_2014_Men"));
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Payout Places"), 0), 5);
    EXPECT_FALSE(doc.isSaved());
    EXPECT_TRUE(doc.filePath().isEmpty());
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(doc.suggestedSaveName(), QStringLiteral("Untitled.thl"));
    EXPECT_FALSE(doc.canSaveInPlace());
    EXPECT_TRUE(prompter.shown().isEmpty());

    // With the First Four off the four extra teams are out from the start.
    doc.SetEliminatedForTeams();
    EXPECT_EQ(doc.teamsLeft(), 64);
}

TEST_F(PoolDocumentTest, InvalidTeamsTextIsRefusedAndThePoolOpensWithoutTeams) {
    PoolDocument doc(prompter);
    // The refusal reaches the prompter, but the pool still opens with The Results and 69 empty
    // teams.
    doc.OpenNewFile(QStringLiteral("not a team list"));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Sorry, This is not a valid pool teams file"));
    ASSERT_EQ(doc.entries().size(), 1);
    EXPECT_EQ(doc.teams().size(), 69); // padded, all empty
    EXPECT_TRUE(doc.teams()[1].name.isEmpty());
}

TEST_F(PoolDocumentTest, SavedPoolReopensWithTheSameDataAndSaved) {
    const QString file = savedPool();
    PoolDocument doc(prompter);
    ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened)
        << doc.explanation().toStdString();
    ASSERT_EQ(doc.entries().size(), 3);
    EXPECT_EQ(doc.entries()[1].name, QStringLiteral("Alice"));
    EXPECT_EQ(doc.entries()[1].picksArray[1], 1);
    EXPECT_EQ(doc.entries()[1].picksArray[63], -3);
    EXPECT_EQ(doc.entries()[0].picksArray[1], 1);
    // Bob keeps the ID 2 he was given after Alice's 1.
    EXPECT_EQ(doc.entries()[2].ID, 2);
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Office Pool"));
    EXPECT_TRUE(doc.canSaveInPlace());
    EXPECT_EQ(doc.store().GetString(QStringLiteral("Application Name"), {}),
              QStringLiteral("Tallyhouse 2014"));
    EXPECT_TRUE(doc.store().GetBoolean(QStringLiteral("File Created Date Has Been Set"), false));

    // The first save's creation date stays; the modification date is renewed.
    const QString created = doc.store().GetString(QStringLiteral("File Created Date"), {});
    // Saved again with the second option 1 and the third option 300, which come back below as the
    // stored page and splitter position.
    ASSERT_EQ(doc.SaveFile(file, {std::nullopt, 1, 300}), PoolDocument::SaveStatus::Saved);
    EXPECT_EQ(doc.store().GetString(QStringLiteral("File Created Date"), {}), created);
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Page Panel Value"), -1),
              0); // the Reports page is stored as 0
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Splitter Database Position"), -1), 300);
}

TEST_F(PoolDocumentTest, UnwritableTargetKeepsThePoolModifiedAndTheOldFile) {
    const QString file = savedPool();
    // Keeps the file's bytes as they were before the failed saves.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    PoolDocument doc(prompter);
    ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened);
    doc.AddEntry(QStringLiteral("Carol"));
    // A folder that does not exist, a "folder" that is a file, and no file at all.
    for (const QString &target : QStringList{path(QStringLiteral("no such folder/x.thl")),
                                             file + QStringLiteral("/x.thl"), QString()}) {
        // Clears the prompter so lastMessage is the one from this save.
        prompter.clear();
        // A missing folder, a path through a regular file and an empty path each give NeedsSaveAs
        // and the not-writeable message. Each leaves the pool modified and the old file byte for
        // byte as it was.
        EXPECT_EQ(doc.SaveFile(target, {}), PoolDocument::SaveStatus::NeedsSaveAs);
        EXPECT_TRUE(prompter.lastMessage().startsWith(
            QStringLiteral("File does not exist or file is not writeable.")));
        EXPECT_FALSE(doc.isSaved());
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PoolDocumentTest, AFailedWriteKeepsThePoolModified) {
    // A file that can be written in place but whose folder takes no new file,
    // so the write-then-rename cannot complete.
    const QString target = QStringLiteral("/proc/self/comm");
    // /proc/self/comm exists only on some systems; where it cannot be written the test is skipped.
    if (!QFileInfo(target).isWritable())
        GTEST_SKIP() << "no such file on this system";
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    // The save fails outright, the document takes no file path, and the message comes from
    // ThCrypt.
    EXPECT_EQ(doc.SaveFile(target, {}), PoolDocument::SaveStatus::Failed);
    EXPECT_FALSE(doc.isSaved());
    EXPECT_TRUE(doc.filePath().isEmpty());
    EXPECT_EQ(prompter.lastMessage(), ThCrypt::fileNotCreatedMessage());
}

TEST_F(PoolDocumentTest, PlainTextPoolsAreAcceptedByTheirApplicationName) {
    struct Case {
        const char *appName;
        const char *lineEnd;
        bool accepted;
    };
    // The name is matched without regard to letter case, anywhere in the text, and CR or CR LF
    // line ends are accepted. LF alone, another program's name, or no name at all is NotAPool.
    const Case cases[] = {{"Tallyhouse 2014", "\r\n", true},  {"TALLYHOUSE 2009", "\r", true},
                          {"My tallyhouse pool", "\r", true}, {"Tallyhouse 2014", "\n", false},
                          {"Other Program", "\r", false},     {nullptr, "\r", false}};
    for (const Case &c : cases) {
        FileClass store;
        // The last case leaves out the Application Name key.
        if (c.appName)
            store.SetString(QStringLiteral("Application Name"), QString::fromLatin1(c.appName));
        store.SetString(QStringLiteral("The Results URL"),
                        QStringLiteral("http://x/TournamentResults/Men2014.txt"));
        store.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("1.2"));
        store.SetString(QStringLiteral("MasterStyles.css"), QStringLiteral("body {}"));
        addListsOfAPool(store);
        const QString file = path(QStringLiteral("plain.thl"));
        writePlain(file, store, c.lineEnd);
        PoolDocument doc(prompter);
        const PoolDocument::OpenResult opened = doc.OpenFileData(file);
        EXPECT_EQ(opened.status,
                  c.accepted ? PoolDocument::OpenStatus::Opened : PoolDocument::OpenStatus::NotAPool)
            << c.appName << c.lineEnd << ": " << opened.explanation.toStdString();
        if (c.accepted) {
            // Results DB Name comes from the file name of The Results URL without its extension:
            // ".../Men2014.txt" gives "Men2014".
            EXPECT_EQ(doc.store().GetString(QStringLiteral("Results DB Name"), {}),
                      QStringLiteral("Men2014"));
            EXPECT_EQ(doc.entries().size(), 1);
            // The kept path is made absolute.
            EXPECT_EQ(doc.filePath(), QFileInfo(file).absoluteFilePath());
            // A plain-text pool takes the default style sheets in place of its own.
            const QString master = doc.store().GetString(QStringLiteral("MasterStyles.css"), {});
            EXPECT_NE(master, QStringLiteral("body {}"));
            EXPECT_FALSE(master.isEmpty());
            EXPECT_FALSE(doc.store().GetString(QStringLiteral("BracketStyles.css"), {}).isEmpty());
        } else {
            EXPECT_TRUE(doc.filePath().isEmpty());
        }
    }
    // The message names the file alone, without its folder.
    EXPECT_TRUE(PoolDocument::notCompatibleMessage(path(QStringLiteral("x.tms")))
                    .startsWith(QStringLiteral("x.tms is not a compatible Tallyhouse File.\n\n")));
}

// Version 0.0 opens, but it is not tied to its file. The title becomes "Tallyhouse 2014:
// Untitled", and the stored page 2 reads back as 0.
TEST_F(PoolDocumentTest, AnEarlyVersionOpensWithoutItsFile) {
    FileClass store;
    store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2014"));
    store.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("0.0"));
    store.SetInteger(QStringLiteral("Page Panel Value"), 2);
    addListsOfAPool(store);
    const QString file = path(QStringLiteral("early.thl"));
    writePlain(file, store);
    PoolDocument doc(prompter);
    ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened);
    EXPECT_TRUE(doc.filePath().isEmpty());
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Tallyhouse 2014: Untitled"));
    EXPECT_EQ(doc.storedPage(), 0);
}

TEST_F(PoolDocumentTest, APoolWhoseEntriesFailToLoadIsRefusedWhole) {
    const QString file = savedPool();
    PoolDocument good(prompter);
    ASSERT_EQ(good.OpenFileData(file).status, PoolDocument::OpenStatus::Opened);
    // The second entry's record lost, as a damaged file would have it.
    FileClass damaged = good.store();
    // Removes the record of entry 1, Alice, and writes the rest back as a checked container.
    damaged.DeletePref(QStringLiteral("Pool Entries(1) Data"));
    const QString broken = path(QStringLiteral("broken.thl"));
    ASSERT_TRUE(ThCrypt::EncryptFile(damaged.WriteDataString(), broken, prompter));

    PoolDocument doc(prompter);
    const PoolDocument::OpenResult opened = doc.OpenFileData(broken);
    // The open fails as Damaged with its fixed message and an explanation, and the document takes
    // no path.
    EXPECT_EQ(opened.status, PoolDocument::OpenStatus::Damaged);
    EXPECT_EQ(opened.message, QStringLiteral("ERROR: Problem in InitializeAndLoadControls function."));
    EXPECT_FALSE(opened.explanation.isEmpty());
    EXPECT_TRUE(doc.filePath().isEmpty());
}

// An earlier-edition pool: 65 teams, 64 picks per entry, the play-in game first.
struct ConversionCase {
    const char *name;
    bool playIn;
    int nextSeed; // 0: key absent
    // The expected text of "First Four Next Team Indexes" after conversion. For example, with
    // Playin NextSeed 20 it is ",20,,", the old play-in pick lands in game 65, and team 65's
    // values go to team 66.
    const char *firstFour;
    int playInGame; // index receiving the old play-in pick, 0 for none
    int copiedTeam; // team taking team 65's values, 0 for none
    // Written without the keys an earlier writer may leave out: its version
    // under this edition's key, "Playin Game" when off, "Scoring Values".
    bool sparse = false;
};

// Lets gtest print a case by its name.
void PrintTo(const ConversionCase &c, std::ostream *os) {
    *os << c.name;
}

// Takes the temporary folder and prompter of the fixture, with one ConversionCase per instance.
class ConversionTest : public PoolDocumentTest, public ::testing::WithParamInterface<ConversionCase> {
protected:
    void expectConverted(const ConversionCase &c, const QList<TeamClass> &teams, const FileClass &store,
                         const std::string &form);
};

TEST_P(ConversionTest, EarlierPoolIsConvertedToTheCurrentModel) {
    const ConversionCase &c = GetParam();
    FileClass store;
    store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2010"));
    if (!c.sparse)
        store.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("1.0"));
    QList<TeamClass> teams;
    // Teams 0 to 65, 66 elements, each with a seed from 1 to 16 given by i % 16 + 1.
    for (int i = 0; i <= 65; ++i) {
        TeamClass t;
        t.ID = i;
        t.name = QStringLiteral("Team %1").arg(i);
        t.abbr = QStringLiteral("T%1").arg(i);
        t.seed = i % 16 + 1;
        teams.append(t);
    }
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    QList<EntryClass> entries;
    for (int e = 0; e < 2; ++e) {
        // Picks up to index 64. Game 1 holds the old play-in pick; games 2 to 64 hold their own
        // number, except game 10, which holds -10.
        EntryClass entry(64);
        entry.name = e == 0 ? QStringLiteral("The Results") : QStringLiteral("Old Entry");
        entry.ID = e;
        entry.picksArray[1] = -30; // the old play-in pick, as a don't-count pick
        for (int g = 2; g <= 64; ++g)
            entry.picksArray[g] = g == 10 ? -10 : g;
        entries.append(entry);
    }
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
    // A sparse case with the play-in off writes no Playin Game key at all.
    if (c.playIn || !c.sparse)
        store.SetBoolean(QStringLiteral("Playin Game"), c.playIn);
    if (c.nextSeed)
        store.SetInteger(QStringLiteral("Playin NextSeed"), c.nextSeed);
    if (!c.sparse)
        store.SetArrayDouble(QStringLiteral("Scoring Values"), {1, 2, 4, 8, 16, 32, 64});
    // As an earlier edition wrote it (the container without the check line, or
    // plain text), and as this program saves it.
    for (const char *form : {"earlier container", "plain text", "checked container"}) {
        SCOPED_TRACE(form);
        expectConverted(c, teams, store, form);
    }
}

void ConversionTest::expectConverted(const ConversionCase &c, const QList<TeamClass> &teams,
                                     const FileClass &store, const std::string &form) {
    const QString file = path(QStringLiteral("old.th9"));
    // The same file is written in each of the three forms in turn, so it is removed first.
    QFile::remove(file);
    if (form == "checked container") {
        ASSERT_TRUE(ThCrypt::EncryptFile(store.WriteDataString(), file, prompter));
    } else if (form == "plain text") {
        writePlain(file, store);
    } else {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The container without the check line, as the earlier edition wrote it.
        ASSERT_TRUE(ThCrypt::WriteContainer(&out, store.WriteDataString()));
    }

    PoolDocument doc(prompter);
    ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened)
        << doc.explanation().toStdString();
    // After conversion there are 69 teams, the last with ID 68.
    ASSERT_EQ(doc.teams().size(), 69);
    EXPECT_EQ(doc.teams()[68].ID, 68);
    EXPECT_EQ(doc.store().GetString(QStringLiteral("First Four Next Team Indexes"), QStringLiteral("?")),
              QString::fromLatin1(c.firstFour));
    for (const EntryClass &entry : doc.entries()) {
        ASSERT_EQ(entry.UBoundPicks(), 67);
        EXPECT_EQ(entry.picksArray[0], 0);
        // The old game g + 1 becomes game g and loses its minus sign: game 9 expects 10, taken
        // from the old game 10's -10.
        for (int g = 1; g <= 63; ++g)
            EXPECT_EQ(entry.picksArray[g], g + 1) << "game " << g; // moved down, don't-count mark dropped
        // Of the four First Four games, only the one named by the case gets the old play-in pick,
        // as 30 without its sign; the rest are 0.
        for (int g = 64; g <= 67; ++g)
            EXPECT_EQ(entry.picksArray[g], g == c.playInGame ? 30 : 0) << "game " << g;
    }
    if (c.copiedTeam) {
        EXPECT_EQ(doc.teams()[c.copiedTeam].name, QStringLiteral("Team 65"));
        // The abbreviation is expected to hold the old team's name, not its "T65".
        EXPECT_EQ(doc.teams()[c.copiedTeam].abbr, QStringLiteral("Team 65"));
        EXPECT_EQ(doc.teams()[c.copiedTeam].seed, teams[65].seed);
    }
    QList<double> basic;
    doc.store().GetArrayDouble(QStringLiteral("Scoring: Basic"), basic);
    // Without "Scoring Values", "Scoring: Basic" reads as seven zeros.
    EXPECT_EQ(basic, (c.sparse ? QList<double>(7, 0.0) : QList<double>{1, 2, 4, 8, 16, 32, 64}));
    // The file itself is not touched until the manager saves, and Save never overwrites it.
    EXPECT_FALSE(doc.canSaveInPlace());
    // The suggested name keeps the base name and ends in ".thl".
    EXPECT_EQ(doc.suggestedSaveName(), QStringLiteral("old.thl"));
}

// Each case's name is used as the name of its test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionTest,
    ::testing::Values(ConversionCase{"PlayInOff", false, 20, ",,,", 0, 0},
                      ConversionCase{"PlayInSlot20", true, 20, ",20,,", 65, 66},
                      ConversionCase{"PlayInDefaultSlot", true, 0, "2,,,", 64, 0},
                      ConversionCase{"PlayInSlot60", true, 60, ",,,60", 67, 68},
                      ConversionCase{"PlayInSlotOutOfRange", true, 70, "", 0, 0},
                      ConversionCase{"PlayInKeyAbsent", false, 0, ",,,", 0, 0, true},
                      ConversionCase{"PlayInOnOtherKeysAbsent", true, 0, "2,,,", 64, 0, true}),
    [](const ::testing::TestParamInfo<ConversionCase> &info) { return std::string(info.param.name); });

// A 68-team pool of the edition before this one, written without the check
// line: nothing is converted, every pick stays as stored, don't-count marks too.
TEST_F(PoolDocumentTest, AnEarlier68TeamPoolIsNotConverted) {
    FileClass store;
    store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2013"));
    QList<TeamClass> teams(1);
    for (int i = 1; i <= 68; ++i) {
        teams.append(TeamClass());
        teams[i].ID = i;
        teams[i].name = QStringLiteral("Team %1").arg(i);
    }
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    QList<EntryClass> entries;
    for (int e = 0; e < 3; ++e) {
        EntryClass entry;
        entry.ID = e;
        entry.name = QStringLiteral("Entry %1").arg(e);
        for (int g = 1; g <= 67; ++g)
            entry.picksArray[g] = (g == 5 && e == 2 ? -1 : 1) * ((g + e) % 68 + 1);
        entries.append(entry);
    }
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
    const QString file = path(QStringLiteral("earlier68.th9"));
    // Both the container without the check line and the plain-text form must leave every pick as
    // stored and write no First Four key.
    for (const bool plain : {false, true}) {
        QFile::remove(file);
        if (plain) {
            writePlain(file, store);
        } else {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_TRUE(ThCrypt::WriteContainer(&out, store.WriteDataString()));
        }
        PoolDocument doc(prompter);
        ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened)
            << plain << ": " << doc.explanation().toStdString();
        ASSERT_EQ(doc.entries().size(), 3);
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(doc.entries()[e].picksArray, entries[e].picksArray) << plain << " entry " << e;
        EXPECT_EQ(doc.teams()[68].name, QStringLiteral("Team 68"));
        EXPECT_FALSE(doc.store().HasKey(QStringLiteral("First Four Next Team Indexes"))) << plain;
    }
}

TEST_F(PoolDocumentTest, OnlyAPoolReallyOfTheEarlierFormIsConverted) {
    // A current pool with a damaged team list keeps its picks where they are.
    PoolDocument source(prompter);
    source.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const int e = source.AddEntry(QStringLiteral("Entry"));
    for (int g = 1; g <= 67; ++g)
        source.SetPick(e, g, g % 60 + 1);
    // Sixty teams, elements 0 to 59. Every pick from g % 60 + 1 names one of them.
    QList<TeamClass> shortList = source.teams().mid(0, 60);
    // Puts the short team list into the store in place of the full one before the save.
    source.rememberSettings([&](FileClass &store) {
        PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), shortList);
    });
    const QString file = path(QStringLiteral("short.thl"));
    ASSERT_EQ(source.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    PoolDocument doc(prompter);
    ASSERT_EQ(doc.OpenFileData(file).status, PoolDocument::OpenStatus::Opened);
    // The short list is padded to 69 on opening, and the picks stay in their games.
    EXPECT_EQ(doc.teams().size(), 69);
    for (int g = 1; g <= 67; ++g)
        EXPECT_EQ(doc.entries()[1].picksArray[g], g % 60 + 1);

    // 65 teams beside entries of 67 picks is not an earlier pool: refused, not shifted.
    QList<TeamClass> earlierList = source.teams().mid(0, 66);
    source.rememberSettings([&](FileClass &store) {
        PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), earlierList);
    });
    ASSERT_EQ(source.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    PoolDocument refused(prompter);
    EXPECT_EQ(refused.OpenFileData(file).status, PoolDocument::OpenStatus::Damaged);
}

TEST_F(PoolDocumentTest, EntryEditsMarkScoresAndReportsStale) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    // Each edit starts from a pool that is scored, has its reports rebuilt and is saved. The last
    // edit deletes the copy, so two entries remain.
    const std::function<void(PoolDocument &)> edits[] = {
        [](PoolDocument &d) { d.AddEntry(QStringLiteral("New Entry")); },
        [](PoolDocument &d) { d.DuplicateEntry(1, QStringLiteral("Copy")); },
        [](PoolDocument &d) { d.DeleteEntries({2}); },
    };
    for (const auto &edit : edits) {
        doc.CalculateAllScores();
        doc.reportsRebuilt();
        doc.SetSaved(true);
        edit(doc);
        EXPECT_TRUE(doc.scoresStale());
        EXPECT_TRUE(doc.reportsStale());
        EXPECT_FALSE(doc.isSaved());
    }
    EXPECT_EQ(doc.entries().size(), 2);
    // Deleting index 0 does nothing, since The Results cannot be removed.
    doc.DeleteEntries({0});
    EXPECT_EQ(doc.entries().size(), 2); // The Results stays
}

TEST_F(PoolDocumentTest, ScoresAndEliminationsFollowTheResults) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    // One point for each first-round game. Alice is right in game 1 and wrong in game 2, where she
    // has team 4 and The Results team 3: a score of 1.
    doc.rememberSettings([&](FileClass &store) {
        store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
    });
    const int e = doc.AddEntry(QStringLiteral("Alice"));
    doc.SetPick(e, 1, 1);
    doc.SetPick(e, 2, 4);
    doc.SetPick(0, 1, 1); // team 1 beats team 2
    doc.SetPick(0, 2, 3); // team 3 beats team 4
    doc.CalculateAllScores();
    EXPECT_FALSE(doc.scoresStale());
    // Scoring leaves the reports stale until they are rebuilt.
    EXPECT_TRUE(doc.reportsStale());
    EXPECT_DOUBLE_EQ(doc.entries()[e].score, 1);

    doc.SetEliminatedForTeams();
    EXPECT_TRUE(doc.teams()[2].eliminated);
    EXPECT_TRUE(doc.teams()[4].eliminated);
    EXPECT_FALSE(doc.teams()[1].eliminated);
    EXPECT_FALSE(doc.teams()[5].eliminated);
    // The losers, teams 2 and 4, go out beside the four First Four teams: 64 − 2 = 62.
    EXPECT_EQ(doc.teamsLeft(), 62);

    doc.SetPick(0, 1, 0); // a cleared result brings both teams back
    doc.SetEliminatedForTeams();
    EXPECT_FALSE(doc.teams()[2].eliminated);
    EXPECT_EQ(doc.teamsLeft(), 63);
}

// Check_Baselines answers true only with an entry besides The Results, the key shown, "Prompt for
// Baselines" on, and the current teams left, 64, listed in "Movement Baseline".
TEST_F(PoolDocumentTest, BaselinesAreOfferedAtTheStoredTeamCounts) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    doc.SetEliminatedForTeams();
    EXPECT_FALSE(doc.Check_Baselines()); // only The Results
    doc.AddEntry(QStringLiteral("Alice"));
    doc.setShowsKey(true);
    EXPECT_FALSE(doc.Check_Baselines()); // not asked for
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Prompt for Baselines"), true); });
    EXPECT_FALSE(doc.Check_Baselines()); // 64 teams left is no baseline
    doc.rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Movement Baseline"), QStringLiteral(",64,"));
    });
    EXPECT_TRUE(doc.Check_Baselines());
    // Offering the baseline leaves the scores current.
    EXPECT_FALSE(doc.scoresStale());
    doc.setShowsKey(false);
    EXPECT_FALSE(doc.Check_Baselines());
}

TEST_F(PoolDocumentTest, FillToResultsRepairsOnlyMismatchedDontCountPicks) {
    // Three entries, each with picks from 0 to 67. Only entry 0's game 10 result of 12 is set
    // among the games examined here.
    QList<EntryClass> entries(3, EntryClass(67));
    entries[0].picksArray[10] = 12;
    entries[1].picksArray[10] = -7;  // names another team than The Results
    entries[1].picksArray[11] = -5;  // The Results has not decided game 11
    entries[1].picksArray[65] = -9;  // First Four games are never examined
    entries[2].picksArray[10] = -12; // matches
    EXPECT_TRUE(PoolConversion::HasFillToResultsFault(entries));
    // Only negative picks in games up to 63 are examined. Game 10's -7 becomes -12, to match The
    // Results; game 11's -5 becomes 0, because game 11 is undecided; game 65 stays -9.
    PoolConversion::FixFillToResults(entries);
    EXPECT_EQ(entries[1].picksArray[10], -12);
    EXPECT_EQ(entries[1].picksArray[11], 0);
    EXPECT_EQ(entries[1].picksArray[65], -9);
    EXPECT_EQ(entries[2].picksArray[10], -12);
    EXPECT_FALSE(PoolConversion::HasFillToResultsFault(entries));
}

} // namespace

namespace {

// ---------------------------------------------------------------- the one door

qint32 teamsNotEliminated(const PoolDocument &doc) {
    qint32 left = 0;
    for (int i = 1; i < doc.teams().size(); ++i)
        left += doc.teams().at(i).eliminated ? 0 : 1;
    return left;
}

// Opening scores the saved pool at once. Team 2 lost game 1, so it is out; Alice, who picked team
// 1, has game 1 right, while Bob, with no pick, does not.
TEST_F(PoolDocumentTest, OpeningLeavesThePoolScored) {
    const QString file = savedPool();
    PoolDocument doc(prompter);
    const PoolDocument::OpenResult opened = doc.OpenFileData(file);
    ASSERT_TRUE(opened.opened());
    // A good open carries no message.
    EXPECT_TRUE(opened.message.isEmpty());
    // Eliminations, teams left and scores: team 2 lost game 1 of The Results.
    EXPECT_TRUE(doc.teams().at(2).eliminated);
    EXPECT_FALSE(doc.teams().at(1).eliminated);
    EXPECT_EQ(doc.teamsLeft(), teamsNotEliminated(doc));
    EXPECT_FALSE(doc.scoresStale());
    EXPECT_TRUE(doc.reportsStale());
    EXPECT_TRUE(doc.entries().at(1).correctPicks.value(1));
    EXPECT_FALSE(doc.entries().at(2).correctPicks.value(1));
}

TEST_F(PoolDocumentTest, ARefusedOpenCarriesItsOneTextAndShowsNothing) {
    struct Case {
        const char *name;
        PoolDocument::OpenStatus status;
        QString message;
    };
    const QString notAPool = path(QStringLiteral("Teams.thl"));
    // A plain file of an empty store has no Application Name, so it opens as NotAPool; the other
    // path is never created and gives Unreadable.
    writePlain(notAPool, FileClass());
    const QString missing = path(QStringLiteral("Nowhere.thl"));
    const Case cases[] = {
        {"missing", PoolDocument::OpenStatus::Unreadable, ThCrypt::fileMissingMessage()},
        {"not a pool", PoolDocument::OpenStatus::NotAPool, PoolDocument::notCompatibleMessage(notAPool)},
    };
    for (const Case &c : cases) {
        PoolDocument doc(prompter);
        prompter.clear();
        const PoolDocument::OpenResult opened =
            doc.OpenFileData(c.status == PoolDocument::OpenStatus::Unreadable ? missing : notAPool);
        EXPECT_EQ(opened.status, c.status) << c.name;
        EXPECT_EQ(opened.message, c.message) << c.name;
        EXPECT_FALSE(opened.opened()) << c.name;
        // Neither refusal shows anything through the prompter, and neither document takes a path.
        EXPECT_TRUE(prompter.shown().isEmpty()) << c.name; // the caller shows the text, once
        EXPECT_TRUE(doc.filePath().isEmpty()) << c.name;
    }
}

TEST_F(PoolDocumentTest, RescoreWorksOutEliminationsTeamsLeftAndScoresInThatOrder) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const int e = doc.AddEntry(QStringLiteral("Alice"));
    doc.SetPick(e, 1, 1);
    EXPECT_FALSE(doc.teams().at(2).eliminated);
    const qint32 before = doc.teamsLeft();
    // Team 1 now wins game 1, so after rescore team 2 is out and one team fewer is left.
    doc.SetPick(0, 1, 1);
    EXPECT_TRUE(doc.scoresStale());
    doc.rescore();
    EXPECT_TRUE(doc.teams().at(2).eliminated);
    EXPECT_EQ(doc.teamsLeft(), before - 1);
    EXPECT_EQ(doc.teamsLeft(), teamsNotEliminated(doc));
    EXPECT_FALSE(doc.scoresStale());
    EXPECT_TRUE(doc.entries().at(e).correctPicks.value(1));
}

// A pool scored 1 point a first-round game where Alice picks teams 1 and 4
// in games 1 and 2 and The Results has teams 1 and 3 winning them.
struct ScoredPool {
    // Alice scores 1 here: game 1 is right and game 2 is wrong, and teams 2 and 4 are out, leaving
    // 62.
    explicit ScoredPool(Prompter &prompter) : doc(prompter) {
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        doc.rememberSettings([](FileClass &store) {
            store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
        });
        alice = doc.AddEntry(QStringLiteral("Alice"));
        doc.SetPick(alice, 1, 1);
        doc.SetPick(alice, 2, 4);
        doc.SetPick(0, 1, 1);
        doc.SetPick(0, 2, 3);
    }
    // Built from the prompter given to the constructor.
    PoolDocument doc;
    int alice = 0;
};

TEST_F(PoolDocumentTest, AReadAfterAChangeGivesCurrentScoresEliminationsAndTeamsLeft) {
    using Change = std::function<void(PoolDocument &, int)>;
    using Read = std::function<void(const PoolDocument &)>;
    const Read entries = [](const PoolDocument &d) { d.entries(); };
    const Read entry = [](const PoolDocument &d) { d.entry(1); };
    const Read teams = [](const PoolDocument &d) { d.teams(); };
    const Read teamsLeft = [](const PoolDocument &d) { d.teamsLeft(); };
    struct Case {
        const char *name;
        Change change;
        Read firstRead;
        double score; // Alice's
        bool fourOut; // team 4 eliminated
        qint32 left;  // teams left
        bool changed; // something to rescore, so the scores and reports go stale
    };
    // Worked cases. Alice's game 2 pick of 3 matches The Results: 2 points. The Results' game 2
    // changed to 4 matches Alice and puts team 3 out instead of team 4. Clearing it brings both
    // teams back: 63 left and 1 point. The bogus flag leaves the score at 1 but still needs a
    // rescore. A table ten times larger gives 10.
    const Case cases[] = {
        {"nothing changed", [](PoolDocument &, int) {}, entries, 1, true, 62, false},
        {"an entry's pick", [](PoolDocument &d, int a) { d.SetPick(a, 2, 3); }, entries, 2, true, 62, true},
        {"a result", [](PoolDocument &d, int) { d.SetPick(0, 2, 4); }, teams, 2, false, 62, true},
        {"a result cleared", [](PoolDocument &d, int) { d.SetPick(0, 2, 0); }, teamsLeft, 1, false, 63, true},
        {"the bogus flag", [](PoolDocument &d, int a) { d.SetFlag({a}, PoolDocument::Flag::Bogus, true); },
         entry, 1, true, 62, true},
        {"a whole entry",
         [](PoolDocument &d, int a) {
             EntryClass changed = *d.entry(a);
             changed.setPicks(2, 3);
             d.SetEntry(a, changed);
         },
         entry, 2, true, 62, true},
        {"The Results replaced whole",
         [](PoolDocument &d, int) {
             EntryClass results = *d.entry(0);
             results.setPicks(2, 4);
             d.SetEntries({0}, {results});
         },
         teams, 2, false, 62, true},
        {"a scoring setting",
         [](PoolDocument &d, int) {
             d.changeSettings([](FileClass &store) {
                 store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 10, 20, 40, 80, 160, 320});
             });
         },
         entries, 10, true, 62, true},
    };
    for (const Case &c : cases) {
        ScoredPool p(prompter);
        // The first read scores the pool as built, so any staleness after the change comes from
        // the change alone.
        c.firstRead(p.doc); // scored as the pool stood
        p.doc.reportsRebuilt();
        c.change(p.doc, p.alice);
        // Reading scoresStale only reports the state; it does not rescore.
        EXPECT_EQ(p.doc.scoresStale(), c.changed) << c.name;
        // The same kind of read again must leave nothing stale and give the new values.
        c.firstRead(p.doc);
        EXPECT_FALSE(p.doc.scoresStale()) << c.name;
        EXPECT_DOUBLE_EQ(p.doc.entries().at(p.alice).score, c.score) << c.name;
        EXPECT_EQ(p.doc.teams().at(4).eliminated, c.fourOut) << c.name;
        EXPECT_EQ(p.doc.teamsLeft(), c.left) << c.name;
        // Rescored: the reports follow.
        EXPECT_EQ(p.doc.reportsStale(), c.changed) << c.name;
    }
}

TEST_F(PoolDocumentTest, ABulkChangeIsScoredOnceAtTheNextRead) {
    ScoredPool p(prompter);
    PoolDocument &doc = p.doc;
    // Two hundred blank entries are added, then rescored once to count the passes of one full
    // rescore.
    QList<EntryClass> added(200, doc.blankEntry(QStringLiteral("Bulk")));
    doc.AddEntries(added);
    int passes = 0;
    // The hook counts each background pass of the scoring.
    BackgroundTask::setHook([&passes] { ++passes; });
    doc.rescore();
    const int oneRescore = passes;
    ASSERT_GT(oneRescore, 0);

    // Every entry's second pick becomes team 3, the winner of game 2.
    QList<int> indexes;
    QList<EntryClass> changed;
    for (int i = 1; i < doc.entries().size(); ++i) {
        indexes << i;
        changed << doc.entries().at(i);
        changed.last().setPicks(2, 3);
    }
    passes = 0;
    // The batch itself runs no pass. The first read rescores once, as one full rescore, and every
    // bulk entry scores 1 for game 2 alone; the second read runs none.
    doc.SetEntries(indexes, changed);
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(doc.scoresStale());
    EXPECT_DOUBLE_EQ(doc.entries().last().score, 1);
    EXPECT_EQ(passes, oneRescore);
    EXPECT_DOUBLE_EQ(doc.entries().at(p.alice).score, 2);
    EXPECT_EQ(passes, oneRescore); // read again: nothing to work out
    // The TearDown clears the hook too, for a test that stops before this line.
    BackgroundTask::setHook({});
}

// A view that reads the pool whenever it hears of a change.
TEST_F(PoolDocumentTest, AReaderWokenByAChangeSeesTheWholeChange) {
    ScoredPool p(prompter);
    PoolDocument &doc = p.doc;
    const int bob = doc.AddEntry(QStringLiteral("Bob"));
    double heard = -1;
    QObject::connect(&doc, &PoolDocument::entryChanged,
                     [&doc, &heard, bob](int) { heard = doc.entries().at(bob).score; });
    EntryClass alice = *doc.entry(p.alice);
    EntryClass bobs = *doc.entry(bob);
    alice.setPicks(2, 3);
    bobs.setPicks(1, 1);
    bobs.setPicks(2, 3);
    doc.SetEntries({p.alice, bob}, {alice, bobs});
    // Bob, with teams 1 and 3, and Alice are both stored and rescored before any signal goes out,
    // so the first signal already sees 2.
    EXPECT_DOUBLE_EQ(heard, 2); // already as the first entry's signal is heard
    EXPECT_DOUBLE_EQ(doc.entries().at(p.alice).score, 2);
    EXPECT_DOUBLE_EQ(doc.entries().at(bob).score, 2);
}

// What each change marks, as the dirty-flag pipeline says: every change marks
// the pool modified; picks, the tiebreaker and the quick-pick and bogus flags
// make the scores stale; name, e-mail, info fields and the paid flag only the
// reports.
TEST_F(PoolDocumentTest, EveryChangeMarksThePoolModifiedAndWhatItAffectsStale) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const int e = doc.AddEntry(QStringLiteral("Alice"));
    using Stale = PoolDocument::Stale;
    struct Case {
        const char *name;
        std::function<void(PoolDocument &)> change;
        Stale stale;
    };
    // Each case runs on the same document, so its edits build up: the name, info and paid flag are
    // checked after the loop.
    const Case cases[] = {
        {"pick", [e](PoolDocument &d) { d.SetPick(e, 1, 2); }, Stale::Scores},
        {"tiebreaker", [e](PoolDocument &d) { d.SetEntryTie(e, QStringLiteral("141")); }, Stale::Scores},
        {"quick pick", [e](PoolDocument &d) { d.SetFlag({e}, PoolDocument::Flag::ZiviRaz, true); },
         Stale::Scores},
        {"bogus", [e](PoolDocument &d) { d.SetFlag({e}, PoolDocument::Flag::Bogus, true); }, Stale::Scores},
        {"name", [e](PoolDocument &d) { d.SetEntryName(e, QStringLiteral("Alicia")); }, Stale::Reports},
        {"e-mail", [e](PoolDocument &d) { d.SetEntryEmail(e, QStringLiteral("a@example.org")); },
         Stale::Reports},
        {"info", [e](PoolDocument &d) { d.SetEntryInfo(e, 7, QStringLiteral("Office")); }, Stale::Reports},
        {"paid", [e](PoolDocument &d) { d.SetFlag({e}, PoolDocument::Flag::Paid, true); }, Stale::Reports},
        {"whole entry",
         [e](PoolDocument &d) {
             EntryClass entry = d.entries().at(e);
             entry.picksArray[2] = 3;
             d.SetEntry(e, entry);
         },
         Stale::Scores},
        {"scoring setting",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) { s.SetBoolean(QStringLiteral("Using Upset Points"), true); });
         },
         Stale::Scores},
        // What a settings change makes stale comes from the keys it changed.
        {"shown setting",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) { s.SetBoolean(QStringLiteral("Lock_Entries"), true); });
         },
         Stale::Nothing},
        {"report setting",
         [](PoolDocument &d) {
             d.changeSettings(
                 [](FileClass &s) { s.SetString(QStringLiteral("Web Pool Title"), QStringLiteral("Ours")); });
         },
         Stale::Reports},
        {"one element of a scoring table",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) {
                 // An element of a numbered array key counts as the array, "Scoring: Basic".
                 s.SetString(QStringLiteral("Scoring: Basic(3)"), QStringLiteral("99"));
             });
         },
         Stale::Scores},
        {"a report setting and a scoring setting",
         [](PoolDocument &d) {
             // A report key and a scoring key in one edit give Scores; Payout Places counts as a
             // scoring setting.
             d.changeSettings([](FileClass &s) {
                 s.SetBoolean(QStringLiteral("Include Bogus Entries"), true);
                 s.SetInteger(QStringLiteral("Payout Places"), 3);
             });
         },
         Stale::Scores},
        {"a scoring setting removed",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) { s.DeletePref(QStringLiteral("Tiebreaker")); });
         },
         Stale::Scores},
        {"a scoring setting written unchanged",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) {
                 // Writing back the value already held changes nothing, so nothing goes stale, yet
                 // the revision still rises.
                 s.SetInteger(QStringLiteral("Payout Places"),
                              s.GetInteger(QStringLiteral("Payout Places"), 0));
             });
         },
         Stale::Nothing},
        // Only what an edit leaves changed counts, whatever it wrote on the way.
        {"a field name (a family) and a shown setting",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) {
                 s.SetBoolean(QStringLiteral("Lock_Entries"),
                              !s.GetBoolean(QStringLiteral("Lock_Entries"), false));
                 s.SetString(QStringLiteral("entry field name 4"), QStringLiteral("Mobile"));
             });
         },
         Stale::Reports},
        {"a scoring setting changed and changed back, and a report setting",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) {
                 const qint32 places = s.GetInteger(QStringLiteral("Payout Places"), 0);
                 s.SetInteger(QStringLiteral("Payout Places"), places + 1);
                 s.SetString(QStringLiteral("Entry Fee"), QStringLiteral("$12"));
                 s.SetInteger(QStringLiteral("Payout Places"), places);
             });
         },
         Stale::Reports},
        {"a scoring setting removed and written back as it was",
         [](PoolDocument &d) {
             d.changeSettings([](FileClass &s) {
                 const bool was = s.GetBoolean(QStringLiteral("Using Seed X Round"), false);
                 s.SetBoolean(QStringLiteral("Using Seed X Round"), !was);
                 s.DeletePref(QStringLiteral("Using Seed X Round"));
                 s.SetBoolean(QStringLiteral("Using Seed X Round"), was);
             });
         },
         Stale::Nothing},
        // Keys it cannot tell once the store is assigned over as a whole.
        {"the store assigned over",
         [](PoolDocument &d) {
             // Assigning the whole store hides which keys changed, so everything is taken to have
             // changed: Scores.
             d.changeSettings([](FileClass &s) {
                 FileClass copy = s;
                 s = copy;
             });
         },
         Stale::Scores},
        {"a form's value",
         [](PoolDocument &d) {
             d.changeSettings(
                 [](FileClass &s) { s.SetString(QStringLiteral("WebEntry Title"), QStringLiteral("Join")); });
         },
         Stale::Nothing},
        {"report definitions", [](PoolDocument &d) { d.SetReports({}); }, Stale::Reports},
        {"teams", [](PoolDocument &d) { d.SetTeams(d.teams(), d.regionNames()); }, Stale::Scores},
    };
    for (const Case &c : cases) {
        doc.CalculateAllScores();
        doc.reportsRebuilt();
        doc.SetSaved(true);
        // The revision must rise for every case, including those where nothing goes stale.
        const quint64 revision = doc.revision();
        c.change(doc);
        EXPECT_GT(doc.revision(), revision) << c.name;
        EXPECT_FALSE(doc.isSaved()) << c.name;
        EXPECT_EQ(doc.scoresStale(), c.stale == Stale::Scores) << c.name;
        EXPECT_EQ(doc.reportsStale(), c.stale == Stale::Reports) << c.name;
    }
    EXPECT_EQ(doc.entries().at(e).name, QStringLiteral("Alicia"));
    EXPECT_EQ(doc.entries().at(e).info.value(7), QStringLiteral("Office"));
    EXPECT_TRUE(doc.entries().at(e).paid);

    // A remembered setting that makes nothing stale is kept with the next save
    // but changes nothing.
    doc.SetSaved(true);
    const quint64 revision = doc.revision();
    // rememberSettings keeps the value without marking the pool modified.
    doc.rememberSettings([](FileClass &s) { s.SetInteger(QStringLiteral("Splitter Bracket Position"), 99); });
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Splitter Bracket Position"), 0), 99);
    // Derived state is no change either.
    doc.setTeamEliminated(5, true);
    doc.ScoreEntry(e, doc.topology());
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(doc.revision(), revision);
}

// Settings kept without marking the pool modified (the scoring page's
// switches and the fees, written as the manager clicks; a repair on reading)
// still make stale what the table says and move the revision, so the next
// read scores with them; a value nothing is worked out from moves nothing.
TEST_F(PoolDocumentTest, RememberedSettingsMakeStaleWhatTheTableSays) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const int e = doc.AddEntry(QStringLiteral("Alice"));
    // Team 4, the 9 seed, wins game 2 for Alice and for The Results: one upset picked right.
    doc.SetPick(e, 2, 4); // the 9 seed over the 8 seed: an upset
    doc.SetPick(0, 2, 4);
    // Three points for each upset. changeSettings marks the pool modified, which each case clears
    // with SetSaved.
    doc.changeSettings([](FileClass &s) { PoolSettings::scoringEveryUpset.set(s, {0, 3, 3, 3, 3, 3, 3}); });
    using Stale = PoolSettings::Stale;
    struct Case {
        const char *name;
        std::function<void(FileClass &)> edit;
        Stale stale;
        double score; // the entry's score read afterwards
    };
    // The cases run in order on one pool. With Basic off and no upset points the score is 0;
    // ticking upset points gives 3; turning Basic back on adds to those 3 for 8. Writing Basic as
    // it already is moves nothing.
    const Case cases[] = {
        {"Basic cleared", [](FileClass &s) { PoolSettings::usingBasicScoring.set(s, false); }, Stale::Scores,
         0},
        {"Upset Points ticked", [](FileClass &s) { PoolSettings::usingUpsetPoints.set(s, true); },
         Stale::Scores, 3},
        {"Basic ticked", [](FileClass &s) { PoolSettings::usingBasicScoring.set(s, true); }, Stale::Scores,
         8},
        {"Basic written as it is", [](FileClass &s) { PoolSettings::usingBasicScoring.set(s, true); },
         Stale::Nothing, 8},
        {"an entry fee", [](FileClass &s) { PoolSettings::entryFee.set(s, QStringLiteral("$12")); },
         Stale::Reports, 8},
        {"a splitter", [](FileClass &s) { PoolSettings::splitterBracketPosition.set(s, 99); }, Stale::Nothing,
         8},
    };
    for (const Case &c : cases) {
        doc.CalculateAllScores();
        doc.reportsRebuilt();
        doc.SetSaved(true);
        const quint64 revision = doc.revision();
        doc.rememberSettings(c.edit);
        EXPECT_TRUE(doc.isSaved()) << c.name;
        // The revision moves only when something goes stale, and the pool stays saved in every
        // case.
        EXPECT_EQ(doc.revision() != revision, c.stale != Stale::Nothing) << c.name;
        EXPECT_EQ(doc.scoresStale(), c.stale == Stale::Scores) << c.name;
        EXPECT_EQ(doc.reportsStale(), c.stale == Stale::Reports) << c.name;
        EXPECT_DOUBLE_EQ(doc.entries().at(e).score, c.score) << c.name;
    }
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Splitter Bracket Position"), 0), 99);
}

// Values a window writes back whether or not they changed mark the pool
// modified, and make stale what the table says, only when the store then
// holds something else.
TEST_F(PoolDocumentTest, UpdatedSettingsMarkThePoolOnlyWhenTheyChangeIt) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    using Stale = PoolSettings::Stale;
    QTemporaryDir folder;
    // Stored without marking the pool, so the later cases start from a known folder and password.
    doc.rememberSettings([&folder](FileClass &s) {
        PoolSettings::webSiteFolder.set(s, folder.path());
        s.SetString(QStringLiteral("FTP Login Password"), QStringLiteral("old"));
    });
    struct Case {
        const char *name;
        std::function<void(FileClass &)> edit;
        bool modifies;
        Stale stale;
    };
    // Writing back the same value or the same folder, or removing a key already gone, leaves the
    // pool saved. Removing the password the first time, or a custom report's text, marks it
    // modified without making anything stale.
    const Case cases[] = {
        {"a report setting", [](FileClass &s) { PoolSettings::entryFee.set(s, QStringLiteral("$12")); }, true,
         Stale::Reports},
        {"a scoring setting", [](FileClass &s) { PoolSettings::payoutPlaces.set(s, 3); }, true,
         Stale::Scores},
        {"a setting of another window", [](FileClass &s) { PoolSettings::ftpSecure.set(s, true); }, true,
         Stale::Nothing},
        {"a scoring setting written unchanged",
         [](FileClass &s) { PoolSettings::payoutPlaces.set(s, PoolSettings::payoutPlaces.get(s)); }, false,
         Stale::Nothing},
        {"the folder chosen again",
         [&folder](FileClass &s) { PoolSettings::webSiteFolder.set(s, folder.path()); }, false,
         Stale::Nothing},
        {"a custom report's text",
         [](FileClass &s) { PoolSettings::editfieldReport.set(s, 4, QStringLiteral("x")); }, true,
         Stale::Nothing},
        {"a key outside the table removed",
         [](FileClass &s) { s.DeletePref(QStringLiteral("FTP Login Password")); }, true, Stale::Nothing},
        {"an absent key removed", [](FileClass &s) { s.DeletePref(QStringLiteral("FTP Login Password")); },
         false, Stale::Nothing},
    };
    for (const Case &c : cases) {
        doc.CalculateAllScores();
        doc.reportsRebuilt();
        doc.SetSaved(true);
        doc.updateSettings(c.edit);
        EXPECT_EQ(doc.isSaved(), !c.modifies) << c.name;
        EXPECT_EQ(doc.scoresStale(), c.stale == Stale::Scores) << c.name;
        EXPECT_EQ(doc.reportsStale(), c.stale == Stale::Reports) << c.name;
    }
    // The edits that changed the store remain after the loop.
    EXPECT_EQ(PoolSettings::entryFee.get(doc.store()), QStringLiteral("$12"));
    EXPECT_EQ(PoolSettings::payoutPlaces.get(doc.store()), 3);
}

// Every key of the settings table and a key of each numbered family keep the
// text stored under them through a save and an open; the keys the save writes
// itself hold what it wrote.
TEST_F(PoolDocumentTest, EverySettingKeepsItsStoredTextThroughSaveAndOpen) {
    using PoolSettings::Type;
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    doc.rememberSettings([](FileClass &s) {
        // Counts the settings so that every value written is different from the others.
        int n = 0;
        for (const PoolSettings::Setting &setting : PoolSettings::all()) {
            const QString key = setting.name();
            ++n;
            switch (setting.type) {
            case Type::Boolean:
                // Stores the opposite of the default, so a value lost on the way would read back
                // as something else.
                s.SetBoolean(key, !PoolSettings::defaultBoolean(setting));
                break;
            case Type::Integer:
                s.SetInteger(key, 1000 + n);
                break;
            case Type::Double:
                s.SetDouble(key, n + 0.25);
                break;
            case Type::String:
                // A CR LF and a tab inside the text test that they come through the file
                // unchanged.
                s.SetString(key, QStringLiteral("Line %1\r\nand a\ttab").arg(n));
                break;
            case Type::DoubleArray:
                s.SetArrayDouble(key, {1.5, double(n)});
                break;
            case Type::IntegerArray:
                s.SetArrayInteger(key, {-1, n});
                break;
            case Type::Bounds:
                s.SetWindow(key, QRect(10, 20, 300, 200 + n));
                break;
            case Type::Folder:
                s.SetFolderItem(key, QDir::tempPath());
                break;
            case Type::Color:
                s.SetColor(key, RgbColor::fromRgb(0x102030u + unsigned(n)));
                break;
            }
        }
        for (const PoolSettings::Family *family : PoolSettings::families()) {
            // A family with a negative last index uses the index first + 12; any other family uses
            // its last index.
            const QString key = family->name(family->last < 0 ? family->first + 12 : family->last);
            if (family->type == Type::Boolean)
                s.SetBoolean(key, QLatin1String(family->whenAbsent) != QLatin1String("True"));
            else
                s.SetString(key, QStringLiteral("Family\ttext"));
        }
    });
    // The save writes these itself.
    doc.rememberSettings([](FileClass &s) {
        // The save writes these keys itself, so they are set to what it will write.
        PoolSettings::applicationName.set(s, QStringLiteral("Tallyhouse 2014"));
        PoolSettings::applicationVersion.set(s, PoolDocument::applicationVersion());
        PoolSettings::fileCreatedDateHasBeenSet.set(s, true);
        PoolSettings::pagePanelValue.set(s, 2);
        // Opening counts the places from the percentages (two above).
        PoolSettings::payoutPlaces.set(s, 2);
    });
    QHash<QString, QString> stored;
    // Keeps the raw text of every key owned by the settings table or by a family.
    for (const QString &key : doc.store().Keys())
        if (PoolSettings::owner(key) ||
            std::any_of(PoolSettings::families().cbegin(), PoolSettings::families().cend(),
                        [&key](const PoolSettings::Family *f) { return f->indexOf(key) >= 0; }))
            stored.insert(key, *doc.store().storedValue(key));
    for (const PoolSettings::Setting &setting : PoolSettings::all()) {
        const bool list = setting.type == Type::DoubleArray || setting.type == Type::IntegerArray;
        // An array is looked for under its count key.
        EXPECT_TRUE(stored.contains(list ? FileClass::countKey(setting.name()) : setting.name()))
            << setting.key;
    }

    const QString file = path(QStringLiteral("Every Setting.thl"));
    // The page passed to the save is 2, the same as the page stored above.
    ASSERT_EQ(doc.SaveFile(file, {std::nullopt, 2, std::nullopt}), PoolDocument::SaveStatus::Saved);
    PoolDocument reopened(prompter);
    ASSERT_EQ(reopened.OpenFileData(file).status, PoolDocument::OpenStatus::Opened)
        << reopened.explanation().toStdString();
    // Every kept key must read back with exactly the same raw text.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        EXPECT_EQ(reopened.store().storedValue(it.key()), std::optional<QString>(it.value()))
            << it.key().toStdString();
}

// A new pool is seeded with the field names and line counts the preferences
// show; a reader of a pool that lacks those keys gets an empty name and a field
// on one line, while the preferences still offer the seeded values.
TEST_F(PoolDocumentTest, EntryFieldsOfANewPoolAndOfAPoolLackingTheKeys) {
    PoolDocument fresh(prompter);
    fresh.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    // An empty store, as in a pool without any of these keys.
    const FileClass lacking;
    const struct {
        int index;
        const char *seededName;
        bool seededMultiline;
    } fields[] = {{0, "Display Name", false}, {1, "Email", false}, {2, "First Name", false},
                  {3, "Last Name", false},    {4, "Phone", false}, {5, "Address", true},
                  {6, "Smack", true}};
    QList<QString> seededNames;
    for (const auto &f : fields) {
        seededNames << QLatin1String(f.seededName);
        EXPECT_EQ(PoolSettings::entryFieldNames.get(fresh.store(), f.index), QLatin1String(f.seededName));
        EXPECT_EQ(PoolSettings::entryFieldsMultLines.get(fresh.store(), f.index), f.seededMultiline)
            << f.index;
        // Through the family, a missing key reads as an empty name on one line; through the single
        // setting, it reads as the seeded value.
        EXPECT_EQ(PoolSettings::entryFieldNames.get(lacking, f.index), QString()) << f.index;
        EXPECT_FALSE(PoolSettings::entryFieldsMultLines.get(lacking, f.index)) << f.index;
        EXPECT_EQ(PoolSettings::entryFieldName(f.index).get(lacking), QLatin1String(f.seededName));
        EXPECT_EQ(PoolSettings::entryFieldMultLines(f.index).get(lacking), f.seededMultiline) << f.index;
    }
    // What Find offers as the fields' names follows the same rule.
    EXPECT_EQ(FindBracket::fieldNames(fresh.store()), seededNames);
    // For the empty store, Find offers the names of kEntryFields.
    EXPECT_EQ(FindBracket::fieldNames(lacking), QList<QString>(PoolSettings::kEntryFields));

    // The keys of a family: its prefix, an index in its range written without
    // leading zeros, its suffix; letter case ignored.
    const struct {
        const PoolSettings::Family *family;
        const char *key;
        int index;
    } keys[] = {{&PoolSettings::entryFieldNames, "Entry Field Name 6", 6},
                {&PoolSettings::entryFieldNames, "ENTRY FIELD NAME 0", 0},
                {&PoolSettings::entryFieldNames, "Entry Field Name 7", -1},
                {&PoolSettings::entryFieldNames, "Entry Field Name 03", -1},
                {&PoolSettings::entryFieldNames, "Entry Field Name ", -1},
                {&PoolSettings::entryFieldNames, "Entry Field Name 1x", -1},
                {&PoolSettings::editfieldReport, "Editfield Report (12)", 12},
                {&PoolSettings::editfieldReport, "Editfield Report (12", -1},
                {&PoolSettings::includeInfoOnBracketsFamily, "Include Info4 on Brackets", 4},
                {&PoolSettings::webEntryIncludeField, "WebEntry Include Field 1", -1}};
    for (const auto &k : keys)
        EXPECT_EQ(k.family->indexOf(QLatin1String(k.key)), k.index) << k.key;
    EXPECT_EQ(PoolSettings::editfieldReport.name(3), QStringLiteral("Editfield Report (3)"));
}

TEST_F(PoolDocumentTest, AddedEntriesTakeNewIdsInOrder) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    int announced = 0;
    QObject::connect(&doc, &PoolDocument::entriesChanged, [&] { ++announced; });
    // The second blank entry is made with its quick-pick flag on.
    const int first =
        doc.AddEntries({doc.blankEntry(QStringLiteral("A")), doc.blankEntry(QStringLiteral("B"), true)});
    EXPECT_EQ(first, 1);
    // AddEntries returns the index of the first new entry and sends one entriesChanged for the
    // batch. IDs are handed out in order, 1 then 2.
    EXPECT_EQ(announced, 1); // one announcement for the batch
    EXPECT_EQ(doc.entries().at(1).ID, 1);
    EXPECT_EQ(doc.entries().at(2).ID, 2);
    EXPECT_TRUE(doc.entries().at(2).ziviRaz);
    const int copy = doc.DuplicateEntry(2, QStringLiteral("B copy"));
    // A duplicate takes the next ID, 3, under its new name; duplicating index 9, which does not
    // exist, returns -1.
    EXPECT_EQ(doc.entries().at(copy).ID, 3);
    EXPECT_EQ(doc.entries().at(copy).name, QStringLiteral("B copy"));
    EXPECT_EQ(doc.DuplicateEntry(9, QStringLiteral("none")), -1);
}

TEST_F(PoolDocumentTest, ImportedTeamsReplaceTheFieldOrNothing) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const QString before = doc.teams().at(1).name;
    doc.SetSaved(true);
    // An invalid list returns false and leaves the teams and the saved state as they were.
    EXPECT_FALSE(doc.ImportTeams(QStringLiteral("not a team list")));
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(doc.teams().at(1).name, before);
    // A valid list replaces the teams and the Results DB Name, marks the pool modified and makes
    // the scores stale.
    ASSERT_TRUE(doc.ImportTeams(PoolFixtures::teamsText(QStringLiteral("Teams_2013_Men"))));
    EXPECT_FALSE(doc.isSaved());
    EXPECT_TRUE(doc.scoresStale());
    EXPECT_NE(doc.teams().at(1).name, before);
    EXPECT_EQ(doc.store().GetString(QStringLiteral("Results DB Name"), {}),
              QStringLiteral("Results_2013_Men"));
}

} // namespace
