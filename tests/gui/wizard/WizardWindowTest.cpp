/*
 * Drives the new-pool wizard end to end through the File > New menu item inside a shell fixture,
 * then checks the windows and messages that fixture records. fileNew arms a zero-delay timer
 * before it triggers the menu, so the callback runs inside the wizard's modal loop, finds the
 * wizard with shown<>, and acts on it. The scoring and internet panels are lent through static
 * WizardPanels hooks, which TearDown empties so no test's panel reaches the next one. SetUp
 * installs an in-memory keyring and launches the app with one pool, then clears windows so the
 * counts start at zero.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/platform/Keyring.h"
#include "core/pool/NewPoolWizard.h"
#include "core/resources/ResourceText.h"
#include "gui/app/Menu.h"
#include "gui/app/ShellFixture.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/mail/dSMTP_Server.h"
#include "gui/wizard/WizardPanels.h"
#include "gui/wizard/wWizard.h"
#include "support/LayoutChecks.h"

namespace {

// The wizard on screen, wherever the modal run put it.
template <class Window> Window *shown() {
    // The active modal widget is checked first because the wizard runs modally; the scan of
    // visible top-level widgets catches a matching window that is shown but not the active modal
    // one. Returns null when neither matches, and every caller asserts against that.
    if (auto *w = qobject_cast<Window *>(QApplication::activeModalWidget()))
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// A scoring panel as its owner would lend it: a tie-breaker kind stored at Finish.
WizardPanels::Panel tieBreakerPanel(PoolDocument &pool, QWidget *parent) {
    // The panel is parented to the widget the wizard supplies, so Qt deletes it, and the spin box,
    // together with that parent.
    auto *panel = new QWidget(parent);
    auto *kind = new QSpinBox(panel);
    kind->setObjectName(QStringLiteral("sbTiebreaker"));
    // The range 0 to 3 admits the value 2 that the Finish test sets and later reads back.
    kind->setRange(0, 3);
    (new QVBoxLayout(panel))->addWidget(kind);
    // The store callback reads the spin box when it is called, not when the panel is made, so the
    // value written is the one set when Finish runs. pool is captured by reference and must
    // outlive the callback.
    return {panel, [&pool, kind] {
                pool.changeSettings([kind](FileClass &store) {
                    store.SetInteger(QStringLiteral("Tiebreaker"), kind->value());
                });
            }};
}

class WizardWindowTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The real wizard, not the shell's stand-in.
        wMainWin::hooks().newPoolTeams = {};
        // The keyring is a fixture member, so it outlives every window a test opens; TearDown
        // unsets it before the base fixture is torn down.
        Keyrings::setApplicationKeyring(&keyring);
        app->launch({makePool(QStringLiteral("Start.thl"))});
        // Cleared after launch so the Start.thl window is not counted; every later windows.size()
        // check counts only what File > New produced.
        windows.clear();
    }
    void TearDown() override {
        // The hooks are reset before ShellFixture::TearDown, so panels that capture test locals
        // such as internetRan are never called once the test body has returned.
        WizardPanels::setScoringPanel({});
        WizardPanels::setInternetSettings({});
        Keyrings::setApplicationKeyring(nullptr);
        ShellFixture::TearDown();
    }

    // File > New, with act run on the wizard once it is shown; a wizard still
    // shown afterwards fails the test and is cancelled.
    void fileNew(const std::function<void(wWizard &)> &act) {
        bool ran = false;
        // The timer fires once the modal loop started by the menu trigger is processing events, so
        // the wizard is already shown. Without the timer, the trigger would block before act could
        // run.
        QTimer::singleShot(0, [&] {
            wWizard *wizard = shown<wWizard>();
            // ASSERT_NE returns only from this lambda, so ran stays false and the EXPECT_TRUE
            // after the trigger reports that act never ran.
            ASSERT_NE(wizard, nullptr);
            ran = true;
            act(*wizard);
            if (wizard->isVisible()) {
                ADD_FAILURE() << "the wizard is still shown";
                // Rejecting ends the modal run so the trigger returns and the test cannot hang.
                wizard->reject();
            }
        });
        Menu::instance()->item(QStringLiteral("FileNew"))->trigger();
        EXPECT_TRUE(ran);
    }

    // Each click advances one page; times = 2 from page 0 lands on page 2, which the tests confirm
    // with currentIndex.
    static void next(wWizard &w, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(w.bNext(), Qt::LeftButton);
    }

    // A click on a box's indicator (the widget may be wider than its text).
    static void clickBox(QAbstractButton *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }

    static QString stored(const wMainWin *window, const QString &key) {
        // A missing key reads as "<absent>", so an unset key fails the equality checks visibly.
        return window->document().store().GetString(key, QStringLiteral("<absent>"));
    }

    MemoryKeyring keyring;
};

TEST_F(WizardWindowTest, FinishMakesThePoolChosenAndItSavesAndReopens) {
    // Installed before File > New so the wizard hosts this panel on its scoring page, where the
    // test later finds sbTiebreaker by object name.
    WizardPanels::setScoringPanel(&tieBreakerPanel);
    fileNew([](wWizard &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Tallyhouse Wizard"));
        EXPECT_TRUE(w.rbFile(0)->isChecked());
        // Two clicks from page 0 reach page 2, the page whose fldInfo and cbMultiline values are
        // stored as Entry Field keys.
        next(w, 2);
        ASSERT_EQ(w.PageWizard()->currentIndex(), 2);
        EXPECT_FALSE(w.fldInfo(1)->isEnabled());
        EXPECT_FALSE(w.cbMultiline(0)->isVisibleTo(&w));
        w.fldInfo(3)->clear();
        QTest::keyClicks(w.fldInfo(3), QStringLiteral("Surname"));
        clickBox(w.cbMultiline(2));
        next(w);
        w.ccScorePrefs()->findChild<QSpinBox *>(QStringLiteral("sbTiebreaker"))->setValue(2);
        // From page 3, two more clicks reach page 5, the team list.
        next(w, 2);
        ASSERT_EQ(w.PageWizard()->currentIndex(), 5);
        EXPECT_EQ(w.pmTeams()->count(), 21);
        EXPECT_EQ(w.pmTeams()->currentText(), QStringLiteral("2014 Teams - Men"));
        // The pool must follow the last selection, index 3, and not an earlier one.
        w.pmTeams()->setCurrentIndex(1);
        w.pmTeams()->setCurrentIndex(3); // "2014 Teams - Women"
        QTest::mouseClick(w.bFinish(), Qt::LeftButton);
        EXPECT_EQ(w.result(), wWizard::NewPool);
    });
    // Exactly one window exists because SetUp cleared the launch window from the list.
    ASSERT_EQ(windows.size(), 1);
    wMainWin *window = lastWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // A pool made by the wizard has no path and counts as unsaved until Save As.
    EXPECT_TRUE(window->documentPath().isEmpty());
    EXPECT_FALSE(window->document().isSaved());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    // check runs on both the new window and the reopened one, so every value must survive a
    // save-and-reopen round trip; when labels which run failed.
    const auto check = [](const wMainWin *w, const char *when) {
        const PoolDocument &doc = w->document();
        EXPECT_EQ(doc.teams().value(1).name, QStringLiteral("Connecticut")) << when;
        EXPECT_EQ(stored(w, QStringLiteral("Entry Field Name 3")), QStringLiteral("Surname")) << when;
        EXPECT_EQ(stored(w, QStringLiteral("Entry Field Name 0")), QStringLiteral("Display Name")) << when;
        // Each default is the opposite of the expected value (false where true is expected, true
        // where false is), so a missing key fails rather than passes.
        EXPECT_TRUE(doc.store().GetBoolean(QStringLiteral("Entry Field Mult Lines 2"), false)) << when;
        EXPECT_FALSE(doc.store().GetBoolean(QStringLiteral("Entry Field Mult Lines 1"), true)) << when;
        EXPECT_TRUE(doc.store().GetBoolean(QStringLiteral("Entry Field Mult Lines 6"), false)) << when;
        // The default of -1 lies outside the spin box's 0 to 3 range and cannot be mistaken for a
        // stored value.
        EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Tiebreaker"), -1), 2) << when;
        EXPECT_EQ(doc.entries().size(), 1) << when;
    };
    check(window, "new");

    const QString file = QDir(AppPaths::documentsFolder()).filePath(QStringLiteral("Women.thl"));
    // The path is queued in the fixture's answers before SaveFileAs asks for a location.
    answers << file;
    ASSERT_TRUE(window->SaveFileAs());
    EXPECT_TRUE(window->document().isSaved());
    // Opening the saved file makes a second window, so the second check reads values loaded from
    // disk rather than the in-memory document.
    app->openDocument(file);
    ASSERT_EQ(windows.size(), 2);
    ASSERT_NE(lastWindow(), window);
    EXPECT_EQ(lastWindow()->documentPath(), QFileInfo(file).absoluteFilePath());
    check(lastWindow(), "reopened");
}

TEST_F(WizardWindowTest, CancelEscapeAndTheCloseBoxMakeNoPool) {
    // Each way ends the wizard without Finish. All of them run in one test, so the main-window
    // count must return to its starting value after every one.
    const std::pair<const char *, std::function<void(wWizard &)>> ways[] = {
        {"Cancel", [](wWizard &w) { QTest::mouseClick(w.bCancel(), Qt::LeftButton); }},
        {"Escape on page 2",
         [](wWizard &w) {
             next(w, 2);
             w.fldInfo(0)->setFocus();
             QTest::keyClick(w.fldInfo(0), Qt::Key_Escape);
         }},
        {"close box",
         [](wWizard &w) {
             // close() returns false and the result is Cancelled, so the close box behaves like
             // Cancel.
             EXPECT_FALSE(w.close());
             EXPECT_EQ(w.result(), wWizard::Cancelled);
         }},
        {"Return does not finish",
         [](wWizard &w) {
             next(w, 2);
             // Return in a line edit must not act as a default Finish; reject then ends the
             // wizard.
             QTest::keyClick(w.fldInfo(2), Qt::Key_Return);
             EXPECT_TRUE(w.isVisible());
             w.reject();
         }},
    };
    const auto mainWindows = [] {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<wMainWin *>(w) != nullptr;
        return count;
    };
    for (const auto &[name, way] : ways) {
        // before is counted on each pass, after the previous pass has flushed its deferred
        // deletions.
        const int before = mainWindows();
        fileNew(way);
        EXPECT_TRUE(windows.isEmpty()) << name;
        EXPECT_TRUE(messages.isEmpty()) << name;
        // The hidden main window is gone with the wizard.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mainWindows(), before) << name;
    }
}

TEST_F(WizardWindowTest, AFileChosenOnTheFirstPageOpensInsteadOfANewPool) {
    const QString pool = makePool(QStringLiteral("Existing.thl"));
    // The first queued answer goes to the dialog opened by rbFile(1), the second to the one opened
    // by rbFile(2).
    answers << QString() << pool;
    fileNew([](wWizard &w) {
        // A cancelled dialog returns to "Create New Pool File".
        clickBox(w.rbFile(1));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.rbFile(0)->isChecked());
        EXPECT_EQ(w.PageWizard()->currentIndex(), 0);
        w.fldInfo(0)->setText(QStringLiteral("Interim"));
        // With the pool path answered, rbFile(2) hides the wizard with OpenFile rather than
        // NewPool.
        clickBox(w.rbFile(2));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), wWizard::OpenFile);
    });
    // One dialog per radio button, in the order they were clicked.
    EXPECT_EQ(dialogTitles, QStringList({QStringLiteral("Select a File to Open"),
                                         QStringLiteral("Select a Tallyhouse 2005 or later file...")}));
    EXPECT_EQ(dialogFilters.value(0), QStringList({QStringLiteral("2011 Document (*.thl)")}));
    EXPECT_EQ(dialogFilters.value(1).size(), 6);
    ASSERT_EQ(windows.size(), 1);
    wMainWin *window = lastWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->documentPath(), pool);
    EXPECT_TRUE(window->document().isSaved());
    // Nothing typed into the wizard reaches the opened pool.
    EXPECT_NE(stored(window, QStringLiteral("Entry Field Name 0")), QStringLiteral("Interim"));
}

TEST_F(WizardWindowTest, TheScoringPanelIsHostedAndItsPointsReachThePool) {
    // The shell installed the main window, which lends the scoring panel.
    fileNew([](wWizard &w) {
        // Three clicks reach page 3, where the shell's own scoring panel supplies efScoring1.
        next(w, 3);
        ASSERT_EQ(w.PageWizard()->currentIndex(), 3);
        auto *basic = w.ccScorePrefs()->findChild<QLineEdit *>(QStringLiteral("efScoring1"));
        ASSERT_NE(basic, nullptr);
        EXPECT_EQ(basic->text(), QStringLiteral("5"));
        EXPECT_TRUE(basic->isEnabled());
        // Selecting all the text and then typing replaces the 5 with 8.
        basic->selectAll();
        QTest::keyClicks(basic, QStringLiteral("8"));
        next(w, 2);
        QTest::mouseClick(w.bFinish(), Qt::LeftButton);
    });
    wMainWin *window = lastWindow();
    ASSERT_TRUE(window) << messages.join(u'|').toStdString();
    QList<double> points;
    window->document().store().GetArrayDouble(QStringLiteral("Scoring: Basic"), points);
    // Only the second value changes, from 5 to 8; the other six are the panel's unchanged values.
    EXPECT_EQ(points, (QList<double>{0, 8, 10, 20, 30, 40, 50}));
}

// Every page, with the panels the main window lends, at the wizard's size
// under the default font: no text is cut, no control overlaps another or
// reaches past the window's edge.
TEST_F(WizardWindowTest, EveryPageShowsItsTextsWhole) {
    fileNew([](wWizard &w) {
        // The layout checks need real geometry, so the test waits until the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const int pages = w.PageWizard()->count();
        for (int i = 0; i < pages; ++i) {
            // Page 0 is already current. Each later pass advances once and asserts the index, so a
            // Next that skips or stalls is caught.
            if (i > 0)
                next(w);
            ASSERT_EQ(w.PageWizard()->currentIndex(), i);
            SCOPED_TRACE(i);
            // Measured only after the layout has settled, so pending layout passes cannot show up
            // as misfits.
            ASSERT_TRUE(LayoutChecks::waitUntilSettled(&w));
            // The page and the buttons under it.
            EXPECT_EQ(LayoutChecks::misfits(&w, &w), QStringList());
        }
        QTest::mouseClick(w.bCancel(), Qt::LeftButton);
    });
}

TEST_F(WizardWindowTest, PagesButtonsAndThePlainPagesOfPanelsNotLent) {
    // With both hooks emptied, the wizard shows its plain pages for the scoring and internet
    // steps.
    WizardPanels::setScoringPanel({});
    WizardPanels::setInternetSettings({});
    fileNew([this](wWizard &w) {
        // Quit stays disabled while the wizard is running modally.
        EXPECT_FALSE(MenuBar1::instance()->item(QStringLiteral("FileQuit"))->isEnabled());
        EXPECT_FALSE(w.bBack()->isEnabled());
        EXPECT_TRUE(w.bNext()->isEnabled());
        next(w);
        EXPECT_TRUE(w.bBack()->isEnabled());
        next(w, 2);
        // Without the scoring panel the page says where scoring is set.
        const auto *later = w.ccScorePrefs()->findChild<QLabel *>(QStringLiteral("stLater"));
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(w.PageWizard()->currentWidget(), w.ccScorePrefs());
        EXPECT_TRUE(later->text().contains(QStringLiteral("preferences")));
        next(w);
        // With no internet hook, this button posts exactly one message: laterInPreferencesText for
        // the named settings.
        QTest::mouseClick(w.bConnection_Settings(), Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first(),
                  WizardPanels::laterInPreferencesText(QStringLiteral("internet connection settings")));
        // The earlier clicks reached page 4, so five more would reach 9; the index stops at 6, the
        // last page, where Next is disabled.
        next(w, 5);
        EXPECT_EQ(w.PageWizard()->currentIndex(), 6);
        EXPECT_FALSE(w.bNext()->isEnabled());
        // Going back from the last page re-enables Next, and Finish and Cancel stay enabled.
        QTest::mouseClick(w.bBack(), Qt::LeftButton);
        EXPECT_TRUE(w.bNext()->isEnabled());
        EXPECT_TRUE(w.bFinish()->isEnabled());
        EXPECT_TRUE(w.bCancel()->isEnabled());
        QTest::mouseClick(w.bCancel(), Qt::LeftButton);
    });
    EXPECT_TRUE(windows.isEmpty());
}

TEST_F(WizardWindowTest, APanelThatCannotStoreKeepsTheWizardOpen) {
    WizardPanels::setScoringPanel([](PoolDocument &, QWidget *parent) {
        // The store callback always throws, so Finish takes the failure path.
        return WizardPanels::Panel{new QWidget(parent), [] { throw std::runtime_error("cannot store"); }};
    });
    fileNew([this](wWizard &w) {
        QTest::mouseClick(w.bFinish(), Qt::LeftButton);
        // The exception becomes one message; the wizard stays open and not completed, so Cancel
        // still works.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages, QStringList{QStringLiteral("ERROR: problem in saving file from Wizard")});
        EXPECT_FALSE(w.state().WizardCompleted());
        QTest::mouseClick(w.bCancel(), Qt::LeftButton);
    });
    // Cancelling after the failed store leaves no pool window.
    EXPECT_TRUE(windows.isEmpty());
}

TEST_F(WizardWindowTest, TheConnectionButtonsOpenTheirDialogsOverTheNewPool) {
    bool internetRan = false;
    // The hook writes Proxy Connection Type 0 into the pool it is given; the final checks read
    // this back as the string "0".
    WizardPanels::setInternetSettings([&internetRan](PoolDocument &pool, QWidget *) {
        internetRan = true;
        pool.changeSettings(
            [](FileClass &store) { store.SetInteger(QStringLiteral("Proxy Connection Type"), 0); });
    });
    bool smtpShown = false;
    fileNew([&](wWizard &w) {
        // Four clicks reach page 4, which holds the email and connection buttons.
        next(w, 4);
        // Cancelled first, then saved: the saved account is the new pool's.
        QTimer::singleShot(0, [&smtpShown] {
            dSMTP_Server *dialog = shown<dSMTP_Server>();
            ASSERT_NE(dialog, nullptr);
            smtpShown = true;
            dialog->ccSettings()->efServer()->setText(QStringLiteral("smtp.cancelled.example"));
            QTest::mouseClick(dialog->bCancel(), Qt::LeftButton);
        });
        QTest::mouseClick(w.bEmail_Settings(), Qt::LeftButton);
        QTimer::singleShot(0, [] {
            dSMTP_Server *dialog = shown<dSMTP_Server>();
            ASSERT_NE(dialog, nullptr);
            // The server name typed into the cancelled dialog must not carry over to the second
            // opening.
            EXPECT_TRUE(dialog->ccSettings()->efServer()->text().isEmpty());
            dialog->ccSettings()->efServer()->setText(QStringLiteral("smtp.example.org"));
            dialog->ccSettings()->efEmailAddress()->setText(QStringLiteral("pool@example.org"));
            QTest::mouseClick(dialog->bSave(), Qt::LeftButton);
            // If Save left the dialog open, it is rejected so the modal click returns.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the SMTP dialog refused the account";
                dialog->reject();
            }
        });
        QTest::mouseClick(w.bEmail_Settings(), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.bConnection_Settings(), Qt::LeftButton);
        QTest::mouseClick(w.bFinish(), Qt::LeftButton);
    });
    EXPECT_TRUE(smtpShown);
    EXPECT_TRUE(internetRan);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(stored(lastWindow(), QStringLiteral("Proxy Connection Type")), QStringLiteral("0"));
    // Only the saved account reaches the new pool; the cancelled server name never appears.
    EXPECT_EQ(stored(lastWindow(), QStringLiteral("SMTP Server")), QStringLiteral("smtp.example.org"));
    EXPECT_EQ(stored(lastWindow(), QStringLiteral("SMTP Email Address")), QStringLiteral("pool@example.org"));
}

} // namespace
