/*
 * Models a draggable splitter bar that moves and resizes the controls attached to it inside a host
 * window, working only through SplitterItem and SplitterHost. Many entry points first call
 * initializeSmartSplitter. It runs once: it takes the orientation from the bar's shape, settles
 * the limits and attaches neighbouring controls. Attached controls live in parallel lists that
 * share one index, recording for each whether it lies behind the bar and whether it moves, resizes
 * or centres. Drags, setPosition and setProportion go through moveDistance, which holds the bar
 * between the limits and offsets. adjustAttachedControls then shifts the controls and lets nested
 * splitters of the same orientation re-lay out through behave.
 */
#include "core/controls/SmartSplitterModel.h"

#include <cmath>
#include <cstdlib>

SplitterItem::~SplitterItem() = default;
SplitterHost::~SplitterHost() = default;

namespace {
// Pixels within which two edges count as touching or aligned when controls are attached.
constexpr int kTolerance = 5;
// MinLimit holds this value while no minimum was given; assignLimits and moveDistance turn it into
// 0.
constexpr int kMinLimitNotGiven = 9999;
// The blank line between the two parts of a warning message.
const QString kLineEnds = QStringLiteral("\n\n");

using Kind = SplitterControlKind;

bool isOneOf(Kind k, std::initializer_list<Kind> kinds) {
    for (Kind x : kinds) {
        if (k == x)
            return true;
    }
    return false;
}

// A TabPanel is a kind of PagePanel, and a splitter a kind of Canvas.
bool isPagePanel(Kind k) {
    return k == Kind::PagePanel || k == Kind::TabPanel;
}
bool isCanvas(Kind k) {
    return k == Kind::Canvas || k == Kind::SmartSplitter;
}
} // namespace

SmartSplitterModel::SmartSplitterModel(SplitterItem &barItem, SplitterHost &hostWindow)
    : bar(barItem), host(hostWindow) {}

int SmartSplitterModel::thickness() const {
    return sizeOf(bar.geometry());
}

int SmartSplitterModel::windowExtent() const {
    // A vertical bar moves horizontally, so the room it has is the window's width.
    return mIsVertical ? host.windowWidth() : host.windowHeight();
}

int SmartSplitterModel::position() {
    // Initialises first, so the first read of the position can attach controls and assign limits.
    initializeSmartSplitter();
    return startOf(bar.geometry());
}

double SmartSplitterModel::proportion() {
    initializeSmartSplitter();
    return proportionValue;
}

void SmartSplitterModel::setPositionValue(int value) {
    // Only the coordinate along the moving axis changes; the bar's size stays the same.
    SplitterRect r = bar.geometry();
    (mIsVertical ? r.left : r.top) = value;
    bar.setGeometry(r);
}

double SmartSplitterModel::proportionOf(int pos) const {
    // A range of no width has no proportion to speak of: the bar counts as
    // standing at its start.
    if (mProportionMax == mProportionMin)
        return 0.0;
    // E.g. min 100, max 500 and pos 200 give 0.25. A position outside the range gives a value
    // outside 0..1, and moveDistance clamps only its own result.
    return double(pos - mProportionMin) / double(mProportionMax - mProportionMin);
}

void SmartSplitterModel::initializeSmartSplitter() {
    // The initializing flag stops re-entry: setHandleType, attach and the onOpen callback all call
    // back into this method while it runs.
    if (initializedSmartSplitter || initializingSmartSplitter)
        return;
    initializingSmartSplitter = true;
    const SplitterRect g = bar.geometry();
    // A bar taller than it is wide is vertical; a square bar counts as horizontal unless
    // SwapOrientation flips it.
    mIsVertical = g.width < g.height;
    // A limit or offset of 0 counts as not given. These flags record that before the values below
    // are replaced by defaults.
    maxLimitPropSet = MaxLimit != 0;
    minLimitPropSet = MinLimit != 0;
    maxLimitOffsetPropSet = MaxLimitOffset != 0;
    minLimitOffsetPropSet = MinLimitOffset != 0;
    // setDebug sets Debug back to false and only warns, so debugging does not stay on.
    if (Debug)
        setDebug(true);
    if (SwapOrientation)
        mIsVertical = !mIsVertical;
    positionAtOpen = startOf(g);
    windowSizeAtOpen = windowExtent();
    windowSizeLast = windowSizeAtOpen;
    showWarningsDialogs = false;
    MaxLimitOffset = std::max(0, MaxLimitOffset);
    MinLimitOffset = std::max(0, MinLimitOffset);
    mAtMaxLimit = false;
    mAtMinLimit = false;
    doNotAttachEmbeddedControls = false;
    if (!minLimitPropSet)
        MinLimit = kMinLimitNotGiven;
    // With no maximum given, the bar can reach the far window edge less its own thickness.
    if (!maxLimitPropSet)
        MaxLimit = windowExtent() - thickness();
    setHandleType(HandleType);
    // The list starts empty. If onOpen attaches controls, only those stay attached; if it attaches
    // none, the nearby controls are found automatically.
    unAttachAllControls();
    if (onOpen)
        onOpen();
    if (attachedControl.isEmpty())
        attachNearbyControls();
    assignLimits();
    // assignLimits must run first, because the proportion is measured against the range it sets
    // from the outermost attached controls.
    proportionValue = proportionOf(startOf(bar.geometry()));
    proportionAtOpen = proportionValue;
    initializedSmartSplitter = true;
    initializingSmartSplitter = false;
}

// ---- look ----------------------------------------------------------------

void SmartSplitterModel::setHandleType(int style) {
    initializeSmartSplitter();
    const SplitterRect g = bar.geometry();
    switch (style) {
    case 0: {
        mHandleDimple = false; // no textured window frames here
        mHandleLarge = false;
        const int across = mIsVertical ? g.width : g.height;
        const int along = mIsVertical ? g.height : g.width;
        // Style 0 picks a look from the bar's size. E.g. across 14 and along 150 give the large
        // grip with 2 handles, across 8 gives 2 small handles, and anything else gives 3.
        mHandleCount = 3;
        if (mHandleDimple) {
            if (across >= 6 && along > 20) {
                mHandleLarge = true;
                mHandleCount = 1;
            }
        } else if (across >= 13 && along > 120) {
            mHandleLarge = true;
            mHandleCount = 2;
        } else if (across < 10) {
            mHandleCount = 2;
        }
        break;
    }
    case 1:
        mHandleDimple = false;
        mHandleLarge = false;
        mHandleCount = 3;
        break;
    case 2:
        mHandleDimple = false;
        mHandleLarge = true;
        mHandleCount = 2;
        break;
    case 3:
        mHandleDimple = true;
        mHandleLarge = false;
        mHandleCount = 3;
        break;
    case 4:
        mHandleDimple = true;
        mHandleLarge = true;
        mHandleCount = 1;
        break;
    // Any other style shows no grips, and gripOffsets then returns an empty list.
    default:
        mHandleCount = 0;
        break;
    }
    if (onRefresh)
        onRefresh();
}

QList<int> SmartSplitterModel::gripOffsets() const {
    QList<int> offsets;
    const int n = mHandleCount;
    if (n <= 0)
        return offsets;
    // Offsets run from trunc(h - n*h) in steps of 2h up to n*h. E.g. 3 small grips (h 1) give -2,
    // 0 and 2; 2 large plain grips (h 1.5) give -1 and 2.
    const double h = mHandleDimple ? (mHandleLarge ? 5.0 : 3.0) : (mHandleLarge ? 1.5 : 1.0);
    for (double k = std::trunc(h - n * h); k <= n * h; k = std::trunc(k + 2 * h))
        offsets << int(k);
    return offsets;
}

double SmartSplitterModel::dimplePixelValue(int column, int row, bool normalLook) const {
    // Rows top to bottom, columns left to right, in hundredths.
    static constexpr int kNormal[5][5] = {{-1, 49, 9, 48, -1},
                                          {48, 2, 22, 29, 56},
                                          {11, 37, 64, 75, 65},
                                          {57, 64, 100, 100, 83},
                                          {-1, 75, 96, 84, -1}};
    static constexpr int kDisabled[5][5] = {{-1, 62, 42, 62, -1},
                                            {61, 38, 48, 51, 65},
                                            {44, 57, 71, 76, 72},
                                            {67, 70, 88, 89, 80},
                                            {-1, 77, 87, 81, -1}};
    // Outside the 5 by 5 grid the result is -1, as it is at the tables' corners.
    if (column < 1 || column > 5 || row < 1 || row > 5)
        return -1.0;
    const int value = (normalLook ? kNormal : kDisabled)[row - 1][column - 1];
    // On a light background the values are 10% higher; e.g. 50 gives 0.55.
    return value / 100.0 * (backgroundDark ? 1.0 : 1.1);
}

void SmartSplitterModel::setDebug(bool value) {
    Debug = false;
    if (value)
        host.warn(QStringLiteral("SmartSplitter '") + bar.name() +
                  QStringLiteral("' enableDebugCanvasCode is set to False so it cannot connect to "
                                 "CanvasSmartSplitterDebugger."));
}

void SmartSplitterModel::setConceal(bool value) {
    initializeSmartSplitter();
    conceal = value;
    if (onRefresh)
        onRefresh();
}

// ---- mouse ---------------------------------------------------------------

bool SmartSplitterModel::mouseDown(int x, int y) {
    // A concealed bar refuses the press. mouseDownTriggered stays false, so the drag and release
    // that follow are ignored as well.
    if (conceal)
        return false;
    initializeSmartSplitter();
    // The limits are refreshed on every press, since the attached controls or the window may have
    // changed since the last one.
    assignLimits();
    mouseDownTriggered = true;
    mouseDownX = x;
    mouseDownY = y;
    positionAtMouseDown = position();
    return true;
}

void SmartSplitterModel::mouseDrag(int x, int y) {
    if (!mouseDownTriggered)
        return;
    moveDistance(mIsVertical ? x - mouseDownX : y - mouseDownY, false);
    // With live drag off, only the bar moves during the drag; the controls wait for the release.
    if (DisableLiveDrag && onRefresh)
        onRefresh();
}

void SmartSplitterModel::mouseUp(int, int) {
    if (!mouseDownTriggered)
        return;
    if (DisableLiveDrag) {
        // With live drag off, the attached controls catch up once at release, by the whole
        // distance moved since the press.
        const int distance = position() - positionAtMouseDown;
        adjustAttachedControls(distance, false);
        if (onMoved)
            onMoved(distance);
    }
    mouseDownTriggered = false;
    if (DisableLiveDrag && onRefresh)
        onRefresh();
}

void SmartSplitterModel::close() {
    unAttachAllControls();
}

// ---- attachment ----------------------------------------------------------

int SmartSplitterModel::indexOf(const SplitterItem *control) const {
    if (!control)
        return -1;
    for (int i = 0; i < attachedControl.size(); ++i) {
        if (attachedControl.at(i) == control)
            return i;
    }
    return -1;
}

// A null or unattached control gives a default Record.
SmartSplitterModel::Record SmartSplitterModel::record(SplitterItem *control) const {
    const int i = indexOf(control);
    if (i < 0)
        return {};
    return {attachedControlBehind.at(i),
            attachedControlMinSizeVisible.at(i),
            attachedControlNormallyVisible.at(i),
            attachedControlShouldCenter.at(i),
            attachedControlShouldMove.at(i),
            attachedControlShouldResize.at(i),
            attachedControlSize.at(i)};
}

void SmartSplitterModel::attach(SplitterItem *control) {
    initializeSmartSplitter();
    // The bar itself and Line controls are never attached.
    if (!control || control == &bar || control->traits().kind == Kind::Line)
        return;
    bool parentAttached = false;
    // One pass both rejects a duplicate and finds out whether the control's parent is already
    // attached.
    for (SplitterItem *c : std::as_const(attachedControl)) {
        if (c == control->parentItem())
            parentAttached = true;
        if (c == control) {
            if (showWarningsDialogs)
                host.warn(QStringLiteral("The control '") + control->name() +
                          QStringLiteral("' is already attached to smartSplitter '") + bar.name() +
                          QStringLiteral("'.   This attach request will be ignored."));
            return;
        }
    }
    const SplitterRect g = control->geometry();
    attachedControl.append(control);
    attachedControlNormallyVisible.append(control->isVisible());
    attachedControlShouldCenter.append(false);
    attachedControlMinSizeVisible.append(suggestMinSizeControlShouldBeVisible(control));
    attachedControlSize.append(sizeOf(g));

    const SplitterRect b = bar.geometry();
    // A control that starts before the bar counts as behind it; it may resize with the bar. A
    // control after the bar may move.
    const bool behind = startOf(g) < startOf(b);
    const bool suggestion = suggestWhetherControlShouldResize(control);
    bool move = false;
    bool resize = false;
    if (behind) {
        // A behind control inside an attached parent resizes only when its far edge lies within
        // kTolerance of the parent's far edge; e.g. a parent ending at 300 and a child ending at
        // 297 qualify.
        if (parentAttached) {
            const SplitterRect p = control->parentItem()->geometry();
            resize = std::abs((startOf(p) + sizeOf(p)) - (startOf(g) + sizeOf(g))) < kTolerance && suggestion;
        } else {
            resize = suggestion;
        }
        // The behind control that starts earliest becomes the minimum bound.
        setMinAttachedControl(control, true);
    } else {
        // A control after the bar inside an attached parent neither moves nor resizes.
        move = !parentAttached;
        resize = !parentAttached && suggestion;
        setMaxAttachedControl(control, true);
    }
    attachedControlBehind.append(behind);
    attachedControlShouldMove.append(move);
    attachedControlShouldResize.append(resize);

    // Each offset takes the largest room suggested by any attached control on its side, unless
    // that offset was given at open.
    const int room = suggestOffsetSizeForControl(control);
    if (behind && !minLimitOffsetPropSet)
        MinLimitOffset = std::max(MinLimitOffset, room);
    if (!behind && !maxLimitOffsetPropSet)
        MaxLimitOffset = std::max(MaxLimitOffset, room);

    // The children of container kinds are attached recursively, so embedded controls follow their
    // container.
    if (!doNotAttachEmbeddedControls && controlCommonlyHasEmbeddedControls(control)) {
        const QList<SplitterItem *> members = host.members();
        for (SplitterItem *m : members) {
            if (m->parentItem() == control)
                attach(m);
        }
    }
}

void SmartSplitterModel::attachNearbyControls() {
    initializeSmartSplitter();
    const SplitterRect b = bar.geometry();
    // Written for a vertical bar; a horizontal one exchanges the axes.
    const int bAlongStart = mIsVertical ? b.top : b.left;
    const int bAlongSize = mIsVertical ? b.height : b.width;
    const int bAcrossStart = mIsVertical ? b.left : b.top;
    const int bAcrossSize = mIsVertical ? b.width : b.height;
    const QList<SplitterItem *> members = host.members();
    for (SplitterItem *m : members) {
        if (m == &bar || m->parentItem() != bar.parentItem())
            continue;
        const SplitterRect g = m->geometry();
        const int mAlongStart = mIsVertical ? g.top : g.left;
        const int mAlongSize = mIsVertical ? g.height : g.width;
        const int mAcrossStart = mIsVertical ? g.left : g.top;
        const int mAcrossSize = mIsVertical ? g.width : g.height;
        // Along the bar, the member must overlap the bar's span widened by kTolerance at each end,
        // or contain that span.
        const int lo = bAlongStart - kTolerance;
        const int hi = bAlongStart + bAlongSize + kTolerance;
        const bool overlaps = (lo < mAlongStart && mAlongStart < hi) ||
                              (lo < mAlongStart + mAlongSize && mAlongStart + mAlongSize < hi) ||
                              (mAlongStart - kTolerance < bAlongStart &&
                               bAlongStart + bAlongSize < mAlongStart + mAlongSize + kTolerance);
        // Across the bar, one of the member's edges must lie within kTolerance of the bar's facing
        // edge. E.g. a vertical bar at left 200, width 6, touches a member that ends at 198 or
        // starts at 208.
        const bool touches = std::abs(bAcrossStart - (mAcrossStart + mAcrossSize)) < kTolerance ||
                             std::abs(bAcrossStart + bAcrossSize - mAcrossStart) < kTolerance;
        if (overlaps && touches)
            attach(m);
    }
}

bool SmartSplitterModel::controlCommonlyHasEmbeddedControls(const SplitterItem *control) const {
    const Kind k = control->traits().kind;
    return isPagePanel(k) || isCanvas(k) ||
           isOneOf(k, {Kind::GroupBox, Kind::Rectangle, Kind::EditField, Kind::Listbox});
}

// The size in pixels below which adjustAttachedControls hides the control; e.g. a list box is
// hidden below 20.
int SmartSplitterModel::suggestMinSizeControlShouldBeVisible(const SplitterItem *control) const {
    const Kind k = control->traits().kind;
    if (k == Kind::Listbox)
        return 20;
    if (mIsVertical && (k == Kind::CheckBox || k == Kind::RadioButton))
        return 18;
    if (mIsVertical && k == Kind::EditField)
        return 20;
    if (mIsVertical && k == Kind::PopupMenu)
        return 18;
    if (k == Kind::GroupBox || isPagePanel(k))
        return 28;
    return 2;
}

// The room kept between a limit and that limit plus its offset, by kind; e.g. a tab panel gets
// 140, and unlisted kinds get 30.
int SmartSplitterModel::suggestOffsetSizeForControl(const SplitterItem *control) const {
    const SplitterControlTraits t = control->traits();
    const Kind k = t.kind;
    if (k == Kind::TabPanel)
        return 140;
    if (k == Kind::GroupBox || k == Kind::PagePanel)
        return 100;
    if (k == Kind::Listbox && mIsVertical)
        return 86;
    if (k == Kind::Listbox && !mIsVertical && t.scrollBarHorizontal)
        return 66;
    if (k == Kind::EditField && mIsVertical)
        return t.scrollBarVertical ? 80 : 60;
    if (k == Kind::EditField && !mIsVertical && t.multiLine && t.scrollBarHorizontal)
        return 46;
    if (mIsVertical && (k == Kind::CheckBox || k == Kind::RadioButton))
        return 60;
    if (mIsVertical && (k == Kind::PopupMenu || k == Kind::StaticText))
        return 40;
    return 30;
}

bool SmartSplitterModel::suggestWhetherControlShouldResize(const SplitterItem *control) const {
    const SplitterControlTraits t = control->traits();
    const Kind k = t.kind;
    if (k == Kind::SmartSplitter) {
        const SplitterRect g = control->geometry();
        // A nested splitter with the same orientation as this one is not resized.
        if ((g.width < g.height) == mIsVertical)
            return false;
    }
    // A control locked on both sides along the moving axis already stretches, so it resizes.
    if (mIsVertical ? (t.lockLeft && t.lockRight) : (t.lockTop && t.lockBottom))
        return true;
    if (isOneOf(k, {Kind::Separator, Kind::Rectangle, Kind::Placard, Kind::ImageWell, Kind::Listbox}) ||
        isCanvas(k))
        return true;
    if (k == Kind::EditField && (mIsVertical || t.multiLine))
        return true;
    if (k == Kind::StaticText && !mIsVertical && t.multiLine)
        return true;
    if (k == Kind::PopupMenu && mIsVertical)
        return true;
    return k == Kind::GroupBox || isPagePanel(k);
}

void SmartSplitterModel::warningForControlNotAttached(const SplitterItem *control, const QString &method) {
    if (!showWarningsDialogs)
        return;
    if (!control) {
        host.warn(QStringLiteral("The control passed to the SmartSplitter '") + bar.name() +
                  QStringLiteral("' method '") + method + QStringLiteral("' is NIL.") + kLineEnds +
                  QStringLiteral("Don't go calling this method with nonexistent controls!"));
        return;
    }
    host.warn(QStringLiteral("The control '") + control->name() +
              QStringLiteral("' passed to the SmartSplitter '") + bar.name() + QStringLiteral("' method '") +
              method + QStringLiteral("' has not been attached.") + kLineEnds +
              QStringLiteral("Control must be attached BEFORE calling this method."));
}

bool SmartSplitterModel::warningIfNonAttached(const QString &method) {
    // Returns true, telling the caller to stop, only when nothing is attached.
    if (!attachedControl.isEmpty())
        return false;
    if (showWarningsDialogs)
        host.warn(QStringLiteral("SmartSplitter '") + bar.name() + QStringLiteral("' method '") + method +
                  QStringLiteral("' WARNING:") + kLineEnds +
                  QStringLiteral(
                      "All controls should be attached BEFORE calling this method.   Call will be ignored."));
    return true;
}

void SmartSplitterModel::setAttachedControlMinSizeVisible(SplitterItem *control, int size) {
    const int i = indexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlMinSizeVisible"));
    attachedControlMinSizeVisible[i] = size;
}

void SmartSplitterModel::setAttachedControlNormallyVisible(SplitterItem *control, bool visible) {
    const int i = indexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlNormallyVisible"));
    attachedControlNormallyVisible[i] = visible;
}

void SmartSplitterModel::setAttachedControlShouldCenter(SplitterItem *control, bool center) {
    const int i = indexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlShouldCenter"));
    attachedControlShouldCenter[i] = center;
    // Centring and resizing exclude each other, so setting one clears the other.
    if (center)
        attachedControlShouldResize[i] = false;
    // Centring takes effect at once, through a zero-distance adjustment.
    assignLimits();
    adjustAttachedControls(0, false);
}

void SmartSplitterModel::setAttachedControlShouldMove(SplitterItem *control, bool move) {
    const int i = indexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlShouldMove"));
    attachedControlShouldMove[i] = move;
}

void SmartSplitterModel::setAttachedControlShouldResize(SplitterItem *control, bool resize) {
    const int i = indexOf(control);
    if (i < 0)
        return warningForControlNotAttached(control, QStringLiteral("setAttachedControlShouldResize"));
    attachedControlShouldResize[i] = resize;
    if (resize)
        attachedControlShouldCenter[i] = false;
}

void SmartSplitterModel::setMinAttachedControl(SplitterItem *control, bool onlyIfFurther) {
    initializeSmartSplitter();
    // Without onlyIfFurther, or when there is no minimum yet, the control replaces the current one
    // outright, even when it is null.
    if (!onlyIfFurther || !mMinAttached) {
        mMinAttached = control;
        return;
    }
    // Otherwise the control that starts earliest wins.
    if (control && startOf(control->geometry()) < startOf(mMinAttached->geometry()))
        mMinAttached = control;
}

void SmartSplitterModel::setMaxAttachedControl(SplitterItem *control, bool onlyIfFurther) {
    initializeSmartSplitter();
    if (!onlyIfFurther || !mMaxAttached) {
        mMaxAttached = control;
        return;
    }
    if (!control)
        return;
    const SplitterRect cur = mMaxAttached->geometry();
    const SplitterRect g = control->geometry();
    // For the maximum, the control whose far edge lies furthest wins; e.g. one ending at 400 beats
    // one ending at 350.
    if (startOf(cur) + sizeOf(cur) < startOf(g) + sizeOf(g))
        mMaxAttached = control;
}

void SmartSplitterModel::unAttach(SplitterItem *control, bool quiet) {
    const int i = indexOf(control);
    if (i < 0) {
        if (!quiet)
            warningForControlNotAttached(control, QStringLiteral("unAttach"));
        return;
    }
    // All eight lists lose the entry at the same index, which keeps them aligned.
    attachedControl.removeAt(i);
    attachedControlBehind.removeAt(i);
    attachedControlMinSizeVisible.removeAt(i);
    attachedControlNormallyVisible.removeAt(i);
    attachedControlShouldCenter.removeAt(i);
    attachedControlShouldMove.removeAt(i);
    attachedControlShouldResize.removeAt(i);
    attachedControlSize.removeAt(i);
    if (controlCommonlyHasEmbeddedControls(control)) {
        const QList<SplitterItem *> members = host.members();
        for (SplitterItem *m : members) {
            // Embedded children are removed quietly, so children that were never attached raise no
            // warning.
            if (m->parentItem() == control)
                unAttach(m, true);
        }
    }
    // The outermost controls are not chosen again; a removed one no longer
    // gives a limit.
    if (mMinAttached == control)
        mMinAttached = nullptr;
    if (mMaxAttached == control)
        mMaxAttached = nullptr;
}

void SmartSplitterModel::unAttachAllControls() {
    attachedControl.clear();
    attachedControlBehind.clear();
    attachedControlMinSizeVisible.clear();
    attachedControlNormallyVisible.clear();
    attachedControlShouldCenter.clear();
    attachedControlShouldMove.clear();
    attachedControlShouldResize.clear();
    attachedControlSize.clear();
    mMinAttached = nullptr;
    mMaxAttached = nullptr;
}

// ---- movement ------------------------------------------------------------

void SmartSplitterModel::assignLimits() {
    // The not-given sentinel becomes 0 before any limit is derived.
    if (MinLimit == kMinLimitNotGiven)
        MinLimit = 0;
    if (mMinAttached) {
        // E.g. a behind control starting at 10 with a 6-pixel bar gives 4. A MinLimit given at
        // open is kept; only the proportion range uses this value.
        mProportionMin = startOf(mMinAttached->geometry()) - thickness();
        if (!minLimitPropSet)
            MinLimit = mProportionMin;
    }
    if (mMaxAttached) {
        const SplitterRect g = mMaxAttached->geometry();
        mProportionMax = startOf(g) + sizeOf(g);
        if (!maxLimitPropSet)
            MaxLimit = mProportionMax;
    } else {
        // With no control after the bar, the maximum follows the window: a window that grew by 50
        // since the last call raises the range by 50.
        mProportionMax = MaxLimit + (windowExtent() - windowSizeLast);
        if (!maxLimitPropSet)
            MaxLimit = mProportionMax;
    }
    // Recording the window size here makes the next call add only the change since this one.
    windowSizeLast = windowExtent();
}

void SmartSplitterModel::moveDistance(int distance, bool relayout) {
    initializeSmartSplitter();
    if (MinLimit == kMinLimitNotGiven)
        MinLimit = 0;
    const int c = startOf(bar.geometry());
    // On a relayout with StayProportional, the distance is recomputed to put the bar back at its
    // saved proportion. E.g. a range of 100..500, proportion 0.25 and the bar at 180 give a
    // distance of 20.
    if (relayout && StayProportional)
        distance = int(mProportionMin + (mProportionMax - mProportionMin) * proportionValue - c);

    int t = c + distance;
    // Within half the offset of the minimum, the bar snaps onto the limit unless StopAtMinOffset
    // is set; otherwise it stops at the limit plus the offset. E.g. MinLimit 0 and offset 30: a
    // target of 10 snaps to 0, and a target of 20 stops at 30. On a relayout, a bar that was
    // snapped stays snapped.
    const bool nearMin = t < MinLimit + MinLimitOffset / 2.0 || (relayout && mAtMinLimit);
    if (nearMin && !StopAtMinOffset) {
        mAtMinLimit = true;
        distance = MinLimit - c;
    } else {
        mAtMinLimit = false;
        if (t < MinLimit + MinLimitOffset)
            distance = MinLimit + MinLimitOffset - c;
    }

    t = c + distance;
    // The maximum side works the same way: the bar snaps onto MaxLimit within half the offset,
    // otherwise it stops MaxLimitOffset short of it.
    const bool nearMax = MaxLimit - MaxLimitOffset / 2.0 < t || (relayout && mAtMaxLimit);
    if (nearMax && !StopAtMaxOffset) {
        mAtMaxLimit = true;
        distance = MaxLimit - c;
    } else {
        mAtMaxLimit = false;
        if (MaxLimit - MaxLimitOffset < t)
            distance = MaxLimit - MaxLimitOffset - c;
    }

    // A last clamp keeps the bar within the hard limits even where the offset steps pushed it past
    // them.
    if (c + distance < MinLimit)
        distance = MinLimit - c;
    if (c + distance > MaxLimit)
        distance = MaxLimit - c;

    // The proportion is updated even when the bar does not move.
    proportionValue = std::clamp(proportionOf(c + distance), 0.0, 1.0);
    // A zero move is ignored, except on a relayout, which still has to lay out the attached
    // controls.
    if (distance == 0 && !relayout)
        return;
    setPositionValue(c + distance);
    // With live drag off, a drag moves only the bar, and mouseUp adjusts the controls later.
    if (!DisableLiveDrag) {
        adjustAttachedControls(distance, relayout);
        if (onMoved)
            onMoved(distance);
    } else if (relayout) {
        adjustAttachedControls(distance, true);
    }
}

void SmartSplitterModel::adjustAttachedControls(int distance, bool relayout) {
    const int pos = startOf(bar.geometry());
    const int thick = thickness();
    // The list may not change under us, but a nested splitter's layout may
    // touch the same controls; work on a copy.
    const QList<SplitterItem *> controls = attachedControl;
    for (int i = 0; i < controls.size(); ++i) {
        SplitterItem *ctl = controls.at(i);
        SplitterRect g = ctl->geometry();
        const int s = startOf(g);
        const int z = sizeOf(g);
        int newStart = s;
        int newSize = z;
        const bool move = attachedControlShouldMove.at(i);
        const bool resize = attachedControlShouldResize.at(i);
        // A centred control sits midway in the free room on its side. E.g. behind the bar, with
        // MinLimit 0, the bar at 200, thickness 6 and a size of 50: int(0 + 3 + 100 - 25) = 78.
        if (attachedControlShouldCenter.at(i)) {
            if (attachedControlBehind.at(i))
                newStart = int(MinLimit + thick / 2.0 + (pos - MinLimit) / 2.0 - z / 2.0);
            else
                newStart = int((pos + thick) + (MaxLimit - pos - thick) / 2.0 - z / 2.0);
        } else {
            if (move)
                newStart = s + distance;
            if (resize)
                newSize = attachedControlBehind.at(i) ? z + distance : z - distance;
        }
        // A control squeezed below one pixel is hidden before its geometry is set.
        if (newSize < 1 && ctl->isVisible())
            ctl->setVisible(false);
        if (newSize != z || newStart != s) {
            (mIsVertical ? g.width : g.height) = newSize;
            (mIsVertical ? g.left : g.top) = newStart;
            ctl->setGeometry(g);
        }

        bool show = newSize >= attachedControlMinSizeVisible.at(i) && newSize >= 1;
        // A control that neither moves, resizes nor centres is hidden once the bar covers it,
        // allowing a margin of 1 or 2 pixels.
        if (!move && !resize && !attachedControlShouldCenter.at(i)) {
            const int margin = mIsVertical ? 1 : 2;
            if (attachedControlBehind.at(i)) {
                if (pos + margin < newStart + newSize)
                    show = false;
            } else if (newStart < pos + thick - margin) {
                show = false;
            }
        }
        // Controls that stick out of their parent are hidden, except splitters.
        if (ctl->traits().kind != Kind::SmartSplitter && ctl->parentItem()) {
            const SplitterRect p = ctl->parentItem()->geometry();
            const SplitterRect n = ctl->geometry();
            if (n.left < p.left || p.left + p.width < n.left + n.width || n.top < p.top ||
                p.top + p.height < n.top + n.height)
                show = false;
        }
        // A control is shown again only if it was visible when attached, or was later set as
        // normally visible.
        if (show && !ctl->isVisible() && attachedControlNormallyVisible.at(i))
            ctl->setVisible(true);
        else if (!show && ctl->isVisible())
            ctl->setVisible(false);
    }
    // behave calls this method with relayout true, so a nested splitter reached here does not go
    // on into its own nested splitters.
    if (!relayout) {
        for (SplitterItem *ctl : controls) {
            SmartSplitterModel *nested = ctl->splitter();
            if (nested && nested != this && nested->isVertical() == mIsVertical)
                nested->behave();
        }
    }
}

void SmartSplitterModel::behave() {
    initializeSmartSplitter();
    assignLimits();
    // A zero relayout move reapplies the limits, puts the bar back at its proportion when
    // StayProportional is set, and lays out the attached controls.
    moveDistance(0, true);
}

void SmartSplitterModel::setPosition(int value) {
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setPosition")))
        return;
    const int p0 = startOf(bar.geometry());
    moveDistance(value - p0, false);
    // With live drag off, moveDistance moved only the bar, so the controls follow here by the
    // distance actually moved.
    if (DisableLiveDrag)
        adjustAttachedControls(startOf(bar.geometry()) - p0, true);
}

void SmartSplitterModel::setProportion(const QVariant &value) {
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setProportion")))
        return;
    // Only with warnings on is a value refused: a non-floating value other than 0 or 1 gets a
    // warning. With warnings off, any value is converted.
    if (showWarningsDialogs) {
        const int type = value.typeId();
        const bool isReal = type == QMetaType::Double || type == QMetaType::Float;
        const int asInt = value.toInt();
        if (!isReal && asInt != 0 && asInt != 1) {
            host.warn(
                QStringLiteral("The value type passed to the SmartSplitter '") + bar.name() +
                QStringLiteral("' method 'setProportion' is not a single or double.") + kLineEnds +
                QStringLiteral("Proportion must be referenced as a single or double - double is preferred "
                               "as that is how it is referenced internally."));
            return;
        }
    }
    proportionValue = value.toDouble();
    // Clearing the snap flags lets behave move the bar off a limit it was snapped to.
    mAtMinLimit = false;
    mAtMaxLimit = false;
    const bool was = StayProportional;
    // StayProportional is forced on for this one relayout, so behave places the bar by the new
    // proportion; the old setting is then restored.
    StayProportional = true;
    behave();
    StayProportional = was;
}

void SmartSplitterModel::resetPosition() {
    initializeSmartSplitter();
    if (StayProportional) {
        setProportion(proportionAtOpen);
        return;
    }
    const SplitterControlTraits t = bar.traits();
    // A bar locked to the far edge returns to its opening position shifted by the window's growth;
    // e.g. opened at 300 in an 800 window that is now 900, it goes to 400.
    if (mIsVertical ? t.lockRight : t.lockBottom)
        setPosition(positionAtOpen + windowExtent() - windowSizeAtOpen);
    else
        setPosition(positionAtOpen);
}

void SmartSplitterModel::setMaxLimit(int value) {
    initializeSmartSplitter();
    MaxLimit = value;
    // With no outermost control, assignLimits takes the maximum from this value plus any later
    // window growth.
    mMaxAttached = nullptr;
}

void SmartSplitterModel::setMinLimit(int value) {
    initializeSmartSplitter();
    MinLimit = value;
    // With no outermost control, assignLimits no longer replaces this value.
    mMinAttached = nullptr;
}

void SmartSplitterModel::setMaxLimitOffset(int value) {
    initializeSmartSplitter();
    MaxLimitOffset = std::max(0, value);
}

void SmartSplitterModel::setMinLimitOffset(int value) {
    initializeSmartSplitter();
    MinLimitOffset = std::max(0, value);
}

void SmartSplitterModel::setMinLimitOffset(SplitterItem *control) {
    initializeSmartSplitter();
    assignLimits();
    if (!control)
        return warningForControlNotAttached(control, QStringLiteral("setMinLimitOffset"));
    const SplitterRect g = control->geometry();
    // The offset reaches to the control's far edge; e.g. MinLimit 4 and a control spanning 10 to
    // 110 give 106.
    MinLimitOffset = startOf(g) + sizeOf(g) - MinLimit;
}

void SmartSplitterModel::setMaxLimitOffset(SplitterItem *control) {
    initializeSmartSplitter();
    assignLimits();
    if (!control)
        return warningForControlNotAttached(control, QStringLiteral("setMaxLimitOffset"));
    // E.g. MaxLimit 500, thickness 6 and a control starting at 420 give 86, so the bar stops at
    // 414, where its far edge meets the control.
    MaxLimitOffset = MaxLimit + thickness() - startOf(control->geometry());
}
