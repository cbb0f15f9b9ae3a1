// The Reports page of the main window, offscreen: refreshing, choosing
// reports, showing and hiding columns, adding, copying and deleting reports,
// and a custom report in the HTML preview.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "core/mainwindow/PoolFixtures.h"
#include "core/reports/CheckListModel.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/HtmlViewer.h"
#include "gui/reports/ccReports.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/ViewerPage.h"

namespace {

class ReportsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = wMainWin::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        w = wMainWin::Constructor(&prompter);
        ASSERT_NE(w, nullptr);
        PoolDocument &doc = w->document();
        for (int i = 0; i < 5; ++i) {
            const int e = doc.AddEntry(QStringLiteral("Entrant %1").arg(i));
            for (int g = 1; g <= 32; ++g)
                doc.SetPick(e, g, (g + i) % 3 == 0 ? 2 * g : 2 * g - 1);
        }
        for (int g = 1; g <= 32; ++g)
            doc.SetPick(0, g, 2 * g - 1);
        doc.rescore();
        page = w->cclReports();
        ASSERT_NE(page, nullptr);
        w->GoToPanel(1);
        waitForRefresh();
        doc.SetSaved(true);
    }
    void TearDown() override {
        delete w.data();
        wMainWin::hooks() = saved;
    }

    void waitForRefresh() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isRefreshing(); }, 30000));
    }
    ReportManager &rc() { return page->reportManager(); }
    int rowOfReport(qint32 index) { return ReportFixtures::rowOfReport(page->reportManager(), index); }

    ScriptedPrompter prompter;
    wMainWin::Hooks saved;
    QPointer<wMainWin> w;
    ccReports *page = nullptr;
};

} // namespace

TEST_F(ReportsPageTest, RefreshAndSelectReports) {
    // Without quick picks and with more than four teams left, the quick-pick
    // and what-if reports are not listed.
    EXPECT_EQ(rc().reportList().ListCount(), 5);
    EXPECT_EQ(rowOfReport(1), -1);
    EXPECT_EQ(page->selectedReportRow(), -1);
    EXPECT_EQ(page->stReportName()->text(), QStringLiteral("Select a Report to View"));

    page->selectReportRow(rowOfReport(0));
    EXPECT_EQ(page->stReportName()->text(), QStringLiteral("Pool Standings"));
    EXPECT_EQ(page->reportView()->model()->rowCount(), 6); // five entries and the key row
    EXPECT_TRUE(page->bDuplicate()->isEnabled());
    EXPECT_TRUE(page->bReportPrint()->isEnabled());
    EXPECT_FALSE(page->bCompare()->isVisible());
    EXPECT_EQ(w->document().store().GetInteger(QStringLiteral("Last Selected Report"), -1), rowOfReport(0));

    page->selectReportRow(rowOfReport(4));
    EXPECT_TRUE(page->bCompare()->isVisible());
    EXPECT_FALSE(page->bDuplicate()->isEnabled());
    EXPECT_EQ(page->reportView()->model()->rowCount(), 63);

    page->selectReportRow(rowOfReport(2));
    EXPECT_EQ(page->reportView()->model()->rowCount(), 64); // no First Four in this field
    // Selecting reports changes nothing in the pool.
    EXPECT_TRUE(w->document().isSaved());

    // The e-mail page clears the selection; coming back selects the report again.
    w->GoToPanel(2);
    EXPECT_EQ(page->selectedReportRow(), -1);
    w->GoToPanel(1);
    waitForRefresh();
    EXPECT_EQ(page->selectedReportRow(), rowOfReport(2));

    // Entering the page with stale reports rebuilds them and shows the same report again.
    page->selectReportRow(rowOfReport(0));
    w->document().SetEntryName(1, QStringLiteral("Zed"));
    w->GoToPanel(0);
    w->GoToPanel(1);
    EXPECT_TRUE(page->isRefreshing());
    waitForRefresh();
    EXPECT_FALSE(w->document().reportsStale());
    EXPECT_EQ(page->selectedReportRow(), rowOfReport(0));
    bool found = false;
    for (int row = 0; row < page->reportView()->model()->rowCount(); ++row)
        found =
            found || page->reportView()->model()->index(row, 2).data().toString() == QStringLiteral("Zed");
    EXPECT_TRUE(found);
}

TEST_F(ReportsPageTest, CancelledRefreshKeepsThePreviousTables) {
    page->selectReportRow(rowOfReport(0));
    const qint32 tables = rc().GetNextDataSourceIndex();
    QSignalSpy finished(page, &ccReports::refreshFinished);
    w->document().SetEntryName(1, QStringLiteral("Renamed"));
    ASSERT_TRUE(page->CreateDataSources());
    EXPECT_FALSE(page->CreateDataSources()); // one rebuild at a time
    page->cancelRefresh();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_EQ(rc().GetNextDataSourceIndex(), tables);
    EXPECT_EQ(page->reportView()->model()->rowCount(), 6);
    EXPECT_TRUE(w->document().reportsStale());

    // A rebuild that runs to its end shows the new name.
    ASSERT_TRUE(page->CreateDataSources());
    waitForRefresh();
    EXPECT_FALSE(w->document().reportsStale());
    page->selectReportRow(rowOfReport(0));
    QStringList names;
    for (int row = 0; row < page->reportView()->model()->rowCount(); ++row)
        names << page->reportView()->model()->index(row, 2).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Renamed")));
}

TEST_F(ReportsPageTest, ShowAndHideColumns) {
    page->selectReportRow(rowOfReport(0));
    CheckListModel &fields = rc().fieldList();
    ASSERT_EQ(fields.ListCount(), 34);
    ASSERT_EQ(fields.Cell(3, 0), QStringLiteral("E-mail"));
    EXPECT_TRUE(page->reportView()->isColumnHidden(3));
    // The user ticks E-mail: the column shows and the pool is modified.
    ASSERT_TRUE(fields.setData(fields.index(3, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(page->reportView()->isColumnHidden(3));
    EXPECT_FALSE(w->document().isSaved());
    EXPECT_TRUE(w->document().reports().at(0).fields.at(3).show);
    ASSERT_TRUE(fields.setData(fields.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(page->reportView()->isColumnHidden(2));

    // Uncheck All from the menu hides every column.
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FieldsUncheckAll")));
    for (int c = 0; c < 34; ++c)
        EXPECT_TRUE(page->reportView()->isColumnHidden(c)) << c;
}

TEST_F(ReportsPageTest, AddDuplicateAndDeleteReports) {
    const int listed = rc().reportList().ListCount();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsAddReport")));
    EXPECT_EQ(rc().reportList().ListCount(), listed + 1);
    EXPECT_EQ(page->selectedReportIndex(), 9);
    EXPECT_FALSE(w->document().isSaved());
    EXPECT_TRUE(page->efReport()->isVisible());
    EXPECT_FALSE(page->efReport()->isReadOnly());

    // Typing keeps the text under the report's key.
    page->efReport()->selectAll();
    QTest::keyClicks(page->efReport(), QStringLiteral("Side bets"));
    EXPECT_EQ(w->document().store().GetString(QStringLiteral("Editfield Report (9)"), QString()),
              QStringLiteral("Side bets"));

    // Duplicating it copies the text to the new report's key.
    QTest::mouseClick(page->bDuplicate(), Qt::LeftButton);
    EXPECT_EQ(rc().reportList().ListCount(), listed + 2);
    EXPECT_EQ(page->selectedReportIndex(), 10);
    EXPECT_EQ(w->document().store().GetString(QStringLiteral("Editfield Report (10)"), QString()),
              QStringLiteral("Side bets"));

    // A copy of the standings gets its own table.
    page->selectReportRow(rowOfReport(0));
    QTest::mouseClick(page->bDuplicate(), Qt::LeftButton);
    EXPECT_EQ(page->selectedReportIndex(), 11);
    EXPECT_EQ(page->stReportName()->text(), QStringLiteral("Pool Standings Copy"));
    EXPECT_EQ(page->reportView()->model()->rowCount(), 6);

    // Built-in reports cannot be deleted; a cancelled question deletes nothing.
    page->selectReportRow(rowOfReport(2));
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsDeleteReport")));
    EXPECT_EQ(rc().reportList().ListCount(), listed + 3);
    page->selectReportRow(rowOfReport(9));
    prompter.queueAnswer(Prompter::kCancel);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsDeleteReport")));
    EXPECT_EQ(rc().reportList().ListCount(), listed + 3);
    // Deleting report 9 moves report 10 and its text down.
    prompter.queueAnswer(Prompter::kAction);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsDeleteReport")));
    EXPECT_EQ(rc().reportList().ListCount(), listed + 2);
    EXPECT_EQ(w->document().reports().at(9).subreport, ReportClass::kCustom);
    EXPECT_EQ(w->document().store().GetString(QStringLiteral("Editfield Report (9)"), QString()),
              QStringLiteral("Side bets"));
    EXPECT_EQ(
        w->document().store().GetString(QStringLiteral("Editfield Report (10)"), QStringLiteral("none")),
        QStringLiteral("none"));
}

TEST_F(ReportsPageTest, CustomReportInThePreview) {
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsAddReport")));
    page->efReport()->setPlainText(QStringLiteral("<p id=\"bets\">Side bets: Alice owes Bob</p>"));
    QSignalSpy loaded(page, &ccReports::previewLoaded);
    QTest::mouseClick(page->cbHtmlPreview(), Qt::LeftButton);
    ASSERT_NE(page->htmlPreview(), nullptr);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(page->htmlPreview()->isVisible());
    EXPECT_EQ(ViewerPage::runScript(page->htmlPreview(),
                                    QStringLiteral("document.getElementById('bets').textContent"))
                  .toString(),
              QStringLiteral("Side bets: Alice owes Bob"));
    // Unchecking shows the text area again.
    QTest::mouseClick(page->cbHtmlPreview(), Qt::LeftButton);
    EXPECT_TRUE(page->efReport()->isVisible());
}

TEST_F(ReportsPageTest, ResetReportsAndTemplates) {
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsAddReport")));
    ASSERT_EQ(w->document().reports().size(), 10);
    const QString key = QStringLiteral("Editfield Report (9)");
    ASSERT_FALSE(w->document().store().GetString(key, QString()).isEmpty());

    prompter.queueAnswer(Prompter::kCancel);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsResetReports")));
    EXPECT_EQ(w->document().reports().size(), 10);

    // The question says what happens to the user's own reports; they go,
    // and so do their contents.
    w->document().SetSaved(true);
    prompter.queueAnswer(Prompter::kAction);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsResetReports")));
    EXPECT_TRUE(prompter.shown().last().explanation.contains(QStringLiteral("Custom reports")));
    waitForRefresh();
    EXPECT_EQ(w->document().reports().size(), 9);
    EXPECT_EQ(w->document().store().GetString(key, QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_FALSE(w->document().isSaved());
    EXPECT_EQ(page->selectedReportRow(), -1);

    // Restoring the templates leaves the entry form without a submit button alone.
    const QString noSubmit = QStringLiteral("TH_WebEntryForm_Template_2014_No_Submit.html");
    w->document().setTemplateText(noSubmit, QStringLiteral("mine"));
    w->document().setTemplateText(QStringLiteral("ReportTemplate.htm"), QStringLiteral("mine"));
    prompter.queueAnswer(Prompter::kAction);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ReportsRestoreDefaultTemplates")));
    EXPECT_EQ(w->document().store().GetString(noSubmit, QString()), QStringLiteral("mine"));
    EXPECT_NE(w->document().store().GetString(QStringLiteral("ReportTemplate.htm"), QString()),
              QStringLiteral("mine"));
    EXPECT_FALSE(w->document().store().GetString(QStringLiteral("ReportTemplate.htm"), QString()).isEmpty());
}

TEST_F(ReportsPageTest, DraggedReportsAndColumnsKeepTheirNewPlaces) {
    const qint32 first = rc().GetReportIndex(0);
    page->moveReportRow(0, 2);
    EXPECT_EQ(rc().GetReportIndex(2), first);
    EXPECT_EQ(page->selectedReportRow(), 2);
    EXPECT_EQ(w->document().reports().at(first).lbOrder, 2);
    EXPECT_FALSE(w->document().isSaved());

    page->selectReportRow(rowOfReport(0));
    ASSERT_EQ(rc().fieldList().Cell(2, 0), QStringLiteral("Name"));
    page->moveFieldRow(2, 0);
    EXPECT_EQ(rc().fieldList().Cell(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(w->document().reports().at(0).fields.at(2).order, 0);
    EXPECT_EQ(page->reportView()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));
}

TEST_F(ReportsPageTest, SplitterPositionsAreKeptWithThePool) {
    w->resize(1200, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ViewResetSplitterViews")));
    EXPECT_EQ(page->splitterPosition(), 190);
    page->SaveReportPrefs();
    EXPECT_EQ(w->document().store().GetInteger(QStringLiteral("ssReportsVert"), -1), 190);
    EXPECT_GT(w->document().store().GetInteger(QStringLiteral("ssReportsHorz"), -1), 0);
}

TEST_F(ReportsPageTest, HelpTagsFollowTheHelpMenu) {
    QAction *helpTags = Menu::instance()->item(QStringLiteral("HelpHelpTags"));
    ASSERT_NE(helpTags, nullptr);
    if (!helpTags->isChecked())
        helpTags->trigger();
    EXPECT_TRUE(page->lbReportList()->toolTip().startsWith(QStringLiteral("To reorder reports")));
    EXPECT_TRUE(page->lbFields()->toolTip().startsWith(QStringLiteral("To reorder fields")));
    helpTags->trigger();
    EXPECT_FALSE(helpTags->isChecked());
    EXPECT_TRUE(page->lbReportList()->toolTip().isEmpty());
    EXPECT_TRUE(page->lbFields()->toolTip().isEmpty());
}
