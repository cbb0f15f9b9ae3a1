// The web site commands of the main window, offscreen: Build Website, Save As
// of a report, Save Brackets as..., and the site writer and bracket pages the
// FTP upload and the mail page are given.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sys/stat.h>

#include "core/ftp/AutoUpdater.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolFixtures.h"
#include "core/reports/BracketPages.h"
#include "core/reports/CheckListModel.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportSaveAs.h"
#include "core/reports/ReportTableModel.h"
#include "core/session/PoolSession.h"
#include "core/session/ResultsDownload.h"
#include "core/store/FileClass.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/ftp/AutoUpdateControl.h"
#include "gui/ftp/wAutoUpdate.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/reports/ccReports.h"
#include "support/FolderContents.h"
#include "support/OurServerSuite.h"
#include "support/ReportFixtures.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"
#include "support/WaitingFifo.h"

namespace {

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class WebSiteCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = wMainWin::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        DesktopLinks::setOpener([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        w = wMainWin::Constructor(&prompter);
        ASSERT_NE(w, nullptr);
        PoolDocument &doc = w->document();
        for (const QString &name :
             {QStringLiteral("Ann"), QStringLiteral("<b>Bob</b>"), QStringLiteral("Cy")}) {
            const int e = doc.AddEntry(name);
            for (int g = 1; g <= 32; ++g)
                doc.SetPick(e, g, 2 * g - 1);
        }
        doc.rescore();
        page = w->cclReports();
        w->GoToPanel(1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isRefreshing(); }, 30000));
        doc.SetSaved(true);
    }
    void TearDown() override {
        delete w.data();
        wMainWin::hooks() = saved;
        DesktopLinks::setOpener({});
    }
    int rowOfReport(qint32 index) { return ReportFixtures::rowOfReport(page->reportManager(), index); }

    ScriptedPrompter prompter;
    wMainWin::Hooks saved;
    QPointer<wMainWin> w;
    ccReports *page = nullptr;
    QStringList opened;
};

} // namespace

TEST_F(WebSiteCommandsTest, BuildWebsiteAsksForTheFolderAndWritesTheSite) {
    QTemporaryDir site;
    QList<FileDialogs::Request> asked;
    QString answer;
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &request) {
        asked << request;
        return answer;
    });
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(WebReportsCreateAll()->isEnabled());

    // Cancelled: nothing written, nothing stored.
    MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().kind, FileDialogs::Request::Kind::Folder);
    EXPECT_EQ(asked.first().prompt, QStringLiteral("Select Folder"));
    EXPECT_TRUE(filesIn(site.path()).isEmpty());
    EXPECT_TRUE(w->document().isSaved());
    EXPECT_TRUE(page->isVisible());

    answer = site.path();
    MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
    const QStringList files = filesIn(site.path());
    EXPECT_TRUE(files.contains(QStringLiteral("Bracket.htm"))) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("PoolStandings.htm")));
    EXPECT_EQ(w->document().store().GetFolderItem(QStringLiteral("Web Site Folder"), QString(), true),
              site.path());
    EXPECT_FALSE(w->document().isSaved());
    EXPECT_EQ(opened, QStringList{site.path()});
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(prompter.shown().isEmpty());

    // Re-Build writes into the stored folder without asking.
    QFile::remove(QDir(site.path()).filePath(QStringLiteral("Bracket.htm")));
    MenuCommands::enableMenuItems();
    ASSERT_TRUE(WebReportsReBuildWebsite()->isEnabled());
    MenuCommands::dispatch(QStringLiteral("WebReportsReBuildWebsite"));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(QFile::exists(QDir(site.path()).filePath(QStringLiteral("Bracket.htm"))));
}

// With one page per entrant, Build Website after an entrant was deleted
// removes that entrant's page from the folder, and no file the build did
// not write.
TEST_F(WebSiteCommandsTest, ARebuildRemovesThePageOfADeletedEntrant) {
    QTemporaryDir site;
    const QDir folder(site.path());
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return site.path(); });
    PoolDocument &doc = w->document();
    doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
    auto pageOf = [&doc](int e) { return QStringLiteral("bracket%1.htm").arg(doc.entries().at(e).ID); };
    const QString mine = folder.filePath(QStringLiteral("bracket999.htm"));
    QFile own(mine);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write("the manager's") == 13);
    own.close();

    MenuCommands::enableMenuItems();
    MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
    const QString bob = pageOf(2);
    const QStringList kept{pageOf(1), pageOf(3)};
    ASSERT_TRUE(folder.exists(bob)) << filesIn(site.path()).join(u' ').toStdString();

    doc.DeleteEntries({2});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isRefreshing(); }, 30000));
    MenuCommands::enableMenuItems();
    ASSERT_TRUE(WebReportsReBuildWebsite()->isEnabled());
    MenuCommands::dispatch(QStringLiteral("WebReportsReBuildWebsite"));
    EXPECT_FALSE(folder.exists(bob));
    for (const QString &name : kept)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the manager's"));
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// Someone who may write into the web site folder puts a FIFO at a name the
// build reads or writes: its page list, or a page. Build Website never waits
// on it: it says which file stopped it and leaves the FIFO as it is; with the
// FIFO at the page list, the pages themselves are in place.
TEST_F(WebSiteCommandsTest, AFifoInTheSiteFolderIsRefusedNotWaitedOn) {
    struct Case {
        QString name;
        bool pagesWritten;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral(".tallyhouse-site"), true,
         QStringLiteral("The web site was written, but the list of its pages could not be saved.")},
        {QStringLiteral("PoolStandings.htm"), false, QStringLiteral("The web site could not be built.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir site;
        const QDir folder(site.path());
        WaitingFifo fifo(folder.filePath(c.name));
        ASSERT_TRUE(fifo.made());
        FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return site.path(); });
        prompter.clear();
        MenuCommands::enableMenuItems();
        MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
        fifo.stop();
        EXPECT_FALSE(fifo.waited());
        EXPECT_TRUE(fifo.stillThere());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().message, c.message);
        EXPECT_TRUE(prompter.shown().first().explanation.contains(
            QStringLiteral("\"%1\" could not be written: it is not a plain file").arg(c.name)))
            << prompter.shown().first().explanation.toStdString();
        EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Bracket.htm"))).isFile(), c.pagesWritten);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(page->isVisible());
    }
}

// Something other than a plain file at the name of the page list (which a
// file browser does not show): the pages are written, and the one message
// says so and what to do.
TEST_F(WebSiteCommandsTest, APageListInTheWayIsSaidOnceWithWhatToDo) {
    const std::function<bool(const QString &)> makers[] = {
        [](const QString &path) { return QDir().mkdir(path); },
        [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
    };
    for (const auto &make : makers) {
        QTemporaryDir site;
        const QDir folder(site.path());
        ASSERT_TRUE(make(folder.filePath(QStringLiteral(".tallyhouse-site"))));
        FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return site.path(); });
        prompter.clear();
        MenuCommands::enableMenuItems();
        MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().message,
                  QStringLiteral("The web site was written, but the list of its pages could not be saved."));
        EXPECT_EQ(
            prompter.shown().first().explanation,
            QStringLiteral("\".tallyhouse-site\" could not be written: it is not a plain file. Remove the "
                           "item named \".tallyhouse-site\" from the folder \"%1\" (a file browser hides "
                           "it) and build the web site again: until then, the next build cannot tell "
                           "which pages are its own.")
                .arg(site.path()));
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Bracket.htm"))).isFile());
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("PoolStandings.htm"))).isFile());
    }
}

// A site folder chosen that is no folder (a FIFO, a file) is said to be none;
// only a missing one does not exist. Nothing is written, nothing waited on.
TEST_F(WebSiteCommandsTest, ASiteFolderThatIsNoFolderIsSaidSo) {
    QTemporaryDir dir;
    const QString fifoPath = dir.filePath(QStringLiteral("fifo"));
    WaitingFifo fifo(fifoPath, std::chrono::seconds(10));
    ASSERT_TRUE(fifo.made());
    const QString filePath = dir.filePath(QStringLiteral("file"));
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const struct {
        QString folder;
        QString explanation;
    } cases[] = {
        {fifoPath, QStringLiteral("\"%1\" is not a folder.").arg(fifoPath)},
        {filePath, QStringLiteral("\"%1\" is not a folder.").arg(filePath)},
        {missing, QStringLiteral("The folder \"%1\" does not exist.").arg(missing)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return c.folder; });
        prompter.clear();
        MenuCommands::enableMenuItems();
        MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().message, QStringLiteral("The web site could not be built."));
        EXPECT_EQ(prompter.shown().first().explanation, c.explanation);
        EXPECT_TRUE(page->isVisible());
    }
    fifo.stop();
    EXPECT_FALSE(fifo.waited());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("fifo"), QStringLiteral("file")}));
    EXPECT_TRUE(opened.isEmpty());
}

// With one page per entrant, a page that meets a full disk is tried again
// once the pages waiting have made room, and once more on its own after the
// pages made beside it are dropped: a site that fits is written whole,
// however the pages made at once shared the room; one that does not fit
// stops with the disk full.
TEST_F(WebSiteCommandsTest, APageThatMeetsAFullDiskIsTriedAgainOnItsOwn) {
    PoolDocument &doc = w->document();
    doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
    const QString first = QStringLiteral("bracket%1.htm").arg(doc.entries().at(1).ID);
    const struct {
        int full; // the tries of the first entrant's page that meet a full disk
        QString explanation;
    } cases[] = {
        {2, QString()},
        {1000, BracketPageBuilder::failureMessage() +
                   QStringLiteral(" \"%1\" could not be written: the disk is full.").arg(first)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.full);
        QTemporaryDir site;
        FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return site.path(); });
        std::atomic<int> tries{0};
        AtomicFile::setDiskFullForTests([&](const QString &path) {
            return path.endsWith(QLatin1Char('/') + first) && ++tries <= c.full;
        });
        prompter.clear();
        MenuCommands::enableMenuItems();
        MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
        AtomicFile::setDiskFullForTests({});
        const QStringList files = filesIn(site.path());
        if (c.explanation.isEmpty()) {
            EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
            for (int e = 1; e < doc.entries().size(); ++e)
                EXPECT_TRUE(files.contains(QStringLiteral("bracket%1.htm").arg(doc.entries().at(e).ID)))
                    << files.join(u' ').toStdString();
            EXPECT_EQ(tries.load(), 3);
        } else {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown().first().message, QStringLiteral("The web site could not be built."));
            EXPECT_EQ(prompter.shown().first().explanation, c.explanation);
            EXPECT_FALSE(files.contains(first));
        }
        EXPECT_TRUE(files.contains(QStringLiteral("PoolStandings.htm")));
    }
}

TEST_F(WebSiteCommandsTest, SaveAsRefusesUnknownEndingsAndWritesText) {
    QTemporaryDir dir;
    QString answer;
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return answer; });
    page->selectReportRow(rowOfReport(0));
    MenuCommands::enableMenuItems();
    ASSERT_TRUE(WebReportsSaveAs()->isEnabled());

    answer = dir.filePath(QStringLiteral("Standings"));
    MenuCommands::dispatch(QStringLiteral("WebReportsSaveAs"));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Incorrect File Name."));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    answer = dir.filePath(QStringLiteral("REPORT.TXT"));
    MenuCommands::dispatch(QStringLiteral("WebReportsSaveAs"));
    QFile text(answer);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("<b>Bob</b>")));
    EXPECT_EQ(w->document().store().GetString(QStringLiteral("Last Filter"), QString()),
              QStringLiteral("TXT"));

    // A web page under the very name chosen.
    answer = dir.filePath(QStringLiteral("Standings.htm"));
    MenuCommands::dispatch(QStringLiteral("WebReportsSaveAs"));
    EXPECT_TRUE(QFile::exists(answer));
}

TEST_F(WebSiteCommandsTest, SaveAsRemembersAnHtmlPageAsAWebPage) {
    QList<FileDialogs::Request> asked;
    QString answer;
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &request) {
        asked << request;
        return answer;
    });
    page->selectReportRow(rowOfReport(0));
    const QString webPages = ReportSaveAs::GetLastFilter(QStringLiteral("htm")).first();
    struct Case {
        QString stored; // "Last Filter" before the save; empty: not set
        QString name;   // the name chosen
        QString remembered;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("Standings.html"), QStringLiteral("htm")},
        {QStringLiteral("tml"), QStringLiteral("Standings.HTML"), QStringLiteral("HTM")},
        {QStringLiteral("txt"), QStringLiteral("Standings.prn"), QStringLiteral("prn")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (!c.stored.isEmpty())
            w->document().rememberSettings(
                [&c](FileClass &fc) { fc.SetString(QStringLiteral("Last Filter"), c.stored); });
        asked.clear();
        const QTemporaryDir folder;
        answer = QDir(folder.path()).filePath(c.name);
        MenuCommands::dispatch(QStringLiteral("WebReportsSaveAs"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().nameFilters.size(), 5) << "every report file type is offered";
        EXPECT_FALSE(filesIn(folder.path()).isEmpty()) << "the report was saved";
        EXPECT_EQ(w->document().store().GetString(QStringLiteral("Last Filter"), QString()), c.remembered);
        // The next Save As offers the type just used first.
        asked.clear();
        answer.clear();
        MenuCommands::dispatch(QStringLiteral("WebReportsSaveAs"));
        ASSERT_EQ(asked.size(), 1);
        ASSERT_FALSE(asked.first().nameFilters.isEmpty());
        if (c.remembered.compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(asked.first().nameFilters.first(), webPages);
        }
    }
}

TEST_F(WebSiteCommandsTest, SaveBracketsOffersEachSelectedEntryUntilCancel) {
    QTemporaryDir dir;
    QStringList suggested;
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &request) {
        suggested << request.suggestedName;
        return suggested.size() == 3 ? QString() : dir.filePath(request.suggestedName);
    });
    const QList<EntryClass> &entries = w->document().entries();
    w->ccBracket()->selectEntries({1, 2, 3});
    MenuCommands::enableMenuItems();
    ASSERT_TRUE(FileSaveEntries()->isEnabled());
    MenuCommands::dispatch(QStringLiteral("FileSaveEntries"));
    ASSERT_EQ(suggested.size(), 3);
    EXPECT_EQ(suggested.first(), QStringLiteral("bracket%1.htm").arg(entries.at(1).ID));
    EXPECT_EQ(filesIn(dir.path()).size(), 2);
    QFile bob(dir.filePath(suggested.at(1)));
    ASSERT_TRUE(bob.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(bob.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Bracket: &lt;b&gt;Bob&lt;/b&gt;")));
}

TEST_F(WebSiteCommandsTest, PublishingAndMailUseTheRealPages) {
    QTemporaryDir dir;
    const WebSiteWriter::Result built = w->session().buildSite(dir.path());
    EXPECT_TRUE(built.ok) << built.message.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).contains(QStringLiteral("Bracket.htm")));
    EXPECT_TRUE(opened.isEmpty());

    const EntryClass &ann = w->document().entries().at(1);
    EmailAttachment attachment;
    QString error;
    ASSERT_TRUE(w->session().bracketPage(ann.ID, attachment, error)) << error.toStdString();
    EXPECT_EQ(attachment.fileName, QStringLiteral("bracket%1.htm").arg(ann.ID));
    EXPECT_TRUE(attachment.html.contains("Bracket: Ann"));
    QList<EmailAttachment> standings;
    ASSERT_TRUE(w->session().standingsPages(standings, error));
    ASSERT_FALSE(standings.isEmpty());
    EXPECT_EQ(standings.first().fileName, QStringLiteral("PoolStandings.htm"));
}

namespace {

// Every cell of a report's table, a line per row.
std::string tableText(const std::shared_ptr<DataSourceClass> &table) {
    QStringList rows;
    for (int r = 0; table && r < table->ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->ColumnCount(); ++c)
            cells << table->Cell(r, c);
        rows << cells.join(u'|');
    }
    return rows.join(u'\n').toStdString();
}

std::string fileText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

// A pool opened in the main window, its Reports page refreshing as every
// result is cleared and the pool rescored: once the page has settled, the standings it shows and
// the standings page Build Website writes are those of the cleared pool, as
// its session makes them from scratch.
TEST(WebSiteWindowRoad, ResultsClearedWhileTheReportsPageRefreshesReachThePageAndTheSite) {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    const QString file = dir.filePath(QStringLiteral("Cleared.thl"));
    {
        PoolDocument doc(prompter);
        PoolFixtures::makeRealPool2014(doc, 24, 38); // eight teams left
        PoolFixtures::editSettings(doc, [](FileClass &store) {
            PoolSettings::dontAskForPossibleOutcomes.set(store, true);
            PoolSettings::webDisplayDate.set(store, false);
            PoolSettings::webDisplayTime.set(store, false);
        });
        ASSERT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    }
    const auto clearResults = [](PoolDocument &doc) {
        EntryClass results = doc.entries().at(0);
        results.ZeroPicksArray();
        doc.SetEntry(0, results);
    };

    QPointer<wMainWin> w = wMainWin::Constructor(file, &prompter);
    ASSERT_TRUE(w);
    PoolDocument &doc = w->document();
    ccReports *page = w->cclReports();
    w->GoToPanel(1);
    ASSERT_TRUE(page->isRefreshing());
    clearResults(doc);
    doc.rescore();
    ASSERT_GT(doc.teamsLeft(), 16); // no chances to work out
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isRefreshing(); }, 60000));
    EXPECT_FALSE(doc.reportsStale());
    ReportManager &rc = page->reportManager();
    page->selectReportRow(ReportFixtures::rowOfReport(rc, 0));
    ASSERT_EQ(page->reportView()->model(), rc.tableModel(0));
    QTemporaryDir site;
    page->CreateAllWebReports(false, site.path());

    // The same pool, cleared and refreshed by a session of its own.
    PoolSession fresh(prompter);
    ASSERT_TRUE(fresh.document().OpenFileData(file).opened());
    clearResults(fresh.document());
    fresh.loadReportSet();
    QTemporaryDir freshSite;
    ASSERT_TRUE(fresh.buildSite(freshSite.path()).ok);

    const auto standings = rc.dataSource(0);
    ASSERT_GE(standings->ListCount(), 18); // the main group, and the key row
    for (int r = 0; r < standings->ListCount(); ++r) {
        EXPECT_EQ(standings->Cell(r, 9).toStdString(), "0") << standings->Cell(r, 2).toStdString();
        EXPECT_EQ(standings->Cell(r, 30).toStdString(), "") << "no chances with every team left";
    }
    EXPECT_EQ(tableText(rc.tableModel(0)->table()), tableText(fresh.reportManager().tableModel(0)->table()));
    const std::string written = fileText(QDir(site.path()).filePath(QStringLiteral("PoolStandings.htm")));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, fileText(QDir(freshSite.path()).filePath(QStringLiteral("PoolStandings.htm"))));
    delete w.data();
}

// The pool's What If pages, written while two teams were left, go with the
// first build in the same folder once the final is in: the What If reports
// have nothing left to show and are off the report list. The page list no
// longer names them, and the pages of the other reports stay.
TEST(WebSiteWindowRoad, ARebuildAfterTheFinalRemovesTheWhatIfPages) {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    const QString file = dir.filePath(QStringLiteral("Final.thl"));
    {
        PoolDocument doc(prompter);
        PoolFixtures::makeRealPool2014(doc, 12, 41, 62); // two teams left
        PoolFixtures::editSettings(
            doc, [](FileClass &store) { PoolSettings::dontAskForPossibleOutcomes.set(store, true); });
        ASSERT_EQ(doc.teamsLeft(), 2);
        ASSERT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    }
    QPointer<wMainWin> w = wMainWin::Constructor(file, &prompter);
    ASSERT_TRUE(w);
    PoolDocument &doc = w->document();
    ccReports *page = w->cclReports();
    w->GoToPanel(1);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isRefreshing(); }, 60000));
    QTemporaryDir site;
    const QDir folder(site.path());
    FileDialogs::ScopedAnswerer answerer([&](const FileDialogs::Request &) { return site.path(); });
    DesktopLinks::setOpener([](const QUrl &) { return true; });
    const QStringList whatIfs{QStringLiteral("WhatIf1.htm"), QStringLiteral("WhatIf2.htm"),
                              QStringLiteral("QuickPickWhatIf1.htm"), QStringLiteral("QuickPickWhatIf2.htm")};
    MenuCommands::enableMenuItems();
    MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll"));
    for (const QString &name : whatIfs)
        ASSERT_TRUE(folder.exists(name))
            << name.toStdString() << ": " << filesIn(site.path()).join(u' ').toStdString();

    doc.SetPick(0, 63, PoolFixtures::realResults2014().value(63));
    doc.rescore();
    ASSERT_EQ(doc.teamsLeft(), 1);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isRefreshing(); }, 60000));
    MenuCommands::enableMenuItems();
    ASSERT_TRUE(WebReportsReBuildWebsite()->isEnabled());
    MenuCommands::dispatch(QStringLiteral("WebReportsReBuildWebsite"));
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
    const QStringList files = filesIn(site.path());
    for (const QString &name : whatIfs)
        EXPECT_FALSE(files.contains(name)) << name.toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("PoolStandings.htm")));
    EXPECT_TRUE(files.contains(QStringLiteral("Bracket.htm")));
    const std::string list = fileText(folder.filePath(QStringLiteral(".tallyhouse-site")));
    EXPECT_EQ(list.find("WhatIf"), std::string::npos) << list;
    EXPECT_NE(list.find("PoolStandings.htm"), std::string::npos) << list;
    DesktopLinks::setOpener({});
    delete w.data();
}

namespace {

// Build Website while the automatic updates run against our web server.
class BuildWebsiteWithUpdates : public OurServerSuite {
protected:
    void SetUp() override {
        OurServerSuite::SetUp();
        saved = wMainWin::hooks();
        wMainWin::hooks().newPoolTeams = [] {
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        DesktopLinks::setOpener([](const QUrl &) { return true; });
        w = wMainWin::Constructor(&prompter);
        ASSERT_NE(w, nullptr);
        PoolDocument &doc = w->document();
        // Entrants who pick differently: results reorder the standings.
        SamplePool::addEntrantsWhoPickDifferently(doc, 40);
        doc.changeSettings([this](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false);
            PoolSettings::resultsDbName.set(fc, resultsName);
            PoolSettings::autoUpdateType.set(fc, 1);
            PoolSettings::proxyConnectionType.set(fc, 0); // a direct connection, chosen before
        });
        // The pages' date lines: the same moment for every build.
        w->session().reportManager().clock = [] { return QDateTime(QDate(2014, 3, 21), QTime(23, 5)); };
        page = w->cclReports();
        w->GoToPanel(1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isRefreshing(); }, 30000));
    }
    void TearDown() override {
        BackgroundTask::setHook({});
        delete w.data();
        wMainWin::hooks() = saved;
        DesktopLinks::setOpener({});
        OurServerSuite::TearDown();
    }

    const QString resultsName = QStringLiteral("Build_During_Update");
    ScriptedPrompter prompter;
    wMainWin::Hooks saved;
    QPointer<wMainWin> w;
    ccReports *page = nullptr;
};

} // namespace

// The Test Script's run falls due while Build Website writes the site into
// the web site folder, under its progress window, and downloads results that
// change the standings. The run waits for the build: the folder ends as one
// build of the pool with the results leaves it, and both say so.
TEST_F(BuildWebsiteWithUpdates, AnUpdateDueDuringTheBuildWaitsForIt) {
    storeResults(resultsName, 1);
    PoolDocument &doc = w->document();
    AutoUpdater &updater = w->session().autoUpdater();
    QTemporaryDir site;
    doc.rememberSettings(
        [&site](FileClass &fc) { fc.SetFolderItem(PoolSettings::webSiteFolder.name(), site.path()); });
    FileDialogs::ScopedAnswerer answerer([&site](const FileDialogs::Request &) { return site.path(); });
    QSignalSpy finished(&updater, &AutoUpdater::runFinished);
    QTimer *timer = updater.timerRunAutoUpdate();
    // After each report the build passes here, between two redraws of its
    // progress window, which let the events through: the first time until
    // the Test Script's run is due, then while a download of results runs.
    bool dueInBuild = false;
    int pauses = 0;
    BackgroundTask::setHook([&] {
        if (QThread::currentThread() != timer->thread() || !page->isHidden())
            return;
        if (timer->isActive()) {
            while (timer->remainingTime() > 0)
                QThread::msleep(5);
            dueInBuild = true;
        } else if (w->session().resultsDownload().running() && pauses++ < 20) {
            QThread::msleep(50);
        }
    });
    auto &hooks = AutoUpdateControl::hooks();
    const auto savedHooks = hooks;
    hooks.runWindow = [](wAutoUpdate &) { return int(wAutoUpdate::TestScript); };
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("bAutoUpdate")), Qt::LeftButton);
    hooks = savedHooks;
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("bReportCreateWeb")), Qt::LeftButton);
    BackgroundTask::setHook({});
    EXPECT_TRUE(dueInBuild);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000));
    EXPECT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    EXPECT_EQ(finished.size(), 1);
    ASSERT_EQ(doc.teamsLeft(), 32);

    // One build of the pool as it now stands, into a folder of its own.
    QTemporaryDir twin;
    ASSERT_TRUE(w->session().buildSite(twin.path()).ok);
    FolderContents::expectSame(site.path(), twin.path());
}

// The manager downloads the results and chooses Build Website before they
// arrive. They arrive while the site is written, under its progress window,
// and are stored once the build has ended: the folder holds one build of the
// pool as it was when the build began, and the pool has the results after.
TEST_F(BuildWebsiteWithUpdates, ResultsArrivingDuringTheBuildAreStoredAfterIt) {
    storeResults(resultsName, 1);
    PoolDocument &doc = w->document();
    QTemporaryDir before;
    ASSERT_TRUE(w->session().buildSite(before.path()).ok);
    QTemporaryDir site;
    FileDialogs::ScopedAnswerer answerer([&site](const FileDialogs::Request &) { return site.path(); });
    QSignalSpy arrived(&w->session(), &PoolSession::resultsDownloaded);
    bool arrivedInBuild = false;
    int pauses = 0;
    BackgroundTask::setHook([&] {
        if (QThread::currentThread() != page->thread() || !page->isHidden())
            return;
        // The reply gets time to arrive between two redraws of the progress window.
        if (!w->session().resultsDownload().running())
            arrivedInBuild = true;
        else if (pauses++ < 20)
            QThread::msleep(50);
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsDownloadResults")));
    ASSERT_TRUE(w->session().resultsDownload().running());
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll")));
    BackgroundTask::setHook({});
    EXPECT_FALSE(arrivedInBuild);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
    FolderContents::expectSame(site.path(), before.path());
    ASSERT_TRUE(!arrived.isEmpty() || arrived.wait(30000));
    EXPECT_TRUE(arrived.first().at(0).toBool()) << arrived.first().at(1).toString().toStdString();
    EXPECT_EQ(doc.teamsLeft(), 32);
}
