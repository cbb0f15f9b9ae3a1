/*
 * GoogleTest cases that drive a shown ccBracketControl panel over a PoolDocument with a
 * ScriptedPrompter, using real mouse and key events. The fixture replaces the panel's
 * ask-with-checkbox hook, records each question and answers from two flags. open() must run before
 * the list or panel helpers, since they use the panel it creates. The cases cover slot placement
 * with and without the First Four, adding and deleting entries, the completeness prompt, locking,
 * and the don't-count pick colour.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/Menu.h"
#include "bracket/BracketEditorModel.h"
#include "bracket/BracketLayout.h"
#include "bracket/CanvasClass.h"
#include "bracket/ccBracketControl.h"
#include "mainwindow/PoolDocument.h"
#include "model/EntryClass.h"
#include "store/TallyhouseGlobals.h"
#include "support/ScriptedPrompter.h"
#include "../mainwindow/PoolFixtures.h"

namespace {

// The setting the panel reads for First Four targets; ",,," names none, so it gives the layout
// without First Four slots.
const QString kFirstFourKey = QStringLiteral("First Four Next Team Indexes");

class BracketPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The menu is a shared instance, so the lock item is cleared before each test to keep an
        // earlier test's lock from carrying over.
        Menu::instance()->item(QStringLiteral("BracketsLockBrackets"))->setChecked(false);
        // No dialog appears: the hook records "message|box", writes tickDontCheck into the
        // checkbox and returns answerComplete as the answer.
        ccBracketControl::hooks().askWithCheckBox = [this](QWidget *, const QString &message, const QString &box,
                                                           bool &checked) {
            asked.append(message + u'|' + box);
            checked = tickDontCheck;
            return answerComplete;
        };
    }
    void TearDown() override { panel.reset(); }

    // The First Four text is written after OpenNewFile and before Initialize, so the panel is
    // built with the test's value rather than the new file's. The panel is shown and exposed, so
    // geometry and clicks are real.
    void open(const QString &teams, const QString &firstFour)
    {
        doc.OpenNewFile(PoolFixtures::teamsText(teams));
        doc.fc.SetString(kFirstFourKey, firstFour);
        panel = std::make_unique<ccBracketControl>();
        panel->resize(967, 724);
        panel->Initialize(doc, panel.get());
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    QTreeWidget *list() const { return panel->eLb(); }
    // Clicks the centre of the row's rectangle in viewport coordinates. An ASSERT failure here
    // returns only from this helper.
    void clickRow(int row)
    {
        QTreeWidgetItem *item = list()->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QRect rect = list()->visualItemRect(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Column 2 holds the entry name; -1 when no row matches, and clickRow(-1) then fails its
    // null-item check.
    int rowNamed(const QString &name) const
    {
        for (int row = 0; row < list()->topLevelItemCount(); ++row)
            if (list()->topLevelItem(row)->text(2) == name)
                return row;
        return -1;
    }
    void addEntryNamed(const QString &name)
    {
        QTest::mouseClick(panel->bAddEntry(), Qt::LeftButton);
        // Focus may arrive after the click returns, so the helper waits for it. Then the default
        // "New Entry" must be selected, so the typed name replaces it.
        ASSERT_TRUE(panel->efName()->hasFocus() || QTest::qWaitFor([this] { return panel->efName()->hasFocus(); }));
        EXPECT_EQ(panel->efName()->selectedText(), QStringLiteral("New Entry"));
        QTest::keyClicks(panel->efName(), name);
    }

    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    std::unique_ptr<ccBracketControl> panel;
    QStringList asked;
    // The hook's return value: true chooses to complete the bracket.
    bool answerComplete = false;
    // The value the hook writes into the "Don't check brackets anymore" box.
    bool tickDontCheck = false;
};

TEST_F(BracketPageTest, SlotsArePlacedAsTheLayoutTablesSay)
{
    struct Case
    {
        const char *teams;
        const char *firstFour;
        bool onTop;
    };
    // Case one has no First Four; cases two and three have it, with the First Four on top and
    // below.
    for (const Case &c : {Case{"Teams_2014_Men", ",,,", true}, Case{"Teams_2014_Men_FF", "18,34,38,42", true},
                          Case{"Teams_2014_Men_FF", "18,34,38,42", false}}) {
        doc.fc.SetBoolean(QStringLiteral("Display First Four on Top"), c.onTop);
        open(QLatin1String(c.teams), QLatin1String(c.firstFour));
        // With the First Four below, the setting is written again after open and the names are
        // redrawn under that layout.
        if (!c.onTop) {
            doc.fc.SetBoolean(QStringLiteral("Display First Four on Top"), false);
            panel->DrawTeamNames();
        }
        const bool ff = QLatin1String(c.firstFour) != QLatin1String(",,,");
        const QList<QPoint> expected = BracketLayout::slotPositions(
            BracketLayout::choose(ff, c.onTop), BracketLayout::halfOffset(ff, c.onTop), c.onTop);
        // expected is indexed by slot number, so slots 1 to 135 read positions 1 to 135. Each slot
        // must sit on the background canvas at 95x16.
        for (int n = 1; n <= 135; ++n) {
            CanvasClass *slot = panel->bTeam(n);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->parentWidget(), panel->cBackground());
            EXPECT_EQ(slot->pos(), expected.at(n)) << c.firstFour << " slot " << n;
            // In the panel the canvas starts at x 150.
            EXPECT_EQ(slot->mapTo(panel.get(), QPoint(0, 0)), expected.at(n) + QPoint(150, 0));
            EXPECT_EQ(slot->size(), QSize(95, 16));
            // For example, slot 130 is hidden in the first case and shown in the other two.
            EXPECT_EQ(slot->isVisible(), n <= 127 || ff) << n;
        }
        EXPECT_EQ(panel->bTeam(1)->text(), doc.poolTeams.at(1).name);
        EXPECT_EQ(panel->stRegion(0)->text(), doc.regionName.at(0));
        EXPECT_FALSE(panel->TransparentPict().isNull());
        EXPECT_FALSE(panel->grab().isNull());
        panel.reset();
    }
}

TEST_F(BracketPageTest, AddSelectTypeDeleteAndKeepEditing)
{
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (0)"));
    addEntryNamed(QStringLiteral("Ann"));
    addEntryNamed(QStringLiteral("Bob"));
    addEntryNamed(QStringLiteral("Cy"));
    // Position 0 is The Results, so three added entries give four pool entries, and Bob's number
    // column reads 2.
    ASSERT_EQ(doc.poolEntries.size(), 4);
    EXPECT_EQ(doc.poolEntries.at(1).name, QStringLiteral("Ann"));
    EXPECT_EQ(doc.poolEntries.at(3).name, QStringLiteral("Cy"));
    EXPECT_EQ(list()->topLevelItem(rowNamed(QStringLiteral("Bob")))->text(1), QStringLiteral("2"));
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (3)"));

    // Select Ann's and Cy's rows and delete them.
    doc.fc.SetBoolean(QStringLiteral("Verify Brackets"), false);
    // Bracket checking is off, so changing the selection here raises no completeness prompt.
    clickRow(rowNamed(QStringLiteral("Ann")));
    EXPECT_EQ(panel->currentIndex(), 1);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list()->visualItemRect(list()->topLevelItem(rowNamed(QStringLiteral("Cy")))).center());
    // The queued answer confirms the delete question that the button asks.
    prompter.queueAnswer(Prompter::kAction);
    QTest::mouseClick(panel->bDeleteEntry(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Are you sure you want to delete the selected entries?"));
    ASSERT_EQ(doc.poolEntries.size(), 2);
    EXPECT_EQ(doc.poolEntries.at(1).name, QStringLiteral("Bob"));
    EXPECT_EQ(panel->currentIndex(), -1);
    EXPECT_FALSE(panel->cBackground()->isEnabled());
    EXPECT_EQ(list()->topLevelItemCount(), 2);

    // Nothing typed or clicked now reaches an entry.
    panel->efName()->setText(QStringLiteral("Ghost"));
    // With no current entry, a model click on game 1 changes neither Bob nor The Results.
    panel->model().click(1, false);
    EXPECT_EQ(doc.poolEntries.at(1).name, QStringLiteral("Bob"));
    EXPECT_EQ(doc.poolEntries.at(1).picks(1), 0);
    EXPECT_EQ(doc.poolEntries.at(0).picks(1), 0);

    // Selecting Bob's row edits Bob.
    clickRow(rowNamed(QStringLiteral("Bob")));
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_TRUE(panel->cBackground()->isEnabled());
    panel->efName()->setFocus();
    panel->efName()->selectAll();
    QTest::keyClicks(panel->efName(), QStringLiteral("Bobby"));
    EXPECT_EQ(doc.poolEntries.at(1).name, QStringLiteral("Bobby"));
    EXPECT_EQ(list()->topLevelItem(1)->text(2), QStringLiteral("Bobby"));
    // Clicking slot 1 picks team 1 for game 1, and the pick shows in slot 65.
    QTest::mouseClick(panel->bTeam(1), Qt::LeftButton);
    EXPECT_EQ(doc.poolEntries.at(1).picks(1), 1);
    EXPECT_EQ(panel->bTeam(65)->text(), doc.poolTeams.at(1).name);
    // A Ctrl-click clears, as Alt-click does; the help tag says so.
    QTest::mouseClick(panel->bTeam(65), Qt::LeftButton, Qt::ControlModifier);
    // A Ctrl-click on the advanced slot clears game 1's pick; the help tag stays empty until help
    // tags are turned on.
    EXPECT_EQ(doc.poolEntries.at(1).picks(1), 0);
    EXPECT_TRUE(panel->bTeam(65)->toolTip().isEmpty());
    panel->ToggleHelpTags(true);
    EXPECT_TRUE(panel->bTeam(65)->toolTip().contains(QStringLiteral("Ctrl-click")));
    // The edits leave the document unsaved.
    EXPECT_FALSE(doc.Saved);
}

TEST_F(BracketPageTest, TheCompletenessPromptAndDontCheckBracketsAnymore)
{
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    addEntryNamed(QStringLiteral("Ann"));
    addEntryNamed(QStringLiteral("Bob"));
    // Bob is incomplete: choosing to complete it keeps Bob shown and selected.
    answerComplete = true;
    // Leaving Bob's incomplete bracket asks once; answering to complete it keeps Bob current and
    // as the only selection.
    clickRow(rowNamed(QStringLiteral("Ann")));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), QStringLiteral("This Bracket is not complete. Would you like to complete it?|"
                                            "Don't check brackets anymore"));
    EXPECT_EQ(panel->currentIndex(), 2);
    EXPECT_EQ(panel->selectedEntries(), QList<int>{2});
    // "No" with the box ticked moves on and turns the check off.
    answerComplete = false;
    tickDontCheck = true;
    // Answering no with the box ticked moves to Ann and stores Verify Brackets as false, so going
    // back to Bob asks nothing.
    clickRow(rowNamed(QStringLiteral("Ann")));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_FALSE(doc.fc.GetBoolean(QStringLiteral("Verify Brackets"), true));
    clickRow(rowNamed(QStringLiteral("Bob")));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(panel->currentIndex(), 2);
    // Leaving The Results never asks.
    doc.fc.SetBoolean(QStringLiteral("Verify Brackets"), true);
    // Row 0 is The Results: leaving Bob for it asks once more, and theKey is true while The
    // Results is current.
    clickRow(0);
    EXPECT_EQ(asked.size(), 3); // leaving Bob
    // theKey is a program-wide flag that follows whether The Results is the current row.
    EXPECT_TRUE(TallyhouseGlobals::theKey);
    clickRow(rowNamed(QStringLiteral("Ann")));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(TallyhouseGlobals::theKey);
}

TEST_F(BracketPageTest, LockedBracketsDisableEntrantsButNotTheResults)
{
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    doc.fc.SetBoolean(QStringLiteral("Verify Brackets"), false);
    addEntryNamed(QStringLiteral("Ann"));
    // Locking sets Lock_Entries, disables the current entrant's canvas and makes its team slots
    // refuse a contextual menu.
    panel->_BracketsLockBrackets_Action();
    EXPECT_TRUE(doc.fc.GetBoolean(QStringLiteral("Lock_Entries"), false));
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_FALSE(panel->cBackground()->isEnabled());
    QMenu menu;
    EXPECT_FALSE(panel->cTeam_ConstructContextualMenu(65, menu));
    // The Results stays editable while locked; after the second toggle unlocks, Ann's canvas is
    // enabled again.
    clickRow(0);
    EXPECT_TRUE(panel->cBackground()->isEnabled());
    EXPECT_TRUE(panel->cTeam_ConstructContextualMenu(65, menu));
    panel->_BracketsLockBrackets_Action();
    clickRow(1);
    EXPECT_TRUE(panel->cBackground()->isEnabled());
}

TEST_F(BracketPageTest, APickThatDoesNotCountIsPaintedInItsColour)
{
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    addEntryNamed(QStringLiteral("Ann"));
    QTest::mouseClick(panel->bTeam(1), Qt::LeftButton);
    const auto hasColour = [this](const QColor &colour) {
        const QImage image = panel->bTeam(65)->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    // The slot is scanned pixel by pixel for the exact colour, so it must be absent before the
    // pick is marked.
    const RgbColor c = TallyhouseGlobals::kDontCountPickColor;
    const QColor dontCount(c.red, c.green, c.blue);
    EXPECT_FALSE(hasColour(dontCount));
    EXPECT_TRUE(panel->cTeam_ContextualMenuAction(65, QStringLiteral("Don't Count Pick")));
    // Marking the pick stores it negated in picksArray; picks() still reads the team through its
    // absolute value.
    EXPECT_EQ(doc.poolEntries.at(1).picksArray.at(1), -1);
    EXPECT_TRUE(hasColour(dontCount));
}

} // namespace
