/*
 * Checks the record stores that PoolRecords and ReportRecords build on FileClass. An entry is one
 * "Data" key whose parts are joined by kSep, while teams and reports spread over several keys
 * under a prefix. Arrays of each add a NElements count holding the last index. Tests round-trip
 * records through WriteDataString() and damage single parts or counts. They then check what is
 * read, what the problem text reports, and that a shorter array write removes every surplus key.
 */
#include <gtest/gtest.h>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/TeamClass.h"
#include "core/reports/ReportClass.h"
#include "core/reports/ReportRecords.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"

namespace {

// The separator the entry writer joins a record's parts with; tests split on it to reach single
// parts.
const QChar kSep(31);

// Fills every stored field of an entry. It sets a name with non-ASCII letters, info texts holding
// CR, LF and tab, flags that vary with id, and pick (g*7+id)%68 for each game. It also sets a base
// list whose element 0 is empty. For id 3, ziviRaz is 1 and bogus is true.
EntryClass sampleEntry(int id) {
    EntryClass e;
    e.ID = id;
    e.name = QStringLiteral("Jos\u00e9 \u00dcber #%1").arg(id);
    e.email = "jose@example.com";
    e.info = QStringList{"Office", "", "2nd\rfloor", "tab\there", "line\nfeed"};
    e.tie = "145";
    e.paid = true;
    e.ziviRaz = id % 2;
    e.bogus = id % 3 == 0;
    for (int g = 1; g <= e.UBoundPicks(); ++g)
        e.picksArray[g] = (g * 7 + id) % 68;
    e.picksArray[5] = -12; // a pick that does not count
    e.base = QStringList{QString(), "4", "--", "17"};
    return e;
}

// Compares each field that sampleEntry sets.
void expectSameStoredEntry(const EntryClass &a, const EntryClass &b) {
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.email, b.email);
    EXPECT_EQ(a.info, b.info);
    EXPECT_EQ(a.tie, b.tie);
    EXPECT_EQ(a.paid, b.paid);
    EXPECT_EQ(a.ziviRaz, b.ziviRaz);
    EXPECT_EQ(a.bogus, b.bogus);
    EXPECT_EQ(a.picksArray, b.picksArray);
    EXPECT_EQ(a.base, b.base);
}

// A default entry gives 80 parts. The ID comes first, the flags start at part 9, pick g sits at
// part 11 + g, and the history count is last at part 79, here 0.
TEST(FileClassEntries, RecordLayout) {
    EntryClass e;
    e.ID = 7;
    FileClass fc;
    PoolRecords::Set_TH_Entry(fc, "E", e);
    const QStringList parts = fc.GetString("E Data", "").split(kSep);
    ASSERT_EQ(parts.size(), 80);
    EXPECT_EQ(parts.at(0), "7");
    EXPECT_EQ(parts.at(9), "false");
    EXPECT_EQ(parts.at(12), "0");
    EXPECT_EQ(parts.at(79), "0"); // history count

    // With base {empty, "4", "--", "17"} the count is 3, one less than the list size because
    // element 0 is not written. The three texts follow it, making 83 parts.
    const EntryClass full = sampleEntry(3);
    PoolRecords::Set_TH_Entry(fc, "F", full);
    const QStringList p = fc.GetString("F Data", "").split(kSep);
    ASSERT_EQ(p.size(), 83);
    EXPECT_EQ(p.mid(9, 3), QStringList({"true", "true", "true"})); // ziviRaz, paid, bogus
    EXPECT_EQ(p.at(12 + 4), "-12");
    EXPECT_EQ(p.mid(79), QStringList({"3", "4", "--", "17"}));
}

// After a round-trip through text every stored field matches, the negative pick included, and no
// problem is reported; picks(5) gives 12 for the stored -12.
TEST(FileClassEntries, RoundTripThroughText) {
    FileClass fc;
    const EntryClass e = sampleEntry(42);
    PoolRecords::Set_TH_Entry(fc, "Pool Entries(1)", e);
    const FileClass back(fc.WriteDataString(), nullptr);
    QString problem;
    const EntryClass read = PoolRecords::Get_TH_Entry(back, "Pool Entries(1)", EntryClass(), &problem);
    expectSameStoredEntry(read, e);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(read.picksArray[5], -12);
    EXPECT_EQ(read.picks(5), 12);
}

// An empty Data value and an absent key both give the caller's default entry whole.
TEST(FileClassEntries, MissingOrEmptyRecordGivesTheDefault) {
    EntryClass def;
    def.name = "default";
    const FileClass fc(QStringLiteral("E Data\t\r"), nullptr);
    EXPECT_EQ(PoolRecords::Get_TH_Entry(fc, "E", def).name, "default");
    EXPECT_EQ(PoolRecords::Get_TH_Entry(fc, "Absent", def).name, "default");
}

// A record that ends after the flags still reads its ID and paid flag. It leaves all 68 picks at 0
// and base at its one empty element, and counts as no damage.
TEST(FileClassEntries, ShortRecordReadsWhatThereIs) {
    const QString text =
        QStringList{"5", "Ann", "a@b.cd", "", "", "", "", "", "9", "false", "true", "false"}.join(kSep);
    FileClass fc;
    fc.SetString("E Data", text);
    QString problem;
    const EntryClass e = PoolRecords::Get_TH_Entry(fc, "E", EntryClass(), &problem);
    EXPECT_EQ(e.ID, 5);
    EXPECT_TRUE(e.paid);
    EXPECT_EQ(e.picksArray, QList<qint32>(68, 0));
    EXPECT_EQ(e.base, QStringList{QString()});
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

// Part 79 is set to each count in turn with the rest left valid. No count may grow base beyond the
// texts the record holds, and the picks are never affected.
TEST(FileClassEntries, AbsurdHistoryCountAllocatesNothing) {
    EntryClass e = sampleEntry(1);
    FileClass fc;
    PoolRecords::Set_TH_Entry(fc, "E", e);
    QStringList parts = fc.GetString("E Data", "").split(kSep);
    for (const char *count : {"2147483647", "-5", "x"}) {
        parts[79] = QString::fromLatin1(count);
        fc.SetString("E Data", parts.join(kSep));
        QString problem;
        const EntryClass read = PoolRecords::Get_TH_Entry(fc, "E", EntryClass(), &problem);
        EXPECT_LE(read.base.size(), 4) << count;
        EXPECT_EQ(read.picksArray, e.picksArray);
        // More rank texts than the record holds is damage; a count below 1
        // means none.
        EXPECT_EQ(problem.isEmpty(), QByteArray(count) != "2147483647") << count;
    }
}

// Where the writer puts a number, the record reads the number the part
// starts with, 0 when it starts with none, and says nothing: a number with a
// sign or blanks is a number; a flag is true when it reads "true" and false
// whatever else it holds.
TEST(FileClassEntries, NumbersReadAsTheirPartStarts) {
    const EntryClass e = sampleEntry(4);
    FileClass fc;
    PoolRecords::Set_TH_Entry(fc, "E", e);
    const QStringList written = fc.GetString("E Data", "").split(kSep);
    struct Case {
        int part; // from 0
        const char *text;
        qint32 id;    // as read
        qint32 pick1; // game 1 as read
    };
    // Part 0 is the ID, 9 to 11 the flags, 12 the pick of game 1 and 79 the history count. "7.5"
    // reads 7, "x" and "" read 0, and "TRUE" or "1" do not set a flag.
    const Case cases[] = {
        {0, "4x", 4, e.picksArray[1]},
        {0, "", 0, e.picksArray[1]},
        {9, "trve", 4, e.picksArray[1]},
        {9, "TRUE", 4, e.picksArray[1]},
        {10, "1", 4, e.picksArray[1]},
        {11, "", 4, e.picksArray[1]},
        {12, "1s", 4, 1},
        {12, "x", 4, 0},
        {12, "", 4, 0},
        {12, " 7", 4, 7},
        {12, "-7", 4, -7},
        {12, "+7", 4, 7},
        {12, "7.5", 4, 7},
        {79, "3a", 4, e.picksArray[1]},
        {1, "12", 4, e.picksArray[1]}, // a name is text
    };
    for (const Case &c : cases) {
        QStringList parts = written;
        parts[c.part] = QString::fromLatin1(c.text);
        fc.SetString("E Data", parts.join(kSep));
        QString problem;
        const EntryClass read = PoolRecords::Get_TH_Entry(fc, "E", EntryClass(), &problem);
        EXPECT_TRUE(problem.isEmpty()) << c.part << " " << c.text << ": " << problem.toStdString();
        EXPECT_EQ(read.ID, c.id) << c.part << " " << c.text;
        EXPECT_EQ(read.picksArray[1], c.pick1) << c.part << " " << c.text;
        // Game 67's pick is the last pick part, so any change that shifted the record would move
        // it.
        EXPECT_EQ(read.picksArray[67], e.picksArray[67]) << c.part << " " << c.text;
    }
}

// A name holding the separator comes back with a blank in its place and the picks where they were,
// so the separator never splits the text into an extra part.
TEST(FileClassEntries, SeparatorInsideATextDoesNotShiftTheRecord) {
    EntryClass e = sampleEntry(2);
    e.name = QStringLiteral("Ann") + kSep + QStringLiteral("Lee");
    FileClass fc;
    PoolRecords::Set_TH_Entry(fc, "E", e);
    QString problem;
    const EntryClass read = PoolRecords::Get_TH_Entry(fc, "E", EntryClass(), &problem);
    EXPECT_EQ(read.name, "Ann Lee");
    EXPECT_EQ(read.picksArray, e.picksArray);
    EXPECT_TRUE(problem.isEmpty());
}

// An entry built for 64 games, read with a game count of 64, keeps 64 picks and its base. The
// count tells the reader how many pick parts precede the history count.
TEST(FileClassEntries, OlderRecordsFollowTheGameCount) {
    EntryClass old(64);
    for (int g = 1; g <= 64; ++g)
        old.picksArray[g] = g;
    old.base = QStringList{QString(), "3"};
    FileClass fc;
    PoolRecords::Set_TH_Entry(fc, "E", old);
    QString problem;
    const EntryClass read = PoolRecords::Get_TH_Entry(fc, "E", EntryClass(), &problem, 64);
    EXPECT_EQ(read.UBoundPicks(), 64);
    EXPECT_EQ(read.picksArray, old.picksArray);
    EXPECT_EQ(read.base, old.base);
    EXPECT_TRUE(problem.isEmpty());
}

TEST(FileClassEntries, ArraysReplaceTheWholeFamily) {
    FileClass fc;
    QList<EntryClass> entries;
    for (int i = 0; i < 10; ++i)
        entries.append(sampleEntry(i));
    // Ten entries followed by three leave one count key and three Data keys, with the count at 2.
    PoolRecords::Set_TH_Array_Entry(fc, "Pool Entries", entries);
    PoolRecords::Set_TH_Array_Entry(fc, "Pool Entries", entries.mid(0, 3));
    EXPECT_EQ(fc.Count(), 4);
    EXPECT_EQ(fc.GetInteger("Pool Entries NElements", 0), 2);

    QList<EntryClass> back;
    ASSERT_TRUE(
        PoolRecords::Get_TH_Array_Entry(FileClass(fc.WriteDataString(), nullptr), "Pool Entries", back));
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectSameStoredEntry(back.at(i), entries.at(i));

    // Grown again, past a record the count no longer names: the count and
    // every record follow the other keys, in their order.
    fc.SetString("Pool Entries(4) Data", "left over");
    // "Pool Title" is added after the family's keys, so the next write shows the family moving
    // behind it. The stale "(4) Data" value is overwritten in place of a fresh key.
    fc.SetString("Pool Title", "t");
    PoolRecords::Set_TH_Array_Entry(fc, "Pool Entries", entries.mid(0, 6));
    EXPECT_EQ(fc.Keys(), (QStringList{"Pool Title", "Pool Entries NElements", "Pool Entries(0) Data",
                                      "Pool Entries(1) Data", "Pool Entries(2) Data", "Pool Entries(3) Data",
                                      "Pool Entries(4) Data", "Pool Entries(5) Data"}));
    ASSERT_TRUE(
        PoolRecords::Get_TH_Array_Entry(FileClass(fc.WriteDataString(), nullptr), "Pool Entries", back));
    ASSERT_EQ(back.size(), 6);
    expectSameStoredEntry(back.at(4), entries.at(4));
    fc.DeletePref("Pool Title");

    // An empty list stores -1 and reads back successfully as an empty list.
    PoolRecords::Set_TH_Array_Entry(fc, "Pool Entries", {});
    EXPECT_EQ(fc.GetInteger("Pool Entries NElements", 0), -1);
    ASSERT_TRUE(PoolRecords::Get_TH_Array_Entry(fc, "Pool Entries", back));
    EXPECT_TRUE(back.isEmpty());
}

TEST(FileClassEntries, AbsurdCountsAndMissingRecords) {
    // A count at the int maximum or below -1 makes the read fail, keeps the caller's one entry,
    // and names the count key.
    for (const char *count : {"2147483647", "-5"}) {
        const FileClass fc(QStringLiteral("Pool Entries NElements\t%1\r").arg(QLatin1String(count)), nullptr);
        QList<EntryClass> entries{EntryClass()};
        QString problem;
        EXPECT_FALSE(PoolRecords::Get_TH_Array_Entry(fc, "Pool Entries", entries, &problem));
        EXPECT_EQ(entries.size(), 1);
        EXPECT_TRUE(problem.contains("Pool Entries NElements")) << problem.toStdString();
    }
    // No count key: the caller's size stays and every element is read afresh.
    QList<EntryClass> kept(2);
    kept[1].name = "stale";
    const FileClass noCount(QStringLiteral("Pool Entries(0) Data\t4\r"), nullptr);
    EXPECT_TRUE(PoolRecords::Get_TH_Array_Entry(noCount, "Pool Entries", kept));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).ID, 4);
    EXPECT_EQ(kept.at(1).name, "");

    // A file cut short: the count promises more records than remain.
    FileClass fc;
    PoolRecords::Set_TH_Array_Entry(fc, "Pool Entries", {sampleEntry(0), sampleEntry(1), sampleEntry(2)});
    fc.DeletePref("Pool Entries(2) Data");
    QList<EntryClass> entries;
    QString problem;
    // The read still succeeds with three entries; the missing record is named in the problem text
    // rather than failing the whole array.
    EXPECT_TRUE(PoolRecords::Get_TH_Array_Entry(fc, "Pool Entries", entries, &problem));
    EXPECT_EQ(entries.size(), 3);
    EXPECT_TRUE(problem.contains("Pool Entries(2) Data")) << problem.toStdString();
}

// Set_TH_Team writes six keys. buttonIndex is not among them and reads back 0, while the tab
// inside the name survives.
TEST(FileClassTeams, RoundTripAndMissingKeysClear) {
    TeamClass t;
    t.abbr = "UK";
    t.eliminated = true;
    t.ID = 17;
    t.name = "Kentucky\tWildcats";
    t.record = "29-5";
    t.seed = 8;
    t.buttonIndex = 33;
    FileClass fc;
    PoolRecords::Set_TH_Team(fc, "Pool Teams(17)", t);
    EXPECT_EQ(fc.Count(), 6);
    TeamClass back;
    PoolRecords::Get_TH_Team(fc, "Pool Teams(17)", back);
    EXPECT_EQ(back.abbr, "UK");
    EXPECT_TRUE(back.eliminated);
    EXPECT_EQ(back.ID, 17);
    EXPECT_EQ(back.name, "Kentucky\tWildcats");
    EXPECT_EQ(back.record, "29-5");
    EXPECT_EQ(back.seed, 8);
    EXPECT_EQ(back.buttonIndex, 0);

    // Reading a prefix that has no keys resets name, eliminated and seed instead of keeping the
    // earlier values.
    PoolRecords::Get_TH_Team(fc, "Nowhere", back);
    EXPECT_EQ(back.name, "");
    EXPECT_FALSE(back.eliminated);
    EXPECT_EQ(back.seed, 0);
}

TEST(FileClassTeams, ArraysOfSixtyNineTeams) {
    QList<TeamClass> teams(69);
    for (int i = 0; i < teams.size(); ++i) {
        teams[i].ID = i;
        teams[i].name = QStringLiteral("Team %1").arg(i);
    }
    FileClass fc;
    PoolRecords::Set_TH_Array_Team(fc, "Pool Teams", teams);
    PoolRecords::Set_TH_Array_Team(fc, "Pool Teams", teams.mid(0, 3));
    // Shrinking 69 teams to 3 leaves the count key and six keys for each remaining team, 19 in
    // all.
    EXPECT_EQ(fc.Count(), 1 + 3 * 6);
    QList<TeamClass> back;
    QString problem;
    ASSERT_TRUE(PoolRecords::Get_TH_Array_Team(fc, "Pool Teams", back, &problem));
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.at(2).name, "Team 2");
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    // A seed or ID reads as the number it starts with, 0 when empty or when
    // it starts with none; names are text.
    const struct {
        const char *text;
        qint32 read;
    } numbers[] = {{"1q", 1}, {"", 0}, {"q1", 0}, {" 5", 5}};
    for (const auto &n : numbers) {
        // Each case changes a copy, so one case's damage does not carry into the next.
        FileClass changed = fc;
        changed.SetString("Pool Teams(0) Name", "12x");
        changed.SetString("Pool Teams(2) Seed", n.text);
        changed.SetString("Pool Teams(1) ID", n.text);
        ASSERT_TRUE(PoolRecords::Get_TH_Array_Team(changed, "Pool Teams", back, &problem));
        EXPECT_TRUE(problem.isEmpty()) << n.text << ": " << problem.toStdString();
        EXPECT_EQ(back.at(2).seed, n.read) << n.text;
        EXPECT_EQ(back.at(1).ID, n.read) << n.text;
        EXPECT_EQ(back.at(0).name, "12x");
    }
}

// Sets the stored report fields, a header with CR/LF and markup, and one field per column. Column
// widths are empty for column 0 and j*10 percent after it.
ReportClass sampleReport(int i, int columns) {
    ReportClass r;
    r.index = i;
    r.name = QStringLiteral("Standings %1").arg(i);
    r.show = true;
    r.sortcolumn = 2;
    r.sortdirection = -1;
    r.webName = "standings";
    r.sourceIndex = 4;
    r.ReportLoaded = true;
    r.lbOrder = i;
    r.subreport = -2;
    r.subreportCount = 3;
    r.GroupWithNext = true;
    r.header = "<StyledQuestion>\r\n<SectionText>Top</SectionText></StyledQuestion>";
    r.copiedSourceIndex = 1;
    for (int j = 0; j < columns; ++j) {
        FieldClass f;
        f.show = j % 2 == 0;
        f.align = 1;
        f.index = j;
        f.order = columns - j;
        f.sourceCol = j + 3;
        f.name = QStringLiteral("Col %1").arg(j);
        f.webName = QStringLiteral("c%1").arg(j);
        f.width = j == 0 ? QString() : QStringLiteral("%1%").arg(j * 10);
        f.columnType = 2;
        r.fields.append(f);
    }
    return r;
}

// Compares every stored report and column field. ReportLoaded is left out because a read never
// restores it.
void expectSameReport(const ReportClass &a, const ReportClass &b) {
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.show, b.show);
    EXPECT_EQ(a.sortcolumn, b.sortcolumn);
    EXPECT_EQ(a.sortdirection, b.sortdirection);
    EXPECT_EQ(a.webName, b.webName);
    EXPECT_EQ(a.sourceIndex, b.sourceIndex);
    EXPECT_EQ(a.lbOrder, b.lbOrder);
    EXPECT_EQ(a.subreport, b.subreport);
    EXPECT_EQ(a.subreportCount, b.subreportCount);
    EXPECT_EQ(a.GroupWithNext, b.GroupWithNext);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.footer, b.footer);
    EXPECT_EQ(a.copiedSourceIndex, b.copiedSourceIndex);
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (qsizetype j = 0; j < a.fields.size(); ++j) {
        const FieldClass &x = a.fields.at(j);
        const FieldClass &y = b.fields.at(j);
        EXPECT_EQ(std::tie(x.show, x.align, x.index, x.order, x.sourceCol, x.name, x.webName, x.width,
                           x.columnType),
                  std::tie(y.show, y.align, y.index, y.order, y.sourceCol, y.name, y.webName, y.width,
                           y.columnType));
    }
}

// Copying through a temp prefix keeps every stored field, but ReportLoaded reads back false.
TEST(FileClassReports, CopyThroughTempReport) {
    const ReportClass r = sampleReport(0, 4);
    FileClass temp;
    ReportRecords::Set_Report(temp, "Temp Report", r);
    ReportClass copy;
    ReportRecords::Get_Report(temp, "Temp Report", copy);
    expectSameReport(copy, r);
    EXPECT_FALSE(copy.ReportLoaded);
}

// With no keys at all, each report field falls back to its default. sortdirection becomes 1, and
// lbOrder, subreport, subreportCount and copiedSourceIndex become -1.
TEST(FileClassReports, MissingKeysGiveTheDefaults) {
    ReportClass r = sampleReport(1, 2);
    ReportRecords::Get_Report(FileClass(), "R", r);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.sortdirection, 1);
    EXPECT_EQ(r.lbOrder, -1);
    EXPECT_EQ(r.subreport, -1);
    EXPECT_EQ(r.subreportCount, -1);
    EXPECT_EQ(r.copiedSourceIndex, -1);
    EXPECT_FALSE(r.show);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.fields.size(), 2); // no column family stored: the columns stay
}

// A Fields record of 8 or of 10 parts is refused whole: the field keeps its name and its align
// stays 0, so nothing is partly read.
TEST(FileClassReports, IncompleteColumnRecordLeavesTheColumn) {
    FileClass fc;
    FieldClass f;
    f.name = "kept";
    for (int parts : {8, 10}) {
        QStringList p(parts, "1");
        fc.SetString("C Fields", p.join(kSep));
        ReportRecords::Get_Fields(fc, "C", f);
        EXPECT_EQ(f.name, "kept");
        EXPECT_EQ(f.align, 0);
    }
}

// Each report takes 15 keys of its own, a column count key and one "Fields" key per column, so 12
// reports of 5 columns give 1 + 12 * 21 keys.
TEST(FileClassReports, ShorterArraysRemoveEverySurplusKey) {
    FileClass fc;
    QList<ReportClass> reports;
    for (int i = 0; i < 12; ++i)
        reports.append(sampleReport(i, 5));
    ReportRecords::Set_Report_Array(fc, "Reports", reports);
    const int perReport = 15 + 1 + 5;
    EXPECT_EQ(fc.Count(), 1 + 12 * perReport);

    // Dropping two reports and two columns of report 0 must remove all their keys, leaving 1 + 10
    // * 21 - 2 keys and counts of 9 and 2.
    reports = reports.mid(0, 10);
    reports[0].fields = reports[0].fields.mid(0, 3);
    ReportRecords::Set_Report_Array(fc, "Reports", reports);
    EXPECT_EQ(fc.Count(), 1 + 10 * perReport - 2);
    EXPECT_EQ(fc.GetInteger("Reports NElements", 0), 9);
    EXPECT_EQ(fc.GetInteger("Reports(0) Fields NElements", 0), 2);
    EXPECT_FALSE(fc.HasKey("Reports(0) Fields(3) Fields"));
    EXPECT_FALSE(fc.HasKey("Reports(11) Name"));

    QList<ReportClass> back;
    QString problem;
    ASSERT_TRUE(
        ReportRecords::Get_Report_Array(FileClass(fc.WriteDataString(), nullptr), "Reports", back, &problem));
    ASSERT_EQ(back.size(), 10);
    for (int i = 0; i < 10; ++i)
        expectSameReport(back.at(i), reports.at(i));
    EXPECT_TRUE(problem.isEmpty());

    // An empty array leaves only the count key.
    ReportRecords::Set_Report_Array(fc, "Reports", {});
    EXPECT_EQ(fc.Count(), 1);
}

// A report with an absurd column count still reads its other fields, with no columns. The array
// read succeeds and the problem names "Fields NElements".
TEST(FileClassReports, AbsurdColumnCountIsReported) {
    const FileClass fc(
        QStringLiteral("Reports NElements\t0\rReports(0) Name\tX\rReports(0) Fields NElements\t2147483647\r"),
        nullptr);
    QList<ReportClass> reports;
    QString problem;
    EXPECT_TRUE(ReportRecords::Get_Report_Array(fc, "Reports", reports, &problem));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.at(0).name, "X");
    EXPECT_TRUE(reports.at(0).fields.isEmpty());
    EXPECT_TRUE(problem.contains("Fields NElements"));
}

} // namespace
