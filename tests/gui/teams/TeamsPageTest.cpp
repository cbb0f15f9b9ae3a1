// The Teams page, its First Four setup and the team and region editors, offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

#include "core/model/ModelGlobals.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "gui/app/MenuCommands.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/prefs/wPrefsWin.h"
#include "gui/teams/TeamEditors.h"
#include "gui/teams/ccTeamsPage.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

// Looks a widget up by object name. A missing one records a failure that names it, and the test
// goes on.
template <typename T> T *child(QWidget &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Collects the text of every column of top-level row r; r must be a valid row.
QStringList row(QTreeWidget *list, int r) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << list->topLevelItem(r)->text(c);
    return cells;
}

// Types a text key by key, characters beyond ASCII too.
void type(QWidget *field, const QString &text) {
    // Each character is sent as a key event with key code 0 and the character as its text, so
    // characters without a Qt key, such as U+201D, reach the field.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

TEST(TeamEditors, KeysAndButtons) {
    wEditTeam team;
    team.show();
    // Straight double quotes are dropped from the team name; the curly quote stays.
    type(team.efTeam(), QStringLiteral("St \"Mary\u201ds\""));
    EXPECT_EQ(team.efTeam()->text(), QStringLiteral("St Mary\u201ds"));
    // The abbreviation keeps the leading quote and stops at 10 characters: "\"ABCDEFGHI".
    QTest::keyClicks(team.efAbbr(), QStringLiteral("\"ABCDEFGHIJKL"));
    EXPECT_EQ(team.efAbbr()->text(), "\"ABCDEFGHI");
    // The seed field takes any text, quote and letter included.
    QTest::keyClicks(team.efSeed(), QStringLiteral("1\"2x"));
    EXPECT_EQ(team.efSeed()->text(), "1\"2x");
    // Of "2a5-7" the wins field ends holding "25".
    QTest::keyClicks(team.efRecordW(), QStringLiteral("2a5-7"));
    EXPECT_EQ(team.efRecordW()->text(), "25");
    // The losses field keeps the dot.
    QTest::keyClicks(team.efRecordL(), QStringLiteral("1."));
    EXPECT_EQ(team.efRecordL()->text(), "1.");
    QTest::keyClick(team.efTeam(), Qt::Key_Escape);
    EXPECT_EQ(team.result(), QDialog::Rejected);

    wEditTeam again;
    again.show();
    // Return accepts the editor even with nothing typed.
    QTest::keyClick(again.efTeam(), Qt::Key_Return);
    EXPECT_EQ(again.result(), QDialog::Accepted);

    wRegion region;
    region.show();
    // Unlike the team name, the region name keeps straight quotes.
    QTest::keyClicks(region.efRegion(), QStringLiteral("\"East\""));
    EXPECT_EQ(region.efRegion()->text(), "\"East\"");
    // An emptied region name is still accepted with Enter.
    region.efRegion()->clear();
    QTest::keyClick(region.efRegion(), Qt::Key_Enter);
    EXPECT_EQ(region.result(), QDialog::Accepted);
    wRegion cancelled;
    cancelled.show();
    cancelled.bCancel()->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

class TeamsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<PoolDocument>(prompter);
        doc->OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF")));
        // Targets 18, 34, 38 and 42: team 65 won its play-in game and game 9.
        const int ann = doc->AddEntry(QStringLiteral("Ann"));
        // Entry 0 and Ann's entry both get the same three picks, so both are rewritten later.
        for (int index : {0, ann}) {
            doc->SetPick(index, 64, 65);
            doc->SetPick(index, 9, 65);
            doc->SetPick(index, 65, 66);
        }
        // Marking the pool saved lets later isSaved checks show whether the page changed it.
        doc->SetSaved(true);
        page = std::make_unique<ccTeamsPage>(*doc, prompter);
        page->show();
        regions = child<QListWidget>(*page, "lbRegion");
        teams = child<QTreeWidget>(*page, "lbEditTeams");
    }
    // Puts the editors back to modal exec, so the hooks set by one test don't reach the next.
    void TearDown() override {
        TeamEditors::showHook() = [](QDialog &d) { return d.exec(); };
    }

    void selectTeam(int r) {
        teams->clearSelection();
        teams->topLevelItem(r)->setSelected(true);
    }
    void doubleClickTeam(int r) {
        selectTeam(r);
        // The double click is emitted as a signal directly; no mouse event is simulated.
        emit teams->itemDoubleClicked(teams->topLevelItem(r), 0);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
    std::unique_ptr<ccTeamsPage> page;
    QListWidget *regions = nullptr;
    QTreeWidget *teams = nullptr;
};

TEST_F(TeamsPageTest, RegionsTeamsAndTheEditors) {
    // Four regions plus a "First Four" row. Nothing is selected yet, so no teams are listed.
    ASSERT_EQ(regions->count(), 5);
    EXPECT_EQ(regions->item(4)->text(), "First Four");
    EXPECT_EQ(regions->currentRow(), -1);
    EXPECT_EQ(teams->topLevelItemCount(), 0);
    EXPECT_EQ(child<QLabel>(*page, "stRegion1")->text(), "South");
    EXPECT_FALSE(page->teamsDidChange());

    // Row r lists the 16 teams from 16*r+1. For row 2 that is team 33 at the top and team 48 at
    // the bottom.
    regions->setCurrentRow(2);
    ASSERT_EQ(teams->topLevelItemCount(), 16);
    EXPECT_EQ(row(teams, 0).at(1), doc->teams().at(33).name);
    EXPECT_EQ(row(teams, 15).at(1), doc->teams().at(48).name);
    regions->setCurrentRow(4);
    EXPECT_EQ(teams->topLevelItemCount(), 4);

    // A team edited: the record splits at its first "-" and joins with "-".
    regions->setCurrentRow(0);
    // A copy, taken before the edit, to compare the name and abbreviation with afterwards.
    const TeamClass virginia = doc->teams().at(1);
    TeamEditors::showHook() = [](QDialog &d) {
        auto &editor = static_cast<wEditTeam &>(d);
        EXPECT_EQ(editor.efSeed()->text(), "1");
        EXPECT_EQ(editor.efRecordW()->text(), "28");
        EXPECT_EQ(editor.efRecordL()->text(), "6");
        editor.efRecordW()->setText(QStringLiteral("29"));
        // The seed "abc" shows as "0" in the row below.
        editor.efSeed()->setText(QStringLiteral("abc"));
        editor.efTeam()->setText(QStringLiteral("UVA"));
        editor.bOK()->click();
        return d.result();
    };
    doubleClickTeam(0);
    // The wins and losses join as "29-6"; the abbreviation is left as it was.
    EXPECT_EQ(row(teams, 0), (QStringList{"0", "UVA", "29-6", virginia.abbr}));
    EXPECT_TRUE(teams->topLevelItem(0)->isSelected());
    EXPECT_TRUE(page->teamsDidChange());
    EXPECT_EQ(doc->teams().at(1).name, virginia.name); // the pool waits for OK

    // Cancel discards the cleared record and the new name, so row 1 still shows team 2's name.
    TeamEditors::showHook() = [](QDialog &d) {
        auto &editor = static_cast<wEditTeam &>(d);
        editor.efRecordW()->clear();
        editor.efRecordL()->clear();
        editor.efTeam()->setText(QStringLiteral("changed"));
        editor.bCancel()->click();
        return d.result();
    };
    doubleClickTeam(1);
    EXPECT_EQ(row(teams, 1).at(1), doc->teams().at(2).name);

    // Region 1 renamed: its row and its label in the match-ups.
    TeamEditors::showHook() = [](QDialog &d) {
        auto &editor = static_cast<wRegion &>(d);
        EXPECT_EQ(editor.efRegion()->text(), "South");
        editor.efRegion()->setText(QStringLiteral("Dixie"));
        editor.bOK()->click();
        return d.result();
    };
    regions->setCurrentRow(1);
    // The region editor opens on the current row's double click and renames both the row and the
    // stRegion1 label.
    emit regions->itemDoubleClicked(regions->item(1));
    EXPECT_EQ(regions->item(1)->text(), "Dixie");
    EXPECT_EQ(child<QLabel>(*page, "stRegion1")->text(), "Dixie");

    EXPECT_FALSE(page->SavePreferences()); // no play-in game moved
    EXPECT_EQ(doc->teams().at(1).name, "UVA");
    EXPECT_EQ(doc->teams().at(1).record, "29-6");
    EXPECT_EQ(doc->regionNames().at(1), "Dixie");
    // Region index 4 keeps its stored name "FINAL FOUR", unlike the "First Four" row shown in the
    // list.
    EXPECT_EQ(doc->regionNames().at(4), "FINAL FOUR");
    EXPECT_FALSE(doc->isSaved());
    // The edits leave the entries' picks alone.
    EXPECT_EQ(doc->entries().at(1).picks(64), 65);

    // "Update Results" is stored at once.
    child<QCheckBox>(*page, "cbUpdateScores")->click();
    // The setting is checked right after the click, before any SavePreferences call.
    EXPECT_TRUE(doc->store().GetBoolean(QStringLiteral("Update The Results"), false));
}

TEST_F(TeamsPageTest, MovingAPlayInGameAsksAndRewritesThePicks) {
    regions->setCurrentRow(4);
    auto *popup = child<QComboBox>(*page, "pmOpponentsForFF");
    EXPECT_FALSE(popup->isEnabled());
    selectTeam(0);
    EXPECT_TRUE(popup->isEnabled());
    // The popup holds 68 items, one header row per region before its teams: index 7 is team 7, the
    // South header is at 17 and index 19 is team 18.
    ASSERT_EQ(popup->count(), 68);
    EXPECT_EQ(popup->currentIndex(), 19); // team 18 in the second region
    EXPECT_EQ(popup->itemText(17), "---- South ----");
    EXPECT_TRUE(page->teamsDidChange());

    // Team 7 chosen: asked first, since the pool has entries; Cancel keeps team 18.
    prompter.queueAnswer(Prompter::kCancel);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the page's
    // handler.
    popup->setCurrentIndex(7);
    emit popup->activated(7);
    EXPECT_EQ(prompter.lastMessage(), "The picks of this First Four game will be changed in ALL entries");
    // After Cancel the popup returns to team 18 and the targets are unchanged.
    EXPECT_EQ(popup->currentIndex(), 19);
    EXPECT_EQ(page->firstFourTargets(), "18,34,38,42");
    prompter.queueAnswer(Prompter::kAction);
    popup->setCurrentIndex(7);
    emit popup->activated(7);
    EXPECT_EQ(page->firstFourTargets(), "7,34,38,42");

    // True now, because a play-in game's target moved.
    EXPECT_TRUE(page->SavePreferences());
    // In both entries game 64's pick is cleared, and game 9's pick moves from team 65 to team 18.
    // Game 65 keeps team 66.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(doc->entries().at(i).picks(64), 0);
        EXPECT_EQ(doc->entries().at(i).picks(9), 18);
        EXPECT_EQ(doc->entries().at(i).picks(65), 66);
    }
    EXPECT_EQ(doc->store().GetString(QStringLiteral("First Four Next Team Indexes"), QString()),
              "7,34,38,42");
}

TEST_F(TeamsPageTest, TurningTheFirstFourOffAsksFirst) {
    QList<bool> scoringStates;
    // Records every value the page signals, so the test can check that Cancel reports only the
    // first, on, state.
    QObject::connect(page.get(), &ccTeamsPage::firstFourStateChanged,
                     [&scoringStates](bool on) { scoringStates << on; });
    auto *firstFour = child<QCheckBox>(*page, "cbFirstFour");
    ASSERT_TRUE(firstFour->isChecked());
    prompter.queueAnswer(Prompter::kCancel);
    firstFour->click();
    EXPECT_EQ(prompter.lastMessage(), "The First Four games will be removed from ALL entries");
    EXPECT_EQ(prompter.shown().last().explanation,
              "This change is permanent so be sure this is really what you want to do.");
    EXPECT_EQ(prompter.shown().last().actionCaption, "Proceed");
    // With Cancel the box stays checked, the First Four row stays and the display box stays
    // enabled.
    EXPECT_TRUE(firstFour->isChecked());
    EXPECT_EQ(regions->count(), 5);
    EXPECT_EQ(page->firstFourTargets(), "18,34,38,42");
    EXPECT_TRUE(child<QCheckBox>(*page, "cbDisplayFirstFour")->isEnabled());
    EXPECT_EQ(scoringStates, QList<bool>{true});

    // The First Four row is selected first, so the test can check that removing it leaves no row
    // selected.
    regions->setCurrentRow(4);
    firstFour->click(); // Proceed
    EXPECT_FALSE(firstFour->isChecked());
    EXPECT_EQ(regions->count(), 4);
    EXPECT_EQ(regions->currentRow(), -1);
    // With no First Four the four targets are empty, joined as ",,,".
    EXPECT_EQ(page->firstFourTargets(), ",,,");
    EXPECT_FALSE(child<QCheckBox>(*page, "cbDisplayFirstFour")->isEnabled());
    EXPECT_EQ(scoringStates.last(), false);

    // On OK the extra teams' picks go to the teams of their old targets.
    EXPECT_FALSE(page->SavePreferences());
    // Team 65's picks go to its old target 18, and team 66's pick in game 65 goes to its target
    // 34.
    EXPECT_EQ(doc->entries().at(1).picks(64), 18);
    EXPECT_EQ(doc->entries().at(1).picks(9), 18);
    EXPECT_EQ(doc->entries().at(1).picks(65), 34);
    EXPECT_FALSE(TallyhouseGlobals::UsingFirstFour(doc->store()));
}

// The editors as the page runs them: Escape and Cancel change nothing, OK and
// Return keep what was typed.
TEST_F(TeamsPageTest, TheEditorsChangeOnlyWhenAccepted) {
    regions->setCurrentRow(0);
    const QString name = row(teams, 0).at(1);
    // whenShown acts on the editor once it is open, so the page's own modal run handles the key or
    // button.
    whenShown(QStringLiteral("wEditTeam"), [](QWidget *shown) {
        auto *editor = static_cast<wEditTeam *>(shown);
        editor->efTeam()->setText(QStringLiteral("changed"));
        QTest::keyClick(editor->efTeam(), Qt::Key_Escape);
    });
    doubleClickTeam(0);
    EXPECT_EQ(row(teams, 0).at(1), name);
    // Escape keeps both the row and the page's changed flag as they were.
    EXPECT_FALSE(page->teamsDidChange());

    whenShown(QStringLiteral("wEditTeam"), [](QWidget *shown) {
        auto *editor = static_cast<wEditTeam *>(shown);
        editor->efTeam()->setText(QStringLiteral("UVA"));
        QTest::keyClick(editor->efTeam(), Qt::Key_Return);
    });
    doubleClickTeam(0);
    EXPECT_EQ(row(teams, 0).at(1), "UVA");
    EXPECT_TRUE(page->teamsDidChange());

    regions->setCurrentRow(1);
    whenShown(QStringLiteral("wRegion"), [](QWidget *shown) {
        auto *editor = static_cast<wRegion *>(shown);
        editor->efRegion()->setText(QStringLiteral("Dixie"));
        editor->bCancel()->click();
    });
    emit regions->itemDoubleClicked(regions->item(1));
    // Cancel leaves both the region row and its match-up label as "South".
    EXPECT_EQ(regions->item(1)->text(), "South");
    EXPECT_EQ(child<QLabel>(*page, "stRegion1")->text(), "South");
}

TEST(TeamsPageRoad, PreferencesShowsTheTeamsPage) {
    ScriptedPrompter prompter;
    wMainWin *window = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men"));
    ASSERT_NE(window, nullptr);
    PoolDocument &doc = window->document();
    TeamEditors::showHook() = [](QDialog &d) {
        static_cast<wRegion &>(d).efRegion()->setText(QStringLiteral("Northeast"));
        static_cast<wRegion &>(d).bOK()->click();
        return d.result();
    };
    // The preferences hook is saved here and restored after the dispatch, so other tests keep
    // their own.
    const auto shown = wPrefsWin::showHook();
    // The hook renames region 0 through the team editor hook above, then presses OK.
    wPrefsWin::showHook() = [](wPrefsWin &window) {
        auto *regions = window.findChild<QListWidget *>(QStringLiteral("lbRegion"));
        regions->setCurrentRow(0);
        emit regions->itemDoubleClicked(regions->item(0));
        window.findChild<QPushButton *>(QStringLiteral("bOK"))->click();
    };
    prompter.queueAnswer(Prompter::kCancel); // "Ignore" the new pool's empty mail account
    EXPECT_TRUE(MenuCommands::dispatch(QStringLiteral("EditPreferences")));
    wPrefsWin::showHook() = shown;
    TeamEditors::showHook() = [](QDialog &d) { return d.exec(); };
    EXPECT_EQ(doc.regionNames().at(0), "Northeast");
    EXPECT_FALSE(doc.isSaved());
    // The rename changes the pool and marks it unsaved, but leaves its scores current.
    EXPECT_FALSE(doc.scoresStale());
    doc.SetSaved(true);
    delete window;
}

} // namespace
