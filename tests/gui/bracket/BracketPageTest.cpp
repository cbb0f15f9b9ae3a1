/*
 * Drives the bracket page, ccBracketControl, over a PoolDocument opened from fixture team text:
 * where slots and controls sit, that names fit, that each control takes a click, and that the
 * entry list, the entry's fields and the canvas always show the same entry. Tests also cover the
 * completeness prompt, locking, scrolling, the splitter, the info panel, sorting and filters, menu
 * commands through a wMainWin, quick-pick progress and the upload question. The fixture answers
 * prompts with a ScriptedPrompter and replaces the check-box question with a hook that records it,
 * so tests set answerComplete and tickDontCheck before the click that asks. Settings are written
 * with rememberSettings before open() whenever the page must read them while it is built.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>

#include "core/bracket/BracketEditorModel.h"
#include "core/bracket/BracketLayout.h"
#include "core/bracket/EntryListModel.h"
#include "core/bracket/ResultsUpload.h"
#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/session/ResultsDownload.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/MakerServer.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/BracketEntryList.h"
#include "gui/bracket/CanvasClass.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/bracket/ccBracketInfo.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/wProgressBar.h"
#include "support/LayoutChecks.h"
#include "support/LocalSockets.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"
#include "support/ToolTips.h"
#include "support/WhenShown.h"

namespace {

// Store key for the four play-in targets, as comma-separated numbers; ",,," means none, and it is
// also what an invalid value is reset to.
const QString kFirstFourKey = QStringLiteral("First Four Next Team Indexes");

// Hands what the page shows to a recording the test keeps.
class ForwardingProgress : public Progress {
public:
    // Holds a reference, so the RecordingProgress must outlive every forwarder; since the hook
    // makes a new forwarder per run, all runs add to one recording and its counts accumulate.
    explicit ForwardingProgress(RecordingProgress &to) : to_(to) {}
    void begin(const QString &label, int maximum, bool show) override { to_.begin(label, maximum, show); }
    void setLabel(const QString &label) override { to_.setLabel(label); }
    void setMaximum(int maximum) override { to_.setMaximum(maximum); }
    void setValue(int value) override { to_.setValue(value); }
    int value() const override { return to_.value(); }
    bool wasCanceled() const override { return to_.wasCanceled(); }
    void end() override { to_.end(); }

private:
    RecordingProgress &to_;
};

// Each test builds its own document and page; TearDown drops the page while doc is still alive.
class BracketPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lock item belongs to the application-wide menu, so it is unchecked here to keep one
        // test's lock from reaching the next.
        Menu::instance()->item(QStringLiteral("BracketsLockBrackets"))->setChecked(false);
        // Instead of a dialog the hook records "message|box", sets the check box to tickDontCheck
        // and returns answerComplete as the answer.
        ccBracketControl::hooks().askWithCheckBox = [this](QWidget *, const QString &message,
                                                           const QString &box, bool &checked) {
            asked.append(message + u'|' + box);
            checked = tickDontCheck;
            return answerComplete;
        };
    }
    void TearDown() override { panel.reset(); }

    // Opens a pool with the given teams and play-in targets, then builds the page at its design
    // size of 967 by 724; waiting for exposure makes later geometry and mouse clicks real.
    void open(const QString &teams, const QString &firstFour) {
        doc.OpenNewFile(PoolFixtures::teamsText(teams));
        // Written after OpenNewFile so the play-in targets belong to the newly opened pool when
        // Initialize reads them.
        doc.rememberSettings([&](FileClass &store) { store.SetString(kFirstFourKey, firstFour); });
        panel = std::make_unique<ccBracketControl>();
        panel->resize(967, 724);
        panel->Initialize(doc, panel.get());
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // Column 2 of the list holds the name, column 1 the entry's index and column 0 the quick-pick
    // mark ("*").
    QTreeView *list() const { return panel->eLb(); }
    int rowCount() const { return list()->model()->rowCount(); }
    QString cell(int row, int column) const { return list()->model()->index(row, column).data().toString(); }
    // The centre of the row's name cell, in viewport coordinates, which is where clickRow clicks.
    QPoint rowCentre(int row) const {
        return list()->visualRect(list()->model()->index(row, EntryListModel::NameColumn)).center();
    }
    void clickRow(int row) {
        // A missing row from rowNamed (-1) fails here instead of clicking empty space.
        ASSERT_TRUE(row >= 0 && row < rowCount()) << row;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }
    // Linear search on the name column; -1 when no row has that name.
    int rowNamed(const QString &name) const {
        for (int row = 0; row < rowCount(); ++row)
            if (cell(row, 2) == name)
                return row;
        return -1;
    }
    // The Add button gives the name field focus with "New Entry" selected, so the typed keys
    // replace it; focus may arrive after the click, hence the wait.
    void addEntryNamed(const QString &name) {
        QTest::mouseClick(panel->bAddEntry(), Qt::LeftButton);
        ASSERT_TRUE(panel->efName()->hasFocus() ||
                    QTest::qWaitFor([this] { return panel->efName()->hasFocus(); }));
        EXPECT_EQ(panel->efName()->selectedText(), QStringLiteral("New Entry"));
        QTest::keyClicks(panel->efName(), name);
    }

    ScriptedPrompter prompter;
    // Built on the prompter, so prompts raised by the document are answered from its queue;
    // declared after prompter so it is constructed after it.
    PoolDocument doc{prompter};
    std::unique_ptr<ccBracketControl> panel;
    // Every check-box question, as "message|box", in the order asked.
    QStringList asked;
    // The answer the hook gives: true keeps the incomplete bracket to finish it.
    bool answerComplete = false;
    // Whether the hook ticks "Don't check brackets anymore".
    bool tickDontCheck = false;
};

// Three layouts: no play-in games, play-in games on top, and play-in games above their regions;
// the expected places come from the BracketLayout tables.
TEST_F(BracketPageTest, SlotsArePlacedAsTheLayoutTablesSay) {
    struct Case {
        const char *teams;
        const char *firstFour;
        bool onTop;
    };
    for (const Case &c : {Case{"Teams_2014_Men", ",,,", true}, Case{"Teams_2014_Men_FF", "18,34,38,42", true},
                          Case{"Teams_2014_Men_FF", "18,34,38,42", false}}) {
        doc.rememberSettings([&](FileClass &store) {
            store.SetBoolean(QStringLiteral("Display First Four on Top"), c.onTop);
        });
        open(QLatin1String(c.teams), QLatin1String(c.firstFour));
        // For the third case the below-regions setting is written again after open and the names
        // redrawn, so the page shows that layout.
        if (!c.onTop) {
            doc.rememberSettings([&](FileClass &store) {
                store.SetBoolean(QStringLiteral("Display First Four on Top"), false);
            });
            panel->DrawTeamNames();
        }
        // ",,," marks a pool without play-in games.
        const bool ff = QLatin1String(c.firstFour) != QLatin1String(",,,");
        const QList<QPoint> expected = BracketLayout::slotPositions(
            BracketLayout::choose(ff, c.onTop), BracketLayout::halfOffset(ff, c.onTop), c.onTop);
        for (int n = 1; n <= 135; ++n) {
            // Slots 1 to 135 all exist in every layout; only their visibility changes.
            CanvasClass *slot = panel->bTeam(n);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->parentWidget(), panel->cBackground());
            EXPECT_EQ(slot->pos(), expected.at(n)) << c.firstFour << " slot " << n;
            // In the panel the canvas starts 10 right of the splitter (at x 150 with the splitter at 140).
            EXPECT_EQ(slot->mapTo(panel.get(), QPoint(0, 0)),
                      expected.at(n) + QPoint(panel->splitterPosition() + 10, 0));
            EXPECT_EQ(slot->size(), QSize(95, 16));
            // Slots 1 to 127 always show; 128 to 135 only with play-in games.
            EXPECT_EQ(slot->isVisible(), n <= 127 || ff) << n;
        }
        EXPECT_EQ(panel->bTeam(1)->text(), doc.teams().at(1).name);
        EXPECT_EQ(panel->stRegion(0)->text(), doc.regionNames().at(0));
        EXPECT_FALSE(panel->TransparentPict().isNull());
        // The page must also paint: its transparent picture and a grab of the whole page are
        // non-empty.
        EXPECT_FALSE(panel->grab().isNull());
        panel.reset();
    }
}

// The 2014 field at the default font: every slot shows its whole name, also
// in bold (a correct pick); and a download from a server that is down names
// the server in a status that covers no slot, in each of the three layouts.
TEST_F(BracketPageTest, EveryNameFitsItsSlotAndTheDownloadStatusCoversNone) {
    // The server base is pointed at a free local port where nothing listens, so the download fails
    // fast; the old base is restored after the loop.
    const QString savedBase = MakerServer::baseUrl();
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    struct Case {
        const char *teams;
        const char *firstFour;
        bool onTop;
    };
    for (const Case &c : {Case{"Teams_2014_Men", ",,,", true}, Case{"Teams_2014_Men_FF", "18,34,38,42", true},
                          Case{"Teams_2014_Men_FF", "18,34,38,42", false}}) {
        SCOPED_TRACE(c.teams + std::string(c.onTop ? " on top" : ""));
        doc.rememberSettings([&](FileClass &store) {
            store.SetBoolean(QStringLiteral("Display First Four on Top"), c.onTop);
        });
        open(QLatin1String(c.teams), QLatin1String(c.firstFour));
        ResultsDownload download(doc);
        // A short timeout keeps each failed attempt brief.
        download.setTimeout(1);
        EXPECT_FALSE(download.start(false));
        const QLabel *status = panel->socket_status();
        EXPECT_EQ(status->text(),
                  QStringLiteral("Could not download. The server 127.0.0.1 could not be reached."));
        // The height needed for the wrapped text at the current width is no more than the label's
        // height, so none of the message is cut off.
        EXPECT_LE(status->heightForWidth(status->width()), status->height()); // all of it shows
        int named = 0;
        for (int n = 1; n <= 135; ++n) {
            const CanvasClass *slot = panel->bTeam(n);
            // Hidden slots, such as the play-in slots without play-in games, are skipped; visible
            // but empty slots are still checked against the status.
            if (!slot->isVisible())
                continue;
            EXPECT_FALSE(slot->geometry().intersects(status->geometry())) << "slot " << n;
            if (slot->text().isEmpty())
                continue;
            ++named;
            // shownText equal to text means the name was not shortened.
            EXPECT_EQ(slot->shownText(), slot->text()) << "slot " << n;
            QFont bold = slot->nameFont();
            bold.setBold(true);
            // Measured in bold because a correct pick is drawn bold; the name must fit textRoom
            // even then.
            EXPECT_LE(QFontMetrics(bold).horizontalAdvance(slot->text()), slot->textRoom()) << "slot " << n;
        }
        // At least 64 visible slots carry a name, one per first-round team.
        EXPECT_GE(named, 64);
        panel.reset();
    }
    ASSERT_TRUE(MakerServer::setBaseUrl(savedBase));
}

// In each of the three layouts, with the download status showing its longest
// text, for an entry and for The Results, with the info panel hidden and
// shown: every control of the page takes a click at its centre (the status
// lies on none of them), and what is typed after a click into a field goes
// into that field and into the entry shown.
TEST_F(BracketPageTest, EveryControlTakesAClickAtItsCentreInEachLayout) {
    const QString savedBase = MakerServer::baseUrl();
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    struct Case {
        const char *teams;
        const char *firstFour;
        bool onTop;
    };
    for (const Case &c : {Case{"Teams_2014_Men", ",,,", true}, Case{"Teams_2014_Men_FF", "18,34,38,42", true},
                          Case{"Teams_2014_Men_FF", "18,34,38,42", false}}) {
        SCOPED_TRACE(c.teams + std::string(c.onTop ? " on top" : ""));
        doc.rememberSettings([&](FileClass &store) {
            store.SetBoolean(QStringLiteral("Display First Four on Top"), c.onTop);
            store.SetBoolean(QStringLiteral("Update The Results"), true);
            store.SetBoolean(QStringLiteral("Verify Brackets"), false);
            store.SetInteger(QStringLiteral("Tiebreaker"), 1);
        });
        open(QLatin1String(c.teams), QLatin1String(c.firstFour));
        // The layout asked for: the play-in slots in a row at the top, above
        // each region, or hidden.
        const bool ff = QLatin1String(c.firstFour) != QLatin1String(",,,");
        // Slot 128 is the first play-in slot: shown only with play-in games, at (20,30) in the row
        // on top or (20,19) above the regions.
        ASSERT_EQ(panel->bTeam(128)->isVisible(), ff);
        if (ff) {
            ASSERT_EQ(panel->bTeam(128)->pos(), QPoint(20, c.onTop ? 30 : 19));
        }
        ResultsDownload download(doc);
        download.setTimeout(1);
        EXPECT_FALSE(download.start(false));
        const QLabel *status = panel->socket_status();
        // The status must hold the unreachable-server message before the overlap checks, since
        // that is the text being measured.
        ASSERT_TRUE(status->text().contains(QStringLiteral("could not be reached")))
            << status->text().toStdString();
        addEntryNamed(QStringLiteral("Ann"));
        // Entry 0 is The Results, so Ann is entry 1.
        ASSERT_EQ(panel->currentIndex(), 1);

        // The status covers no other control of the canvas: a field, a button, a label or a slot.
        for (const QWidget *w : panel->cBackground()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w != status && w->isVisibleTo(panel.get()) && w->geometry().intersects(status->geometry())) {
                ADD_FAILURE() << "the status lies on " << w->objectName().toStdString();
            }
        }
        // Rebuilt at each call because which controls are visible changes with the entry shown and
        // the info panel.
        const auto controls = [this] {
            QList<QWidget *> all = LayoutChecks::inputControls(panel.get(), panel.get());
            for (int n = 1; n <= 135; ++n)
                if (panel->bTeam(n)->isVisible())
                    all << panel->bTeam(n);
            all << panel->SplitterBracket();
            return all;
        };
        // With the splitter at home the canvas has its design width: the whole bracket shows.
        panel->setSplitterPosition(140);
        // 1 is Ann and 0 is The Results; rowOfEntry turns an entry index into its list row.
        for (const int shown : {1, 0}) {
            clickRow(panel->entryListColumn()->rowOfEntry(shown));
            ASSERT_EQ(panel->currentIndex(), shown);
            for (const bool moreInfo : {false, true}) {
                SCOPED_TRACE((shown ? "Ann, info panel " : "The Results, info panel ") +
                             std::string(moreInfo ? "shown" : "hidden"));
                // More Info toggles the info panel, so it is clicked only when the panel's state
                // differs from the one wanted.
                if (moreInfo != panel->ccInfo()->isVisible())
                    QTest::mouseClick(panel->bbMoreInfo(), Qt::LeftButton);
                ASSERT_EQ(panel->ccInfo()->isVisible(), moreInfo);
                const QList<QWidget *> all = controls();
                for (QWidget *expected :
                     QList<QWidget *>{panel->efName(), panel->efEmail(), panel->efTiebreaker(),
                                      panel->bbMoreInfo(), panel->eLb()})
                    EXPECT_TRUE(all.contains(expected)) << expected->objectName().toStdString();
                // The Results button shows only for The Results, and Upload Results only while the
                // info panel is hidden.
                EXPECT_EQ(all.contains(panel->bbUpdate()), shown == 0);
                EXPECT_EQ(all.contains(panel->bUploadResults()), !moreInfo);
                // unclickable lists the controls a click at their centre does not reach; joined,
                // an empty string means all were reached and a failure names the rest.
                EXPECT_EQ(LayoutChecks::unclickable(panel.get(), all).join(u'\n').toStdString(), "");
            }
            // The inner loop leaves the panel shown; this click hides it before the next entry.
            QTest::mouseClick(panel->bbMoreInfo(), Qt::LeftButton); // back to the bracket
        }

        // A wider list narrows the canvas: the scroll bar shows, and every
        // control takes a click at its centre with the bar at one end or the other.
        panel->setSplitterPosition(300);
        ASSERT_TRUE(panel->xScroller()->isVisibleTo(panel.get()));
        // The horizontal range is 850 less the canvas width: a canvas 650 wide can scroll by 200.
        EXPECT_EQ(panel->xScroller()->maximum(), 850 - panel->cBackground()->width());
        const QList<QWidget *> all = controls();
        QList<QWidget *> outOfReach;
        // Controls out of reach with the bar at 0 are collected, then must all be reachable with
        // the bar at its maximum.
        for (QWidget *control : all)
            if (!LayoutChecks::unclickable(panel.get(), {control}).isEmpty())
                outOfReach << control;
        EXPECT_TRUE(outOfReach.contains(panel->bTeam(49))); // the right of the bracket, before scrolling
        panel->xScroller()->setValue(panel->xScroller()->maximum());
        EXPECT_EQ(LayoutChecks::unclickable(panel.get(), outOfReach).join(u'\n').toStdString(), "");
        panel->xScroller()->setValue(0);
        // Scroll bar and splitter go back home before the typing checks.
        panel->setSplitterPosition(140);

        // A click into each field, then typing: the text goes there and nowhere else.
        clickRow(panel->entryListColumn()->rowOfEntry(1));
        // The window must be active for key clicks to reach the focused field.
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        struct Typed {
            QLineEdit *field;
            QString text;
            std::function<QString()> stored;
        };
        // Each stored lambda reads entry 1 from the document after typing, showing the field
        // writes into the entry shown.
        const Typed typed[] = {
            {panel->efName(), QStringLiteral("Zed"), [this] { return doc.entries().at(1).name; }},
            {panel->efEmail(), QStringLiteral("zed@example.org"),
             [this] { return doc.entries().at(1).email; }},
            {panel->efTiebreaker(), QStringLiteral("123"), [this] { return doc.entries().at(1).tie; }},
        };
        for (const Typed &t : typed) {
            SCOPED_TRACE(t.field->objectName().toStdString());
            // Cleared first so the typed text is the field's whole value.
            t.field->clear();
            // The click goes to the window at the field's centre in page coordinates, so it is
            // hit-tested like a real click instead of going straight to the field.
            QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {},
                              t.field->mapTo(panel.get(), t.field->rect().center()));
            EXPECT_TRUE(t.field->hasFocus());
            QTest::keyClicks(nullptr, t.text); // to whatever has the keyboard focus
            EXPECT_EQ(t.field->text(), t.text);
            EXPECT_EQ(t.stored(), t.text);
        }
        EXPECT_EQ(panel->efName()->text(), QStringLiteral("Zed"));
        EXPECT_EQ(panel->efEmail()->text(), QStringLiteral("zed@example.org"));
        panel.reset();
    }
    ASSERT_TRUE(MakerServer::setBaseUrl(savedBase));
}

// A name longer than any real one is cut, and its slot shows it whole as a tooltip.
TEST_F(BracketPageTest, ACutNameIsTheSlotsTooltip) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    QList<TeamClass> teams = doc.teams();
    const QString longName = QStringLiteral("University of Southern California at Los Angeles");
    teams[1].name = longName;
    doc.SetTeams(teams, doc.regionNames());
    panel->DrawTeamNames();
    CanvasClass *slot = panel->bTeam(1);
    ASSERT_EQ(slot->text(), longName);
    EXPECT_NE(slot->shownText(), longName);
    // toolTipAt raises the tooltip at (10,8) inside the slot and returns its text.
    const auto tipOf = [](CanvasClass *over) { return toolTipAt(over, QPoint(10, 8)); };
    EXPECT_EQ(tipOf(slot), longName);
    EXPECT_EQ(tipOf(panel->bTeam(2)), QString()); // a name that fits has none
    // The help tags, when on, come first.
    panel->ToggleHelpTags(true);
    EXPECT_NE(tipOf(slot), longName);
    panel->ToggleHelpTags(false);
    // Hidden so the tooltip does not stay up into the next test.
    QToolTip::hideText();
}

TEST_F(BracketPageTest, FirstFourTargetsThatAreNotValidAreRefusedWithAMessage) {
    // 99 is not a valid play-in target, so the page refuses the whole set and quotes it in its
    // message.
    open(QStringLiteral("Teams_2014_Men_FF"), QStringLiteral("18,34,38,99"));
    EXPECT_TRUE(prompter.lastMessage().contains(QStringLiteral("18,34,38,99")))
        << prompter.lastMessage().toStdString();
    // The stored value is reset to ",,," and all eight play-in slots stay hidden, while slot 18
    // keeps its own team.
    EXPECT_EQ(doc.store().GetString(kFirstFourKey, QString()), QStringLiteral(",,,"));
    for (int n = 128; n <= 135; ++n)
        EXPECT_FALSE(panel->bTeam(n)->isVisible()) << n;
    EXPECT_EQ(panel->bTeam(18)->text(), doc.teams().at(18).name);
}

TEST_F(BracketPageTest, AddSelectTypeDeleteAndKeepEditing) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    // The count leaves out The Results: "Brackets (0)" with only The Results in the pool.
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (0)"));
    addEntryNamed(QStringLiteral("Ann"));
    addEntryNamed(QStringLiteral("Bob"));
    addEntryNamed(QStringLiteral("Cy"));
    ASSERT_EQ(doc.entries().size(), 4);
    EXPECT_EQ(doc.entries().at(1).name, QStringLiteral("Ann"));
    EXPECT_EQ(doc.entries().at(3).name, QStringLiteral("Cy"));
    // Bob, added second, is entry 2, shown in the index column.
    EXPECT_EQ(cell(rowNamed(QStringLiteral("Bob")), 1), QStringLiteral("2"));
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (3)"));

    // Select Ann's and Cy's rows and delete them.
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    clickRow(rowNamed(QStringLiteral("Ann")));
    EXPECT_EQ(panel->currentIndex(), 1);
    // A Ctrl-click adds Cy's row to Ann's, so both are selected.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      rowCentre(rowNamed(QStringLiteral("Cy"))));
    // kAction is queued before the click so the delete confirmation goes ahead.
    prompter.queueAnswer(Prompter::kAction);
    QTest::mouseClick(panel->bDeleteEntry(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Are you sure you want to delete the selected entries?"));
    ASSERT_EQ(doc.entries().size(), 2);
    EXPECT_EQ(doc.entries().at(1).name, QStringLiteral("Bob"));
    // After the delete nothing is shown: currentIndex is -1 and the canvas is disabled.
    EXPECT_EQ(panel->currentIndex(), -1);
    EXPECT_FALSE(panel->cBackground()->isEnabled());
    EXPECT_EQ(rowCount(), 2);

    // Nothing typed or clicked now reaches an entry.
    panel->efName()->setText(QStringLiteral("Ghost"));
    panel->model().click(1, false);
    EXPECT_EQ(doc.entries().at(1).name, QStringLiteral("Bob"));
    EXPECT_EQ(doc.entries().at(1).picks(1), 0);
    EXPECT_EQ(doc.entries().at(0).picks(1), 0);

    // Selecting Bob's row edits Bob.
    clickRow(rowNamed(QStringLiteral("Bob")));
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_TRUE(panel->cBackground()->isEnabled());
    panel->efName()->setFocus();
    panel->efName()->selectAll();
    QTest::keyClicks(panel->efName(), QStringLiteral("Bobby"));
    EXPECT_EQ(doc.entries().at(1).name, QStringLiteral("Bobby"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Bobby"));
    // Picking slot 1 sets game 1 to that team, which then shows in slot 65.
    QTest::mouseClick(panel->bTeam(1), Qt::LeftButton);
    EXPECT_EQ(doc.entries().at(1).picks(1), 1);
    EXPECT_EQ(panel->bTeam(65)->text(), doc.teams().at(1).name);
    // A Ctrl-click clears, as Alt-click does; the help tag says so.
    QTest::mouseClick(panel->bTeam(65), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(doc.entries().at(1).picks(1), 0);
    EXPECT_TRUE(panel->bTeam(65)->toolTip().isEmpty());
    panel->ToggleHelpTags(true);
    EXPECT_TRUE(panel->bTeam(65)->toolTip().contains(QStringLiteral("Ctrl-click")));
    // The edits leave the document unsaved.
    EXPECT_FALSE(doc.isSaved());
}

// The list, the entry's fields and the canvas always show one entry: the
// one whose row is selected; what is typed or clicked goes into that entry
// and shows in its row.
TEST_F(BracketPageTest, TheListTheFieldsAndTheCanvasShowTheSameEntry) {
    // Tiebreaker 1 makes the tiebreaker field show, so its text can be checked per entry.
    doc.rememberSettings([](FileClass &store) { store.SetInteger(QStringLiteral("Tiebreaker"), 1); });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    addEntryNamed(QStringLiteral("Ann"));
    addEntryNamed(QStringLiteral("Bob"));
    // The team IDs in the two slots of game 1.
    const qint32 top = panel->bTeam(1)->GetTeamID(), bottom = panel->bTeam(2)->GetTeamID();
    struct Shown {
        int index;
        const char *name, *email, *tie;
        bool ziviRaz;
        qint32 pick; // of game 1, shown in slot 65
    };
    const Shown entries[] = {{1, "Ann", "ann@example.org", "120", false, top},
                             {2, "Bob", "bob@example.org", "99", true, bottom}};
    // Values are set through the document, then PopulateListbox rebuilds the list so the page
    // reads them.
    for (const Shown &e : entries) {
        doc.SetEntryEmail(e.index, QLatin1String(e.email));
        doc.SetEntryTie(e.index, QLatin1String(e.tie));
        doc.SetFlag({e.index}, PoolDocument::Flag::ZiviRaz, e.ziviRaz);
        doc.SetPick(e.index, 1, e.pick);
    }
    panel->PopulateListbox();
    const auto rowOf = [this](int index) { return panel->entryListColumn()->rowOfEntry(index); };
    for (const Shown &e : entries) {
        SCOPED_TRACE(e.name);
        // For each entry the selected row, the fields, the quick-pick box and slot 65 must all
        // show that entry.
        clickRow(rowOf(e.index));
        EXPECT_EQ(panel->currentIndex(), e.index);
        EXPECT_EQ(panel->efName()->text(), QLatin1String(e.name));
        EXPECT_EQ(panel->efEmail()->text(), QLatin1String(e.email));
        EXPECT_EQ(panel->efTiebreaker()->text(), QLatin1String(e.tie));
        EXPECT_EQ(panel->cbZiviRaz()->isChecked(), e.ziviRaz);
        EXPECT_EQ(panel->bTeam(65)->GetTeamID(), e.pick);
        EXPECT_TRUE(panel->bDeleteEntry()->isEnabled());
        // The Results button is never visible for an entrant.
        EXPECT_FALSE(panel->bbUpdate()->isVisibleTo(panel.get()));
        EXPECT_TRUE(panel->cBackground()->isEnabled());
    }

    // Bob is shown: a new name shows in Bob's row only, a click on the canvas
    // and the ZiviRaz box change Bob only.
    panel->efName()->setFocus();
    panel->efName()->selectAll();
    QTest::keyClicks(panel->efName(), QStringLiteral("Robert"));
    EXPECT_EQ(cell(rowOf(2), 2), QStringLiteral("Robert"));
    EXPECT_EQ(cell(rowOf(1), 2), QStringLiteral("Ann"));
    QTest::mouseClick(panel->bTeam(1), Qt::LeftButton);
    EXPECT_EQ(doc.entries().at(2).picks(1), top);
    // Bob's quick-pick box was ticked; this click unticks it for Bob only, and his row's mark
    // empties.
    QTest::mouseClick(panel->cbZiviRaz(), Qt::LeftButton);
    EXPECT_FALSE(doc.entries().at(2).ziviRaz);
    EXPECT_EQ(cell(rowOf(2), 0), QString());

    // Back to Ann: her fields and picks, as she left them.
    clickRow(rowOf(1));
    EXPECT_EQ(panel->efName()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(panel->efEmail()->text(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(panel->bTeam(65)->GetTeamID(), top);
    EXPECT_EQ(doc.entries().at(1).name, QStringLiteral("Ann"));
    // The Results' row shows The Results with its Results button.
    clickRow(0);
    EXPECT_EQ(panel->efName()->text(), doc.entries().at(0).name);
    EXPECT_TRUE(panel->bbUpdate()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->bDeleteEntry()->isEnabled());
}

// The controls on the canvas lie where the bracket drawing expects them (in
// the page, with the splitter at home), with their captions and help tags.
TEST_F(BracketPageTest, TheCanvasControlsLieAtTheirDesignPlaces) {
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Update The Results"), true); });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    // With the splitter at 140 the canvas starts at a fixed x, so the expected rectangles are in
    // page coordinates.
    panel->setSplitterPosition(140);
    struct Place {
        QWidget *control;
        QRect at;
        const char *text;
    };
    const Place places[] = {
        {panel->efName(), {483, 10, 150, 22}, ""},
        {panel->efEmail(), {483, 39, 150, 22}, ""},
        {panel->bbMoreInfo(), {483, 68, 75, 22}, "More Info..."},
        {panel->bbUpdate(), {645, 10, 80, 22}, "Results"},
        {panel->cbZiviRaz(), {568, 70, 65, 16}, "ZiviRaz"},
        {panel->ccInfo(), {381, 99, 344, 0}, nullptr},
        // Directly under "More Info...", the upload button centred under it.
        {panel->cScoreboard(), {490, 98, 130, 50}, nullptr},
        {panel->bUploadResults(), {509, 153, 91, 22}, "Upload Results"},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.control->objectName().toStdString());
        EXPECT_EQ(p.control->parentWidget(), panel->cBackground());
        EXPECT_EQ(p.control->mapTo(panel.get(), QPoint(0, 0)), p.at.topLeft());
        EXPECT_EQ(p.control->width(), p.at.width());
        if (p.at.height() > 0) {
            EXPECT_EQ(p.control->height(), p.at.height());
        }
        // The caption is checked only for buttons with an expected text.
        if (const auto *button = qobject_cast<QAbstractButton *>(p.control); button && p.text) {
            EXPECT_EQ(button->text(), QLatin1String(p.text));
        }
    }
    EXPECT_EQ(panel->bAddEntry()->toolTip(), QStringLiteral("Add Blank Bracket"));
    EXPECT_EQ(panel->bDeleteEntry()->toolTip(), QStringLiteral("Remove Bracket"));
    // With no tiebreaker setting stored the tiebreaker field stays hidden, as do the info panel,
    // the score labels and the socket progress bar.
    const QList<QWidget *> hidden{panel->ccInfo(), panel->stScore(), panel->stBest(), panel->efTiebreaker(),
                                  panel->socket_pb()};
    for (QWidget *control : hidden)
        EXPECT_FALSE(control->isVisibleTo(panel.get())) << control->objectName().toStdString();
}

TEST_F(BracketPageTest, TheCompletenessPromptAndDontCheckBracketsAnymore) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    addEntryNamed(QStringLiteral("Ann"));
    addEntryNamed(QStringLiteral("Bob"));
    // Bob is incomplete: choosing to complete it keeps Bob shown and selected.
    answerComplete = true;
    // Leaving Bob, the incomplete entry shown since he was added, asks; answering to complete
    // keeps Bob shown and selected.
    clickRow(rowNamed(QStringLiteral("Ann")));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), QStringLiteral("This Bracket is not complete. Would you like to complete it?|"
                                            "Don't check brackets anymore"));
    EXPECT_EQ(panel->currentIndex(), 2);
    EXPECT_EQ(panel->selectedEntries(), QList<int>{2});
    // "No" with the box ticked moves on and turns the check off.
    answerComplete = false;
    tickDontCheck = true;
    // Answering no with the box ticked moves on to Ann and stores Verify Brackets as false.
    clickRow(rowNamed(QStringLiteral("Ann")));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_FALSE(doc.store().GetBoolean(QStringLiteral("Verify Brackets"), true));
    // With the check off, leaving Ann asks nothing.
    clickRow(rowNamed(QStringLiteral("Bob")));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(panel->currentIndex(), 2);
    // Leaving The Results never asks.
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), true); });
    // Verify back on: leaving Bob for The Results asks once more, and leaving The Results for Ann
    // does not.
    clickRow(0);
    EXPECT_EQ(asked.size(), 3); // leaving Bob
    // showsKey is true only while The Results is shown.
    EXPECT_TRUE(doc.showsKey());
    clickRow(rowNamed(QStringLiteral("Ann")));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(doc.showsKey());
}

TEST_F(BracketPageTest, LockedBracketsDisableEntrantsButNotTheResults) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    addEntryNamed(QStringLiteral("Ann"));
    // The action toggles: this first call locks the brackets and stores Lock_Entries.
    panel->BracketsLockBrackets_Action();
    EXPECT_TRUE(doc.store().GetBoolean(QStringLiteral("Lock_Entries"), false));
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_FALSE(panel->cBackground()->isEnabled());
    QMenu menu;
    // A locked entrant's canvas is disabled and slot 65 offers no context menu, while The Results
    // stays editable.
    EXPECT_FALSE(panel->cTeam_ConstructContextualMenu(65, menu));
    clickRow(0);
    EXPECT_TRUE(panel->cBackground()->isEnabled());
    EXPECT_TRUE(panel->cTeam_ConstructContextualMenu(65, menu));
    // The second call unlocks, and the entrant's canvas is enabled again.
    panel->BracketsLockBrackets_Action();
    clickRow(1);
    EXPECT_TRUE(panel->cBackground()->isEnabled());
}

TEST_F(BracketPageTest, APickThatDoesNotCountIsPaintedInItsColour) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    addEntryNamed(QStringLiteral("Ann"));
    QTest::mouseClick(panel->bTeam(1), Qt::LeftButton);
    // Scans every pixel of slot 65's grab for an exact match with the colour.
    const auto hasColour = [this](const QColor &colour) {
        const QImage image = panel->bTeam(65)->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const RgbColor c = TallyhouseGlobals::kDontCountPickColor;
    const QColor dontCount(c.red, c.green, c.blue);
    EXPECT_FALSE(hasColour(dontCount));
    // "Don't Count Pick" stores -1 for game 1 and paints the slot in the don't-count colour.
    EXPECT_TRUE(panel->cTeam_ContextualMenuAction(65, QStringLiteral("Don't Count Pick")));
    EXPECT_EQ(doc.entries().at(1).picksArray.at(1), -1);
    EXPECT_TRUE(hasColour(dontCount));
}

TEST_F(BracketPageTest, ScrollingMovesTheCanvasControlsByTheChange) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    // One pixel narrower than the design width brings in the horizontal bar; at height 700 the
    // vertical bar's range is 26 with a page step of 695.
    panel->resize(966, 700);
    EXPECT_TRUE(panel->xScroller()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->yScroller()->maximum(), 26);
    EXPECT_EQ(panel->yScroller()->pageStep(), 695);
    panel->resize(600, 400);
    const QPoint slot = panel->bTeam(1)->pos();
    const QPoint name = panel->efName()->pos();
    // Scrolling moves the canvas controls up by the scroll value.
    panel->yScroller()->setValue(100);
    EXPECT_EQ(panel->bTeam(1)->pos(), slot - QPoint(0, 100));
    // Going to 40 and back to 100 must end at an offset of 100, so each move is by the change, not
    // added on top of the last.
    panel->yScroller()->setValue(40);
    panel->yScroller()->setValue(100);
    EXPECT_EQ(panel->efName()->pos(), name - QPoint(0, 100));
    panel->xScroller()->setValue(30);
    EXPECT_EQ(panel->bTeam(1)->pos(), slot - QPoint(30, 100));
    panel->yScroller()->setValue(0);
    panel->xScroller()->setValue(0);
    EXPECT_EQ(panel->bTeam(1)->pos(), slot);
    // At the design size, with the splitter at home, the whole bracket shows.
    panel->setSplitterPosition(140);
    panel->resize(967, 724);
    EXPECT_FALSE(panel->xScroller()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->yScroller()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->xScroller()->maximum(), 0);
}

TEST_F(BracketPageTest, DraggingTheSplitterWidensTheListMovesTheCanvasAndIsKept) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    SmartSplitter *bar = panel->SplitterBracket();
    // A pool that has not stored the place opens with a list wide enough to read a long name.
    ASSERT_EQ(panel->splitterPosition(), panel->defaultSplitterPosition());
    EXPECT_GE(panel->eLb()->columnWidth(EntryListModel::NameColumn),
              QFontMetrics(panel->eLb()->font()).horizontalAdvance(QStringLiteral("Christopher Abernathy")));
    panel->setSplitterPosition(140);
    const int listWidth = panel->eLb()->width();
    const int canvasLeft = panel->cBackground()->x();
    const int canvasWidth = panel->cBackground()->width();
    const int sortWidth = panel->bbSortBrackets()->width();
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    // A drag sends press, move and release straight to the bar at its centre, moved dx sideways.
    const auto drag = [&](int dx) {
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(bar, &e);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(dx, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grip + QPoint(dx, 0), Qt::NoButton);
    };

    // Dragging 40 from 140 gives 180: the list and sort button widen by 40, the canvas moves right
    // and narrows by 40, and 180 is stored with the pool.
    drag(40);
    EXPECT_EQ(panel->splitterPosition(), 180);
    EXPECT_EQ(bar->x(), 180);
    EXPECT_EQ(panel->eLb()->width(), listWidth + 40);
    EXPECT_EQ(panel->bbSortBrackets()->width(), sortWidth + 40);
    EXPECT_EQ(panel->cBackground()->x(), canvasLeft + 40);
    EXPECT_EQ(panel->cBackground()->width(), canvasWidth - 40);
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Splitter Bracket Position"), 0), 180);

    // Never past the left edge's margin, never closer than 200 to the right.
    drag(-1000);
    EXPECT_EQ(panel->splitterPosition(), 20);
    EXPECT_TRUE(panel->eLb()->isVisibleTo(panel.get()));
    drag(2000);
    EXPECT_EQ(panel->splitterPosition(), panel->width() - 200);
    panel->resize(1100, 724);
    drag(2000);
    EXPECT_EQ(panel->splitterPosition(), 900);
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Splitter Bracket Position"), 0), 900);
}

TEST_F(BracketPageTest, MoreInfoSwapsTheInfoPanelForWhatItCovers) {
    doc.rememberSettings([&](FileClass &store) {
        // Each "Mult Lines" key n sets info field n-2, and key 4's name labels info field 2.
        store.SetBoolean(QStringLiteral("Entry Field Mult Lines 3"), true);
        // Only info field 2 spans several lines (a new pool's last two fields do).
        store.SetBoolean(QStringLiteral("Entry Field Mult Lines 5"), false);
        store.SetBoolean(QStringLiteral("Entry Field Mult Lines 6"), false);
    });
    doc.rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 4"), QStringLiteral("Phone"));
    });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    ccBracketInfo *info = panel->ccInfo();
    // Single-line fields sit 30 apart; field 1, 50 high, pushes the next down 60, from 45 to 105.
    const int tops[5] = {15, 45, 105, 135, 165};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(info->info(i)->y(), tops[i]) << i;
    EXPECT_EQ(info->info(1)->height(), 50);
    EXPECT_EQ(info->height(), 205);
    EXPECT_EQ(info->stInfo(2)->text(), QStringLiteral("Phone"));

    addEntryNamed(QStringLiteral("Ann"));
    // The slots lying under the info area, collected while the panel is hidden.
    QList<int> covered;
    for (int n = 1; n <= 127; ++n)
        if (panel->IsControlWithinInfoArea(panel->bTeam(n)))
            covered.append(n);
    ASSERT_FALSE(covered.isEmpty());
    // Showing the panel hides the covered slots and the scoreboard, renames the button, and leaves
    // uncovered slot 1 visible; hiding it restores them.
    QTest::mouseClick(panel->bbMoreInfo(), Qt::LeftButton);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(panel->bbMoreInfo()->text(), QStringLiteral("Hide Fields"));
    EXPECT_FALSE(panel->cScoreboard()->isVisible());
    for (int n : covered)
        EXPECT_FALSE(panel->bTeam(n)->isVisible()) << n;
    EXPECT_TRUE(panel->bTeam(1)->isVisible());
    QTest::mouseClick(panel->bbMoreInfo(), Qt::LeftButton);
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(panel->cScoreboard()->isVisible());
    for (int n : covered)
        EXPECT_TRUE(panel->bTeam(n)->isVisible()) << n;

    // Typing into an info field stores it in the entry shown and stales the reports only.
    doc.CalculateAllScores(); // fresh scores
    doc.reportsRebuilt();     // and fresh reports
    QTest::keyClicks(info->info(3), QStringLiteral("x"));
    EXPECT_EQ(doc.entries().at(1).info.at(3), QStringLiteral("x"));
    EXPECT_TRUE(doc.reportsStale());
    EXPECT_FALSE(doc.scoresStale());
}

TEST_F(BracketPageTest, FieldsFlagsFiltersAndSorting) {
    doc.rememberSettings([](FileClass &store) { store.SetInteger(QStringLiteral("Tiebreaker"), 2); });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    EXPECT_TRUE(panel->efTiebreaker()->isVisibleTo(panel.get()));
    addEntryNamed(QStringLiteral("delta"));
    addEntryNamed(QStringLiteral("alpha"));
    addEntryNamed(QStringLiteral("Charlie"));
    const QList<qint32> ids{doc.entries().at(1).ID, doc.entries().at(2).ID, doc.entries().at(3).ID};

    doc.CalculateAllScores(); // fresh scores
    doc.reportsRebuilt();     // and fresh reports
    // Charlie, the last added, is shown, so the typed tiebreaker goes into entry 3.
    QTest::keyClicks(panel->efTiebreaker(), QStringLiteral("1a"));
    EXPECT_EQ(doc.entries().at(3).tie, QStringLiteral("1a"));
    // The tiebreaker counts in the scores: rescored at that read, the reports follow.
    EXPECT_FALSE(doc.scoresStale());
    EXPECT_TRUE(doc.reportsStale());
    doc.reportsRebuilt();
    // An email changes the reports only.
    QTest::keyClicks(panel->efEmail(), QStringLiteral("c@x"));
    EXPECT_EQ(doc.entries().at(3).email, QStringLiteral("c@x"));
    EXPECT_TRUE(doc.reportsStale());

    // The quick-pick box applies to every selected row.
    panel->selectEntries({1, 3});
    QTest::mouseClick(panel->cbZiviRaz(), Qt::LeftButton);
    EXPECT_TRUE(doc.entries().at(1).ziviRaz);
    EXPECT_TRUE(doc.entries().at(3).ziviRaz);
    EXPECT_FALSE(doc.entries().at(2).ziviRaz);

    // Sorting keeps The Results first and the IDs as they were.
    QMenu *menu = panel->bbSortBrackets()->menu();
    // Marked saved first so the checks below show that sorting leaves the document saved.
    doc.SetSaved(true);
    menu->actions().at(0)->trigger();
    EXPECT_TRUE(doc.isSaved());
    for (int item : {1, 2, 3}) {
        // Items 1 to 3 store their sort as item-1; The Results stays in row 0, and entry IDs keep
        // their document order.
        menu->actions().at(item)->trigger();
        EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Listbox Sort Index"), -1), item - 1);
        EXPECT_EQ(cell(0, 1), QStringLiteral("0"));
        EXPECT_EQ((QList<qint32>{doc.entries().at(1).ID, doc.entries().at(2).ID, doc.entries().at(3).ID}),
                  ids);
    }
    // The sort is kept with the pool, but sorting the list changes nothing in it.
    EXPECT_TRUE(doc.isSaved());
    // Sorting by name ignores case: alpha, Charlie, delta, although "Charlie" would come first in
    // plain character order.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(cell(1, 2), QStringLiteral("alpha"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("delta"));

    // Filters.
    panel->cbShowQPs()->setChecked(false);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_FALSE(doc.store().GetBoolean(QStringLiteral("Show ZiviRazs in Listbox"), true));
    panel->cbShowMains()->setChecked(false);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (0)"));
    panel->cbShowQPs()->setChecked(true);
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (2)"));
    // Row 1 is now a quick pick, marked "*" in column 0; filtering leaves the document saved.
    EXPECT_EQ(cell(1, 0), QStringLiteral("*"));
    EXPECT_TRUE(doc.isSaved()); // filtering the list is no change either
}

TEST_F(BracketPageTest, TenThousandEntriesShowAndSortByEachColumnWithTheResultsFirst) {
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    QList<EntryClass> added;
    constexpr int kEntries = 10000;
    for (int i = 0; i < kEntries; ++i) {
        // Names run against pool order; every seventh entry is a quick pick.
        EntryClass entry =
            doc.blankEntry(QStringLiteral("Entry %1").arg(kEntries - i, 5, 10, QLatin1Char('0')), i % 7 == 0);
        added.append(entry);
    }
    ASSERT_EQ(doc.AddEntries(added), 1);
    QList<qint32> ids;
    for (const EntryClass &entry : doc.entries())
        ids.append(entry.ID);
    // The page is built here instead of through open(), since the document already holds the
    // entries.
    panel = std::make_unique<ccBracketControl>();
    panel->resize(967, 724);
    panel->Initialize(doc, panel.get());
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    ASSERT_EQ(rowCount(), kEntries + 1);
    EXPECT_EQ(panel->bbSortBrackets()->text(), QStringLiteral("Brackets (10000)"));
    EXPECT_FALSE(panel->grab().isNull());

    // The entry index comes from EntryIndexRole on column 0, independent of what the cells show.
    const auto entryAt = [this](int row) {
        return list()->model()->index(row, 0).data(EntryListModel::EntryIndexRole).toInt();
    };
    struct Case {
        int column;
        Qt::SortOrder order;
    };
    for (const Case c :
         {Case{0, Qt::AscendingOrder}, Case{0, Qt::DescendingOrder}, Case{1, Qt::AscendingOrder},
          Case{1, Qt::DescendingOrder}, Case{2, Qt::AscendingOrder}, Case{2, Qt::DescendingOrder}}) {
        list()->sortByColumn(c.column, c.order);
        ASSERT_EQ(rowCount(), kEntries + 1);
        // The Results stays in row 0 for every column and order.
        EXPECT_EQ(entryAt(0), 0) << c.column << c.order;
        EXPECT_EQ(cell(0, 2), QStringLiteral("The Results"));
        // Pairs start at rows 1 and 2, leaving The Results out of the order check.
        for (int row = 2; row <= kEntries; ++row) {
            const QString a = cell(row - 1, c.column), b = cell(row, c.column);
            // Column 1 compares as numbers, so 9 comes before 10; the others compare as strings.
            const int cmp = c.column == 1 ? (a.toInt() > b.toInt()) - (a.toInt() < b.toInt()) : a.compare(b);
            ASSERT_TRUE(c.order == Qt::AscendingOrder ? cmp <= 0 : cmp >= 0)
                << "column " << c.column << " row " << row << ": " << a.toStdString() << " / "
                << b.toStdString();
        }
        // A row is its entry wherever it lands: the index column is the entry's own index.
        EXPECT_EQ(cell(kEntries / 2, 1).toInt(), entryAt(kEntries / 2));
        QList<qint32> after;
        for (const EntryClass &entry : doc.entries())
            after.append(entry.ID);
        // Sorting the view leaves the document's entry order, and so its IDs, untouched.
        EXPECT_EQ(after, ids);
    }

    // Sorted by name, the first entry row is the last entry added; clicking it shows it.
    list()->sortByColumn(2, Qt::AscendingOrder);
    // By name the first entry row is "Entry 00001", the last of the 10000 added, so its index is
    // 10000.
    EXPECT_EQ(cell(1, 2), QStringLiteral("Entry 00001"));
    clickRow(1);
    EXPECT_EQ(panel->currentIndex(), kEntries);
    EXPECT_EQ(panel->efName()->text(), QStringLiteral("Entry 00001"));
    // A name typed in the editor shows in its row without moving it.
    panel->efName()->selectAll();
    // The renamed row shows "Zed" but stays at row 1: editing does not re-sort the list.
    QTest::keyClicks(panel->efName(), QStringLiteral("Zed"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Zed"));
    EXPECT_EQ(entryAt(1), kEntries);
}

TEST_F(BracketPageTest, TheWheelScrollsTheBracketFromAnySlot) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    panel->resize(600, 400);
    ASSERT_GT(panel->yScroller()->maximum(), 0);
    const QPoint slot = panel->bTeam(1)->pos();
    const auto wheel = [&](QWidget *over, QPoint angle, Qt::KeyboardModifiers keys) {
        // The wheel event sits 5,5 into the widget with the given angle; -120 is one notch down.
        QWheelEvent e(QPointF(5, 5), QPointF(over->mapToGlobal(QPoint(5, 5))), QPoint(), angle, Qt::NoButton,
                      keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    };
    wheel(panel->bTeam(1), QPoint(0, -120), {}); // one notch down
    // One notch scrolls three single steps, even when the wheel turns over a slot.
    EXPECT_EQ(panel->yScroller()->value(), 3 * panel->yScroller()->singleStep());
    EXPECT_EQ(panel->bTeam(1)->pos(), slot - QPoint(0, panel->yScroller()->value()));
    wheel(panel->cBackground(), QPoint(0, 120), {});
    EXPECT_EQ(panel->yScroller()->value(), 0);
    // With Shift the same wheel scrolls sideways and leaves the vertical bar at 0.
    wheel(panel->cBackground(), QPoint(0, -120), Qt::ShiftModifier); // sideways with Shift
    EXPECT_EQ(panel->xScroller()->value(), 3 * panel->xScroller()->singleStep());
    EXPECT_EQ(panel->yScroller()->value(), 0);
}

TEST_F(BracketPageTest, LongNamesAreElidedInTheirSlot) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    addEntryNamed(QStringLiteral("Ann"));
    QList<TeamClass> teams = doc.teams();
    teams[1].name = QStringLiteral("North Carolina Agricultural and Technical State");
    doc.SetTeams(teams, doc.regionNames());
    panel->DrawTeamNames();
    panel->selectEntries({1});
    CanvasClass *slot = panel->bTeam(1);
    EXPECT_EQ(slot->text(), teams.at(1).name);
    // A name too long for its slot is cut with an ellipsis and fits textRoom in the slot's font.
    EXPECT_TRUE(slot->shownText().endsWith(QChar(0x2026))) << slot->shownText().toStdString();
    EXPECT_LE(QFontMetrics(slot->nameFont()).horizontalAdvance(slot->shownText()), slot->textRoom());
    // A short name is shown whole.
    EXPECT_EQ(panel->bTeam(2)->shownText(), panel->bTeam(2)->text());
    // Bold (a correct pick) is measured in bold.
    QTest::mouseClick(slot, Qt::LeftButton);
    CanvasClass *next = panel->bTeam(panel->model().slot(1).nextTeamIdx);
    EXPECT_LE(QFontMetrics(next->nameFont()).horizontalAdvance(next->shownText()), next->textRoom());
}

TEST_F(BracketPageTest, MarksFollowAClickIntoTheNextRound) {
    doc.rememberSettings(
        [](FileClass &store) { store.SetBoolean(QStringLiteral("GUI Bkt Correct & Incorrect"), true); });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    const TeamSlot &one = panel->model().slot(1);
    const TeamSlot &three = panel->model().slot(3);
    ASSERT_NE(one.nextTeamIdx, three.nextTeamIdx);
    const int gameA = panel->model().slot(one.nextTeamIdx).pickIndex;
    const int gameB = panel->model().slot(three.nextTeamIdx).pickIndex;
    // Game A and game B are set in The Results, so slot 1's and slot 3's teams are the winners.
    doc.SetPick(0, gameA, panel->bTeam(1)->GetTeamID()); // slot 1's team won game A
    doc.SetPick(0, gameB, panel->bTeam(3)->GetTeamID()); // slot 3's team won game B
    doc.SetEliminatedForTeams();
    addEntryNamed(QStringLiteral("Ann"));
    // Slot 4 loses game B to slot 3, so this pick is wrong; slot 1's pick in game A is right.
    QTest::mouseClick(panel->bTeam(4), Qt::LeftButton); // wrong
    QTest::mouseClick(panel->bTeam(1), Qt::LeftButton); // right
    // The mark is 1 for a right pick and 2 for a wrong one, per the next-round slot.
    EXPECT_EQ(panel->bTeam(one.nextTeamIdx)->pickState(), 1);
    EXPECT_EQ(panel->bTeam(three.nextTeamIdx)->pickState(), 2);
    // Changing the pick changes its mark; the other game's mark stays.
    QTest::mouseClick(panel->bTeam(2), Qt::LeftButton);
    EXPECT_EQ(panel->bTeam(one.nextTeamIdx)->pickState(), 2);
    EXPECT_EQ(panel->bTeam(three.nextTeamIdx)->pickState(), 2);
    // The same marks as when the entry is shown afresh.
    const int shown = panel->currentIndex();
    // Showing The Results and then the entry again redraws it from stored picks, with the same
    // marks.
    panel->selectEntries({0});
    panel->selectEntries({shown});
    EXPECT_EQ(panel->bTeam(one.nextTeamIdx)->pickState(), 2);
    EXPECT_EQ(panel->bTeam(three.nextTeamIdx)->pickState(), 2);
}

TEST_F(BracketPageTest, ThePaidStateShowsForTheEntryShown) {
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    addEntryNamed(QStringLiteral("Ann"));
    addEntryNamed(QStringLiteral("Bob"));
    EXPECT_FALSE(panel->stPaid()->isVisible());
    panel->selectEntries({1});
    // The action marks the entry shown; the Paid label then follows whichever entry is shown and
    // hides for The Results.
    panel->BracketsMarkAsPaid_Action();
    EXPECT_TRUE(doc.entries().at(1).paid);
    EXPECT_TRUE(panel->stPaid()->isVisible());
    EXPECT_EQ(panel->stPaid()->text(), QStringLiteral("Paid"));
    panel->selectEntries({2});
    EXPECT_FALSE(panel->stPaid()->isVisible());
    panel->selectEntries({1});
    EXPECT_TRUE(panel->stPaid()->isVisible());
    panel->selectEntries({0});
    EXPECT_FALSE(panel->stPaid()->isVisible());
}

TEST_F(BracketPageTest, TheListColumnIsLaidOutSoNoTextIsClippedUnderALargerFont) {
    // The application font is scaled by 1.8 while this object lives.
    const LargerApplicationFont font(1.8);
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    // The list's parent is a column separate from the page, checked for clipped text on its own.
    QWidget *column = panel->eLb()->parentWidget();
    ASSERT_NE(column, panel.get());
    EXPECT_TRUE(clippedControls(column).isEmpty())
        << clippedControls(column).join(QStringLiteral("; ")).toStdString();
    // Top to bottom as designed: sort button, list, add and remove, the two filters.
    const auto top = [column](QWidget *w) { return w->mapTo(column, QPoint(0, 0)).y(); };
    EXPECT_LT(top(panel->bbSortBrackets()), top(panel->eLb()));
    EXPECT_LT(top(panel->eLb()), top(panel->bAddEntry()));
    EXPECT_EQ(top(panel->bAddEntry()), top(panel->bDeleteEntry()));
    EXPECT_LT(top(panel->bAddEntry()), top(panel->cbShowMains()));
    EXPECT_LT(top(panel->cbShowMains()), top(panel->cbShowQPs()));
    // The last filter's bottom edge lies within the page.
    EXPECT_LE(panel->cbShowQPs()->mapTo(panel.get(), QPoint(0, panel->cbShowQPs()->height())).y(),
              panel->height());
}

TEST_F(BracketPageTest, PoolTextOnLabelsIsPlainText) {
    doc.rememberSettings([](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 0"), QStringLiteral("<b>Name</b>"));
    });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    QStringList regions = doc.regionNames();
    regions[0] = QStringLiteral("<img src=x>East");
    doc.SetTeams(doc.teams(), regions);
    panel->DrawTeamNames();
    // Pool text containing markup shows as typed, since these labels use plain text.
    EXPECT_EQ(panel->stRegion(0)->text(), QStringLiteral("<img src=x>East"));
    EXPECT_EQ(panel->stFld(0)->text(), QStringLiteral("<b>Name</b>"));
    for (QLabel *label : {panel->stRegion(0), panel->stFld(0), panel->stFld(1), panel->socket_status(),
                          panel->stScore(), panel->stBest()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(BracketPageTest, ThePageAnswersItsWindowsMenuCommands) {
    // Window handlers are cleared so dispatch reaches the window built here; the hooks are saved
    // and restored at the end.
    MenuCommands::clearApplicationHandlers();
    const auto saved = wMainWin::hooks();
    // The new window's pool is opened from fixture team text instead of asking for one.
    wMainWin::hooks().newPoolTeams = [] {
        return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    };
    QPointer<wMainWin> w = wMainWin::Constructor(&prompter);
    ASSERT_TRUE(w);
    ccBracketControl *page = w->ccBracket();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), w->ppWindow()->widget(0));
    // A new window shows The Results, with help tags on until the menu item is unchecked.
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_TRUE(w->document().showsKey());
    EXPECT_FALSE(page->bTeam(1)->toolTip().isEmpty());
    Menu::instance()->item(QStringLiteral("HelpHelpTags"))->setChecked(false);
    EXPECT_TRUE(page->bTeam(1)->toolTip().isEmpty());
    w->activateWindow();
    // Activated and updated so the front window is w and the menu states follow its page: Delete
    // is off for The Results, Duplicate is on.
    MenuCommands::enableMenuItems();
    ASSERT_EQ(MenuCommands::frontWindow(), w.data());
    QAction *remove = Menu::instance()->item(QStringLiteral("BracketsDeleteEntry"));
    QAction *duplicate = Menu::instance()->item(QStringLiteral("EditDuplicateEntry"));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(duplicate->isEnabled());

    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    EXPECT_EQ(w->document().entries().size(), 2);
    EXPECT_EQ(page->currentIndex(), 1);
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(remove->isEnabled());
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsMarkasBogus")));
    EXPECT_TRUE(w->document().entries().at(1).bogus);
    MenuCommands::enableMenuItems();
    // Marking the entry bogus turns the item's caption into its opposite.
    EXPECT_EQ(Menu::instance()->item(QStringLiteral("BracketsMarkasBogus"))->text(),
              QStringLiteral("Mark as Not Bogus"));
    w->document().rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Verify Brackets"), false); });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsEnterResults")));
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_EQ(page->selectedEntries(), QList<int>{0});
    // Clear Picks answered "No" changes nothing; "Yes" clears The Results and its eliminations.
    page->model().click(1, false);
    ASSERT_EQ(w->document().entries().at(0).picks(1), 1);
    // Answered "Cancel", Clear All changes nothing; with no answer queued the next call goes ahead
    // and clears picks and eliminations.
    prompter.queueAnswer(Prompter::kCancel);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("EditClearAll")));
    EXPECT_EQ(w->document().entries().at(0).picks(1), 1);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("EditClearAll")));
    EXPECT_EQ(w->document().entries().at(0).picks(1), 0);
    EXPECT_FALSE(w->document().teams().at(2).eliminated);

    // The bracket tools answer from the page: favourites fill the entry shown,
    // and a copy of it is a duplicate.
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    const int shown = page->currentIndex();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("PickFavoritesAll")));
    // Favourites fill every game of the entry shown, and slot 127 shows game 63's pick.
    EXPECT_NE(w->document().entries().at(shown).picks(63), 0);
    EXPECT_EQ(page->bTeam(127)->GetTeamID(), w->document().entries().at(shown).picksArray.at(63));
    // A copy of the shown entry with a new ID 999 is added, so Remove Duplicates finds one to
    // remove.
    QList<EntryClass> withCopy = w->document().entries();
    withCopy.append(withCopy.at(shown));
    withCopy.last().ID = 999;
    w->document().ReplaceEntries(withCopy);
    page->PopulateListbox();
    prompter.queueAnswer(Prompter::kAction);
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsRemoveDuplicates")));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("1 Bracket was removed from the file."));
    EXPECT_EQ(page->eLb()->model()->rowCount(), int(w->document().entries().size()));

    // Quick picks made from the page show the progress window while they are made.
    struct ProgressWatch : QObject {
        QStringList shown;
        bool eventFilter(QObject *object, QEvent *event) override {
            if (event->type() == QEvent::Show)
                if (auto *bar = qobject_cast<wProgressBar *>(object))
                    shown << bar->action()->text();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    const qsizetype before = w->document().entries().size();
    // When the quick-pick sheet appears it is filled with 3 and its Create button clicked.
    whenShown(QStringLiteral("wZiviRaz"), [](QWidget *sheet) {
        sheet->findChild<QLineEdit *>(QStringLiteral("efNumber"))->setText(QStringLiteral("3"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("bCreate")), Qt::LeftButton);
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsGenerateZiviRazs")));
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(w->document().entries().size(), before + 3);
    EXPECT_EQ(watch.shown, QStringList{QStringLiteral("Creating 3 ZiviRazs...")});

    w->document().SetSaved(true);
    delete w.data();
    wMainWin::hooks() = saved;
}

TEST_F(BracketPageTest, QuickPicksShowProgressWithCancelAndTheNewBracketsWhateverTheFilter) {
    MenuCommands::clearApplicationHandlers();
    const auto savedWindow = wMainWin::hooks();
    const auto savedPage = ccBracketControl::hooks();
    wMainWin::hooks().newPoolTeams = [] {
        return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    };
    RecordingProgress recorded;
    // Each progress the page asks for forwards to recorded, so begins, ends and cancels can be
    // counted.
    ccBracketControl::hooks().progressFor = [&recorded](QWidget *) {
        return std::unique_ptr<Progress>(std::make_unique<ForwardingProgress>(recorded));
    };
    QPointer<wMainWin> w = wMainWin::Constructor(&prompter);
    ASSERT_TRUE(w);
    ccBracketControl *page = w->ccBracket();
    w->activateWindow();
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    // Quick picks are hidden from the list before any are made.
    page->cbShowQPs()->setChecked(false);
    ASSERT_EQ(page->selectedEntries(), QList<int>{1});

    whenShown(QStringLiteral("wZiviRaz"), [](QWidget *sheet) {
        sheet->findChild<QLineEdit *>(QStringLiteral("efNumber"))->setText(QStringLiteral("3"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("bCreate")), Qt::LeftButton);
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsGenerateZiviRazs")));
    ASSERT_EQ(w->document().entries().size(), 5);
    // The work ran under the page's progress window, opened and closed once.
    EXPECT_EQ(recorded.begun, 1);
    EXPECT_EQ(recorded.ended, 1);
    EXPECT_TRUE(recorded.shown);
    // The new brackets are listed and the first is shown.
    EXPECT_TRUE(page->cbShowQPs()->isChecked());
    EXPECT_TRUE(w->document().store().GetBoolean(QStringLiteral("Show ZiviRazs in Listbox"), false));
    EXPECT_EQ(page->eLb()->model()->rowCount(), 5);
    EXPECT_EQ(page->currentIndex(), 2);
    EXPECT_EQ(page->efName()->text(), w->document().entries().at(2).name);

    // Cancel stops the work: nothing more is made.
    recorded.cancel = true;
    page->selectEntries({1});
    whenShown(QStringLiteral("wZiviRaz"), [](QWidget *sheet) {
        sheet->findChild<QLineEdit *>(QStringLiteral("efNumber"))->setText(QStringLiteral("3"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("bCreate")), Qt::LeftButton);
    });
    ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsGenerateZiviRazs")));
    EXPECT_EQ(w->document().entries().size(), 5);
    EXPECT_EQ(recorded.begun, 2);
    w->document().SetSaved(true);
    delete w.data();
    wMainWin::hooks() = savedWindow;
    ccBracketControl::hooks() = savedPage;
}

TEST_F(BracketPageTest, AnsweringNoToTheUploadQuestionSendsNothing) {
    doc.rememberSettings(
        [&](FileClass &store) { store.SetBoolean(QStringLiteral("Update The Results"), true); });
    open(QStringLiteral("Teams_2014_Men"), QStringLiteral(",,,"));
    ResultsUploader uploader;
    panel->setResultsUploader(uploader);
    panel->selectEntries({0});
    ASSERT_TRUE(panel->bUploadResults()->isVisible());
    // Cancel answers the upload question, which must be the only message shown.
    prompter.queueAnswer(Prompter::kCancel);
    QTest::mouseClick(panel->bUploadResults(), Qt::LeftButton);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Are you sure you want to upload THE RESULTS bracket?"));
}

} // namespace
