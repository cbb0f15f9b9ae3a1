#include <gtest/gtest.h>

#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"

using ReportFixtures::MemoryReportPool;

namespace {
ReportRows rows(int count) {
    ReportRows out;
    for (int i = 0; i < count; ++i) {
        ReportRow row;
        for (int c = 0; c < 34; ++c)
            row.append(ReportCell::plain(QString::number(count - i)));
        out.append(row);
    }
    return out;
}

class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override { ReportManager::LoadDefaultReportsArray(pool.set); }
    void build() {
        manager.RemoveDataSources();
        for (int r = 0; r <= 4; ++r)
            manager.AddDataSource(r == 1 ? ReportRows() : rows(3), r); // no quick picks
        manager.InitializeReports();
        manager.LoadReportList();
    }
    QStringList listed() {
        QStringList names;
        for (int row = 0; row < manager.reportList().ListCount(); ++row)
            names << manager.reportList().Cell(row, 0);
        return names;
    }
    ScriptedPrompter prompter;
    MemoryReportPool pool;
    ReportManager manager{pool, prompter};
};
} // namespace

TEST_F(ReportListTest, ListHoldsReportsWithRowsAndThoseWithoutTables) {
    build();
    // Quick picks have no rows; what-if tables were not built; custom and bracket are always listed.
    EXPECT_EQ(listed(), (QStringList{"Pool Standings", "Pick Summary", "Quick Pick Summary",
                                     "Bracket Comparison", "Pool Rules", "Tournament Results"}));
    EXPECT_EQ(pool.set.at(1).lbOrder, -1);
    EXPECT_EQ(pool.set.at(2).lbOrder, 1);
    EXPECT_EQ(manager.reportList().Cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(manager.reportList().Cell(4, 3), QStringLiteral("-1"));
    EXPECT_FALSE(manager.reportList().CellCheck(3)); // the comparison is not ticked
    EXPECT_EQ(pool.modifications, 0);
    // Sorted by the stored column: rank ascending.
    EXPECT_EQ(manager.dataSource(0)->Cell(0, 0), QStringLiteral("1"));
}

TEST_F(ReportListTest, StoredOrderOutlivesLoadingBeforeTheTables) {
    // The order a manager set, as a reopened pool holds it: the reports'
    // stored rows, read before any table is built.
    const QList<int> order{8, 4, 0, 7, 2, 3}; // report indexes, top row first
    for (ReportClass &r : pool.set)
        r.lbOrder = -1;
    QStringList expected;
    for (int row = 0; row < order.size(); ++row) {
        pool.set[order.at(row)].lbOrder = row;
        expected << pool.set.at(order.at(row)).name;
    }
    manager.LoadReportList();
    EXPECT_EQ(listed(), expected) << "loaded before the tables";
    for (int row = 0; row < order.size(); ++row)
        EXPECT_EQ(pool.set.at(order.at(row)).lbOrder, row);
    build();
    EXPECT_EQ(listed(), expected) << "after the tables were built";
    EXPECT_EQ(pool.set.at(1).lbOrder, -1) << "the empty quick-pick standings stays off the list";
}

TEST_F(ReportListTest, RowNumbersCloseUpAndFollowDrags) {
    QList<ReportClass> set = pool.set.mid(0, 6);
    for (ReportClass &r : set) {
        r.sourceIndex = -1;
        r.lbOrder = -1;
    }
    set[0].lbOrder = 0;
    set[2].lbOrder = 2;
    set[4].lbOrder = 5;
    set[1].sourceIndex = 50; // not built
    set[3].sourceIndex = 51;
    set[5].sourceIndex = 52;
    pool.set = set;
    manager.LoadReportList();
    EXPECT_EQ(pool.set.at(0).lbOrder, 0);
    EXPECT_EQ(pool.set.at(2).lbOrder, 1);
    EXPECT_EQ(pool.set.at(4).lbOrder, 2);

    pool.set = QList<ReportClass>(pool.set.mid(0, 1));
    ReportManager::LoadDefaultReportsArray(pool.set);
    for (ReportClass &r : pool.set)
        r.sourceIndex = -1;
    manager.LoadReportList();
    manager.SetReportOrder(2, 5);
    EXPECT_EQ(pool.set.at(5).lbOrder, 2);
    EXPECT_EQ(pool.set.at(2).lbOrder, 3);
    EXPECT_EQ(pool.set.at(4).lbOrder, 5);
    EXPECT_EQ(manager.reportList().Cell(2, 2), QStringLiteral("5"));
    EXPECT_EQ(pool.modifications, 1);
}

TEST_F(ReportListTest, SelectingReportsShowsTheirParts) {
    build();
    manager.lbReportListChangeEvent(0); // Pool Standings
    EXPECT_EQ(manager.GetReportIndex(), 0);
    EXPECT_TRUE(manager.tableModel(0)->isVisible());
    EXPECT_EQ(manager.tableModel(0)->rowCount(), 3);
    EXPECT_EQ(manager.fieldList().ListCount(), 34);
    EXPECT_EQ(manager.fieldList().Cell(10, 1), QStringLiteral("Upset Pts"));
    EXPECT_FALSE(manager.fieldList().CellCheck(10));
    EXPECT_TRUE(manager.fieldList().enabled());

    manager.lbReportListChangeEvent(4); // Pool Rules, a custom report
    EXPECT_FALSE(manager.tableModel(0)->isVisible());
    EXPECT_EQ(manager.view().textArea, ReportManager::PageView::TextArea::CustomReport);
    EXPECT_TRUE(manager.view().textAreaText.startsWith(QStringLiteral("{ Type or paste the custom report")));
    EXPECT_FALSE(manager.fieldList().enabled());
    EXPECT_FALSE(manager.ReportCanBeRemoved());

    manager.lbReportListChangeEvent(-1);
    EXPECT_EQ(manager.GetReportIndex(), -1);
    EXPECT_EQ(manager.dataSourceShown(), -1);
    EXPECT_EQ(manager.view().textArea, ReportManager::PageView::TextArea::Hidden);
}

TEST_F(ReportListTest, SubReportChoicesLoadTheirTablesAndReachTheGroupedReport) {
    build();
    QList<ReportClass> set = pool.set;
    set[5].subreport = 0;
    set[5].subreportCount = 1;
    set[5].sourceIndex = manager.GetNextDataSourceIndex();
    set[5].GroupWithNext = true;
    pool.set = set;
    manager.AddDataSource(rows(2), 5);
    manager.SetLastDSColumn(QStringLiteral("A over B"));
    manager.AddDataSource(rows(4), 5);
    manager.SetLastDSColumn(QStringLiteral("B over A"));
    manager.LoadReportList();
    const int row = int(pool.set.at(5).lbOrder);
    manager.lbReportListChangeEvent(row);
    EXPECT_TRUE(manager.view().subReportMenuVisible);
    EXPECT_EQ(manager.view().subReportMenu.items, (QStringList{"A over B", "B over A"}));
    EXPECT_EQ(manager.tableModel(5)->rowCount(), 2);
    manager.chooseSubReport(1);
    EXPECT_EQ(manager.tableModel(5)->rowCount(), 4);
    EXPECT_EQ(pool.set.at(5).subreport, 1);
    EXPECT_EQ(pool.set.at(6).subreport, 1);
}

TEST_F(ReportListTest, ColumnsShownHiddenAndReordered) {
    build();
    manager.lbReportListChangeEvent(0);
    CheckListModel &fields = manager.fieldList();
    fields.setCellCheck(2, false); // hide Name
    manager.ChangeReportColumnWidth(2, 0);
    EXPECT_FALSE(pool.set.at(0).fields.at(2).show);
    const QStringList widths = manager.tableModel(0)->columnWidths().split(QStringLiteral(", "));
    EXPECT_EQ(widths.value(2), QStringLiteral("0"));
    EXPECT_EQ(widths.value(1), QStringLiteral("2*"));
    EXPECT_EQ(manager.dataSource(0)->ColumnWidths, manager.tableModel(0)->columnWidths());
    fields.setCellCheck(2, true);
    manager.ChangeReportColumnWidth(2, 0);
    EXPECT_EQ(manager.tableModel(0)->columnWidths().split(QStringLiteral(", ")).value(2),
              QStringLiteral("6*"));

    fields.moveRow(2, 0); // Name first
    manager.ReorderReportFields();
    EXPECT_EQ(pool.set.at(0).fields.at(2).order, 0);
    EXPECT_EQ(pool.set.at(0).fields.at(0).order, 1);
    EXPECT_EQ(manager.tableModel(0)->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));

    // Showing, hiding and moving columns are changes; sorting the table is kept but is none.
    EXPECT_EQ(pool.modifications, 3);
    manager.UpdateSortColumn(0, -1);
    EXPECT_EQ(pool.set.at(0).sortcolumn, 0);
    EXPECT_EQ(pool.set.at(0).sortdirection, -1);
    EXPECT_EQ(pool.modifications, 3);
}

TEST_F(ReportListTest, UserReportsAddedCopiedAndDeleted) {
    build();
    manager.AddCustomReport(QString());
    manager.AddCustomReport(QStringLiteral("second"));
    ASSERT_EQ(pool.set.size(), 11);
    EXPECT_EQ(pool.set.at(9).name, QStringLiteral("Custom Report"));
    EXPECT_TRUE(pool.fc.GetString(MemoryReportPool::key(9), QString()).startsWith(QStringLiteral("{ Type")));
    EXPECT_EQ(pool.fc.GetString(MemoryReportPool::key(10), QString()), QStringLiteral("second"));
    manager.DuplicateReport(0);
    ASSERT_EQ(pool.set.size(), 12);
    EXPECT_EQ(pool.set.at(11).name, QStringLiteral("Pool Standings Copy"));
    EXPECT_EQ(pool.set.at(11).copiedSourceIndex, 0);
    EXPECT_EQ(manager.dataSource(pool.set.at(11).sourceIndex)->ListCount(), 3);
    EXPECT_EQ(manager.reportList().Cell(manager.reportList().ListCount() - 1, 0),
              QStringLiteral("Pool Standings Copy"));

    // Deleting custom report 9: report 10 takes its place and its text; no key is left for 10.
    manager.lbReportListChangeEvent(int(pool.set.at(9).lbOrder));
    EXPECT_TRUE(manager.ReportCanBeRemoved());
    manager.DeleteReport(-1);
    manager.LoadReportList();
    ASSERT_EQ(pool.set.size(), 11);
    EXPECT_EQ(pool.set.at(9).index, 9);
    EXPECT_EQ(pool.fc.GetString(MemoryReportPool::key(9), QString()), QStringLiteral("second"));
    EXPECT_FALSE(pool.fc.HasKey(MemoryReportPool::key(10)));
    EXPECT_FALSE(pool.fc.HasKey(MemoryReportPool::key(11)));
    EXPECT_EQ(pool.set.at(10).name, QStringLiteral("Pool Standings Copy"));
    QSet<qint32> rowsUsed;
    for (const ReportClass &r : pool.set) {
        if (r.lbOrder != -1)
            rowsUsed.insert(r.lbOrder);
    }
    EXPECT_EQ(rowsUsed.size(), manager.reportList().ListCount());
    // Built-in reports are never deleted.
    manager.DeleteReport(8);
    EXPECT_EQ(pool.set.size(), 11);

    // A rebuild gives the copy a fresh table from the rows of its source.
    build();
    EXPECT_EQ(manager.dataSource(pool.set.at(10).sourceIndex)->ListCount(), 3);
}
