// The preferences window offscreen: what each page changes reaches the part
// that reads it, OK's checks stop where they should, Cancel keeps what is
// stored at once, and the first-use internet question.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/prefs/PayoutListModel.h"
#include "core/prefs/ProxySettings.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/PrefsToolbar.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/prefs/AppearancePreview.h"
#include "gui/prefs/PayoutLB.h"
#include "gui/prefs/ccHTTPSettings.h"
#include "gui/prefs/ccPrefs.h"
#include "gui/prefs/dHTTP_Settings.h"
#include "gui/prefs/wPrefsWin.h"
#include "gui/reports/ccReports.h"
#include "gui/store/TallyhouseGlobalsGui.h"
#include "support/LayoutChecks.h"
#include "support/ReportFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/ShownStandings.h"
#include "support/WhenShown.h"

namespace {

// When the named control is missing, a non-fatal failure naming it is recorded and null is
// returned. Callers use the result directly.
template <typename T> T *child(QWidget &window, const QString &name) {
    T *found = window.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Each test gets a new pool window built from the 2014 men's team list, a MemoryKeyring as the
// application keyring, and a ScriptedPrompter that answers the window's questions from its queue.
class PrefsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The keyring is set before the window is built and cleared in TearDown only after the
        // window is deleted.
        Keyrings::setApplicationKeyring(&keyring);
        window = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men"));
        ASSERT_NE(window, nullptr);
        doc = &window->document();
        // wPrefsWin's show hook is global, so it is saved here and restored in TearDown.
        saved = wPrefsWin::showHook();
    }
    // An outgoing-mail account that passes OK's e-mail check.
    void storeMailAccount() {
        // Tests that press OK store a complete SMTP account first. This lets OK's e-mail check
        // pass without asking. The first test shows the question that comes otherwise.
        doc->rememberSettings([](FileClass &s) {
            s.SetString(QStringLiteral("SMTP Email Name"), QStringLiteral("Pool Manager"));
            s.SetString(QStringLiteral("SMTP Email Address"), QStringLiteral("pool@example.com"));
            s.SetString(QStringLiteral("SMTP Server"), QStringLiteral("smtp.example.com"));
            s.SetString(QStringLiteral("SMTP Port"), QStringLiteral("25"));
        });
    }
    void TearDown() override {
        // The hook is restored before the window goes, and the keyring is cleared last.
        wPrefsWin::showHook() = saved;
        if (doc)
            doc->SetSaved(true);
        delete window;
        Keyrings::setApplicationKeyring(nullptr);
    }
    // Opens the preferences and lets `drive` work the window; then it closes.
    void open(const std::function<void(wPrefsWin &)> &drive) {
        // The hook takes the place of showing the window. drive runs inside openPreferences, and
        // anything drive leaves open is closed, so by the time open returns OK or Cancel has taken
        // effect. drive is copied because the global hook outlives this call.
        wPrefsWin::showHook() = [drive](wPrefsWin &w) {
            drive(w);
            if (!w.isClosed())
                w.close();
        };
        window->openPreferences();
    }
    // When one of OK's checks fails, the window stays open and drive can carry on. Several tests
    // check isClosed to confirm this.
    static void ok(wPrefsWin &w) { w.bOK()->click(); }
    // Select-all followed by typed keys replaces the field's text the way a user would, so the
    // field's editing handlers run.
    static void setText(wPrefsWin &w, const char *name, const QString &text) {
        QLineEdit *field = child<QLineEdit>(w, QLatin1String(name));
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    const FileClass &store() const { return doc->store(); }

    ScriptedPrompter prompter;
    MemoryKeyring keyring;
    wMainWin *window = nullptr;
    PoolDocument *doc = nullptr;
    std::function<void(wPrefsWin &)> saved;
};

TEST_F(PrefsWindowTest, OkOnAFreshPoolWritesTheListedSettingsAndRescores) {
    // Ann and entry 0 pick team 1 in game 1. Entry 0 holds the results, so Ann has one correct
    // first-round pick.
    const int e = doc->AddEntry(QStringLiteral("Ann"));
    doc->SetPick(e, 1, 1);
    doc->SetPick(0, 1, 1);
    doc->SetSaved(true);
    // The answer is queued for "Incorrect Email Settings": cancel means Ignore, so OK goes on
    // without a mail account.
    prompter.queueAnswer(Prompter::kCancel); // "Ignore" the empty mail account
    open([](wPrefsWin &w) {
        EXPECT_EQ(w.cclPrefs()->currentPage(), 0); // Teams
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("efPoolTitle"))->text(), "Tallyhouse Madness 2014");
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("efPayoutPlaces"))->text(), "5");
        EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("cbMultiline5"))->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("cbPromptPossibles"))->isChecked());
        ok(w);
    });
    // Exactly one question appears, which shows that no other check of OK asked anything.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.lastMessage(), "Incorrect Email Settings");
    EXPECT_FALSE(store().HasKey(QStringLiteral("SMTP Server")));
    EXPECT_EQ(store().GetString(QStringLiteral("Web Pool Title"), QString()), "Tallyhouse Madness 2014");
    EXPECT_EQ(store().GetInteger(QStringLiteral("Payout Places"), 0), 5);
    QList<double> basic;
    store().GetArrayDouble(QStringLiteral("Scoring: Basic"), basic);
    EXPECT_EQ(basic, (QList<double>{0, 5, 10, 20, 30, 40, 50}));
    // The box is ticked, and the stored "Dont Ask" key holds the opposite value.
    EXPECT_FALSE(store().GetBoolean(QStringLiteral("Dont Ask for Possible Outcomes"), true));
    EXPECT_EQ(store().GetString(QStringLiteral("BracketLink Window Popup Dimensions"), QString()),
              "1000,750");
    // OK writes the settings and so marks the pool unsaved. It also rescores: Ann's correct
    // round-1 pick is worth the column's 5.
    EXPECT_FALSE(doc->isSaved());
    EXPECT_FALSE(doc->scoresStale());
    EXPECT_DOUBLE_EQ(doc->entries()[e].score, 5);
}

TEST_F(PrefsWindowTest, ScoringPointsReachTheScoresAndSwitchesSurviveCancel) {
    storeMailAccount();
    const int e = doc->AddEntry(QStringLiteral("Ann"));
    doc->SetPick(e, 1, 1);
    doc->SetPick(0, 1, 1);
    doc->rescore();
    doc->SetSaved(true);
    open([](wPrefsWin &w) {
        w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
        // The round-1 points are changed from 5 to 7. After OK, Ann's one correct pick scores 7.
        setText(w, "efScoring1", QStringLiteral("7"));
        ok(w);
    });
    EXPECT_DOUBLE_EQ(doc->entries()[e].score, 7);

    doc->SetSaved(true);
    open([](wPrefsWin &w) {
        // Ticking the upset box enables its point fields at once.
        child<QCheckBox>(w, QStringLiteral("cbUpsetPoints"))->click();
        EXPECT_TRUE(child<QLineEdit>(w, QStringLiteral("efUpset3"))->isEnabled());
        setText(w, "efScoring1", QStringLiteral("9"));
        w.bCancel()->click();
    });
    // The switch was stored when clicked, even though the window was cancelled. The typed 9 was
    // not stored, and the pool is still marked saved.
    EXPECT_TRUE(store().GetBoolean(QStringLiteral("Using Upset Points"), false)); // stored at once
    QList<double> basic;
    store().GetArrayDouble(QStringLiteral("Scoring: Basic"), basic);
    EXPECT_EQ(basic.value(1), 7); // the typed 9 went with Cancel
    EXPECT_TRUE(doc->isSaved());
}

// Three entrants on three first-round games, two of them upsets (9 over 8,
// 12 over 5), under tables in which each scoring column gives points.
void setUpScoredPool(PoolDocument &doc) {
    // Round columns 1 to 6 are filled. Ticking a switch therefore adds points for any first-round
    // game without further setup.
    doc.changeSettings([](FileClass &s) {
        PoolSettings::scoringSeedXWeights.set(s, {0, 1, 1, 1, 1, 1, 1});
        PoolSettings::scoringEveryUpset.set(s, {0, 3, 3, 3, 3, 3, 3});
        PoolSettings::scoringUpsetSeedDifferential.set(s, {0, 2, 2, 2, 2, 2, 2});
    });
    const struct {
        const char *name;
        qint32 picks[3];
    } entrants[] = {{"Ann", {1, 4, 6}}, {"Bob", {1, 3, 5}}, {"Cy", {2, 4, 6}}};
    for (const auto &entrant : entrants) {
        const int e = doc.AddEntry(QLatin1String(entrant.name));
        for (int g = 1; g <= 3; ++g)
            doc.SetPick(e, g, entrant.picks[g - 1]);
    }
    for (int g = 1; g <= 3; ++g)
        doc.SetPick(0, g, QList<qint32>{1, 4, 6}.at(g - 1));
}

// What the Reports page's standings show of each entrant, by name:
// "name rank score", one entrant after another.
std::string shownStandings(wMainWin &window) {
    ccReports *page = window.cclReports();
    // Leaving and re-entering panel 1 makes the Reports page refresh. The wait then lets that
    // refresh finish before the view is read.
    window.GoToPanel(0);
    window.GoToPanel(1);
    EXPECT_TRUE(QTest::qWaitFor([page] { return !page->isRefreshing(); }, 30000));
    // Row 0 of the report manager is selected, and the caption checks elsewhere show it is Pool
    // Standings.
    page->selectReportRow(ReportFixtures::rowOfReport(page->reportManager(), 0));
    const QAbstractItemModel *model = page->reportView()->model();
    // Columns are found by their header text, so the result does not depend on column order.
    QMap<QString, int> column;
    for (int c = 0; c < model->columnCount(); ++c)
        column.insert(model->headerData(c, Qt::Horizontal).toString(), c);
    // A QMap keeps names in alphabetical order. The string therefore lists Ann, Bob, Cy and The
    // Results in that order, whatever the ranks.
    QMap<QString, QString> shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, column.value(QStringLiteral("Name"))).data().toString();
        shown.insert(name, model->index(row, column.value(QStringLiteral("Rank"))).data().toString() + u' ' +
                               model->index(row, column.value(QStringLiteral("Score"))).data().toString());
    }
    // Returning to panel 0 lets the next call's switch to panel 1 refresh again.
    window.GoToPanel(0);
    QStringList lines;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        lines << it.key() + u' ' + it.value();
    return lines.join(QStringLiteral(", ")).toStdString();
}

// Each scoring switch, ticked or cleared on the scoring page, reaches the
// scores and the standings once OK is pressed, as a rescore gives them; a
// switch ticked and then cancelled stays stored, and what is shown follows it.
TEST_F(PrefsWindowTest, EveryScoringSwitchReachesTheStandings) {
    storeMailAccount();
    setUpScoredPool(*doc);
    // Per game, Ann's three picks: basic 5 each; seed x weights 1, 9, 12;
    // every upset 0, 3, 3; seed difference 0, 2, 14. Bob has game 1, Cy 2 and
    // 3; The Results, unranked, scores what Ann does.
    const struct {
        const char *box;
        bool ok;
        const char *standings;
    } steps[] = {
        // Stored at once and kept by Cancel, with the upset tables as stored.
        {"cbUpsetSeeds", false, "Ann 1 31, Bob 3 5, Cy 2 26, The Results -- 31"},
        {"cbUpsetPoints", true, "Ann 1 37, Bob 3 5, Cy 2 32, The Results -- 37"},
        {"cbScoringSeedXweights", true, "Ann 1 59, Bob 3 6, Cy 2 53, The Results -- 59"},
        {"cbScoringBasic", true, "Ann 1 44, Bob 3 1, Cy 2 43, The Results -- 44"},
        // Cleared, its points are written as zeros too.
        {"cbUpsetPoints", true, "Ann 1 38, Bob 3 1, Cy 2 37, The Results -- 38"},
        {"cbScoringSeedXweights", true, "Ann 1 16, Bob 3 0, Cy 1 16, The Results -- 16"},
        {"cbUpsetSeeds", true, "Ann 1 0, Bob 1 0, Cy 1 0, The Results -- 0"},
        {"cbScoringBasic", true, "Ann 1 15, Bob 3 5, Cy 2 10, The Results -- 15"},
        // Cancel again: the scores are those of the switches stored.
        {"cbScoringSeedXweights", false, "Ann 1 37, Bob 3 6, Cy 2 31, The Results -- 37"},
    };
    ASSERT_EQ(shownStandings(*window), "Ann 1 15, Bob 3 5, Cy 2 10, The Results -- 15");
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.box) + (step.ok ? " OK" : " Cancel"));
        doc->SetSaved(true);
        open([&step](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            child<QCheckBox>(w, QLatin1String(step.box))->click();
            (step.ok ? w.bOK() : w.bCancel())->click();
        });
        // OK marks the pool unsaved. Cancel leaves it saved, even though the clicked switch was
        // stored.
        EXPECT_EQ(doc->isSaved(), !step.ok);
        EXPECT_EQ(shownStandings(*window), step.standings);
        // What a rescore of the pool as stored gives.
        const QList<EntryClass> shown = doc->entries();
        doc->rescore();
        for (int e = 1; e < shown.size(); ++e)
            EXPECT_DOUBLE_EQ(shown.at(e).score, doc->entries().at(e).score) << e;
    }
}

// Waits until the Reports page has caught up with what was changed: once
// control is back in the event loop it starts the refresh it needs.
bool pageSettled(const ccReports &page) {
    // Posted events are delivered first, so the refresh that the change scheduled has already
    // begun when isRefreshing is polled. Without this, the wait could return before that refresh
    // starts.
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&page] { return !page.isRefreshing(); }, 30000);
}

// The standings the Reports page shows follow each scoring switch, ticked in
// the preferences opened over the page and closed with OK or with Cancel (a
// switch is stored at once, so Cancel changes the scores too), without the
// page being left: what it shows is what a rescore of the pool gives.
TEST_F(PrefsWindowTest, TheShownStandingsFollowEachSwitchWhileThePageStays) {
    storeMailAccount();
    setUpScoredPool(*doc);
    ccReports &page = *window->cclReports();
    // The page is shown once, and every round of preferences opens over it without leaving it.
    window->GoToPanel(1);
    ASSERT_TRUE(pageSettled(page));
    page.selectReportRow(ReportFixtures::rowOfReport(page.reportManager(), 0));
    ASSERT_EQ(ShownStandings::read(*page.reportView()->model()), "Ann 1 15, Bob 3 5, Cy 2 10");
    // Each switch on with Cancel, then off with OK; every step changes the
    // figures. OK writes a cleared upset column's points as zeros, so both
    // upset columns are ticked before either OK.
    const struct {
        const char *box;
        bool ok;
        const char *standings;
    } steps[] = {
        {"cbUpsetPoints", false, "Ann 1 21, Bob 3 5, Cy 2 16"},
        {"cbUpsetSeeds", false, "Ann 1 37, Bob 3 5, Cy 2 32"},
        {"cbUpsetPoints", true, "Ann 1 31, Bob 3 5, Cy 2 26"},
        {"cbUpsetSeeds", true, "Ann 1 15, Bob 3 5, Cy 2 10"},
        {"cbScoringBasic", false, "Ann 1 0, Bob 1 0, Cy 1 0"},
        {"cbScoringBasic", true, "Ann 1 15, Bob 3 5, Cy 2 10"},
        {"cbScoringSeedXweights", false, "Ann 1 37, Bob 3 6, Cy 2 31"},
        {"cbScoringSeedXweights", true, "Ann 1 15, Bob 3 5, Cy 2 10"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.box) + (step.ok ? " OK" : " Cancel"));
        open([&step](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            child<QCheckBox>(w, QLatin1String(step.box))->click();
            (step.ok ? w.bOK() : w.bCancel())->click();
        });
        ASSERT_TRUE(pageSettled(page));
        // After every close the main window is still on panel 1 with the standings report
        // selected.
        EXPECT_EQ(window->ppWindow()->currentIndex(), 1);
        EXPECT_EQ(page.stReportName()->text(), QStringLiteral("Pool Standings"));
        const std::string shown = ShownStandings::read(*page.reportView()->model());
        EXPECT_EQ(shown, step.standings);
        // ShownStandings::rescored gives what a fresh rescore of the pool produces. The page must
        // match it.
        EXPECT_EQ(shown, ShownStandings::rescored(*doc));
    }
}

// While the preferences are on screen the page rebuilds nothing under them;
// once they close, with OK or with Cancel, it shows what a rescore gives.
TEST_F(PrefsWindowTest, TheShownStandingsCatchUpOnceThePreferencesClose) {
    storeMailAccount();
    setUpScoredPool(*doc);
    ccReports &page = *window->cclReports();
    window->GoToPanel(1);
    ASSERT_TRUE(pageSettled(page));
    page.selectReportRow(ReportFixtures::rowOfReport(page.reportManager(), 0));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const std::string before = ShownStandings::read(*page.reportView()->model());
        // This hook shows the window itself and drives it while it is exposed. The checks in the
        // hook therefore run while the preferences are really on screen.
        wPrefsWin::showHook() = [&](wPrefsWin &w) {
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            child<QCheckBox>(w, QStringLiteral("cbScoringSeedXweights"))->click();
            // Posted events are flushed so that any refresh the click had queued would already be
            // running when the test checks that none is.
            QCoreApplication::sendPostedEvents();
            EXPECT_FALSE(page.isRefreshing());
            EXPECT_EQ(ShownStandings::read(*page.reportView()->model()), before);
            (ok ? w.bOK() : w.bCancel())->click();
        };
        window->openPreferences();
        ASSERT_TRUE(pageSettled(page));
        const std::string shown = ShownStandings::read(*page.reportView()->model());
        // The standings must have moved once the window closed.
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, ShownStandings::rescored(*doc));
    }
}

TEST_F(PrefsWindowTest, AClearedUpsetColumnShowsZeros) {
    storeMailAccount();
    const struct {
        const char *box;
        const char *field;
    } columns[] = {{"cbUpsetPoints", "efUpset"}, {"cbUpsetSeeds", "efDiffUpset"}};
    for (const auto &column : columns) {
        SCOPED_TRACE(column.box);
        const QString box = QLatin1String(column.box);
        const QString field = QLatin1String(column.field);
        // Points typed into the column and kept.
        open([&](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            child<QCheckBox>(w, box)->click();
            // Rows 1 to 6 receive r+2, so row 3 holds 5. Row 0 is left as it was, yet must read 0
            // after clearing.
            for (int r = 1; r < 7; ++r)
                setText(w, (field + QString::number(r)).toLatin1().constData(), QString::number(r + 2));
            ok(w);
        });
        open([&](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            ASSERT_TRUE(child<QCheckBox>(w, box)->isChecked());
            EXPECT_EQ(child<QLineEdit>(w, field + QStringLiteral("3"))->text(), QStringLiteral("5"));
            // Unticking the column sets every row, 0 through 6, to 0 and disables them at once,
            // without waiting for OK.
            child<QCheckBox>(w, box)->click(); // cleared
            for (int r = 0; r < 7; ++r) {
                QLineEdit *f = child<QLineEdit>(w, field + QString::number(r));
                EXPECT_EQ(f->text(), QStringLiteral("0")) << r;
                EXPECT_FALSE(f->isEnabled()) << r;
            }
            w.bCancel()->click();
        });
    }
}

TEST_F(PrefsWindowTest, FirstPlaceOnlyIsClearedForRulesThatBreakNoTies) {
    storeMailAccount();
    for (int rule = 0; rule < 4; ++rule) {
        SCOPED_TRACE(rule);
        // Before each rule, tiebreaker 2 with First Place set is stored, so every rule starts from
        // a ticked box.
        doc->rememberSettings([](FileClass &s) {
            s.SetInteger(QStringLiteral("Tiebreaker"), 2);
            s.SetBoolean(QStringLiteral("Tiebreaker First Place"), true);
        });
        open([rule](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            QCheckBox *firstPlace = child<QCheckBox>(w, QStringLiteral("cbTieFirstPlace"));
            EXPECT_TRUE(firstPlace->isChecked());
            child<QRadioButton>(w, QStringLiteral("rbTiebreaker%1").arg(rule))->click();
            ok(w);
        });
        // First Place is kept only for rules 2 and 3. The default of !offered means a missing key
        // cannot pass the check.
        const bool offered = rule == 2 || rule == 3;
        EXPECT_EQ(store().GetInteger(QStringLiteral("Tiebreaker"), -1), rule);
        EXPECT_EQ(store().GetBoolean(QStringLiteral("Tiebreaker First Place"), !offered), offered);
        open([offered](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbScoring"));
            QCheckBox *firstPlace = child<QCheckBox>(w, QStringLiteral("cbTieFirstPlace"));
            EXPECT_EQ(firstPlace->isChecked(), offered);
            EXPECT_EQ(firstPlace->isEnabled(), offered);
            w.bCancel()->click();
        });
    }
}

TEST_F(PrefsWindowTest, TheFirstFourSwitchReachesTheScoringRow) {
    open([](wPrefsWin &w) {
        QCheckBox *firstFour = child<QCheckBox>(w, QStringLiteral("cbFirstFour"));
        QLineEdit *row = child<QLineEdit>(w, QStringLiteral("efScoring0"));
        // The switch is turned on first, whatever the new pool's state, so the sequence always
        // starts from on.
        if (!firstFour->isChecked())
            firstFour->click(); // on
        ASSERT_TRUE(firstFour->isChecked());
        // Row 0 is enabled only while the First Four switch is on. Row 1 is unaffected.
        EXPECT_TRUE(row->isEnabled());
        firstFour->click(); // off: the First Four games are scored no more
        EXPECT_FALSE(row->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(w, QStringLiteral("efScoring1"))->isEnabled());
        firstFour->click(); // on again
        EXPECT_TRUE(row->isEnabled());
        w.bCancel()->click();
    });
}

TEST_F(PrefsWindowTest, AppearanceAndPrintingValuesAreStored) {
    storeMailAccount();
    open([](wPrefsWin &w) {
        child<QCheckBox>(w, QStringLiteral("cbVerifyBrackets"))->click();
        QComboBox *themes = child<QComboBox>(w, QStringLiteral("pmThemes"));
        themes->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, because Qt emits it only for a user's choice.
        // The theme is applied only when the signal is emitted by hand.
        emit themes->activated(3); // "Court"
        EXPECT_EQ(child<QComboBox>(w, QStringLiteral("Popup0"))->currentText(), "Silver Red");
        EXPECT_EQ(child<QComboBox>(w, QStringLiteral("Popup1"))->currentText(), "Platinum");
        // The theme sets both picture popups and background state 0. The test then changes the
        // background state to 1.
        EXPECT_EQ(child<QComboBox>(w, QStringLiteral("puBackground_State"))->currentIndex(), 0);
        child<QComboBox>(w, QStringLiteral("puBackground_State"))->setCurrentIndex(1);
        child<QTextEdit>(w, QStringLiteral("efHeaderST"))->setPlainText(QStringLiteral("Spring <Pool>"));
        setText(w, "efReportsHeaderMargin", QStringLiteral("0.75"));
        child<QCheckBox>(w, QStringLiteral("cbDisplayPageNumbers"))->click();
        ok(w);
    });
    EXPECT_FALSE(store().GetBoolean(QStringLiteral("Verify Brackets"), true));
    EXPECT_EQ(store().GetInteger(QStringLiteral("Background Appearance State"), 2), 1);
    EXPECT_DOUBLE_EQ(store().GetDouble(QStringLiteral("Print Header Margin"), 0), 0.75);
    EXPECT_TRUE(store().GetBoolean(QStringLiteral("Display Page Numbers"), false));
    const QString header = store().GetString(QStringLiteral("Reports Header Styled Text"), QString());
    EXPECT_TRUE(header.contains(QLatin1String("Spring <Pool>"))) << header.toStdString();
    // The header is stored as an XML document that still contains the typed text. The footer keeps
    // its default, which contains "Report Footer".
    EXPECT_TRUE(header.startsWith(QLatin1String("<?xml"))) << header.toStdString();
    EXPECT_TRUE(store()
                    .GetString(QStringLiteral("Reports Footer Styled Text"), QString())
                    .contains(QLatin1String("Report Footer")));
}

TEST_F(PrefsWindowTest, ThePreviewShowsTheBackgroundAndSlotPicturesChosen) {
    const auto chooser = ccPrefs::colorChooser();
    // The colour chooser is replaced, so no dialog opens and every choice gives 0x123456.
    ccPrefs::colorChooser() = [](const QColor &, QWidget *) { return QColor(0x12, 0x34, 0x56); };
    open([](wPrefsWin &w) {
        auto *preview = child<AppearancePreview>(w, QStringLiteral("cBack"));
        ASSERT_NE(preview, nullptr);
        // A new pool's background is transparent; its slots show the pictures in use.
        EXPECT_EQ(preview->backdrop(), AppearancePreview::Backdrop::Transparent);
        EXPECT_EQ(preview->teamSlot()->picture(), TallyhouseGlobals::bkt_pic2());

        const QList<QImage> &pictures = TallyhouseGlobals::button_image();
        // At least ten pictures must exist so that indexes 8, 2 and 5 below are in range.
        ASSERT_GE(pictures.size(), 10);
        QComboBox *themes = child<QComboBox>(w, QStringLiteral("pmThemes"));
        themes->setCurrentIndex(3);
        emit themes->activated(3); // "Court": Silver Red, Platinum, Picture
        EXPECT_EQ(preview->emptySlot()->picture(), pictures.at(8));
        EXPECT_EQ(preview->teamSlot()->picture(), pictures.at(2));
        EXPECT_EQ(preview->backdrop(), AppearancePreview::Backdrop::Picture);

        // "Color" shows plain white until a colour is chosen, which shows at once.
        child<QComboBox>(w, QStringLiteral("puBackground_State"))->setCurrentIndex(1);
        EXPECT_EQ(preview->backdrop(), AppearancePreview::Backdrop::Colour);
        EXPECT_EQ(preview->colour(), QColor(Qt::white));
        child<QPushButton>(w, QStringLiteral("bWin_back_color"))->click();
        EXPECT_EQ(preview->colour(), QColor(0x12, 0x34, 0x56));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.cclPrefs()->GoToPanel(QStringLiteral("tbAppearance"));
        // The panel lays the preview out at once; the window's height
        // animation that follows leaves it as it is.
        ASSERT_FALSE(preview->size().isEmpty());
        // A pixel two in from the bottom-right corner is read, away from the preview's slots. It
        // must show the chosen colour.
        const QImage shown = preview->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(0x12, 0x34, 0x56));

        // Here popup index 5 gives picture 5 in the team slot at once, without OK.
        child<QComboBox>(w, QStringLiteral("Popup1"))->setCurrentIndex(5);
        EXPECT_EQ(preview->teamSlot()->picture(), pictures.at(5));
        w.bCancel()->click();
    });
    // An ASSERT failure inside the lambda returns only from the lambda, so this restore still
    // runs.
    ccPrefs::colorChooser() = chooser;
}

TEST_F(PrefsWindowTest, ColoursAreStoredAtOnceAndSurviveCancel) {
    const RgbColor before = TallyhouseGlobals::kCorrectPickColor;
    const auto chooser = ccPrefs::colorChooser();
    ccPrefs::colorChooser() = [](const QColor &, QWidget *) { return QColor(0x12, 0x34, 0x56); };
    open([](wPrefsWin &w) {
        QPushButton *background = child<QPushButton>(w, QStringLiteral("bWin_back_color"));
        // The Select button is enabled only after the background state is set to Color.
        EXPECT_FALSE(background->isEnabled()); // a new pool's background is transparent
        child<QComboBox>(w, QStringLiteral("puBackground_State"))->setCurrentIndex(1);
        EXPECT_TRUE(background->isEnabled());
        background->click();
        child<QPushButton>(w, QStringLiteral("cCorPick"))->click();
        w.bCancel()->click();
    });
    ccPrefs::colorChooser() = chooser;
    EXPECT_EQ(store().GetColor(QStringLiteral("Background Appearance Color"), RgbColor()).rgb(), 0x123456u);
    EXPECT_EQ(store().GetColor(QStringLiteral("kCorrectPickColor"), RgbColor()).rgb(), 0x123456u);
    // The correct-pick colour is also written to a global that outlives the test. It is reset to
    // its earlier value at the end.
    EXPECT_EQ(TallyhouseGlobals::kCorrectPickColor.rgb(), 0x123456u);
    EXPECT_EQ(store().GetInteger(QStringLiteral("Background Appearance State"), 2), 2); // only OK writes it
    // Colours are written at once without marking the pool unsaved.
    EXPECT_TRUE(doc->isSaved());
    TallyhouseGlobals::kCorrectPickColor = before;
}

TEST_F(PrefsWindowTest, FieldNamesRelabelTheBracketPageAndTheReportsBoxes) {
    storeMailAccount();
    open([](wPrefsWin &w) {
        setText(w, "fldInfo0", QStringLiteral("Nickname"));
        setText(w, "fldInfo2", QStringLiteral("Office"));
        // While field 2 is being typed, the Reports include box 0 already shows its name.
        EXPECT_EQ(child<QCheckBox>(w, QStringLiteral("cbIncludeInfo0"))->text(), "Office"); // while typing
        ok(w);
    });
    // After OK, the bracket page's label 0 shows field 0's new name.
    EXPECT_EQ(window->ccBracket()->stFld(0)->text(), "Nickname");
    EXPECT_EQ(store().GetString(QStringLiteral("Entry Field Name 2"), QString()), "Office");
}

TEST_F(PrefsWindowTest, PayoutPlacesResizeTheListAndAreChecked) {
    // Five entries are added to the pool's one entry, entry 0, giving the six checked at the end.
    storeMailAccount();
    for (int i = 0; i < 5; ++i)
        doc->AddEntry(QStringLiteral("E%1").arg(i));
    doc->SetSaved(true);
    open([this](wPrefsWin &w) {
        w.cclPrefs()->GoToPanel(QStringLiteral("tbPayouts"));
        // Setting three places cuts the list to three rows. The total label sums their default
        // percentages to 85.
        setText(w, "efPayoutPlaces", QStringLiteral("3"));
        PayoutListModel *list = w.cclPrefs()->payoutList()->list();
        EXPECT_EQ(list->rowCount(), 3);
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("stTotal"))->text(), "85");
        // A value of 0 is refused. The field is reset to 1 and the window stays open for the next
        // try.
        setText(w, "efPayoutPlaces", QStringLiteral("0"));
        ok(w);
        EXPECT_EQ(prompter.lastMessage(), "Payout Places can not be blank or zero.");
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("efPayoutPlaces"))->text(), "1");
        EXPECT_FALSE(w.isClosed());
        setText(w, "efPayoutPlaces", QStringLiteral("3"));
        const QStringList typed{QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("10")};
        // Column 1 holds each place's percentage. It is set through the model as text, and the
        // total label follows immediately.
        for (int r = 0; r < 3; ++r)
            list->setData(list->index(r, 1), typed.at(r));
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("stTotal"))->text(), "100");
        ok(w);
    });
    // The entry count is unchanged by OK.
    EXPECT_EQ(doc->entries().size(), 6);
    EXPECT_EQ(store().GetInteger(QStringLiteral("Payout Places"), 0), 3);
    QList<double> percentages;
    store().GetArrayDouble(QStringLiteral("Payout Percentages"), percentages);
    EXPECT_EQ(percentages, (QList<double>{60, 30, 10}));
}

TEST_F(PrefsWindowTest, ReportSettingsReachTheNextSave) {
    storeMailAccount();
    QTemporaryDir dir;
    open([](wPrefsWin &w) {
        setText(w, "efPoolTitle", QStringLiteral("Office Pool"));
        child<QCheckBox>(w, QStringLiteral("cbBracketLinks"))->click(); // the size fields open for typing
        child<QCheckBox>(w, QStringLiteral("cbPromptPossibles"))->click();
        child<QComboBox>(w, QStringLiteral("cBoxWebReportExtension"))->setCurrentIndex(1);
        // Only the height is typed, so the stored dimensions keep the default width of 1000.
        setText(w, "efBktWinPopupHeight", QStringLiteral("600"));
        ok(w);
    });
    const QString path = dir.filePath(QStringLiteral("pool.thl"));
    // The settings are saved to a file and read into a separate PoolDocument. This shows that OK's
    // values are written with the pool.
    ASSERT_EQ(doc->SaveFile(path, PoolDocument::WindowState{}), PoolDocument::SaveStatus::Saved);
    PoolDocument reopened(prompter);
    ASSERT_EQ(reopened.OpenFileData(path).status, PoolDocument::OpenStatus::Opened);
    EXPECT_EQ(reopened.store().GetString(QStringLiteral("Web Pool Title"), QString()), "Office Pool");
    EXPECT_TRUE(reopened.store().GetBoolean(QStringLiteral("Dont Ask for Possible Outcomes"), false));
    EXPECT_EQ(reopened.store().GetString(QStringLiteral("Web Reports Extension"), QString()), ".html");
    EXPECT_EQ(reopened.store().GetString(QStringLiteral("BracketLink Window Popup Dimensions"), QString()),
              "1000,600");
}

TEST_F(PrefsWindowTest, BadPopupSizeIsRefusedAndNothingIsWritten) {
    storeMailAccount();
    open([this](wPrefsWin &w) {
        setText(w, "efPoolTitle", QStringLiteral("Changed"));
        child<QCheckBox>(w, QStringLiteral("cbBracketLinks"))->click();
        // A width of 0 is refused after the title has already been typed. Because a check failed,
        // OK writes neither the title nor the width.
        setText(w, "efBktWinPopupWidth", QStringLiteral("0"));
        ok(w);
        EXPECT_TRUE(prompter.lastMessage().startsWith(QStringLiteral("The bracket window size")));
        EXPECT_FALSE(w.isClosed());
    });
    EXPECT_EQ(store().GetString(QStringLiteral("Web Pool Title"), QString()), "Tallyhouse Madness 2014");
    // The pool remains marked saved, since nothing was written.
    EXPECT_TRUE(doc->isSaved());
}

TEST_F(PrefsWindowTest, EmailSettingsFixOrStoreWithThePasswordInTheKeyring) {
    open([this](wPrefsWin &w) {
        setText(w, "efEmailAddress", QStringLiteral("not an address"));
        // The answer is queued for the e-mail question: action means Fix. The window turns to page
        // 7 and stays open.
        prompter.queueAnswer(Prompter::kAction); // Fix
        ok(w);
        EXPECT_EQ(prompter.lastMessage(), "Incorrect Email Settings");
        EXPECT_EQ(w.cclPrefs()->currentPage(), 7);
        EXPECT_FALSE(w.isClosed());
        setText(w, "efEmailName", QStringLiteral("Pool Manager"));
        setText(w, "efEmailAddress", QStringLiteral("pool@example.com"));
        setText(w, "efServer", QStringLiteral("smtp.example.com"));
        setText(w, "efPort", QStringLiteral("587"));
        QCheckBox *auth = child<QCheckBox>(w, QStringLiteral("cbUseAuthentication"));
        // click toggles the box, so it is clicked only when unticked.
        if (!auth->isChecked())
            auth->click();
        setText(w, "usernameFld", QStringLiteral("manager"));
        setText(w, "passwordFld", QStringLiteral("s3cret-word"));
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("passwordFld"))->echoMode(), QLineEdit::Password);
        ok(w);
    });
    EXPECT_EQ(store().GetString(QStringLiteral("SMTP Server"), QString()), "smtp.example.com");
    // Every stored key is read as a string to show that the password went into no key of the pool.
    for (const QString &key : store().Keys())
        EXPECT_FALSE(store().GetString(key, QString()).contains(QLatin1String("s3cret-word")))
            << key.toStdString();
}

TEST_F(PrefsWindowTest, InternetSettingsRefuseAMissingPortAndStoreTheProxy) {
    storeMailAccount();
    open([this](wPrefsWin &w) {
        w.cclPrefs()->GoToPanel(QStringLiteral("TBINTERNET"));
        EXPECT_EQ(w.cclPrefs()->currentPage(), 8);
        // Connection type 1 needs a proxy address and a port, and the port is left empty.
        child<QRadioButton>(w, QStringLiteral("rbConnection1"))->click();
        setText(w, "fldProxy", QStringLiteral("proxy.example"));
        child<QLineEdit>(w, QStringLiteral("fldPort"))->clear();
        // Leaving page 8 first lets the test see OK's failed check turn back to the internet page.
        w.cclPrefs()->setCurrentPage(0);
        ok(w);
        EXPECT_EQ(prompter.lastMessage(), "Internet Settings: Missing Field.");
        EXPECT_EQ(w.cclPrefs()->currentPage(), 8);
        setText(w, "fldPort", QStringLiteral("8080"));
        ok(w);
    });
    EXPECT_EQ(store().GetInteger(PoolSettings::proxyConnectionType.name(), -1), 1);
    EXPECT_EQ(store().GetString(PoolSettings::httpProxyAddress.name(), QString()), "proxy.example");
    EXPECT_EQ(store().GetInteger(PoolSettings::httpProxyPort.name(), 0), 8080);
}

// Page and height are stored even when the window is cancelled, and the pool is still marked
// saved.
TEST_F(PrefsWindowTest, ThePageShownAndTheHeightAreKeptWithThePool) {
    open([](wPrefsWin &w) {
        w.cclPrefs()->toolbar()->tbReports()->trigger();
        EXPECT_EQ(w.cclPrefs()->currentPage(), 5);
        // The window grows to the Reports page's height over a short animation.
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.height() == 510; }, 3000)) << w.height();
        w.cclPrefs()->GoToPanel(QStringLiteral("TBEMAIL"));
        EXPECT_EQ(w.cclPrefs()->currentPage(), 7);
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.height() == 370; }, 3000)) << w.height();
        w.cclPrefs()->toolbar()->tbReports()->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&w] { return w.height() == 510; }, 3000)) << w.height();
        w.bCancel()->click();
    });
    EXPECT_EQ(store().GetInteger(QStringLiteral("Prefs Panel Index"), 0), 5);
    EXPECT_EQ(store().GetInteger(QStringLiteral("Prefs Window Height"), 0), 510);
    EXPECT_TRUE(doc->isSaved());
    open([](wPrefsWin &w) {
        EXPECT_EQ(w.cclPrefs()->currentPage(), 5);
        // On reopening, the stored height applies at once, without animation.
        EXPECT_EQ(w.height(), 510);
    });
}

// Every text, caption and help tag the pages show, control by control.
TEST_F(PrefsWindowTest, ThePagesShowTheirTextsCaptionsAndHelpTags) {
    struct Text {
        const char *control;
        const char *text;
        // "NOTE" stands for the long note text defined below. A null pointer skips the help tag
        // check, and an empty text skips the text check.
        const char *helpTag; // nullptr: none is checked
    };
    const QString note =
        QStringLiteral("NOTE: Fields will be stripped of all carriage returns, tabs and line breaks");
    // Entries are grouped by the page that holds them. Each control is looked up by object name.
    const Text texts[] = {
        // Reports
        {"StaticText1_9", "Web Pool Title:", nullptr},
        {"cbDisplayTitle", "Display on Reports", nullptr},
        {"GroupBox2", "Reports Web Output", nullptr},
        {"cbCompactView", "Final Four Compact Format on Standings", nullptr},
        {"cbTeamsEliminated", "Show Teams Eliminated on Standings", nullptr},
        {"cbMovement", "Show 'Movement' on Standings", nullptr},
        {"cbShowResults", "Show 'The Results' on Standings", nullptr},
        {"cbIncludeUpsetsInTotal", "Include Upset Scoring in Total Score", nullptr},
        {"cbIncludeUpsetsInScores", "Include Upset Scoring in Round Scores", nullptr},
        {"StaticText1_20", "Scoring Format on Standings", nullptr},
        {"cbDisplayDate", "Display Date on Reports", nullptr},
        {"cbDisplayTime", "Display Time on Reports", nullptr},
        {"cbTeamRecords", "Display Team Records", nullptr},
        {"cbPromptPossibles", "Prompt before calculating Possible Outcomes", nullptr},
        {"cbInclDontCountsinPct", "Include Don't Counts in Pick Pct. Calculation", nullptr},
        {"cbIncludeBogusEntires", "Include Bogus Entries on Summary Report", nullptr},
        {"StaticText1_17", "Rows Per Page for Web Reports", nullptr},
        {"cbBracketLinks", "Bracket Links Open in New Window", nullptr},
        {"stBktWinPopupText0", "Dimensions (W x H):", nullptr},
        {"stBktWinPopupText1", "X", nullptr},
        {"cbWebScores", "Show Correct/Incorrect on Brackets", nullptr},
        {"cbBracketType", "Use Javascript for Creating Brackets", nullptr},
        {"cbIncludeEmalLink", "Include Email Link on Brackets", nullptr},
        {"cbIncludeInfo0", "First Name", "NOTE"},
        {"cbIncludeInfo1", "Last Name", "NOTE"},
        {"cbIncludeInfo2", "Phone", "NOTE"},
        {"cbIncludeInfo3", "Address", "NOTE"},
        {"cbIncludeInfo4", "Smack", "NOTE"},
        {"cbBracketHorizontal", "Horizontal (Landscape) Form Layout", nullptr},
        {"StaticText1_48", " (2 regions on the left, 2 on the right)", nullptr},
        {"cbShowFiles", "Show Files After Creating Web Reports", nullptr},
        {"cbCreateXMLFiles", "Create XML Files When Creating Web Reports", nullptr},
        {"StaticText1_29", "Web Reports Extension", nullptr},
        // Payouts
        {"StaticText1_14", "Pool Entry Fee", nullptr},
        {"StaticText1_15", "ZiviRaz Fee", nullptr},
        {"StaticText1_18", "Payout to", nullptr},
        {"StaticText1_19", "places", nullptr},
        {"lbPayoutPct", "", "Double-click on a cell to get into edit mode"},
        {"StaticText1_21", "%", nullptr},
        // Appearance
        {"GroupBox3", "Custom Button Graphics", nullptr},
        {"StaticText1_22", "Blank State", nullptr},
        {"StaticText1_23", "With Team State", nullptr},
        {"StaticText1_25", "Themes", nullptr},
        {"stBackColor", "Background Color", nullptr},
        {"bWin_back_color", "Select ...", nullptr},
        {"cbHelpTags", "Display Help Tags", nullptr},
        {"cbVerifyBrackets", "Verify Brackets are complete", nullptr},
        {"cbGUIvisuals", "Show Incorrect on Brackets (strikethru)", nullptr},
        {"StaticText1_1", "Text Color for \"Correct\" Pick", nullptr},
        {"StaticText1_0", "Text Color for \"Don't Count Pick\"", nullptr},
        // Field Names
        {"sText0", "Modifiable Field Names for Brackets", nullptr},
        {"sText1", "* Required Field", nullptr},
        {"sText2", "*", nullptr},
        {"sText3", "*", nullptr},
        {"cbMultiline2", "Field has multiple lines", nullptr},
        {"cbMultiline6", "Field has multiple lines", nullptr},
        // Printing
        {"StaticText1_32", "Header Margin", nullptr},
        {"StaticText1_33", "From top of printed page", nullptr},
        {"StaticText1_13", "Footer Margin", nullptr},
        {"StaticText1_31", "From bottom of printed page", nullptr},
        {"cbReportsDisplayTitle", "Display Report Title",
         "This will display the title of the report when you are printing"},
        {"cbReportsShowDate", "Show Today's Date on Report",
         "This will display today's date on the report when you are printing"},
        {"cbDisplayPageNumbers", "Display Page Numbers", nullptr},
        {"cbPrintEmail", "Show Email on Bracket", nullptr},
        {"StaticText1_34", "Print Header", nullptr},
        {"efHeaderST", "",
         "This shows up on the selected reports printed page. Each report can have a different header."},
        {"StaticText1_7", "Header should only be one line. Alignment is centered on printed page.", nullptr},
        {"StaticText1_35", "Print Footer", nullptr},
        {"efFooterST", "",
         "This shows up on the selected reports printed page. Each report can have a different footer."},
        {"StaticText1_36",
         "Footer is left-aligned on printed page. Paste in text or select Edit -> Show Fonts to format.",
         nullptr},
    };
    open([&](wPrefsWin &w) {
        // The pages of this window (the e-mail panel has labels of its own).
        auto *pages = w.cclPrefs()->findChild<QStackedWidget *>(QStringLiteral("ppPrefs"));
        for (const Text &t : texts) {
            SCOPED_TRACE(t.control);
            QWidget *control = nullptr;
            // The search stops at the first of the seven pages that holds the name.
            for (int page = 0; page < 7 && !control; ++page)
                control = pages->widget(page)->findChild<QWidget *>(QLatin1String(t.control));
            ASSERT_NE(control, nullptr);
            QString shown;
            // The text is read according to the widget's kind. Other kinds, such as text editors
            // and the list, leave it empty, which is why their rows give "".
            if (auto *label = qobject_cast<QLabel *>(control))
                shown = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(control))
                shown = button->text();
            else if (auto *group = qobject_cast<QGroupBox *>(control))
                shown = group->title();
            if (*t.text) {
                EXPECT_EQ(shown, QString::fromUtf8(t.text));
            }
            if (t.helpTag) {
                EXPECT_EQ(control->toolTip(),
                          qstrcmp(t.helpTag, "NOTE") == 0 ? note : QString::fromUtf8(t.helpTag));
            }
        }
        const QAbstractItemModel *payouts = w.cclPrefs()->payoutList()->model();
        EXPECT_EQ(payouts->headerData(0, Qt::Horizontal).toString(), "Place");
        EXPECT_EQ(payouts->headerData(1, Qt::Horizontal).toString(), "Pct");
        // The score format box must offer exactly four formats, from none to three decimals.
        const QStringList items{QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                QStringLiteral("0.000")};
        QComboBox *format = child<QComboBox>(w, QStringLiteral("cBoxScoreFormat"));
        QStringList shownItems;
        for (int i = 0; i < format->count(); ++i)
            shownItems << format->itemText(i);
        EXPECT_EQ(shownItems, items);
        w.bCancel()->click();
    });
}

TEST_F(PrefsWindowTest, TheWindowSizeBoxesFollowTheNewWindowBox) {
    storeMailAccount();
    const QStringList sizeControls{QStringLiteral("stBktWinPopupText0"), QStringLiteral("efBktWinPopupWidth"),
                                   QStringLiteral("stBktWinPopupText1"),
                                   QStringLiteral("efBktWinPopupHeight")};
    // Each call reads the enabled state of the four size controls, in the order listed.
    const auto enabled = [&sizeControls](wPrefsWin &w) {
        QList<bool> states;
        for (const QString &name : sizeControls)
            states << child<QWidget>(w, name)->isEnabled();
        return states;
    };
    const QList<bool> allOff{false, false, false, false}, allOn{true, true, true, true};
    open([&](wPrefsWin &w) {
        QCheckBox *links = child<QCheckBox>(w, QStringLiteral("cbBracketLinks"));
        EXPECT_FALSE(links->isChecked()); // a new pool opens links in the same window
        EXPECT_EQ(enabled(w), allOff);
        links->click();
        EXPECT_EQ(enabled(w), allOn);
        setText(w, "efBktWinPopupWidth", QStringLiteral("800"));
        ok(w);
    });
    EXPECT_TRUE(store().GetBoolean(QStringLiteral("BracketLink Opens in new Window"), false));
    open([&](wPrefsWin &w) {
        EXPECT_EQ(enabled(w), allOn); // loaded checked
        child<QCheckBox>(w, QStringLiteral("cbBracketLinks"))->click();
        EXPECT_EQ(enabled(w), allOff);
        // The width typed earlier is kept while the fields are disabled. OK then writes it back,
        // giving "800,750".
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("efBktWinPopupWidth"))->text(), "800");
        ok(w);
    });
    EXPECT_EQ(store().GetString(QStringLiteral("BracketLink Window Popup Dimensions"), QString()), "800,750");
}

TEST_F(PrefsWindowTest, TheDateBoxFollowsTheTitleBoxAndKeepsItsMark) {
    storeMailAccount();
    open([](wPrefsWin &w) {
        QCheckBox *title = child<QCheckBox>(w, QStringLiteral("cbReportsDisplayTitle"));
        QCheckBox *date = child<QCheckBox>(w, QStringLiteral("cbReportsShowDate"));
        ASSERT_TRUE(title->isChecked());
        ASSERT_TRUE(date->isChecked());
        EXPECT_TRUE(date->isEnabled());
        title->click();
        // Unticking the title disables the date box but keeps its tick. The tick is also stored.
        EXPECT_FALSE(date->isEnabled());
        EXPECT_TRUE(date->isChecked());
        ok(w);
    });
    EXPECT_FALSE(store().GetBoolean(QStringLiteral("Display Report Title"), true));
    EXPECT_TRUE(store().GetBoolean(QStringLiteral("Display Report Date"), false));
    open([](wPrefsWin &w) {
        QCheckBox *date = child<QCheckBox>(w, QStringLiteral("cbReportsShowDate"));
        // On reopening, the date box's enabled state follows the stored title setting.
        EXPECT_FALSE(date->isEnabled()); // opened without a title
        child<QCheckBox>(w, QStringLiteral("cbReportsDisplayTitle"))->click();
        EXPECT_TRUE(date->isEnabled());
        w.bCancel()->click();
    });
}

TEST_F(PrefsWindowTest, TheEmailNameIsFixedAndTheFirstTwoRowsHaveNoLinesBox) {
    storeMailAccount();
    // Row 0 is stored with multiple lines on. Its box is hidden, so OK must write back what it
    // loaded.
    doc->rememberSettings([](FileClass &s) {
        s.SetBoolean(QStringLiteral("Entry Field Mult Lines 0"), true);
        s.SetString(QStringLiteral("Entry Field Name 1"), QStringLiteral("E-mail"));
    });
    open([](wPrefsWin &w) {
        w.cclPrefs()->GoToPanel(QStringLiteral("tbFieldNames"));
        w.show();
        QLineEdit *email = child<QLineEdit>(w, QStringLiteral("fldInfo1"));
        EXPECT_FALSE(email->isEnabled());
        EXPECT_EQ(email->text(), "E-mail");
        // The e-mail name field is disabled, so typed keys leave its text unchanged.
        QTest::keyClicks(email, QStringLiteral("x"));
        EXPECT_EQ(email->text(), "E-mail");
        for (int i = 0; i < 7; ++i) {
            QCheckBox *lines = child<QCheckBox>(w, QStringLiteral("cbMultiline%1").arg(i));
            // The multiple-lines boxes exist for every row but are visible only from row 2. Only
            // field 1 is disabled.
            EXPECT_EQ(lines->isVisibleTo(&w), i >= 2) << i;
            EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("fldInfo%1").arg(i))->isEnabled(), i != 1) << i;
        }
        ok(w);
    });
    // The hidden box writes back what it was loaded with; the e-mail name is unchanged.
    EXPECT_TRUE(store().GetBoolean(QStringLiteral("Entry Field Mult Lines 0"), false));
    EXPECT_FALSE(store().GetBoolean(QStringLiteral("Entry Field Mult Lines 1"), true));
    EXPECT_EQ(store().GetString(QStringLiteral("Entry Field Name 1"), QString()), "E-mail");
}

// A fresh pool (no entries yet) can be set to pay more places than it has
// entries; a click opens a percentage for editing; any score format is kept.
TEST_F(PrefsWindowTest, PayoutsAreSetBeforeEntriesArrive) {
    storeMailAccount();
    // The one entry is entry 0, so the pool has no entrants yet.
    ASSERT_EQ(doc->entries().size(), 1);
    for (const char *places : {"6", "10"}) {
        SCOPED_TRACE(places);
        // The prompter is cleared each round, so the empty check covers only this round.
        prompter.clear();
        open([&](wPrefsWin &w) {
            w.cclPrefs()->GoToPanel(QStringLiteral("tbPayouts"));
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            setText(w, "efPayoutPlaces", QLatin1String(places));
            PayoutLB *list = w.cclPrefs()->payoutList();
            // The list grows to the typed number of places, even though it exceeds the number of
            // entries.
            ASSERT_EQ(list->model()->rowCount(), QByteArray(places).toInt());
            // One click on the sixth place's percentage opens it; typing replaces it.
            const QModelIndex sixth = list->model()->index(5, 1);
            // Row 5 may lie below the viewport's edge, so it is scrolled into view before its
            // rectangle is clicked.
            list->scrollTo(sixth);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(sixth).center());
            QLineEdit *editor = nullptr;
            // Of the editors in the viewport, the last visible one is taken as the open editor.
            for (QLineEdit *e : list->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, QStringLiteral("2"));
            EXPECT_EQ(editor->text(), "2");
            // commitData is a protected slot of QAbstractItemView, so it is called through the
            // meta-object to write the typed value to the model.
            QMetaObject::invokeMethod(list, "commitData", Q_ARG(QWidget *, editor));
            EXPECT_EQ(list->model()->data(sixth).toString(), "2");
            ok(w);
        });
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.lastMessage().toStdString();
        EXPECT_EQ(store().GetInteger(QStringLiteral("Payout Places"), 0), QByteArray(places).toInt());
        QList<double> percentages;
        store().GetArrayDouble(QStringLiteral("Payout Percentages"), percentages);
        EXPECT_EQ(percentages.size(), QByteArray(places).toInt());
        EXPECT_EQ(percentages.value(5), 2);
    }
    open([](wPrefsWin &w) {
        QComboBox *format = child<QComboBox>(w, QStringLiteral("cBoxScoreFormat"));
        // The format box is editable, so a format that is not in its list can be typed, stored and
        // shown again.
        ASSERT_TRUE(format->isEditable());
        format->lineEdit()->selectAll();
        QTest::keyClicks(format->lineEdit(), QStringLiteral("0.0000"));
        ok(w);
    });
    EXPECT_EQ(store().GetString(QStringLiteral("Scoring Number Format"), QString()), "0.0000");
    open([](wPrefsWin &w) {
        EXPECT_EQ(child<QComboBox>(w, QStringLiteral("cBoxScoreFormat"))->currentText(), "0.0000");
        w.bCancel()->click();
    });
}

// Shows each page of the open window at the window's height for it (or the
// smallest the window can be when that is more), settled, and hands it to check.
void forEveryPageAtItsHeight(wPrefsWin &w, const std::function<void(QWidget *page)> &check) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *pages = w.cclPrefs()->findChild<QStackedWidget *>(QStringLiteral("ppPrefs"));
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < ccPrefs::pageNames().size(); ++i) {
        const QString name = ccPrefs::pageNames().at(i);
        SCOPED_TRACE(name.toStdString());
        w.cclPrefs()->GoToPanel(name);
        // The height is the page's height plus 80, unless the window's minimum height is larger.
        // For example, a page height of 300 gives 380 if the minimum is lower.
        const int height = qMax(ccPrefs::pageHeight(i) + 80, w.minimumSizeHint().height());
        // The window reaches this height over an animation, so the test waits for it before
        // checking the layout.
        ASSERT_TRUE(QTest::qWaitFor([&w, height] { return w.height() == height; }, 3000)) << w.height();
        ASSERT_TRUE(LayoutChecks::waitUntilSettled(&w));
        check(pages->currentWidget());
    }
}

// Every page, at the window's height for it and under the default font:
// no control is smaller than its text needs, none overlaps another, and none
// reaches past the window's edge.
TEST_F(PrefsWindowTest, EveryPageFitsTheWindowAtItsHeight) {
    open([](wPrefsWin &w) {
        forEveryPageAtItsHeight(w, [&w](QWidget *page) {
            // misfits reports controls that are too small for their text, that overlap, or that
            // cross the window's edge.
            const QStringList problems = LayoutChecks::misfits(page, &w);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        });
        w.bCancel()->click();
    });
}

// Every control of every page takes a click at its centre: nothing lies on
// top of it at the window's height for the page.
TEST_F(PrefsWindowTest, EveryControlTakesAClickAtItsCentre) {
    open([](wPrefsWin &w) {
        forEveryPageAtItsHeight(w, [&w](QWidget *page) {
            const QList<QWidget *> controls = LayoutChecks::inputControls(page, &w);
            // Every page must have some input controls, so an empty list cannot pass trivially.
            EXPECT_FALSE(controls.isEmpty());
            const QStringList unclickable = LayoutChecks::unclickable(&w, controls);
            EXPECT_TRUE(unclickable.isEmpty()) << unclickable.join(QLatin1Char('\n')).toStdString();
        });
        w.bCancel()->click();
    });
}

TEST_F(PrefsWindowTest, CancelShowsTheSelectedEntryAgain) {
    const int e = doc->AddEntry(QStringLiteral("Ann"));
    doc->SetSaved(true);
    // Ann is selected so the bracket page shows her name before the preferences open.
    window->ccBracket()->selectEntries({e});
    ASSERT_EQ(window->ccBracket()->efName()->text(), "Ann");
    QString shownWhileOpen;
    open([&](wPrefsWin &w) {
        shownWhileOpen = window->ccBracket()->efName()->text();
        w.bCancel()->click();
    });
    // While the window was open, the bracket page showed no name. After Cancel it shows Ann again
    // with Update enabled, and the pool is unchanged.
    EXPECT_EQ(shownWhileOpen, ""); // the preferences clear the bracket page while open
    EXPECT_EQ(window->ccBracket()->selectedEntries(), QList<int>{e});
    EXPECT_EQ(window->ccBracket()->efName()->text(), "Ann");
    EXPECT_TRUE(window->ccBracket()->bbUpdate()->isEnabled());
    EXPECT_TRUE(doc->isSaved());
}

TEST_F(PrefsWindowTest, TheReportsPrintOptionsOpenTheReportsPage) {
    int page = -1;
    // The hook records the page the window opens on and closes it at once.
    wPrefsWin::showHook() = [&page](wPrefsWin &w) {
        page = w.cclPrefs()->currentPage();
        w.close();
    };
    window->activateWindow();
    // The Reports page's Print Options button opens the preferences on page 5.
    child<QPushButton>(*window, QStringLiteral("bPrintOptions"))->click();
    EXPECT_EQ(page, 5);
    // The main toolbar's button opens on the page stored when it last closed.
    page = -1;
    // The toolbar button opens on the page stored when the window last closed, which here is also
    // 5.
    window->findChild<QToolBar *>(QStringLiteral("MainToolbar1"))
        ->findChild<QAction *>(QStringLiteral("tbPrefs"))
        ->trigger();
    EXPECT_EQ(page, 5);
    EXPECT_TRUE(doc->isSaved());
}

// The connection dialog as the first request shows it: Escape refuses the
// request and stores nothing; Save stores the choice and lets it go on.
TEST_F(PrefsWindowTest, TheConnectionDialogEndsWithEscapeOrSave) {
    doc->SetSaved(true);
    // Escape refuses the request. Nothing is chosen, and the pool stays marked saved.
    whenShown(QStringLiteral("dHTTP_Settings"),
              [](QWidget *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_FALSE(window->CheckHTTPSettings());
    EXPECT_FALSE(ProxySettings::chosen(store()));
    EXPECT_TRUE(doc->isSaved());
    whenShown(QStringLiteral("dHTTP_Settings"),
              [](QWidget *shown) { static_cast<dHTTP_Settings *>(shown)->bSave()->click(); });
    // Save stores the choice, lets the request go on, and marks the pool unsaved.
    EXPECT_TRUE(window->CheckHTTPSettings());
    EXPECT_TRUE(ProxySettings::chosen(store()));
    EXPECT_FALSE(doc->isSaved());
}

TEST_F(PrefsWindowTest, TheFirstRequestAsksForTheConnection) {
    const auto shown = dHTTP_Settings::showHook();
    dHTTP_Settings::showHook() = [](dHTTP_Settings &d) {
        // On first display the dialog has connection type 0 selected. Cancel refuses the request.
        EXPECT_TRUE(d.ccSettings()->findChild<QRadioButton *>(QStringLiteral("rbConnection0"))->isChecked());
        d.bCancel()->click();
        return d.result();
    };
    EXPECT_FALSE(window->CheckHTTPSettings());
    EXPECT_FALSE(ProxySettings::chosen(store()));
    dHTTP_Settings::showHook() = [](dHTTP_Settings &d) {
        d.bSave()->click();
        return d.result();
    };
    EXPECT_TRUE(window->CheckHTTPSettings());
    // Save stores type 0 and lets the request go on.
    EXPECT_EQ(store().GetInteger(PoolSettings::proxyConnectionType.name(), -1), 0);
    EXPECT_FALSE(doc->isSaved());
    // Once a choice is stored, the next request must not show the dialog again. This hook fails
    // the test if it is called.
    dHTTP_Settings::showHook() = [](dHTTP_Settings &) {
        ADD_FAILURE() << "asked twice";
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(window->CheckHTTPSettings());
    dHTTP_Settings::showHook() = shown;
}

} // namespace

// Run by the ctest PrefsWindowOnTwoScreens on an offscreen desktop of two screens.
class PrefsWindowTwoScreens : public PrefsWindowTest {};

TEST_F(PrefsWindowTwoScreens, TheWindowOpensBesideItsMainWindow) {
    // With fewer than two screens the test is skipped rather than failed.
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs a desktop of two screens (ctest PrefsWindowOnTwoScreens)";
    window->move(1200, 100);
    // The main window's left edge is read back, not taken as 1200, so the expectation uses
    // whatever position the platform gave.
    const int mainLeft = window->x();
    int prefsLeft = -1;
    open([&prefsLeft](wPrefsWin &w) {
        prefsLeft = w.x();
        w.bCancel()->click();
    });
    // The preferences open 100 pixels to the right of the main window's left edge.
    EXPECT_EQ(prefsLeft, mainLeft + 100);
}
