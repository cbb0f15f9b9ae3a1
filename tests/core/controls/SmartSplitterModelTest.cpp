/*
 * Drives SmartSplitterModel through fake items and a fake host that record geometry, visibility
 * and warnings, so each test can check where the bar ends up and what happened to the controls
 * attached to it. A Window owns the bar, the host and the model. Tests add controls, attach them
 * from onOpen, then call setPosition, the mouse methods or behave, and read back rectangles,
 * records and the deltas passed to onMoved. The cases cover limits and their offsets, pane
 * following and hiding, nested splitters, proportions, attaching rules and grip styles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

#include "core/controls/SmartSplitterModel.h"

namespace {

using Kind = SplitterControlKind;

// An item whose geometry, visibility and traits are plain fields, so the model's changes can be
// read back directly. parent marks a control embedded in another, and nested links a bar to the
// model of its own splitter.
struct FakeItem : SplitterItem {
    QString itemName;
    SplitterRect rect;
    bool visible = true;
    SplitterControlTraits t;
    FakeItem *parent = nullptr;
    SmartSplitterModel *nested = nullptr;

    SplitterRect geometry() const override { return rect; }
    void setGeometry(const SplitterRect &r) override { rect = r; }
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    SplitterControlTraits traits() const override { return t; }
    SplitterItem *parentItem() const override { return parent; }
    SmartSplitterModel *splitter() const override { return nested; }
    QString name() const override { return itemName; }
};

// A host with an 800 by 600 window that tests may resize. It lists the items the model may look at
// and collects the model's warnings instead of showing them.
struct FakeHost : SplitterHost {
    int width = 800;
    int height = 600;
    QList<SplitterItem *> items;
    QStringList warnings;
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
    QList<SplitterItem *> members() const override { return items; }
    void warn(const QString &m) override { warnings << m; }
};

// A window with a splitter bar and the controls the test adds.
struct Window {
    // Controls sit in a std::list because the host and the model keep raw pointers to them, and
    // list insertions never move existing elements.
    FakeHost host;
    FakeItem bar;
    std::list<FakeItem> controls;
    std::unique_ptr<SmartSplitterModel> model;
    // Each delta the model reports through onMoved, in order.
    QList<int> moved;

    // The bar is registered with the host before the model is built from it. The onMoved lambda
    // captures this, so a Window must stay where it was constructed.
    explicit Window(SplitterRect barRect) {
        bar.itemName = "bar";
        bar.rect = barRect;
        bar.t.kind = Kind::SmartSplitter;
        host.items << &bar;
        model = std::make_unique<SmartSplitterModel>(bar, host);
        model->onMoved = [this](int d) { moved << d; };
    }
    // Adds a control with the given rect, kind and optional parent and lists it with the host; the
    // control is not attached until a test attaches it.
    FakeItem *add(const QString &name, SplitterRect r, Kind kind = Kind::Other, FakeItem *parent = nullptr) {
        controls.emplace_back();
        FakeItem *c = &controls.back();
        c->itemName = name;
        c->rect = r;
        c->t.kind = kind;
        c->parent = parent;
        host.items << c;
        return c;
    }
};

} // namespace

// A vertical bar 10 wide at 200 in a window 800 wide, with a pane after it.
struct LimitCase {
    // minOffset, maxLimit and maxOffset go to MinLimitOffset, MaxLimit and MaxLimitOffset. request
    // is the setPosition argument, and the last three fields are the expected outcome.
    int minOffset;
    int maxLimit;
    int maxOffset;
    bool stopAtMin;
    int request;
    int expected;
    bool atMin;
    bool atMax;
};

class SplitterLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SplitterLimits, RequestLandsWhereExpected) {
    const LimitCase &c = GetParam();
    Window w({200, 0, 10, 400});
    w.model->MinLimitOffset = c.minOffset;
    w.model->MaxLimit = c.maxLimit;
    w.model->MaxLimitOffset = c.maxOffset;
    w.model->StopAtMinOffset = c.stopAtMin;
    FakeItem *pane = w.add("pane", {210, 0, 590, 400});
    // The pane is attached only in onOpen and no initializeSmartSplitter call follows, so each
    // case relies on setPosition opening the model first.
    w.model->onOpen = [&] { w.model->attach(pane); };
    w.model->setPosition(c.request);
    EXPECT_EQ(w.model->position(), c.expected);
    EXPECT_EQ(w.model->atMinLimit(), c.atMin);
    EXPECT_EQ(w.model->atMaxLimit(), c.atMax);
}

// The collapsed position here is 0. Below 51, a request of 25 or less collapses to 0 and 26 goes
// up to 51, so the split falls at half the offset. With StopAtMinOffset the bar never goes below
// 51. With MaxLimit 500 and offset 40, 481 snaps to 500 and 480 drops to 460, while 900 and -50
// are clamped to the limits.
INSTANTIATE_TEST_SUITE_P(Cases, SplitterLimits,
                         ::testing::Values(LimitCase{51, 700, 0, false, 25, 0, true, false},
                                           LimitCase{51, 700, 0, false, 26, 51, false, false},
                                           LimitCase{51, 700, 0, false, 60, 60, false, false},
                                           LimitCase{51, 700, 0, true, 25, 51, false, false},
                                           LimitCase{51, 700, 0, true, 0, 51, false, false},
                                           LimitCase{51, 500, 40, false, 481, 500, false, true},
                                           LimitCase{51, 500, 40, false, 480, 460, false, false},
                                           LimitCase{51, 500, 40, false, 900, 500, false, true},
                                           LimitCase{51, 500, 40, false, -50, 0, true, false}));

// Both panes are Listbox controls attached from onOpen, which also clears both offsets so the full
// range from -10 to 800 is usable.
TEST(SmartSplitterModel, PaneFollowsAndIsHiddenWhenSqueezedThenComesBack) {
    Window w({300, 0, 10, 400});
    FakeItem *left = w.add("left", {0, 0, 300, 400}, Kind::Listbox);
    FakeItem *right = w.add("right", {310, 0, 490, 400}, Kind::Listbox);
    w.model->onOpen = [&] {
        w.model->attach(left);
        w.model->attach(right);
        w.model->MinLimitOffset = 0;
        w.model->MaxLimitOffset = 0;
    };
    w.model->initializeSmartSplitter();
    EXPECT_EQ(w.model->MinLimit, -10); // the left pane's start minus the thickness
    EXPECT_EQ(w.model->MaxLimit, 800);
    // Moving from 300 to 100 shrinks the left pane to 100 and starts the right pane after the
    // 10-wide bar at 110, keeping its right edge at 800. onMoved gets the difference, 100 - 300.
    w.model->setPosition(100);
    EXPECT_EQ(left->rect.width, 100);
    EXPECT_EQ(right->rect.left, 110);
    EXPECT_EQ(right->rect.width, 690);
    EXPECT_EQ(w.moved, QList<int>({-200}));

    // At -10 the left width goes negative instead of being clamped, and the pane is hidden.
    w.model->setPosition(-10);
    EXPECT_EQ(left->rect.width, -10); // exact logical size
    EXPECT_FALSE(left->visible);
    w.model->setPosition(15);
    EXPECT_EQ(left->rect.width, 15);
    EXPECT_FALSE(left->visible); // below its minimum visible size of 20
    w.model->setPosition(25);
    EXPECT_TRUE(left->visible);

    // Once marked as not normally visible, the pane stays hidden even when the bar gives it room
    // again.
    w.model->setAttachedControlNormallyVisible(left, false);
    w.model->setPosition(5);
    w.model->setPosition(200);
    EXPECT_FALSE(left->visible);
}

TEST(SmartSplitterModel, ZeroDragStepDoesNothingButBehaveLaysOut) {
    Window w({300, 0, 10, 400});
    FakeItem *right = w.add("right", {310, 0, 490, 400});
    w.model->onOpen = [&] { w.model->attach(right); };
    // For this vertical bar only the x coordinate counts, so dragging from y 5 to y 9 is a zero
    // step and reports nothing.
    ASSERT_TRUE(w.model->mouseDown(5, 5));
    w.model->mouseDrag(5, 9);
    EXPECT_TRUE(w.moved.isEmpty());
    w.model->mouseUp(5, 9);
    // After the release, behave is expected to lay out and report a single delta of 0.
    w.model->behave();
    EXPECT_EQ(w.moved, QList<int>({0}));
}

TEST(SmartSplitterModel, CollapsedBarFollowsTheGrowingWindow) {
    for (const bool proportional : {false, true}) {
        Window w({300, 0, 10, 400});
        FakeItem *left = w.add("left", {0, 0, 300, 400});
        w.model->MaxLimitOffset = 40;
        w.model->StayProportional = proportional;
        w.model->onOpen = [&] { w.model->attach(left); };
        // 789 is within half of MaxLimitOffset (20) of the far limit, which is 790 here, so the
        // bar snaps onto it.
        w.model->setPosition(789);
        ASSERT_EQ(w.model->position(), 790);
        ASSERT_TRUE(w.model->atMaxLimit());
        // Growing the window by 100 carries a bar sitting at its far limit along to 890, in both
        // plain and proportional mode.
        w.host.width = 900;
        w.model->behave();
        EXPECT_EQ(w.model->position(), 890) << proportional;
        EXPECT_TRUE(w.model->atMaxLimit());
    }
}

TEST(SmartSplitterModel, MinLimitAboveMaxLimitEndsAtMaxLimit) {
    Window w({300, 0, 10, 400});
    FakeItem *right = w.add("right", {310, 0, 490, 400});
    // The limits are set the wrong way round, and the position ends at MaxLimit.
    w.model->MinLimit = 600;
    w.model->MaxLimit = 400;
    w.model->onOpen = [&] { w.model->attach(right); };
    w.model->setPosition(100);
    EXPECT_EQ(w.model->position(), 400);
}

TEST(SmartSplitterModel, ControlThatNeitherMovesNorResizesIsHiddenUnderTheBar) {
    struct Case {
        bool vertical;
        int end;
        bool shown;
    } cases[] = {{true, 201, true}, {true, 202, false}, {false, 202, true}, {false, 203, false}};
    // Moving the bar from 250 to 200 leaves the fixed control, which neither resizes nor moves,
    // under the bar. A vertical bar keeps it shown when its end is at 201 and hides it at 202; a
    // horizontal bar shows it at 202 and hides it at 203.
    for (const Case &c : cases) {
        Window w(c.vertical ? SplitterRect{250, 0, 10, 400} : SplitterRect{0, 250, 800, 10});
        const int start = 100;
        FakeItem *fixed = w.add("fixed", c.vertical ? SplitterRect{start, 0, c.end - start, 50}
                                                    : SplitterRect{0, start, 50, c.end - start});
        FakeItem *other =
            w.add("other", c.vertical ? SplitterRect{260, 0, 540, 400} : SplitterRect{0, 260, 800, 340});
        w.model->onOpen = [&] {
            w.model->attach(fixed);
            w.model->attach(other);
            w.model->setAttachedControlShouldResize(fixed, false);
            w.model->MinLimitOffset = 0;
        };
        w.model->setPosition(200);
        ASSERT_EQ(w.model->position(), 200);
        EXPECT_EQ(fixed->visible, c.shown) << c.vertical << " " << c.end;
    }
}

TEST(SmartSplitterModel, EmbeddedControlOutsideItsBoxIsHiddenButANestedSplitterIsNot) {
    Window w({300, 0, 10, 400});
    FakeItem *box = w.add("box", {310, 0, 490, 400}, Kind::GroupBox);
    FakeItem *inside = w.add("inside", {320, 10, 100, 100}, Kind::Other, box);
    w.model->onOpen = [&] { w.model->attach(box); };
    w.model->initializeSmartSplitter();
    // Attaching the group box also attaches the control inside it, which is why its flags can be
    // set here.
    w.model->setAttachedControlShouldMove(inside, true); // pushed along while the box stays
    w.model->setAttachedControlShouldMove(box, false);
    w.model->setAttachedControlShouldResize(box, false);
    // The bar moves 50 back, so 'inside' goes from 320 to 270, left of the unmoved box at 310, and
    // is hidden. A nested splitter bar in the same spot stays visible.
    w.model->setPosition(250);
    EXPECT_EQ(inside->rect.left, 270);
    EXPECT_FALSE(inside->visible);

    Window n({300, 0, 10, 400});
    FakeItem *box2 = n.add("box", {310, 0, 490, 400}, Kind::GroupBox);
    FakeItem *nestedBar = n.add("nested", {320, 100, 400, 10}, Kind::SmartSplitter, box2);
    n.model->onOpen = [&] { n.model->attach(box2); };
    n.model->initializeSmartSplitter();
    n.model->setAttachedControlShouldMove(nestedBar, true);
    n.model->setAttachedControlShouldMove(box2, false);
    n.model->setAttachedControlShouldResize(box2, false);
    n.model->setPosition(250);
    EXPECT_TRUE(nestedBar->visible);
}

TEST(SmartSplitterModel, NestedSplitterOfTheSameOrientationLaysItselfOut) {
    Window w({300, 0, 10, 400});
    FakeItem *right = w.add("right", {310, 0, 490, 400});
    FakeItem *inner = w.add("inner", {500, 0, 10, 400}, Kind::SmartSplitter);
    FakeItem *across = w.add("across", {310, 200, 490, 10}, Kind::SmartSplitter);
    // The inner bars' own windows, each with a pane after the bar.
    Window innerWindow({500, 0, 10, 400});
    FakeItem *innerPane = innerWindow.add("innerPane", {510, 0, 290, 400});
    innerWindow.model->onOpen = [&] { innerWindow.model->attach(innerPane); };
    Window acrossWindow({310, 200, 490, 10});
    FakeItem *acrossPane = acrossWindow.add("acrossPane", {310, 210, 490, 190});
    acrossWindow.model->onOpen = [&] { acrossWindow.model->attach(acrossPane); };
    // The nested pointers tie the outer model's bars to their own models, which are opened before
    // the outer model moves them.
    inner->nested = innerWindow.model.get();
    across->nested = acrossWindow.model.get();
    innerWindow.model->initializeSmartSplitter();
    acrossWindow.model->initializeSmartSplitter();

    w.model->onOpen = [&] {
        w.model->attach(right);
        w.model->attach(inner);
        w.model->attach(across);
    };
    // The outer bar moves by -50. The parallel inner bar reports a delta of 0 from its own model,
    // while the bar across it is shifted from 310 to 260 without its model reporting anything.
    w.model->setPosition(250);
    EXPECT_EQ(innerWindow.moved, QList<int>({0})); // a re-layout pass of its own
    EXPECT_TRUE(acrossWindow.moved.isEmpty());     // across this bar: only moved
    EXPECT_EQ(across->rect.left, 260);
}

TEST(SmartSplitterModel, ResetPositionReturnsToTheOpeningPlace) {
    struct Case {
        bool proportional;
        bool lockRight;
        int expected; // after the window grew by 200; in proportion: -10 + 1000 * 310 / 800
    } cases[] = {{false, false, 300}, {false, true, 500}, {true, false, 377}};
    for (const Case &c : cases) {
        Window w({300, 0, 10, 400});
        w.bar.t.lockRight = c.lockRight;
        FakeItem *left = w.add("left", {0, 0, 300, 400}, Kind::Listbox);
        w.model->MaxLimitOffset = 1;
        w.model->StayProportional = c.proportional;
        w.model->onOpen = [&] { w.model->attach(left); };
        w.model->setPosition(100);
        w.host.width = 1000;
        w.model->behave();
        w.model->resetPosition();
        EXPECT_EQ(w.model->position(), c.expected) << c.proportional << c.lockRight;
    }
}

TEST(SmartSplitterModel, OffsetsFromControls) {
    Window w({300, 0, 10, 400});
    FakeItem *left = w.add("left", {0, 0, 300, 400});
    FakeItem *keepLeft = w.add("keepLeft", {0, 0, 120, 30});
    FakeItem *keepRight = w.add("keepRight", {600, 0, 100, 30});
    w.model->onOpen = [&] { w.model->attach(left); };
    w.model->initializeSmartSplitter();
    // The min offset becomes keepLeft's right edge, 120, less MinLimit. The max offset is chosen
    // so that the bar's far side stops at keepRight's left edge, 600.
    w.model->setMinLimitOffset(keepLeft);
    EXPECT_EQ(w.model->MinLimitOffset, 120 - w.model->MinLimit);
    w.model->setMaxLimitOffset(keepRight);
    EXPECT_EQ(w.model->MaxLimitOffset, w.model->MaxLimit + 10 - 600);
    // With both stop flags set, the bar cannot pass the offsets: 0 goes to 120 and 900 goes to 600
    // - 10 = 590.
    w.model->StopAtMinOffset = true;
    w.model->StopAtMaxOffset = true;
    w.model->setPosition(0);
    EXPECT_EQ(w.model->position(), 120);
    w.model->setPosition(900);
    EXPECT_EQ(w.model->position(), 590);
    // No control: the offset stays as it was.
    const int before = w.model->MinLimitOffset;
    w.model->setMinLimitOffset(static_cast<SplitterItem *>(nullptr));
    EXPECT_EQ(w.model->MinLimitOffset, before);
}

TEST(SmartSplitterModel, CentredControlBeforeTheBar) {
    Window w({300, 0, 10, 400});
    FakeItem *c = w.add("c", {20, 0, 100, 30});
    FakeItem *right = w.add("right", {310, 0, 490, 400});
    w.model->MinLimit = -1; // given, so no control replaces it
    w.model->onOpen = [&] {
        w.model->attach(c);
        w.model->attach(right);
    };
    w.model->initializeSmartSplitter();
    // MinLimit is changed after opening; centring then moves the control to 105 without resizing
    // it.
    w.model->setMinLimit(0);
    w.model->setAttachedControlShouldCenter(c, true);
    EXPECT_EQ(c->rect.left, 105);
    EXPECT_EQ(c->rect.width, 100);
}

TEST(SmartSplitterModel, SetProportionChecksItsValueOnlyWithWarnings) {
    Window w({300, 0, 10, 400});
    FakeItem *left = w.add("left", {0, 0, 300, 400}, Kind::Listbox);
    FakeItem *right = w.add("right", {310, 0, 490, 400}, Kind::Listbox);
    w.model->onOpen = [&] {
        w.model->attach(left);
        w.model->attach(right);
        w.model->MinLimitOffset = 0;
        w.model->MaxLimitOffset = 0;
        w.model->showWarningsDialogs = true;
    };
    w.model->initializeSmartSplitter();
    // With both offsets at 0 the range runs from -10 to 800, so 0.5 gives -10 + 810 / 2 = 395.
    w.model->setProportion(QVariant(1));
    EXPECT_EQ(w.model->position(), 800);
    w.model->setProportion(QVariant(0));
    EXPECT_EQ(w.model->position(), -10);
    w.model->setProportion(QVariant(0.5));
    EXPECT_EQ(w.model->position(), 395);
    // With warnings shown, 2 is refused with exactly one warning and the bar stays at 395. With
    // warnings off, the same value is clamped to 800 and proportion stays at most 1.
    w.model->setProportion(QVariant(2));
    EXPECT_EQ(w.model->position(), 395);
    ASSERT_EQ(w.host.warnings.size(), 1);
    EXPECT_TRUE(w.host.warnings.first().startsWith("The value type passed to the SmartSplitter 'bar' method "
                                                   "'setProportion' is not a single or double.\n\n"));
    w.model->showWarningsDialogs = false;
    w.model->setProportion(QVariant(2));
    EXPECT_EQ(w.model->position(), 800);
    EXPECT_LE(w.model->proportion(), 1.0);
}

TEST(SmartSplitterModel, ZeroProportionRangeGivesProportionZero) {
    Window w({300, 0, 10, 400});
    FakeItem *left = w.add("left", {0, 0, 300, 400});
    w.model->MaxLimit = -10; // the far end where the near end is
    w.model->onOpen = [&] { w.model->attach(left); };
    w.model->initializeSmartSplitter();
    // A range of zero width reports proportion 0 and keeps the bar at -10 for any proportion
    // given.
    EXPECT_EQ(w.model->proportionMin(), w.model->proportionMax());
    EXPECT_EQ(w.model->proportion(), 0.0);
    w.model->setProportion(QVariant(0.5));
    EXPECT_EQ(w.model->position(), -10);
    EXPECT_EQ(w.model->proportion(), 0.0);
}

TEST(SmartSplitterModel, SetPositionWithoutLiveDragMovesPanesWithoutMoved) {
    Window w({300, 0, 10, 400});
    FakeItem *right = w.add("right", {310, 0, 490, 400});
    // Without live drag, setPosition still moves the pane, but onMoved is not called.
    w.model->DisableLiveDrag = true;
    w.model->onOpen = [&] { w.model->attach(right); };
    w.model->setPosition(200);
    EXPECT_EQ(right->rect.left, 210);
    EXPECT_TRUE(w.moved.isEmpty());

    // A press and release without movement still lays out and reports 0.
    ASSERT_TRUE(w.model->mouseDown(1, 1));
    w.model->mouseUp(1, 1);
    EXPECT_EQ(w.moved, QList<int>({0}));
}

TEST(SmartSplitterModel, NoAttachedControlMeansNoMove) {
    Window w({300, 0, 10, 400});
    w.model->initializeSmartSplitter(); // nothing nearby either
    // With nothing attached the bar does not move and stays at 300. warningIfNonAttached returns
    // true but adds no warning, since dialogs are off.
    w.model->setPosition(100);
    EXPECT_EQ(w.model->position(), 300);
    EXPECT_TRUE(w.model->warningIfNonAttached("x"));
    EXPECT_TRUE(w.host.warnings.isEmpty());
}

TEST(SmartSplitterModel, AttachIgnoresNothingItselfAndLinesAndWarnsOnRepeats) {
    Window w({300, 0, 10, 400});
    FakeItem *line = w.add("line", {0, 0, 300, 1}, Kind::Line);
    FakeItem *c = w.add("c", {310, 0, 100, 100});
    w.model->onOpen = [&] {
        w.model->showWarningsDialogs = true;
        // A null item, the bar itself and a Line are dropped without warnings, while the two
        // repeats of c each warn once.
        w.model->attach(nullptr);
        w.model->attach(&w.bar);
        w.model->attach(line);
        w.model->attach(c);
        w.model->attach(c);
        w.model->attach(c);
    };
    w.model->initializeSmartSplitter();
    EXPECT_EQ(w.model->attachedControls(), QList<SplitterItem *>({c}));
    EXPECT_EQ(w.host.warnings.size(), 2);
    EXPECT_EQ(
        w.host.warnings.first(),
        "The control 'c' is already attached to smartSplitter 'bar'.   This attach request will be ignored.");
    // Setting a flag on an unattached control warns with the method's name.
    w.model->setAttachedControlShouldMove(line, true);
    EXPECT_EQ(w.host.warnings.last(),
              "The control 'line' passed to the SmartSplitter 'bar' method "
              "'setAttachedControlShouldMove' has not been attached.\n\nControl must be "
              "attached BEFORE calling this method.");
}

TEST(SmartSplitterModel, SideSuggestionsAndOutermostControls) {
    Window w({300, 0, 10, 400});
    FakeItem *list = w.add("list", {0, 0, 300, 400}, Kind::Listbox);
    FakeItem *twin = w.add("twin", {0, 0, 50, 50});
    FakeItem *same = w.add("same", {300, 0, 50, 50});
    FakeItem *tab = w.add("tab", {100, 0, 150, 400}, Kind::TabPanel);
    FakeItem *parallel = w.add("parallel", {500, 0, 10, 300}, Kind::SmartSplitter);
    FakeItem *across = w.add("across", {320, 200, 300, 10}, Kind::SmartSplitter);
    w.model->onOpen = [&] {
        for (FakeItem *c : {list, twin, same, tab, parallel, across})
            w.model->attach(c);
    };
    w.model->initializeSmartSplitter();
    // The Listbox left of the bar is behind it, resizes, does not move, and is hidden below 20.
    const auto r = w.model->record(list);
    EXPECT_TRUE(r.behind);
    EXPECT_EQ(r.minSizeVisible, 20);
    EXPECT_TRUE(r.shouldResize);
    EXPECT_FALSE(r.shouldMove);
    // The attached set gives a MinLimitOffset of 140.
    EXPECT_EQ(w.model->MinLimitOffset, 140);
    // list and twin both start at 0.
    EXPECT_EQ(w.model->minAttachedControl(), list); // attached first among equals
    // 'same' starts exactly at the bar's near edge, so it counts as lying after the bar and moves
    // with it.
    EXPECT_FALSE(w.model->record(same).behind);
    EXPECT_TRUE(w.model->record(same).shouldMove);
    // A parallel splitter bar does not resize, but one across the bar does. The across bar also
    // ends furthest out, at 620, so it is the max control.
    EXPECT_FALSE(w.model->record(parallel).shouldResize);
    EXPECT_TRUE(w.model->record(across).shouldResize);
    EXPECT_EQ(w.model->maxAttachedControl(), across);
    // Removing the tab panel does not recompute the offset.
    w.model->unAttach(tab, false);
    EXPECT_EQ(w.model->MinLimitOffset, 140);

    Window d({300, 0, 10, 400});
    FakeItem *tab2 = d.add("tab", {100, 0, 150, 400}, Kind::TabPanel);
    // An offset set before opening survives the tab panel's attach.
    d.model->MinLimitOffset = 10;
    d.model->onOpen = [&] { d.model->attach(tab2); };
    d.model->initializeSmartSplitter();
    EXPECT_EQ(d.model->MinLimitOffset, 10);
}

TEST(SmartSplitterModel, GroupBoxChildrenAndUnAttach) {
    Window w({300, 0, 10, 400});
    FakeItem *box = w.add("box", {0, 0, 300, 400}, Kind::GroupBox);
    FakeItem *near = w.add("near", {10, 10, 286, 20}, Kind::Listbox, box); // right edge 4 from the box's
    FakeItem *far = w.add("far", {10, 40, 285, 20}, Kind::Listbox, box);   // 5 away
    FakeItem *after = w.add("after", {310, 0, 490, 400});
    w.model->onOpen = [&] {
        w.model->attach(box);
        w.model->attach(after);
    };
    w.model->initializeSmartSplitter();
    // Children follow their box in the attached list.
    EXPECT_EQ(w.model->attachedControls(), QList<SplitterItem *>({box, near, far, after}));
    // A child within 4 of the box's edge resizes with it; one 5 away does not.
    EXPECT_TRUE(w.model->record(near).shouldResize);
    EXPECT_FALSE(w.model->record(far).shouldResize);
    EXPECT_FALSE(w.model->record(near).shouldMove);
    w.model->setAttachedControlMinSizeVisible(after, 77);
    // Unattaching the box removes its children too, while the other records keep their settings.
    // Unattaching everything twice is harmless and clears the min control.
    w.model->unAttach(box, false);
    EXPECT_EQ(w.model->attachedControls(), QList<SplitterItem *>({after}));
    EXPECT_EQ(w.model->record(after).minSizeVisible, 77);
    w.model->unAttachAllControls();
    w.model->unAttachAllControls();
    EXPECT_TRUE(w.model->attachedControls().isEmpty());
    EXPECT_EQ(w.model->minAttachedControl(), nullptr);
}

TEST(SmartSplitterModel, CentreAndResizeExcludeEachOther) {
    Window w({300, 0, 10, 400});
    FakeItem *c = w.add("c", {310, 0, 100, 100}, Kind::Listbox);
    w.model->onOpen = [&] { w.model->attach(c); };
    w.model->initializeSmartSplitter();
    // Centring turns resizing off. Turning resizing off keeps centring, but turning resizing back
    // on clears centring.
    w.model->setAttachedControlShouldCenter(c, true);
    EXPECT_FALSE(w.model->record(c).shouldResize);
    w.model->setAttachedControlShouldResize(c, false);
    EXPECT_TRUE(w.model->record(c).shouldCenter);
    w.model->setAttachedControlShouldResize(c, true);
    EXPECT_FALSE(w.model->record(c).shouldCenter);
}

TEST(SmartSplitterModel, AttachNearbyControlsTolerance) {
    struct Case {
        SplitterRect rect;
        bool taken;
    } cases[] = {
        {{0, 100, 296, 50}, true},  // right edge 4 left of the bar
        {{0, 100, 304, 50}, true},  // overlaps by 4
        {{0, 100, 295, 50}, false}, // exactly 5 away
        {{0, 504, 300, 50}, true},  // top edge 4 below the bar's lower end
        {{0, 505, 300, 50}, false}, // 5 below
        {{314, 100, 50, 50}, true}, // left edge 4 right of the bar
    };
    for (const Case &c : cases) {
        // The bar spans y 100 to 500. With no onOpen, initializeSmartSplitter takes nearby
        // controls by itself, including overlapping ones, within 4 pixels of either side or end
        // but not at 5.
        Window w({300, 100, 10, 400});
        FakeItem *m = w.add("m", c.rect);
        FakeItem *other = w.add("other", c.rect, Kind::Other, m); // inside m: never taken directly
        w.model->initializeSmartSplitter();
        EXPECT_EQ(w.model->attachedControls().contains(m), c.taken) << c.rect.left << " " << c.rect.top;
        EXPECT_FALSE(w.model->attachedControls().contains(other));
    }
}

TEST(SmartSplitterModel, GripStyles) {
    struct Case {
        SplitterRect bar;
        int style;
        QList<int> offsets;
    } cases[] = {
        {{0, 0, 12, 601}, 0, {-2, 0, 2}}, {{0, 0, 8, 601}, 0, {-1, 1}},     {{0, 0, 15, 655}, 0, {-1, 2}},
        {{0, 0, 12, 601}, 3, {-6, 0, 6}}, {{0, 0, 12, 601}, 4, {0}},        {{0, 0, 12, 601}, 5, {}},
        {{0, 0, 12, 601}, -1, {}},        {{0, 0, 12, 601}, 1, {-2, 0, 2}},
    };
    for (const Case &c : cases) {
        Window w(c.bar);
        w.model->initializeSmartSplitter();
        // Grip offsets depend on thickness and style: 12 gives three marks 2 apart, 8 gives two,
        // and style 3 spaces them 6 apart. Style 4 gives one mark, styles 5 and -1 give none, and
        // style 1 matches style 0.
        w.model->setHandleType(c.style);
        EXPECT_EQ(w.model->gripOffsets(), c.offsets) << c.bar.width << " style " << c.style;
    }
    // A square bar counts as horizontal.
    Window square({0, 0, 20, 20});
    square.model->initializeSmartSplitter();
    EXPECT_FALSE(square.model->isVertical());
}

TEST(SmartSplitterModel, InitialisationResetsLayoutFlagsButNotThoseOfOpen) {
    Window w({300, 0, 10, 400});
    w.model->showWarningsDialogs = true;
    w.model->doNotAttachEmbeddedControls = true;
    w.model->MinLimitOffset = -7;
    // Opening resets these settings to their defaults before onOpen runs.
    w.model->initializeSmartSplitter();
    EXPECT_FALSE(w.model->showWarningsDialogs);
    EXPECT_FALSE(w.model->doNotAttachEmbeddedControls);
    EXPECT_EQ(w.model->MinLimitOffset, 0);

    Window dbg({300, 0, 10, 400});
    // Debug set beforehand is cleared by opening, which leaves one warning; turning it off again
    // adds none.
    dbg.model->Debug = true;
    dbg.model->initializeSmartSplitter();
    EXPECT_FALSE(dbg.model->Debug);
    EXPECT_EQ(dbg.host.warnings.size(), 1);
    dbg.model->setDebug(false);
    EXPECT_EQ(dbg.host.warnings.size(), 1);

    Window o({300, 0, 10, 400});
    // Values set inside onOpen survive the opening.
    o.model->onOpen = [&] { o.model->showWarningsDialogs = true; };
    o.model->initializeSmartSplitter();
    EXPECT_TRUE(o.model->showWarningsDialogs);
}

TEST(SmartSplitterModel, ConcealedBarRefusesPresses) {
    Window w({300, 0, 10, 400});
    FakeItem *right = w.add("right", {310, 0, 490, 400});
    w.model->onOpen = [&] { w.model->attach(right); };
    // A concealed bar refuses the press, so the drag and release that follow leave it at 300.
    w.model->setConceal(true);
    EXPECT_FALSE(w.model->mouseDown(1, 1));
    w.model->mouseDrag(-50, 1);
    w.model->mouseUp(-50, 1);
    EXPECT_EQ(w.model->position(), 300);
}
