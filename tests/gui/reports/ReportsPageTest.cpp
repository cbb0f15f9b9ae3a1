// The Reports page of the main window, offscreen: refreshing, choosing
// reports, showing and hiding columns, adding, copying and deleting reports,
// and a custom report in the HTML preview.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <optional>

#include "core/baselines/Baselines.h"
#include "core/ftp/AutoUpdater.h"
#include "core/ftp/FtpSession.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolFixtures.h"
#include "core/reports/CheckListModel.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "core/session/PoolSession.h"
#include "core/webdb/MakerServer.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/ftp/AutoUpdateControl.h"
#include "gui/ftp/HeldUpload.h"
#include "gui/ftp/wAutoUpdate.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/HtmlViewer.h"
#include "gui/reports/ReportCellDelegate.h"
#include "gui/reports/ccReports.h"
#include "gui/reports/wEditReport.h"
#include "gui/scoringui/wBaselines.h"
#include "support/FtpServer.h"
#include "support/LayoutChecks.h"
#include "support/PhpServer.h"
#include "support/ReportFixtures.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"
#include "support/ShownStandings.h"
#include "support/ToolTips.h"
#include "support/ViewerPage.h"
#include "support/WhenShown.h"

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
        SamplePool::addEntrantsWhoPickDifferently(doc, 5);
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

// The place of a control in the page's coordinates.
QRect placeOf(const ccReports *page, const char *name) {
    const auto *control = page->findChild<QWidget *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control ? QRect(control->mapTo(page, QPoint(0, 0)), control->size()) : QRect();
}

// The places the page keeps at every size: Auto Update under the lists in
// the left column; HTML Preview on a row of its own between the report area
// and the buttons; Build Website, Save As and Print from the report area's
// left edge; Styles and Options against its right edge, with Sum Seeds.
// oneRow: whether all five buttons share one row (unset: either is right).
void expectPlaces(const ccReports *page, std::optional<bool> oneRow, bool listHasItsHeight) {
    const QRect area = placeOf(page, "cReportParent");
    const QRect list = placeOf(page, "lbReportList");
    const QRect autoUpdate = placeOf(page, "bAutoUpdate");
    EXPECT_EQ(autoUpdate.left(), list.left());
    EXPECT_GT(autoUpdate.top(), placeOf(page, "lbFields").bottom());
    EXPECT_LT(autoUpdate.right(), area.left());
    const QRect preview = placeOf(page, "cbHtmlPreview");
    EXPECT_EQ(preview.left(), area.left());
    EXPECT_GT(preview.top(), area.bottom());
    const QRect build = placeOf(page, "bReportCreateWeb");
    const QRect saveAs = placeOf(page, "bReportSaveAs");
    const QRect print = placeOf(page, "bReportPrint");
    const QRect styles = placeOf(page, "bModifyStyles");
    const QRect options = placeOf(page, "bPrintOptions");
    for (const QRect &b : {build, saveAs, print, styles, options})
        EXPECT_GT(b.top(), preview.bottom()) << "HTML Preview shares a row with a button";
    EXPECT_EQ(build.left(), area.left());
    EXPECT_EQ(saveAs.top(), build.top());
    EXPECT_EQ(print.top(), build.top());
    EXPECT_LT(build.right(), saveAs.left());
    EXPECT_LT(saveAs.right(), print.left());
    EXPECT_EQ(options.right(), area.right());
    EXPECT_EQ(styles.top(), options.top());
    EXPECT_LT(styles.right(), options.left());
    // Sum Seeds keeps to the right edge; Auto Update and the last line of
    // buttons to the bottom edge; the report list keeps its height on a
    // page tall enough for it.
    EXPECT_EQ(placeOf(page, "bSumSeeds").right(), options.right());
    EXPECT_EQ(autoUpdate.bottom(), options.bottom());
    if (oneRow) {
        EXPECT_EQ(build.top() == options.top(), *oneRow);
    }
    if (listHasItsHeight) {
        EXPECT_EQ(list.height(), 200);
    }
}

} // namespace

// At the main window's smallest size and wider, every control of the page
// takes a click at its centre (the report's table and the comparison's button
// included), none is cut or overlaps another, and each keeps its place; the
// rebuild's progress and its Cancel button fit as well.
TEST_F(ReportsPageTest, EveryControlTakesAClickAtItsCentreAtEachWidth) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data()));
    waitForRefresh();
    page->selectReportRow(rowOfReport(4));
    ASSERT_TRUE(page->bCompare()->isVisible());
    ASSERT_EQ(w->minimumWidth(), 550) << "the smallest width the page must fit";
    // Whether the buttons under the report share one row (the smallest page
    // is too narrow for it; at 700 pixels either is right), whether the
    // report list has its full height.
    struct Case {
        QSize size;
        std::optional<bool> oneRow;
        bool listHasItsHeight;
    };
    for (const auto &[size, oneRow, listHasItsHeight] :
         {Case{w->minimumSize(), false, false}, Case{QSize(700, 725), std::nullopt, true},
          Case{QSize(976, 725), true, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        w->resize(size);
        ASSERT_TRUE(LayoutChecks::waitUntilSettled(w.data()));
        ASSERT_EQ(w->size(), size);
        const QList<QWidget *> controls = LayoutChecks::inputControls(page, w.data());
        QStringList names;
        for (const QWidget *c : controls)
            names << c->objectName();
        for (const char *name : {"bDuplicate", "lbReportList", "lbFields", "bCompare", "bSumSeeds",
                                 "ReportsClone", "bAutoUpdate", "cbHtmlPreview", "bReportCreateWeb",
                                 "bReportSaveAs", "bReportPrint", "bModifyStyles", "bPrintOptions"})
            EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
        const QStringList unclickable = LayoutChecks::unclickable(w.data(), controls);
        EXPECT_TRUE(unclickable.isEmpty()) << unclickable.join(QLatin1Char('\n')).toStdString();
        const QStringList misfits = LayoutChecks::misfits(page, w.data());
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();

        expectPlaces(page, oneRow, listHasItsHeight);

        // While the reports are rebuilt, the progress and its Cancel button
        // fit too (the rebuild's end is not taken in before the checks).
        w->document().SetEntryName(1, QStringLiteral("Renamed %1").arg(size.width()));
        ASSERT_TRUE(page->CreateDataSources());
        for (int round = 0; round < 5; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_TRUE(page->bCancelRefresh()->isVisible());
        const QStringList busyUnclickable = LayoutChecks::unclickable(w.data(), {page->bCancelRefresh()});
        EXPECT_TRUE(busyUnclickable.isEmpty()) << busyUnclickable.join(QLatin1Char('\n')).toStdString();
        const QStringList busyMisfits = LayoutChecks::misfits(page, w.data());
        EXPECT_TRUE(busyMisfits.isEmpty()) << busyMisfits.join(QLatin1Char('\n')).toStdString();
        page->cancelRefresh();
        waitForRefresh();
    }
}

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

// A standings row whose name is cut to fit its column shows the whole name as
// its tooltip; a cell that fits shows none.
TEST_F(ReportsPageTest, ACutCellShowsItsWholeTextAsTooltip) {
    const QString longName = QStringLiteral("Bob Smith of the Tuesday Night Office League, Second Floor");
    w->document().SetEntryName(1, longName);
    w->GoToPanel(0);
    w->GoToPanel(1);
    waitForRefresh();
    page->selectReportRow(rowOfReport(0));
    QTableView *view = page->reportView();
    QModelIndex cut, whole;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex name = view->model()->index(row, 2);
        if (name.data().toString() == longName)
            cut = name;
        else if (name.data().toString() == QStringLiteral("Entrant 1"))
            whole = name;
    }
    ASSERT_TRUE(cut.isValid() && whole.isValid());
    view->scrollTo(cut);
    ASSERT_LT(view->columnWidth(2), QFontMetrics(view->font()).horizontalAdvance(longName));
    const auto tipAt = [view](const QModelIndex &index) {
        return toolTipAt(view->viewport(), view->visualRect(index).center());
    };
    EXPECT_EQ(tipAt(cut), longName);
    EXPECT_EQ(tipAt(whole), QString());
    QToolTip::hideText();
}

TEST_F(ReportsPageTest, KeyRowAndBogusEntriesShowInItalics) {
    PoolFixtures::editEntry(w->document(), 2, [](EntryClass &e) { e.bogus = true; });
    w->document().rescore();
    w->GoToPanel(0);
    w->GoToPanel(1);
    waitForRefresh();
    page->selectReportRow(rowOfReport(0));
    QAbstractItemModel *model = page->reportView()->model();
    ASSERT_EQ(model->rowCount(), 6);
    const QString bogus = w->document().entries().at(2).name;
    int italicRows = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 2).data().toString();
        const bool expected = name == QStringLiteral("The Results") || name == bogus;
        for (const int column : {0, 2, 9}) {
            const QModelIndex index = model->index(row, column);
            auto *delegate =
                qobject_cast<QStyledItemDelegate *>(page->reportView()->itemDelegateForIndex(index));
            ASSERT_NE(delegate, nullptr);
            QStyleOptionViewItem option;
            option.initFrom(page->reportView());
            static_cast<ReportCellDelegate *>(delegate)->initStyleOption(&option, index);
            // As on the web and in print: the name cell.
            EXPECT_EQ(option.font.italic(), expected && column == 2)
                << name.toStdString() << ", column " << column;
        }
        italicRows += expected ? 1 : 0;
    }
    EXPECT_EQ(italicRows, 2);
}

TEST_F(ReportsPageTest, AutoUpdateButtonFollowsTheSchedule) {
    auto &hooks = AutoUpdateControl::hooks();
    const auto saved = hooks;
    hooks.runWindow = [](wAutoUpdate &window) {
        window.findChild<QComboBox *>(QStringLiteral("cbStart"))->setCurrentText(QStringLiteral("09:00:00"));
        window.findChild<QComboBox *>(QStringLiteral("cbStop"))->setCurrentText(QStringLiteral("24:00:00"));
        window.findChild<QComboBox *>(QStringLiteral("cbPeriod"))
            ->setCurrentText(QStringLiteral("30 minutes"));
        return int(wAutoUpdate::BeginAutoUpdate);
    };
    auto *button = page->findChild<QPushButton *>(QStringLiteral("bAutoUpdate"));
    ASSERT_NE(button, nullptr);
    QAction *action = w->autoUpdate()->action();
    const qint64 idlePicture = action->icon().cacheKey();
    EXPECT_EQ(button->text(), QStringLiteral("Auto Update..."));
    EXPECT_EQ(button->icon().cacheKey(), idlePicture);
    EXPECT_FALSE(button->isChecked());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Turn Updates Off"));
    EXPECT_TRUE(button->isChecked()) << "pressed while updates run";
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_NE(button->icon().cacheKey(), idlePicture) << "the stop picture while updates run";
    EXPECT_EQ(button->icon().cacheKey(), action->icon().cacheKey());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Auto Update..."));
    EXPECT_EQ(button->icon().cacheKey(), action->icon().cacheKey());
    EXPECT_FALSE(button->isChecked());

    // A schedule window that is closed leaves the button released.
    hooks.runWindow = [](wAutoUpdate &) { return int(wAutoUpdate::Close); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Auto Update..."));
    EXPECT_FALSE(button->isChecked());
    hooks = saved;
}

TEST_F(ReportsPageTest, NewBaselinesShowTheirMovementAtOnce) {
    page->selectReportRow(rowOfReport(0));
    QAbstractItemModel *model = page->reportView()->model();
    ASSERT_EQ(model->index(0, 1).data().toString(), QStringLiteral("--"));
    w->document().changeSettings(
        [](FileClass &fc) { fc.SetBoolean(PoolSettings::promptUserBaseline.name(), false); });
    for (const bool toReports : {false, true}) {
        SCOPED_TRACE(toReports ? "Go to Reports" : "Close");
        wBaselines::showHook() = [toReports](wBaselines &window) {
            // Two baselines: the movement compares the last two.
            window.findChild<QPushButton *>(QStringLiteral("bAdd"))->click();
            window.findChild<QPushButton *>(QStringLiteral("bAdd"))->click();
            if (toReports)
                window.findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
            else
                window.close();
            return window.result();
        };
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ToolsBaselines")));
        waitForRefresh();
        EXPECT_FALSE(w->document().reportsStale());
        page->selectReportRow(rowOfReport(0));
        model = page->reportView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() != QStringLiteral("--")) { // entries, not the key row
                EXPECT_EQ(model->index(row, 1).data().toString(), QStringLiteral("n/c"))
                    << model->index(row, 2).data().toString().toStdString();
            }
        }
    }
    wBaselines::showHook() = [](wBaselines &window) { return window.exec(); };
}

// Results that a download stores while the standings are shown (an
// automatic update downloads through the same session) reach the page
// without a change of page: it shows what a rescore of the pool gives.
TEST_F(ReportsPageTest, DownloadedResultsReachTheShownStandings) {
    PhpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ASSERT_TRUE(MakerServer::setBaseUrl(server.baseUrl()));
    page->selectReportRow(rowOfReport(0));
    const std::string before = ShownStandings::read(*page->reportView()->model());
    QSignalSpy arrived(&w->session(), &PoolSession::resultsDownloaded);
    const bool started = w->session().downloadResults(true);
    const bool ended = started && arrived.wait(20000);
    MakerServer::setBaseUrl(QString());
    ASSERT_TRUE(ended);
    EXPECT_TRUE(arrived.first().at(0).toBool()) << arrived.first().at(1).toString().toStdString();
    QCoreApplication::sendPostedEvents();
    waitForRefresh();
    EXPECT_EQ(w->ppWindow()->currentIndex(), 1);
    EXPECT_EQ(page->stReportName()->text(), QStringLiteral("Pool Standings"));
    const std::string shown = ShownStandings::read(*page->reportView()->model());
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, ShownStandings::rescored(w->document()));
}

namespace {

// The page shows the standings as entering it does: selected in the list,
// with the pool's figures, Save As... and Print... at hand.
void expectStandingsShown(ccReports *page, PoolDocument &doc, int row) {
    EXPECT_EQ(page->selectedReportRow(), row);
    EXPECT_EQ(page->stReportName()->text().toStdString(), "Pool Standings");
    EXPECT_TRUE(page->bReportSaveAs()->isEnabled());
    EXPECT_TRUE(page->bReportPrint()->isEnabled());
    EXPECT_EQ(PoolSettings::lastSelectedReport.get(doc.store()), row);
    ASSERT_NE(page->reportView()->model(), nullptr);
    EXPECT_EQ(ShownStandings::read(*page->reportView()->model()), ShownStandings::rescored(doc));
}

} // namespace

// An automatic update run from the page's Test Script while the standings are
// shown, with results that change them and then with the same results: the
// page keeps showing the standings, with the new figures.
TEST_F(ReportsPageTest, AnAutomaticUpdateKeepsTheShownReport) {
    PhpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ASSERT_TRUE(MakerServer::setBaseUrl(server.baseUrl()));
    QTemporaryDir site;
    PoolDocument &doc = w->document();
    doc.updateSettings([](FileClass &s) { PoolSettings::autoUpdateType.set(s, 1); });
    doc.rememberSettings(
        [&site](FileClass &s) { s.SetFolderItem(PoolSettings::webSiteFolder.name(), site.path()); });
    waitForRefresh();
    const int row = rowOfReport(0);
    page->selectReportRow(row);
    const std::string before = ShownStandings::read(*page->reportView()->model());
    auto &hooks = AutoUpdateControl::hooks();
    const auto saved = hooks;
    hooks.runWindow = [](wAutoUpdate &) { return int(wAutoUpdate::TestScript); };
    auto *button = page->findChild<QPushButton *>(QStringLiteral("bAutoUpdate"));
    ASSERT_NE(button, nullptr);
    QSignalSpy finished(&w->session().autoUpdater(), &AutoUpdater::runFinished);
    for (const bool changes : {true, false}) {
        SCOPED_TRACE(changes ? "results that change the standings" : "the same results again");
        finished.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
        QCoreApplication::sendPostedEvents();
        waitForRefresh();
        EXPECT_EQ(w->ppWindow()->currentIndex(), 1);
        expectStandingsShown(page, doc, row);
        if (changes) {
            EXPECT_NE(ShownStandings::read(*page->reportView()->model()), before);
        }
    }
    hooks = saved;
    MakerServer::setBaseUrl(QString());
}

// A refresh cancelled leaves the page stale, still showing the standings;
// Build Website then brings the tables up to date and the page shows the
// standings from them.
TEST_F(ReportsPageTest, BuildWebsiteFromAStalePageKeepsTheShownReport) {
    const int row = rowOfReport(0);
    page->selectReportRow(row);
    PoolDocument &doc = w->document();
    QSignalSpy finished(page, &ccReports::refreshFinished);
    doc.SetEntryName(1, QStringLiteral("Renamed"));
    ASSERT_TRUE(page->CreateDataSources());
    page->cancelRefresh();
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_FALSE(finished.first().at(0).toBool());
    ASSERT_TRUE(doc.reportsStale());
    ASSERT_EQ(page->selectedReportRow(), row);

    QTemporaryDir site;
    FileDialogs::ScopedAnswerer answerer([&site](const FileDialogs::Request &) { return site.path(); });
    DesktopLinks::setOpener([](const QUrl &) { return true; });
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("bReportCreateWeb")), Qt::LeftButton);
    DesktopLinks::setOpener({});
    ASSERT_TRUE(QFile::exists(QDir(site.path()).filePath(QStringLiteral("PoolStandings.htm"))));
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
    EXPECT_FALSE(doc.reportsStale());
    expectStandingsShown(page, doc, row);
    EXPECT_NE(ShownStandings::read(*page->reportView()->model()).find("Renamed"), std::string::npos);
}

// While the manager's Upload Reports sends the site to our FTP server (held
// still meanwhile), the page's status says what it waits for: the catch-up
// with an entrant renamed, then the tables of the refresh the manager starts,
// built while the upload runs. Once the upload ends the page puts them in
// and shows the new name.
TEST_F(ReportsPageTest, ARefreshWaitingForAnUploadSaysSo) {
    FtpServer ftp;
    ASSERT_TRUE(ftp.isRunning()) << ftp.error().toStdString();
    PoolDocument &doc = w->document();
    doc.rememberSettings(
        [](FileClass &s) { s.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
    page->selectReportRow(rowOfReport(0));
    // The change above makes the reports stale: the page's catch-up refreshes
    // them. Its refresh is over before the upload starts; on a busy machine
    // it could still be building then, and its tables would wait instead.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !doc.reportsStale() && !doc.scoresStale() && !page->isRefreshing(); }, 30000));
    HeldUpload upload(*w, ftp, QStringLiteral("reports"));
    ASSERT_TRUE(upload.start());
    auto *status = page->findChild<QLabel *>(QStringLiteral("action"));
    ASSERT_NE(status, nullptr);
    const QString waiting = QStringLiteral("Waiting for the upload of the web site to end...");

    doc.SetEntryName(1, QStringLiteral("Renamed"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !status->isHidden() && status->text() == waiting; }, 10000))
        << status->text().toStdString();
    EXPECT_FALSE(page->isRefreshing());

    ASSERT_TRUE(page->CreateDataSources());
    EXPECT_EQ(status->text(), "Gathering Data...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == waiting; }, 30000))
        << status->text().toStdString();
    EXPECT_TRUE(page->isRefreshing());
    EXPECT_TRUE(w->session().ftpSession().uploadRunning());

    ASSERT_TRUE(upload.finish());
    waitForRefresh();
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(doc.reportsStale());
    EXPECT_NE(ShownStandings::read(*page->reportView()->model()).find("Renamed"), std::string::npos);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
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

TEST_F(ReportsPageTest, TheAttributesDialogChangesAReportOnlyWhenAccepted) {
    const QString name = w->document().reports().at(0).name;
    whenShown(QStringLiteral("wEditReport"), [](QWidget *shown) {
        auto *dialog = static_cast<wEditReport *>(shown);
        dialog->efName()->setText(QStringLiteral("Renamed"));
        QTest::keyClick(dialog->efName(), Qt::Key_Escape);
    });
    page->EditReport(0);
    EXPECT_EQ(w->document().reports().at(0).name, name);
    EXPECT_TRUE(w->document().isSaved());

    whenShown(QStringLiteral("wEditReport"), [](QWidget *shown) {
        auto *dialog = static_cast<wEditReport *>(shown);
        dialog->efName()->setText(QStringLiteral("Renamed"));
        dialog->bOK()->click();
    });
    page->EditReport(0);
    EXPECT_EQ(w->document().reports().at(0).name, QStringLiteral("Renamed"));
    EXPECT_FALSE(w->document().isSaved());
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

TEST_F(ReportsPageTest, LargeStandingsShowInThePreview) {
    // 3,000 entries with long names on one page: well over the 2 MB a page
    // given as text may have.
    QList<EntryClass> entries;
    for (int i = 0; i < 3000; ++i)
        entries << w->document().blankEntry(QStringLiteral("Entrant %1 ").arg(i) + QString(300, u'x'));
    w->document().AddEntries(entries);
    w->document().rememberSettings(
        [](FileClass &fc) { fc.SetInteger(QStringLiteral("Web Table Rows Count"), 5000); });
    w->document().rescore();
    w->GoToPanel(0);
    w->GoToPanel(1);
    waitForRefresh();
    page->selectReportRow(rowOfReport(0));
    ASSERT_GT(rc().CreateWebReportOnePage(0, 0, 4999, -1).toUtf8().size(), 2 * 1024 * 1024);

    QSignalSpy loaded(page, &ccReports::previewLoaded);
    QTest::mouseClick(page->cbHtmlPreview(), Qt::LeftButton);
    ASSERT_NE(page->htmlPreview(), nullptr);
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(loaded.last().at(0).toBool()) << "the page loaded";
    EXPECT_GE(
        ViewerPage::runScript(page->htmlPreview(), QStringLiteral("document.querySelectorAll('tr').length"))
            .toInt(),
        3000);
    EXPECT_TRUE(prompter.shown().isEmpty());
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
