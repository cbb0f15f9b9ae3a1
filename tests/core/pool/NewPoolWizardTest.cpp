/*
 * Tests NewPoolWizard, which sets up a PoolDocument. Constructing the wizard writes the default
 * entry field names into the pool's store at once, while the multiline flags are stored only by
 * SaveSettings. Next and Back move across seven pages, and selectTeamList picks one of the shipped
 * team lists, whose text startTeams returns. SaveSettings, Cancel, chooseFile and closeRequest set
 * the outcome, and createPool builds the pool only for a finished run. Each document gets a
 * ScriptedPrompter, so its messages can be read back rather than shown.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/exchange/PoolTeamsText.h"
#include "core/pool/NewPoolWizard.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "support/ScriptedPrompter.h"

namespace {

using Outcome = NewPoolWizard::Outcome;

class NewPoolWizardTest : public ::testing::Test {
protected:
    // Returns "<absent>" for a missing key, which tells a key never written apart from one written
    // empty.
    QString stored(const QString &key) const {
        return doc.store().GetString(key, QStringLiteral("<absent>"));
    }

    // Declared before doc, which is built from it.
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
};

// The default list is the 2014 men's field. Finishing at once stores the default multiline flags,
// and createPool makes a pool holding only The Results, unsaved and with no file.
TEST_F(NewPoolWizardTest, FinishAtOnceGivesTheDefaultsAndTheCurrentMensField) {
    NewPoolWizard wizard(doc);
    EXPECT_EQ(wizard.outcome(), Outcome::Running);
    const QStringList names{QStringLiteral("Display Name"), QStringLiteral("Email"),
                            QStringLiteral("First Name"),   QStringLiteral("Last Name"),
                            QStringLiteral("Phone"),        QStringLiteral("Address"),
                            QStringLiteral("Smack")};
    // The names are in the pool before anything is shown; the flags only at Finish.
    for (int i = 0; i < NewPoolWizard::kFields; ++i) {
        EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(i)), names[i]);
        EXPECT_EQ(stored(NewPoolWizard::multilineKey(i)), QStringLiteral("<absent>"));
    }
    EXPECT_EQ(wizard.startTeams(), Resources::text(QStringLiteral("Teams_2014_Men.tms")));

    wizard.SaveSettings();
    EXPECT_EQ(wizard.outcome(), Outcome::NewPool);
    // Only Address and Smack default to several lines. Each GetBoolean default is the opposite of
    // the expected value, so a missing key fails the check.
    const bool multi[] = {false, false, false, false, false, true, true};
    for (int i = 0; i < NewPoolWizard::kFields; ++i)
        EXPECT_EQ(doc.store().GetBoolean(NewPoolWizard::multilineKey(i), !multi[i]), multi[i]) << i;

    ASSERT_TRUE(wizard.createPool());
    // A valid team list gives no message.
    EXPECT_TRUE(prompter.shown().isEmpty());
    ASSERT_EQ(doc.entries().size(), 1);
    EXPECT_EQ(doc.teams().value(1).name, QStringLiteral("Virginia"));
    EXPECT_FALSE(doc.isSaved());
    EXPECT_TRUE(doc.filePath().isEmpty());
    // The names survive the new pool's own set-up.
    EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(6)), QStringLiteral("Smack"));
}

TEST_F(NewPoolWizardTest, NextAndBackWalkTheSevenPagesWithTheirButtons) {
    NewPoolWizard wizard(doc);
    struct Step {
        char move; // 'N' next, 'B' back
        int page;
        bool back, next;
    };
    // Back on page 0 stays on page 0 and Next on page 6 stays on page 6. Back is off only on page
    // 0, and Next is off only on page 6.
    const Step steps[] = {{'B', 0, false, true}, {'N', 1, true, true},  {'N', 2, true, true},
                          {'N', 3, true, true},  {'N', 4, true, true},  {'N', 5, true, true},
                          {'N', 6, true, false}, {'N', 6, true, false}, {'B', 5, true, true},
                          {'B', 4, true, true}};
    EXPECT_FALSE(wizard.canGoBack());
    for (const Step &step : steps) {
        // The conditional is used only for the call it makes.
        step.move == 'N' ? wizard.Next() : wizard.Back();
        EXPECT_EQ(wizard.page(), step.page);
        EXPECT_EQ(wizard.canGoBack(), step.back) << step.page;
        EXPECT_EQ(wizard.canGoNext(), step.next) << step.page;
    }
    // Moving between pages neither stores nor ends anything.
    EXPECT_EQ(wizard.outcome(), Outcome::Running);
}

// Field 3 is stored as typed and field 0 may be emptied, but field 1 keeps "Email" whatever is
// typed. Field 7 is outside the seven fields and stores nothing.
TEST_F(NewPoolWizardTest, FieldNamesAreStoredAsTypedAndOnlyTheEditableOnesChange) {
    NewPoolWizard wizard(doc);
    wizard.setFieldName(3, QStringLiteral("Surname"));
    EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(3)), QStringLiteral("Surname"));
    wizard.setFieldName(0, QString());
    EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(0)), QString());
    wizard.setFieldName(1, QStringLiteral("Mail"));
    EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(1)), QStringLiteral("Email"));
    wizard.setFieldName(7, QStringLiteral("nowhere"));
    EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(7)), QStringLiteral("<absent>"));

    // The boxes of fields 0 and 1 are hidden and always store False.
    wizard.setMultiline(0, true);
    wizard.setMultiline(1, true);
    wizard.setMultiline(2, true);
    // Field 6 unticked stores False; field 5, untouched, keeps its default True.
    wizard.setMultiline(6, false);
    wizard.SaveSettings();
    const bool multi[] = {false, false, true, false, false, true, false};
    for (int i = 0; i < NewPoolWizard::kFields; ++i)
        EXPECT_EQ(doc.store().GetBoolean(NewPoolWizard::multilineKey(i), !multi[i]), multi[i]) << i;
}

TEST_F(NewPoolWizardTest, EveryShippedTeamListMakesAPoolOfItsField) {
    // Spot checks of the shipped table of 21 lists: the caption of row 1, the resource of row 15
    // and the caption of the last row.
    ASSERT_EQ(NewPoolWizard::teamLists().size(), 21);
    EXPECT_EQ(NewPoolWizard::teamLists().at(1).caption, QStringLiteral("2014 Teams - Men (with First Four)"));
    EXPECT_EQ(NewPoolWizard::teamLists().at(15).resource, QStringLiteral("Teams_2011_Women.tms"));
    EXPECT_EQ(NewPoolWizard::teamLists().at(20).caption, QStringLiteral("2006 Teams - Men"));
    // Each row must give non-empty text, create its pool without any message and yield at least 65
    // teams.
    for (int row = 0; row < NewPoolWizard::teamLists().size(); ++row) {
        ScriptedPrompter quiet;
        PoolDocument pool(quiet);
        NewPoolWizard wizard(pool);
        wizard.selectTeamList(row);
        const QString &text = wizard.startTeams();
        ASSERT_FALSE(text.isEmpty()) << row;
        wizard.SaveSettings();
        ASSERT_TRUE(wizard.createPool());
        EXPECT_TRUE(quiet.shown().isEmpty()) << row << quiet.lastMessage().toStdString();
        ASSERT_GE(pool.teams().size(), 65) << row;
        // The first team of the list is the pool's first team.
        const QString firstTeam = text.section(u'\n', 6, 6).section(u'\t', 0, 0);
        // The seventh line of the list text, up to its first tab and trimmed, is the name of the
        // pool's team 1.
        EXPECT_EQ(pool.teams().at(1).name, firstTeam.trimmed()) << row;
    }
}

TEST_F(NewPoolWizardTest, OnlyTheLastTeamListChosenCounts) {
    NewPoolWizard wizard(doc);
    wizard.selectTeamList(3);
    wizard.selectTeamList(17);
    // A row outside the table is ignored, so row 17, the 2009 men's list, stays chosen.
    wizard.selectTeamList(99); // no such row
    EXPECT_EQ(wizard.teamRow(), 17);
    EXPECT_EQ(wizard.startTeams(), Resources::text(QStringLiteral("Teams_2009_Men.tms")));
}

TEST_F(NewPoolWizardTest, OutcomesOfTheRun) {
    struct Case {
        const char *name;
        std::function<void(NewPoolWizard &)> run;
        Outcome outcome;
        bool userCancelled, completed, openExisting, mayClose;
    };
    // Choosing a file ends the run as OpenFile, but an empty path, as from a cancelled dialog,
    // leaves the run going. The last case does nothing before the close request.
    const Case cases[] = {
        {"finish", [](NewPoolWizard &w) { w.SaveSettings(); }, Outcome::NewPool, false, true, false, true},
        {"cancel", [](NewPoolWizard &w) { w.Cancel(); }, Outcome::Cancelled, true, false, false, false},
        {"file chosen", [](NewPoolWizard &w) { w.chooseFile(QStringLiteral("/pools/Office.thl")); },
         Outcome::OpenFile, false, true, true, true},
        {"file dialog cancelled", [](NewPoolWizard &w) { w.chooseFile(QString()); }, Outcome::Running, false,
         false, false, false},
        {"close box before the end", [](NewPoolWizard &) {}, Outcome::Running, false, false, false, false},
    };
    for (const Case &c : cases) {
        ScriptedPrompter quiet;
        PoolDocument pool(quiet);
        NewPoolWizard wizard(pool);
        c.run(wizard);
        EXPECT_EQ(wizard.outcome(), c.outcome) << c.name;
        EXPECT_EQ(wizard.UserCancelled(), c.userCancelled) << c.name;
        EXPECT_EQ(wizard.WizardCompleted(), c.completed) << c.name;
        EXPECT_EQ(wizard.OpenExistingFile(), c.openExisting) << c.name;
        // A close request goes ahead only once the run is complete; before,
        // it ends the run as cancelled.
        EXPECT_EQ(wizard.closeRequest(), c.mayClose) << c.name;
        // After closeRequest, the run counts as cancelled exactly when the close was refused:
        // finish and file chosen stay uncancelled.
        EXPECT_EQ(wizard.UserCancelled(), !c.mayClose) << c.name;
        if (!c.mayClose) {
            EXPECT_EQ(wizard.outcome(), Outcome::Cancelled) << c.name;
        }
        // Both OpenFile and Cancelled leave the document without entries, because only createPool
        // on a NewPool outcome opens one.
        if (wizard.outcome() != Outcome::NewPool) {
            // Only a finished wizard makes the pool.
            EXPECT_FALSE(wizard.createPool()) << c.name;
            EXPECT_TRUE(pool.entries().isEmpty()) << c.name;
        }
    }
}

TEST_F(NewPoolWizardTest, AFailureOfAPanelAtFinishLeavesTheRunOpen) {
    NewPoolWizard wizard(doc);
    // SaveSettings runs the panel callback, and its exception passes through, leaving the run in
    // Running.
    EXPECT_THROW(wizard.SaveSettings([] { throw std::runtime_error("panel"); }), std::runtime_error);
    EXPECT_FALSE(wizard.WizardCompleted());
    EXPECT_EQ(wizard.outcome(), Outcome::Running);
    // Finish again, once the panel stores.
    bool stored = false;
    // A second Finish whose panel stores completes the run.
    wizard.SaveSettings([&stored] { stored = true; });
    EXPECT_TRUE(stored);
    EXPECT_EQ(wizard.outcome(), Outcome::NewPool);
}

TEST_F(NewPoolWizardTest, AMissingTeamListIsRefusedByTheNewPoolWithItsMessage) {
    NewPoolWizard wizard(doc);
    {
        QTemporaryDir empty;
        Resources::setFolderOverride(empty.path());
        wizard.selectTeamList(2);
        Resources::setFolderOverride(QString());
    }
    // The text was read when the list was chosen, so it is still empty with the normal folder
    // back.
    EXPECT_TRUE(wizard.startTeams().isEmpty());
    wizard.SaveSettings();
    // createPool still succeeds, while the document reports the invalid team list through the
    // prompter.
    EXPECT_TRUE(wizard.createPool());
    EXPECT_EQ(prompter.lastMessage(), PoolTeamsText::kNotValidMessage);
    // The pool still opens, with The Results and the names chosen.
    EXPECT_EQ(doc.entries().size(), 1);
    EXPECT_EQ(stored(NewPoolWizard::fieldNameKey(2)), QStringLiteral("First Name"));
}

} // namespace
