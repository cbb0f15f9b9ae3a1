// The baselines window offscreen: its settings, Create Baseline, Delete, the
// padding of new entries and the reset, and the two roads that open it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

#include "core/baselines/Baselines.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MenuCommands.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/scoringui/wBaselines.h"
#include "support/ScriptedPrompter.h"

namespace {

// Looks a child up by object name anywhere below the window; when none matches it records a
// non-fatal failure naming it and still returns the null pointer, so the test goes on to its next
// line.
template <typename T> T *child(QWidget &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Each test starts from a fresh document on a new file built from the Teams_2014_Men fixture, with
// three entries added and the document marked saved.
class BaselinesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<PoolDocument>(prompter);
        doc->OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        // The added entries are read back at indexes 1 to 3 throughout; index 0 is never one of
        // them and keeps an empty history when baselines are created.
        for (const char *name : {"Ann", "Bob", "Cy"})
            doc->AddEntry(QLatin1String(name));
        doc->SetSaved(true);
    }
    // Scores are what the entries hold; the window ranks them as they stand.
    void setScores(const QList<double> &scores) {
        // Copies entries 1..n, replaces each score and writes them back at the same indexes in one
        // SetEntries call. For {30, 10, 20} Ann, Bob and Cy score 30, 10 and 20, so the window
        // ranks Ann 1, Cy 2 and Bob 3, the ranks the create test expects.
        QList<EntryClass> list;
        QList<int> indexes;
        for (int i = 0; i < scores.size(); ++i) {
            EntryClass e = doc->entries().at(i + 1);
            e.score = scores.at(i);
            list << e;
            indexes << i + 1;
        }
        doc->SetEntries(indexes, list, PoolDocument::Stale::Nothing);
    }
    // Each call builds a new window on the same document and prompter; it is not shown, yet
    // building it is enough to run the checks that pad or reset histories in the padding test.
    std::unique_ptr<wBaselines> open() { return std::make_unique<wBaselines>(*doc, prompter); }

    // Declared before the document, which is built with it, so it is constructed first and
    // destroyed after the document.
    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(BaselinesWindowTest, FirstOpeningAndTheMovementSettings) {
    auto w = open();
    w->show();
    // With nothing stored, the window opens on tab index 2 with both settings off, the counts
    // field showing its default list but disabled, an empty baseline list and Delete disabled.
    EXPECT_EQ(child<QTabWidget>(*w, "TabPanel1")->currentIndex(), 2);
    auto *movement = child<QCheckBox>(*w, "cbMovement");
    auto *prompt = child<QCheckBox>(*w, "cbPrompt");
    auto *counts = child<QLineEdit>(*w, "efBaselines");
    EXPECT_FALSE(movement->isChecked());
    EXPECT_FALSE(prompt->isChecked());
    EXPECT_EQ(counts->text(), "48,32,24,16,12,8,6,4,2,1");
    EXPECT_FALSE(counts->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*w, "efUP")->text(), wBaselines::kUpDefault);
    EXPECT_EQ(child<QTreeWidget>(*w, "lbBaselines")->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>(*w, "bDelete")->isEnabled());
    EXPECT_TRUE(child<QLabel>(*w, "stMessage")->text().isEmpty());
    EXPECT_TRUE(child<QWidget>(*w, "EditField1")
                    ->property("plainText")
                    .toString()
                    .contains(QStringLiteral("What is the Baselines feature?")));

    // Switching to tab 1 here is what makes the close below store panel index 1.
    child<QTabWidget>(*w, "TabPanel1")->setCurrentIndex(1);
    QTest::mouseClick(movement, Qt::LeftButton);
    // Movement on enables the prompt box; only a checked prompt enables the counts field.
    EXPECT_TRUE(prompt->isEnabled());
    QTest::mouseClick(prompt, Qt::LeftButton);
    EXPECT_TRUE(counts->isEnabled());
    // Only digits and commas reach the counts field; the text is stored at once.
    counts->clear();
    QTest::keyClicks(counts, QStringLiteral("32, 8x,4"));
    // The space and the x are dropped as typed, and the stored value wraps the list in commas, so
    // 32,8,4 is kept as ,32,8,4,.
    EXPECT_EQ(counts->text(), "32,8,4");
    EXPECT_EQ(doc->store().GetString(QStringLiteral("Movement Baseline"), QString()), ",32,8,4,");
    // Movement off clears and disables the prompt and disables the counts; turning it back on does
    // not re-check the prompt, which is why Prompt for Baselines is stored false.
    QTest::mouseClick(movement, Qt::LeftButton);
    EXPECT_FALSE(prompt->isChecked());
    EXPECT_FALSE(prompt->isEnabled());
    EXPECT_FALSE(counts->isEnabled());
    QTest::mouseClick(movement, Qt::LeftButton);
    // Close writes the settings to the store: the current tab index and both check boxes.
    child<QPushButton>(*w, "bClose")->click();
    EXPECT_EQ(doc->store().GetInteger(QStringLiteral("Baselines Window Panel Index"), -1), 1);
    EXPECT_TRUE(doc->store().GetBoolean(QStringLiteral("Show Movement on Standings"), false));
    EXPECT_FALSE(doc->store().GetBoolean(QStringLiteral("Prompt for Baselines"), true));
}

TEST_F(BaselinesWindowTest, TheHelpOpensAtItsBeginning) {
    auto w = open();
    // A small window keeps the help text longer than its area, so a scroll value of 0 shows the
    // view is really at the top rather than having nowhere to scroll.
    w->resize(420, 300);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *tabs = child<QTabWidget>(*w, "TabPanel1");
    auto *help = child<QTextEdit>(*w, "EditField1");
    tabs->setCurrentWidget(help);
    // Laid out: longer than the area shows.
    ASSERT_TRUE(QTest::qWaitFor([help] { return help->verticalScrollBar()->maximum() > 0; }, 5000));
    EXPECT_EQ(help->verticalScrollBar()->value(), 0);
    // The point (4, 4) lies at the top-left of the viewport, so the block found there must be the
    // document's first.
    EXPECT_EQ(help->cursorForPosition(QPoint(4, 4)).block().text(), help->document()->firstBlock().text());
}

TEST_F(BaselinesWindowTest, CreateAndDeleteBaselines) {
    setScores({30, 10, 20});
    auto w = open();
    auto *add = child<QPushButton>(*w, "bAdd");
    auto *list = child<QTreeWidget>(*w, "lbBaselines");
    // Read from the window itself, so the expected prompt text and row label follow whatever count
    // it reports.
    const int left = w->teamsLeft();

    // No: nothing taken, but "Don't prompt me any more" is kept.
    prompter.queueAnswer(Prompter::kCancel);
    // Cancel takes no baseline: no row appears and Ann's history still holds only its leading
    // empty element.
    prompter.queueChecked(false);
    add->click();
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("There are %1 teams left in the tournanment. Are you sure you "
                             "want to create a new baseline?")
                  .arg(left));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(doc->entries().at(1).base.size(), 1);

    prompter.queueAnswer(Prompter::kAction);
    // Yes with the box checked appends one row and each entry's rank, Ann 1 and Bob 3, while entry
    // 0 stays {""}; the checked box turns the prompt setting off.
    prompter.queueChecked(true);
    add->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("%1 Teams Left").arg(left));
    EXPECT_EQ(doc->entries().at(1).base, (QStringList{"", "1"}));
    EXPECT_EQ(doc->entries().at(2).base, (QStringList{"", "3"}));
    EXPECT_EQ(doc->entries().at(0).base, (QStringList{""}));
    EXPECT_FALSE(doc->store().GetBoolean(PoolSettings::promptUserBaseline.name(), true));

    // Without the prompt now; Bob climbs to first.
    setScores({30, 40, 20});
    prompter.clear();
    // Bob's 40 now tops 30 and 20, so this baseline records him as 1, and his movement reads [+2],
    // from rank 3 up to rank 1.
    add->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(doc->entries().at(2).base, (QStringList{"", "3", "1"}));
    EXPECT_EQ(doc->entries().at(2).GetMovement().left(4), "[+2]");
    // A third baseline at the same scores, so Bob's history becomes "", "3", "1", "1".
    add->click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(Baselines::storedRows(doc->store()).size(), 3);

    // Rows 0 and 2 selected: Delete asks; No keeps them, Yes removes them.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    auto *remove = child<QPushButton>(*w, "bDelete");
    EXPECT_TRUE(remove->isEnabled());
    prompter.queueAnswer(Prompter::kCancel);
    remove->click();
    EXPECT_EQ(list->topLevelItemCount(), 3);
    prompter.queueAnswer(Prompter::kAction);
    // Removing baselines 0 and 2 drops the matching elements of every history: Bob's "3", "1", "1"
    // keeps only the middle "1", and the stored rows shrink with the list.
    remove->click();
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(doc->entries().at(2).base, (QStringList{"", "1"}));
    EXPECT_EQ(Baselines::storedRows(doc->store()).size(), 1);
}

TEST_F(BaselinesWindowTest, ANewEntryIsPaddedAndDisagreeingHistoriesAskBeforeAReset) {
    // Three entries get two baselines each, the rows named for 64 and 48 teams left.
    ASSERT_TRUE(doc->SetBaselines({{"", "1", "2"}, {"", "2", "3"}, {"", "3", "1"}},
                                  {Baselines::rowText(64), Baselines::rowText(48)}));
    const int dan = doc->AddEntry(QStringLiteral("Dan"));
    setScores({30, 10, 20, 25});
    {
        auto w = open();
        // Dan, added after the baselines, had no history; opening pads it without asking to two
        // values, both 2, Dan's rank with 25 among 30, 10, 20, 25, while Ann's values stay as set.
        EXPECT_TRUE(prompter.shown().isEmpty());
        EXPECT_EQ(child<QTreeWidget>(*w, "lbBaselines")->topLevelItemCount(), 2);
        EXPECT_EQ(doc->entries().at(dan).base, (QStringList{"", "2", "2"}));
        EXPECT_EQ(doc->entries().at(1).base, (QStringList{"", "1", "2"}));
    }

    // An entry with more baselines than the list names: Keep changes nothing.
    QList<QStringList> histories = Baselines::histories(doc->entries());
    // A third value on Ann's history gives three baselines against two row names, a disagreement
    // the window asks about as it opens.
    histories[0].append(QStringLiteral("7"));
    ASSERT_TRUE(doc->SetBaselines(histories, {Baselines::rowText(64), Baselines::rowText(48)}));
    prompter.queueAnswer(Prompter::kCancel);
    {
        auto w = open();
        EXPECT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(doc->entries().at(1).base.size(), 4);
        EXPECT_TRUE(child<QLabel>(*w, "stMessage")->text().isEmpty());
    }
    prompter.queueAnswer(Prompter::kAction);
    // Action on that question resets: every history back to {""}, no rows listed or stored, and
    // the reset message shown.
    auto w = open();
    EXPECT_EQ(child<QLabel>(*w, "stMessage")->text(), Baselines::kResetMessage);
    EXPECT_EQ(child<QTreeWidget>(*w, "lbBaselines")->topLevelItemCount(), 0);
    for (int i = 1; i < doc->entries().size(); ++i)
        EXPECT_EQ(doc->entries().at(i).base, (QStringList{""}));
    EXPECT_TRUE(Baselines::storedRows(doc->store()).isEmpty());
}

TEST(BaselinesWindowRoads, TheMenuCommandAndTheBaselinesCheckOpenTheWindow) {
    ScriptedPrompter prompter;
    wMainWin *window = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men"));
    ASSERT_NE(window, nullptr);
    PoolDocument &doc = window->document();
    doc.AddEntry(QStringLiteral("Ann"));
    doc.SetSaved(true);

    int shown = 0;
    bool toReports = false;
    // No modal loop runs: the hook replaces exec, counting each opening and either closing the
    // window or pressing PushButton1, then returning the window's result code to the opener.
    wBaselines::showHook() = [&](wBaselines &w) {
        ++shown;
        if (toReports)
            child<QPushButton>(w, "PushButton1")->click();
        else
            w.close();
        return w.result();
    };
    EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("ToolsBaselines")));
    EXPECT_EQ(shown, 1);
    // Even a window closed at once leaves the document unsaved.
    EXPECT_FALSE(doc.isSaved());

    toReports = true;
    MenuCommands::dispatch(QStringLiteral("ToolsBaselines"));
    EXPECT_EQ(shown, 2);
    // PushButton1 ends with the main window's ppWindow stack on page 1.
    EXPECT_EQ(window->findChild<QStackedWidget *>(QStringLiteral("ppWindow"))->currentIndex(), 1);
    toReports = false;

    // The baselines check: asked for, The Results shown, 64 teams left listed.
    doc.changeSettings([](FileClass &s) {
        s.SetBoolean(QStringLiteral("Prompt for Baselines"), true);
        s.SetString(QStringLiteral("Movement Baseline"), QStringLiteral(",64,"));
    });
    doc.setShowsKey(true);
    EXPECT_TRUE(doc.Check_Baselines());
    // Check_Baselines returns before the window opens; QTRY_COMPARE spins the event loop until the
    // queued opening has run.
    EXPECT_EQ(shown, 2); // opened once the current work has ended
    QTRY_COMPARE(shown, 3);
    // The hook that runs the window modally is put back so this one, which captures locals of this
    // test, is not left behind.
    wBaselines::showHook() = [](wBaselines &w) { return w.exec(); };
    doc.SetSaved(true);
    delete window;
}

} // namespace
