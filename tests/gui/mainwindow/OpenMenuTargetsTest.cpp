// A command chosen from a menu acts on what was chosen when the menu was
// open, and one that shows a bracket of its own keeps it shown. One table of menus, offscreen, against our
// web server: the menu bar's menus and a bracket slot's context menu are opened as the manager opens them, an
// automatic update stores results while the menu is open, and then the item is chosen with the keyboard.
// While the menu is open the page goes on showing the entrant; once the command has acted, the page shows The
// Results the update stored.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "gui/bracket/CanvasClass.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mainwindow/UpdatesBesideDialogs.h"
#include "gui/platform/FileDialogs.h"
#include "support/SamplePool.h"

namespace {

class OpenMenuTargetsTest;

struct MenuRow {
    const char *name;
    // The menu bar's menu (its object name), or nullptr for the context menu
    // of slot 65, which shows the pick of game 1.
    const char *menu;
    const char *item;
    // The entries selected (the page shows the first) before the menu opens.
    QStringList selected;
    void (*check)(OpenMenuTargetsTest &t);
};

void PrintTo(const MenuRow &row, std::ostream *os) {
    *os << row.name;
}

// The window of UpdatesBesideDialogs with four entrants, and a menu's item
// chosen while an update stores results.
class MenuBesideAnUpdate : public UpdatesBesideDialogs {
public:
    // The names of the brackets in the exported file.
    QStringList exported() const {
        ScriptedPrompter quiet;
        const ThCrypt::ReadResult read = ThCrypt::DecryptFile(exportFile(), quiet);
        EXPECT_EQ(read.status, ThCrypt::ReadResult::Status::Text);
        FileClass store(read.text, nullptr);
        QList<EntryClass> back;
        EXPECT_TRUE(PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), back));
        QStringList names;
        for (const EntryClass &e : back)
            names << e.name;
        return names;
    }
    QString exportFile() const { return QDir(files.path()).filePath(QStringLiteral("Chosen.thl")); }
    QString status() const { return w->findChild<QLabel *>(QStringLiteral("socket_status"))->text(); }

    // The Results as the update stored it.
    QList<qint32> storedResults;

    // Selects row.selected (the page shows the first), opens row's menu as
    // the manager opens it, lets an automatic update store results while it
    // is open (the page stays as it was), and chooses the item with the
    // keyboard.
    void chooseWhileAnUpdateStoresResults(const MenuRow &row) {
        QList<int> chosen;
        for (const QString &name : row.selected)
            chosen << indexOf(name);
        page().selectEntries(chosen);
        const int shown = chosen.first();
        ASSERT_EQ(page().currentIndex(), shown);

        bool ran = false;
        bool stayed = false;
        bool chose = false;
        const auto poll = std::make_unique<QTimer>();
        poll->setInterval(10);
        QObject::connect(poll.get(), &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll->stop();
            ran = runFallsDue();
            storedResults = doc().entries().at(0).picksArray;
            stayed = page().currentIndex() == shown && page().selectedEntries() == chosen &&
                     QApplication::activePopupWidget() == menu;
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String(row.item) && action->isEnabled()) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    chose = true;
                }
            if (!chose)
                menu->close();
        });
        poll->start();

        if (row.menu) {
            // A click on the menu's title in the menu bar.
            QMenuBar *bar = w->menuBar();
            QAction *title = nullptr;
            for (QAction *action : bar->actions())
                if (action->menu() && action->menu()->objectName() == QLatin1String(row.menu))
                    title = action;
            ASSERT_NE(title, nullptr);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        } else {
            // The context menu of the entrant's pick of game 1.
            CanvasClass *slot = page().bTeam(65);
            ASSERT_FALSE(slot->text().isEmpty());
            const QPoint at = slot->rect().center();
            QCoreApplication::postEvent(
                slot, new QContextMenuEvent(QContextMenuEvent::Mouse, at, slot->mapToGlobal(at)));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !poll->isActive(); }, 60000));
        EXPECT_TRUE(ran);
        EXPECT_EQ(storedResults.mid(1, 32).count(0), 0) << "the update stored the first round's results";
        EXPECT_TRUE(stayed) << "the page changed while the menu was open";
        EXPECT_TRUE(chose) << row.item;
    }

protected:
    void SetUp() override {
        UpdatesBesideDialogs::SetUp();
        SamplePool::addEntrantsWhoPickDifferently(doc(), 4); // "Entrant 0" to "Entrant 3"
        page().PopulateListbox();
    }
};

class OpenMenuTargetsTest : public MenuBesideAnUpdate, public ::testing::WithParamInterface<MenuRow> {};

using T = OpenMenuTargetsTest;

const MenuRow kRows[] = {
    {"BracketsMenuClearPicks",
     "UntitledMenu8",
     "Clear Picks",
     {QStringLiteral("Entrant 1")},
     [](T &t) {
         EXPECT_EQ(T::picksMade(t.entry("Entrant 1")), 0);
         EXPECT_EQ(T::picksMade(t.entry("Entrant 2")), 32);
         EXPECT_EQ(t.doc().entries().at(0).picksArray, t.storedResults);
         EXPECT_EQ(t.doc().teamsLeft(), 32);
         EXPECT_EQ(t.status().toStdString(), "Results are up-to-date");
     }},
    {"FileMenuExportSelectedBrackets",
     "FileMenu",
     "Export Selected Brackets...",
     {QStringLiteral("Entrant 0"), QStringLiteral("Entrant 2"), QStringLiteral("Entrant 3")},
     [](T &t) {
         EXPECT_EQ(t.exported().join(QStringLiteral(", ")).toStdString(),
                   "The Results, Entrant 0, Entrant 2, Entrant 3");
     }},
    {"SlotMenuClearPick",
     nullptr,
     "Clear Pick",
     {QStringLiteral("Entrant 1")},
     [](T &t) {
         const EntryClass &e = t.entry("Entrant 1");
         EXPECT_EQ(e.picksArray.at(1), 0);
         EXPECT_EQ(T::picksMade(e), 31);
         EXPECT_EQ(t.doc().entries().at(0).picksArray, t.storedResults);
     }},
    {"SlotMenuDontCountPick",
     nullptr,
     "Don't Count Pick",
     {QStringLiteral("Entrant 1")},
     [](T &t) {
         const EntryClass &e = t.entry("Entrant 1");
         EXPECT_EQ(e.picksArray.at(1), -1);
         EXPECT_EQ(T::picksMade(e), 32);
         EXPECT_EQ(t.doc().entries().at(0).picksArray, t.storedResults);
     }},
};

// Commands that show a bracket of their own: it stays shown, with the
// keyboard in its name field, and The Results the update stored stay as they are.
class OwnBracketMenuTest : public OpenMenuTargetsTest {};

const MenuRow kOwnBracketRows[] = {
    {"BracketsMenuNewBracket",
     "UntitledMenu8",
     "New Bracket",
     {QStringLiteral("Entrant 1")},
     [](T &t) { EXPECT_EQ(t.doc().entries().at(t.page().currentIndex()).name, "Zed Typed"); }},
    {"BracketsMenuDuplicateBracket",
     "UntitledMenu8",
     "Duplicate Bracket",
     {QStringLiteral("Entrant 1")},
     [](T &t) {
         const EntryClass &made = t.doc().entries().at(t.page().currentIndex());
         EXPECT_TRUE(made.name.endsWith(QLatin1String("Zed Typed"))) << made.name.toStdString();
         EXPECT_EQ(made.picksArray, t.entry("Entrant 1").picksArray);
     }},
};

} // namespace

TEST_P(OwnBracketMenuTest, ACommandThatShowsItsOwnBracketKeepsIt) {
    const MenuRow &row = GetParam();
    ASSERT_TRUE(w->isVisible());
    const qsizetype before = doc().entries().size();
    // The manager works in the window: it has the keyboard.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->isActiveWindow(); }, 10000));
    chooseWhileAnUpdateStoresResults(row);
    ASSERT_FALSE(HasFatalFailure());
    // What the menu's closing queued has run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(doc().entries().size(), before + 1);
    const int made = page().currentIndex();
    EXPECT_NE(made, 0) << "The Results replaced the bracket the command showed";
    EXPECT_NE(made, indexOf(QStringLiteral("Entrant 1")));
    EXPECT_EQ(page().selectedEntries(), QList<int>{made});
    // The window has the keyboard again once the menu has gone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->isActiveWindow(); }, 10000));
    ASSERT_TRUE(page().efName()->hasFocus());
    QTest::keyClicks(nullptr, QStringLiteral("Zed Typed")); // to whatever has the keyboard focus
    EXPECT_EQ(doc().entries().at(0).name, "The Results");
    EXPECT_EQ(doc().entries().at(0).picksArray, storedResults);
    EXPECT_EQ(doc().teamsLeft(), 32);
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Menus, OwnBracketMenuTest, ::testing::ValuesIn(kOwnBracketRows),
                         [](const ::testing::TestParamInfo<MenuRow> &info) {
                             return std::string(info.param.name);
                         });

TEST_P(OpenMenuTargetsTest, ActsOnWhatWasChosenWhileTheMenuWasOpen) {
    const MenuRow &row = GetParam();
    ASSERT_TRUE(w->isVisible());
    const FileDialogs::ScopedAnswerer answerer([this](const FileDialogs::Request &request) {
        return request.objectName == QLatin1String("ExportBracketsDialog") ? exportFile() : QString();
    });
    chooseWhileAnUpdateStoresResults(row);
    ASSERT_FALSE(HasFatalFailure());
    // The page shows The Results once the command has acted.
    EXPECT_TRUE(QTest::qWaitFor([this] { return page().currentIndex() == 0; }, 10000));
    EXPECT_EQ(page().selectedEntries(), QList<int>{0});
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Menus, OpenMenuTargetsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<MenuRow> &info) {
                             return std::string(info.param.name);
                         });

namespace {

// Commands that show another page, or no bracket of their own, chosen from a
// menu open while an update stores results over The Results or an entrant
// shown with its correct and wrong marks.
struct PageRow {
    const char *name;
    const char *menu;
    const char *item;
    const char *shown; // the entry the page shows when the menu opens
    bool marks;        // the correct and wrong marks are on
};

void PrintTo(const PageRow &row, std::ostream *os) {
    *os << row.name;
}

class PageMenuTest : public MenuBesideAnUpdate, public ::testing::WithParamInterface<PageRow> {
public:
    // What the slots of the first round's winners draw: team and mark.
    QList<QPair<qint32, int>> drawnWinners() const {
        QList<QPair<qint32, int>> drawn;
        for (int game = 1; game <= 32; ++game)
            drawn.append({page().bTeam(64 + game)->GetTeamID(), page().bTeam(64 + game)->pickState()});
        return drawn;
    }
};

const PageRow kPageRows[] = {
    {"ViewMenuGoToReportsOverTheResults", "ViewMenu", "Go to Reports", "The Results", false},
    {"ViewMenuPoolManagerOverAnEntrantsMarks", "ViewMenu", "Pool Manager/Email", "Entrant 1", true},
    {"ViewMenuGoToBracketsOverAnEntrantsMarks", "ViewMenu", "Go to Brackets", "Entrant 1", true},
    {"BracketsMenuImportBracketsOverTheResults", "UntitledMenu8", "Import Brackets", "The Results", false},
};

} // namespace

// Back on the bracket page, it shows The Results the update stored, drawn
// from the pool as a fresh look at it draws them.
TEST_P(PageMenuTest, TheBracketPageShowsTheStoredResultsAfterward) {
    const PageRow &row = GetParam();
    ASSERT_TRUE(w->isVisible());
    doc().changeSettings(
        [&row](FileClass &fc) { PoolSettings::guiBktCorrectAndIncorrect.set(fc, row.marks); });
    chooseWhileAnUpdateStoresResults(
        MenuRow{row.name, row.menu, row.item, {QString::fromLatin1(row.shown)}, nullptr});
    ASSERT_FALSE(HasFatalFailure());
    // What the menu's closing queued has run; then the manager goes back to the brackets.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("ShowBrackets")));
    EXPECT_EQ(page().currentIndex(), 0);
    EXPECT_EQ(page().selectedEntries(), QList<int>{0});
    const QList<QPair<qint32, int>> drawn = drawnWinners();
    QList<qint32> drawnTeams;
    QList<qint32> storedTeams;
    for (int game = 1; game <= 32; ++game) {
        drawnTeams << qAbs(drawn.at(game - 1).first);
        storedTeams << qAbs(storedResults.at(game));
    }
    EXPECT_EQ(drawnTeams, storedTeams) << "the winners of the first round";
    page().GotoEntry(page().currentIndex());
    EXPECT_EQ(drawnWinners(), drawn) << "the page drew what was stored before the update";
    EXPECT_EQ(doc().entries().at(0).picksArray, storedResults);
}

INSTANTIATE_TEST_SUITE_P(Menus, PageMenuTest, ::testing::ValuesIn(kPageRows),
                         [](const ::testing::TestParamInfo<PageRow> &info) {
                             return std::string(info.param.name);
                         });
