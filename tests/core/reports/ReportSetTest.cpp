/*
 * Checks the shipped report definitions and how ReportManager reads, upgrades and copies them.
 * builtIn reads the reports list from whichever resource folder is in force. withoutUpsetColumn
 * rebuilds the older stored form of a standings report, so the upgrade tests can check that
 * SetReports puts the column back where the shipped definition has it. ListFolder points the
 * resource reader at a temporary reports list for as long as it lives. The loading tests run
 * SetReports on a MemoryReportPool with a ScriptedPrompter, and the edition and version strings
 * stored in the pool's file decide whether the column is added.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "core/reports/BuiltInReports.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportRecords.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

using ReportFixtures::MemoryReportPool;

namespace {
// The result depends on the resource folder override at the time of the call: with a folder that
// holds no list it comes back empty.
QList<ReportClass> builtIn() {
    QList<ReportClass> reports;
    ReportManager::LoadDefaultReportsArray(reports);
    return reports;
}

// The shipped definition of a standings report as an older version stored
// it: without the upset-points column.
ReportClass withoutUpsetColumn(const ReportClass &report) {
    ReportClass r = report;
    // Dropping the field at position 10 leaves a gap, so the loop renumbers. Each index becomes
    // its new position, and any order or source column above 10 moves down one, keeping the orders
    // 0 to n - 1. Example: a field at order 12 with source column 15 ends at order 11 and source
    // column 14.
    r.fields.removeAt(10);
    for (qsizetype j = 0; j < r.fields.size(); ++j) {
        FieldClass &f = r.fields[j];
        f.index = qint32(j);
        if (f.order > 10)
            --f.order;
        if (f.sourceCol > 10)
            --f.sourceCol;
    }
    return r;
}

// Writes a reports list into a folder that the resources are then read from.
class ListFolder {
public:
    // EXPECT_TRUE on the open records a failure but lets the constructor go on, so a failed write
    // shows up as a wrong parse in the test.
    explicit ListFolder(const QByteArray &text) {
        QFile file(dir_.filePath(QStringLiteral("ReportsList.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // The override is set only after the file is closed, so the first read already sees the
        // whole text.
        Resources::setFolderOverride(dir_.path());
    }
    // Clearing the override here runs before dir_ is destroyed, because members are destroyed
    // after the destructor body. Later tests therefore read the shipped folder again.
    ~ListFolder() { Resources::setFolderOverride(QString()); }

private:
    QTemporaryDir dir_;
};
} // namespace

TEST(ReportSetTest, ShippedListHoldsTheBuiltInReports) {
    const QList<ReportClass> reports = builtIn();
    ASSERT_EQ(reports.size(), 9);
    EXPECT_EQ(reports.at(4).fields.size(), 2);
    for (const int i : {0, 1, 5, 6})
        EXPECT_EQ(reports.at(i).fields.size(), 34) << i;
    // Report 8 reads no data table. Reports 0 to 4 each read the table that has their own number.
    EXPECT_EQ(reports.at(8).sourceIndex, -1);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(reports.at(i).sourceIndex, i);
    for (const ReportClass &r : reports) {
        EXPECT_EQ(r.index, r.lbOrder);
        EXPECT_EQ(r.sortdirection, 1);
        EXPECT_TRUE(r.header.contains(QStringLiteral("Report Title")));
        // Orders 0 to n - 1, the columns of type 3 last.
        QSet<qint32> orders;
        // typed counts the columns whose type is not 3, which gives the lowest order a type-3
        // column may take.
        qint32 typed = 0;
        for (qsizetype j = 0; j < r.fields.size(); ++j) {
            const FieldClass &f = r.fields.at(j);
            EXPECT_EQ(f.index, j);
            orders.insert(f.order);
            if (f.columnType != 3)
                ++typed;
        }
        // Because every order is distinct and, as checked below, every order is below the field
        // count, the orders are exactly 0 to n - 1.
        EXPECT_EQ(orders.size(), r.fields.size()) << r.name.toStdString();
        for (const FieldClass &f : r.fields) {
            EXPECT_LT(f.order, r.fields.size());
            if (f.columnType == 3) {
                // Every type-3 column has an order at or past the count of the other columns, so
                // all of them sort after the rest.
                EXPECT_GE(f.order, typed);
            }
        }
    }
    // The upset-points column stands where the upgrade of older sets puts it.
    const FieldClass &upset = reports.at(0).fields.at(10);
    EXPECT_EQ(upset.name, QStringLiteral("Upset Points"));
    EXPECT_EQ(upset.order, 10);
    EXPECT_EQ(upset.sourceCol, 10);
    // What-if rows hold 29 values: the columns read before that all exist.
    for (int j = 0; j < 29; ++j)
        EXPECT_LT(reports.at(5).fields.at(j).sourceCol, 29);
}

// The shipped definitions are those of the table of built-in reports: each
// name at its number, each fixed table at its position, no table for a
// report that has none, and the user's reports after the last of them.
TEST(ReportSetTest, ShippedListFollowsTheBuiltInTable) {
    const QList<ReportClass> reports = builtIn();
    ASSERT_EQ(reports.size(), BuiltInReports::kCount);
    // User reports start at the first number after the built-in ones, so a user report never takes
    // a built-in number.
    EXPECT_EQ(ReportManager::kFirstUserReport, BuiltInReports::kCount);
    QList<qint32> positions;
    for (const BuiltInReports::Report &row : BuiltInReports::kReports) {
        const ReportClass &r = reports.at(row.index);
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(r.name, QLatin1String(row.name.data(), qsizetype(row.name.size())));
        // A custom report or a report with no table must be exactly a row whose builder is None,
        // and the reverse.
        const bool tableless = r.subreport == ReportClass::kCustom || r.subreport == ReportClass::kNoTable;
        EXPECT_EQ(tableless, row.builder == BuiltInReports::Builder::None);
        // Each report with a fixed table must read the table at its computed position. These
        // positions are collected in the order of the built-in table.
        if (BuiltInReports::hasFixedTable(row)) {
            EXPECT_EQ(r.sourceIndex, BuiltInReports::tablePosition(row.index));
            positions << r.sourceIndex;
        } else if (row.builder == BuiltInReports::Builder::None) {
            EXPECT_EQ(r.sourceIndex, -1);
        }
    }
    // The collected positions must be 0, 1, ... kFixedTables - 1 in that order: fixed tables are
    // numbered without gaps, in the order of the built-in table.
    QList<qint32> expected;
    for (qint32 p = 0; p < BuiltInReports::kFixedTables; ++p)
        expected << p;
    EXPECT_EQ(positions, expected);
}

// The definitions exist twice, once in the default preferences and once in the reports list.
// Comparing them report by report and field by field keeps the two copies from drifting apart.
TEST(ReportSetTest, DefaultPreferencesHoldTheSameSet) {
    QString text = Resources::_x_DefaultPreferences::DefaultPreferences();
    text.remove(QLatin1Char('\n'));
    const FileClass defaults(text, nullptr, false);
    QList<ReportClass> stored;
    ASSERT_TRUE(ReportRecords::Get_Report_Array(defaults, QStringLiteral("Reports"), stored));
    const QList<ReportClass> listed = builtIn();
    // Sizes are asserted first, so the index loops below never read past either list.
    ASSERT_EQ(stored.size(), listed.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const ReportClass &a = stored.at(i);
        const ReportClass &b = listed.at(i);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.subreport, b.subreport);
        EXPECT_EQ(a.sourceIndex, b.sourceIndex);
        EXPECT_EQ(a.header, b.header);
        ASSERT_EQ(a.fields.size(), b.fields.size());
        for (qsizetype j = 0; j < a.fields.size(); ++j) {
            EXPECT_EQ(a.fields.at(j).name, b.fields.at(j).name);
            EXPECT_EQ(a.fields.at(j).order, b.fields.at(j).order);
            EXPECT_EQ(a.fields.at(j).sourceCol, b.fields.at(j).sourceCol);
            EXPECT_EQ(a.fields.at(j).width, b.fields.at(j).width);
        }
    }
}

TEST(ReportSetTest, ListParserReadsAnyLineEndsAndKeepsHeaders) {
    // The three report lines end in CRLF, LF and a lone CR, and "--" ends each block. The sixth
    // item of a report line is its subreport and the seventh its group flag. The seventh item of a
    // column line is its source column.
    const QByteArray body = "Standings\tTRUE\tTitle A\t2\t0\t-1\tTrue\r\n"
                            "Rank\ttrue\tRk\t1\t2\t1*\t0\t1\n"
                            "Name\tyes\tNm\t0\t1\t3*\t2\t0\r"
                            "--\n"
                            "Empty\t1\tTitle B\t0\t-1\t-2\t\n"
                            "--\n";
    // The two lines before "Reports\t3" are skipped. The count 3 sets the number of reports, even
    // though only two blocks follow.
    ListFolder folder("line one\nline two\nReports\t3\n" + body);
    // The list is pre-filled with twelve reports whose headers are numbered. It shrinks to the
    // count, but the header already at a kept position stays, as the checks on report 0 show.
    QList<ReportClass> reports(12);
    for (int i = 0; i < 12; ++i)
        reports[i].header = QStringLiteral("header %1").arg(i);
    ReportManager::LoadDefaultReportsArray(reports);
    ASSERT_EQ(reports.size(), 3);
    const ReportClass &a = reports.at(0);
    EXPECT_EQ(a.name, QStringLiteral("Standings"));
    EXPECT_TRUE(a.show);
    EXPECT_TRUE(a.GroupWithNext);
    EXPECT_EQ(a.subreport, -1);
    EXPECT_EQ(a.header, QStringLiteral("header 0"));
    EXPECT_TRUE(a.footer.isEmpty()); // the footer its position held
    ASSERT_EQ(a.fields.size(), 2);
    EXPECT_TRUE(a.fields.at(0).show);
    // Only some spelling of "true" sets a flag. The report line's "TRUE" and the first column's
    // "true" both read as true, while "yes" reads false.
    EXPECT_FALSE(a.fields.at(1).show); // "yes" is no flag
    EXPECT_EQ(a.fields.at(1).sourceCol, 2);
    EXPECT_EQ(a.fields.at(1).index, 1);
    const ReportClass &b = reports.at(1);
    EXPECT_EQ(b.webName, QStringLiteral("Title B"));
    EXPECT_FALSE(b.show); // "1" is no flag
    EXPECT_TRUE(b.fields.isEmpty());
    EXPECT_EQ(b.subreport, -2);
    // The third block lies beyond the text.
    EXPECT_TRUE(reports.at(2).name.isEmpty());
    // A report with no block keeps an empty name and source index 0.
    EXPECT_EQ(reports.at(2).sourceIndex, 0);
}

TEST(ReportSetTest, MissingListGivesNoReports) {
    QTemporaryDir empty;
    // The override is cleared right after loading and before the expectation, so it never outlives
    // this test, even when the check fails.
    Resources::setFolderOverride(empty.path());
    QList<ReportClass> reports = builtIn();
    Resources::setFolderOverride(QString());
    EXPECT_TRUE(reports.isEmpty());
}

// ---------------------------------------------------------------- loading and upgrade

namespace {
// A stored edition name and version, and whether SetReports must add the upset-points column for
// them. An empty string means the setting is not stored at all.
struct UpgradeCase {
    QString edition;
    QString version;
    bool upsetAdded;
};
} // namespace

TEST(ReportSetTest, UpgradeByEditionAndVersion) {
    // By this table, the column is added for the oldest edition named at any version and for the
    // middle edition only before 1.3. It is never added for the newest edition, and it is added
    // for a pool that stores neither setting.
    const QList<UpgradeCase> cases{
        {"Tallyhouse 2014", "2014.1.0", false}, {"Tallyhouse 2012", "1.2.9", true},
        {"Tallyhouse 2012", "1.3", false},      {"Tallyhouse 2012", "1.3.1", false},
        {"Tallyhouse 2011", "5.0", true},       {"", "", true}, // a new pool: the application's version
        {"Tallyhouse 2011", "0.10.0", true}, // compared as numbers: 0.10 is newer than 0.9.4
    };
    for (const UpgradeCase &c : cases) {
        ScriptedPrompter prompter;
        MemoryReportPool pool;
        if (!c.edition.isEmpty())
            pool.fc.SetString(QStringLiteral("Application Name"), c.edition);
        if (!c.version.isEmpty())
            pool.fc.SetString(QStringLiteral("Tallyhouse 2014 Version"), c.version);
        QList<ReportClass> set = builtIn();
        for (const int i : {0, 1, 5, 6})
            set[i] = withoutUpsetColumn(set.at(i));
        // A copy records its source through copiedSourceIndex. The copy of report 1 must be
        // upgraded like report 1, while the copy of report 2, which is not upgraded, keeps its 33
        // columns.
        ReportClass copy = set.at(1);
        copy.index = 9;
        copy.copiedSourceIndex = 1;
        set.append(copy);
        ReportClass unrelated = set.at(1);
        unrelated.index = 10;
        unrelated.copiedSourceIndex = 2;
        set.append(unrelated);
        pool.set = set;
        ReportManager manager(pool, prompter);
        manager.SetReports();
        for (const int i : {0, 1, 5, 6, 9})
            EXPECT_EQ(pool.set.at(i).fields.size(), c.upsetAdded ? 34 : 33)
                << c.edition.toStdString() << " " << i;
        EXPECT_EQ(pool.set.at(10).fields.size(), 33);
        // The upgrade during SetReports must not count as a change, so the pool's modification
        // counter stays at 0.
        EXPECT_EQ(pool.modifications, 0); // loading is no change of the user's
    }
}

TEST(ReportSetTest, UpsetColumnMovesTheLaterColumns) {
    ScriptedPrompter prompter;
    MemoryReportPool pool;
    pool.fc.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2011"));
    pool.fc.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("2.0"));
    const ReportClass shipped = builtIn().at(0);
    // The pool holds only the standings report, stored without its upset-points column and with
    // the later orders and source columns moved down one.
    pool.set = {withoutUpsetColumn(shipped)};
    ReportManager manager(pool, prompter);
    manager.SetReports();
    const ReportClass &upgraded = pool.set.at(0);
    ASSERT_EQ(upgraded.fields.size(), 34);
    // The added column is appended at the end of the field list, at position 33. Its order and
    // source column of 10 still show it where the shipped definition has it.
    const FieldClass &added = upgraded.fields.at(33);
    EXPECT_EQ(added.name, QStringLiteral("Upset Points"));
    EXPECT_FALSE(added.show);
    EXPECT_EQ(added.index, 33);
    EXPECT_EQ(added.order, 10);
    EXPECT_EQ(added.sourceCol, 10);
    EXPECT_EQ(added.align, 2);
    EXPECT_EQ(added.width, QStringLiteral("2*"));
    EXPECT_EQ(added.columnType, 1);
    // Every other column is where the shipped definition has it.
    for (const FieldClass &f : upgraded.fields) {
        if (f.name == added.name)
            continue;
        const auto same = std::find_if(shipped.fields.begin(), shipped.fields.end(),
                                       [&](const FieldClass &s) { return s.name == f.name; });
        ASSERT_NE(same, shipped.fields.end());
        EXPECT_EQ(f.order, same->order) << f.name.toStdString();
        EXPECT_EQ(f.sourceCol, same->sourceCol) << f.name.toStdString();
    }
}

TEST(ReportSetTest, EmptySetGetsTheBuiltInReports) {
    ScriptedPrompter prompter;
    MemoryReportPool pool;
    ReportManager manager(pool, prompter);
    manager.SetReports();
    // A pool with no stored reports gets the nine built-in definitions.
    EXPECT_EQ(pool.set.size(), 9);
}

TEST(ReportSetTest, OldSetsAreConvertedWithoutLosingUserReports) {
    ScriptedPrompter prompter;
    MemoryReportPool pool;
    pool.fc.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("0.9.3"));
    QList<ReportClass> set = builtIn().mid(0, 5); // a set of another count
    set[0].header = QStringLiteral("my header");
    ReportClass custom;
    custom.name = QStringLiteral("My Rules");
    custom.subreport = -2;
    for (int i = 5; i < 9; ++i)
        set.append(builtIn().at(i));
    set.append(custom);
    set[9].index = 9;
    // The stored set keeps nine built-in reports plus one user report at position 9, with report 1
    // stored without fields. Conversion must keep the size, the user's header on report 0 and the
    // user report with its index.
    set[1].fields.clear();
    pool.set = set;
    ReportManager manager(pool, prompter);
    manager.SetReports();
    ASSERT_EQ(pool.set.size(), 10);
    EXPECT_EQ(pool.set.at(0).header, QStringLiteral("my header"));
    EXPECT_EQ(pool.set.at(9).name, QStringLiteral("My Rules"));
    EXPECT_EQ(pool.set.at(9).index, 9);
}

TEST(ReportSetTest, AppendedColumnsShiftTheLaterOrders) {
    ScriptedPrompter prompter;
    MemoryReportPool pool;
    pool.fc.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("0.9"));
    QList<ReportClass> set = builtIn();
    // Report 4 as stored lacks its second column; the definition has it at order 1.
    set[4].fields.removeLast();
    set[4].fields[0].order = 0;
    // Report 7 is a custom report: never extended.
    set[7].fields.clear();
    // Counted table reports must match the definitions' upper bound.
    set[7].subreport = -2;
    set[8].subreport = -1;
    pool.set = set;
    ReportManager manager(pool, prompter);
    manager.SetReports();
    // The report regains its second field at order 1, and the custom report 7 stays without
    // fields.
    ASSERT_EQ(pool.set.at(4).fields.size(), 2);
    EXPECT_EQ(pool.set.at(4).fields.at(1).order, 1);
    EXPECT_TRUE(pool.set.at(7).fields.isEmpty());
}

TEST(ReportSetTest, ColumnLinesAndColumnCopies) {
    ReportClass r;
    // Thirteen columns whose index, order and source column are all equal to their position make
    // any shift easy to read.
    for (int j = 0; j < 13; ++j) {
        FieldClass f;
        f.index = j;
        f.order = j;
        f.sourceCol = j;
        r.fields.append(f);
    }
    // A column line must split into exactly eight tab-separated items. Lines of seven or nine
    // items are refused and leave the report unchanged.
    EXPECT_FALSE(ReportManager::AddFieldToReport(r, QStringLiteral("a\tb\tc\td\te\tf\tg")));
    EXPECT_FALSE(ReportManager::AddFieldToReport(r, QStringLiteral("a\tb\tc\td\te\tf\tg\th\ti")));
    EXPECT_EQ(r.fields.size(), 13);
    // The new column takes order 10 and source column 10, so every column at order 10 or above
    // moves up one. Column 10 goes from order 10 to 11, and column 12 goes to order 13 and source
    // column 13, while column 9 stays. The new column is appended at position 13.
    ASSERT_TRUE(ReportManager::AddFieldToReport(r, QStringLiteral("X\tTrue\tXX\t10\t3\t1*\t10\t0")));
    ASSERT_EQ(r.fields.size(), 14);
    EXPECT_TRUE(r.fields.at(13).show);
    EXPECT_EQ(r.fields.at(9).order, 9);
    EXPECT_EQ(r.fields.at(10).order, 11);
    EXPECT_EQ(r.fields.at(12).order, 13);
    EXPECT_EQ(r.fields.at(12).sourceCol, 13);

    ScriptedPrompter prompter;
    MemoryReportPool pool;
    ReportManager manager(pool, prompter);
    ReportClass small;
    small.fields = r.fields.mid(0, 3);
    ReportClass big = r;
    // Copying from the three-field report into the fourteen-field one fails. The failure is
    // reported through the prompter and leaves the destination's fields as they were.
    EXPECT_FALSE(manager.CopyReportFields(small, big));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Error in CopyReportFields"));
    EXPECT_EQ(big.fields.size(), 14);
    // In the other direction the copy succeeds. The first argument is the source and the second
    // the destination.
    EXPECT_TRUE(manager.CopyReportFields(big, small));
    small.fields[0].name = QStringLiteral("changed");
    EXPECT_NE(big.fields.at(0).name, QStringLiteral("changed")); // a deep copy

    big.ReportLoaded = true;
    // CopyReport clears ReportLoaded in the copy and copies the fields deeply, so editing a copied
    // width leaves the original alone.
    ReportClass copy = ReportManager::CopyReport(big);
    EXPECT_FALSE(copy.ReportLoaded);
    copy.fields[1].width = QStringLiteral("9*");
    EXPECT_NE(big.fields.at(1).width, QStringLiteral("9*"));
}

TEST(ReportSetTest, VersionsCompareAsNumbers) {
    // Versions are compared part by part as numbers. An equal version is not older, 1.2.9 is older
    // than 1.3 because 2 is below 3, and an empty version is older than any version.
    EXPECT_TRUE(ReportManager::versionOlder(QStringLiteral("0.9.3"), QStringLiteral("0.9.4")));
    EXPECT_FALSE(ReportManager::versionOlder(QStringLiteral("0.10.0"), QStringLiteral("0.9.4")));
    EXPECT_FALSE(ReportManager::versionOlder(QStringLiteral("0.9.4"), QStringLiteral("0.9.4")));
    EXPECT_TRUE(ReportManager::versionOlder(QStringLiteral("1.2.9"), QStringLiteral("1.3")));
    EXPECT_TRUE(ReportManager::versionOlder(QString(), QStringLiteral("2012")));
}
