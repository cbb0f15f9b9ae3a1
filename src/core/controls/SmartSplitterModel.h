#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

#include "core/controls/SplitterItem.h"

// The geometry of a splitter bar and the controls attached to it: its
// orientation, its limits with their snap and stop zones, the proportion, and
// how each attached control moves, resizes, centres, hides and reappears as
// the bar moves. The bar widget forwards its mouse events and its owner's
// calls here; tests drive it over plain rectangles.
class SmartSplitterModel {
public:
    SmartSplitterModel(SplitterItem &bar, SplitterHost &host);
    Q_DISABLE_COPY_MOVE(SmartSplitterModel)

    // Settings a layout or the owner may give (0 or false when not given).
    bool DisableLiveDrag = false;
    bool doNotAttachEmbeddedControls = false;
    int MaxLimit = 0;
    int MaxLimitOffset = 0;
    int MinLimit = 0;
    int MinLimitOffset = 0;
    bool showWarningsDialogs = false;
    bool StayProportional = false;
    bool StopAtMaxOffset = false;
    bool StopAtMinOffset = false;
    bool SwapOrientation = false;
    int HandleType = 0;
    bool Debug = false;

    // Raised to the owner.
    std::function<void()> onOpen;
    std::function<void(int)> onMoved;
    std::function<void()> onRefresh; // the grips or the drag outline changed

    void initializeSmartSplitter();
    bool initialized() const { return initializedSmartSplitter; }

    // Attaching controls.
    void attach(SplitterItem *control);
    void attachNearbyControls();
    void setAttachedControlMinSizeVisible(SplitterItem *control, int size);
    void setAttachedControlNormallyVisible(SplitterItem *control, bool visible);
    void setAttachedControlShouldCenter(SplitterItem *control, bool center);
    void setAttachedControlShouldMove(SplitterItem *control, bool move);
    void setAttachedControlShouldResize(SplitterItem *control, bool resize);
    void setMaxAttachedControl(SplitterItem *control, bool onlyIfFurther);
    void setMinAttachedControl(SplitterItem *control, bool onlyIfFurther);
    void unAttach(SplitterItem *control, bool quiet);
    void unAttachAllControls();

    // Moving.
    void behave();
    void moveDistance(int distance, bool relayout);
    int position();
    double proportion();
    void resetPosition();
    void setMaxLimit(int value);
    void setMaxLimitOffset(int value);
    void setMaxLimitOffset(SplitterItem *control);
    void setMinLimit(int value);
    void setMinLimitOffset(int value);
    void setMinLimitOffset(SplitterItem *control);
    void setPosition(int value);
    void setProportion(const QVariant &value);

    // Look.
    void setConceal(bool value);
    void setHandleType(int style);
    // There is no debugging view to connect to: a request for one is answered
    // with a message.
    void setDebug(bool value);
    bool concealed() const { return conceal; }
    int handleCount() const { return mHandleCount; }
    bool handleDimple() const { return mHandleDimple; }
    bool handleLarge() const { return mHandleLarge; }
    // Offsets of the grip marks from the bar's centre, along the bar for
    // dimples and across it for bars.
    QList<int> gripOffsets() const;
    // The grey value of pixel (column, row), each 1 to 5, of the large dimple
    // sprite in the normal or disabled look; negative where no pixel is drawn.
    // Values above 1 stay as they are: the drawing clips them to white.
    double dimplePixelValue(int column, int row, bool normalLook) const;
    // Whether the bar lies on a dark window background (never on this
    // platform's windows; the small dimples and the sprite are then darker).
    bool backgroundDark = false;

    // Mouse, in the bar's own coordinates.
    bool mouseDown(int x, int y);
    void mouseDrag(int x, int y);
    void mouseUp(int x, int y);
    bool pressed() const { return mouseDownTriggered; }
    void close();

    // State, for the widget and for tests.
    bool isVertical() const { return mIsVertical; }
    bool atMinLimit() const { return mAtMinLimit; }
    bool atMaxLimit() const { return mAtMaxLimit; }
    int proportionMin() const { return mProportionMin; }
    int proportionMax() const { return mProportionMax; }
    SplitterItem *minAttachedControl() const { return mMinAttached; }
    SplitterItem *maxAttachedControl() const { return mMaxAttached; }
    const QList<SplitterItem *> &attachedControls() const { return attachedControl; }
    struct Record {
        bool behind;
        int minSizeVisible;
        bool normallyVisible;
        bool shouldCenter;
        bool shouldMove;
        bool shouldResize;
        int size;
    };
    Record record(SplitterItem *control) const;

    // The class rules that propose how a control follows the bar.
    bool controlCommonlyHasEmbeddedControls(const SplitterItem *control) const;
    int suggestMinSizeControlShouldBeVisible(const SplitterItem *control) const;
    int suggestOffsetSizeForControl(const SplitterItem *control) const;
    bool suggestWhetherControlShouldResize(const SplitterItem *control) const;
    bool warningIfNonAttached(const QString &method);

private:
    void assignLimits();
    void adjustAttachedControls(int distance, bool relayout);
    int thickness() const;
    int windowExtent() const;
    int startOf(const SplitterRect &r) const { return mIsVertical ? r.left : r.top; }
    int sizeOf(const SplitterRect &r) const { return mIsVertical ? r.width : r.height; }
    void setPositionValue(int value);
    double proportionOf(int pos) const;
    int indexOf(const SplitterItem *control) const;
    void warningForControlNotAttached(const SplitterItem *control, const QString &method);

    SplitterItem &bar;
    SplitterHost &host;

    bool mAtMaxLimit = false;
    bool mAtMinLimit = false;
    QList<SplitterItem *> attachedControl;
    QList<bool> attachedControlBehind;
    QList<int> attachedControlMinSizeVisible;
    QList<bool> attachedControlNormallyVisible;
    QList<bool> attachedControlShouldCenter;
    QList<bool> attachedControlShouldMove;
    QList<bool> attachedControlShouldResize;
    QList<int> attachedControlSize;
    bool conceal = false;
    bool mHandleDimple = false;
    bool mHandleLarge = false;
    int mHandleCount = 0;
    bool initializedSmartSplitter = false;
    bool initializingSmartSplitter = false;
    bool mIsVertical = false;
    SplitterItem *mMaxAttached = nullptr;
    SplitterItem *mMinAttached = nullptr;
    bool maxLimitOffsetPropSet = false;
    bool maxLimitPropSet = false;
    bool minLimitOffsetPropSet = false;
    bool minLimitPropSet = false;
    bool mouseDownTriggered = false;
    int mouseDownX = 0;
    int mouseDownY = 0;
    int positionAtMouseDown = 0;
    int positionAtOpen = 0;
    double proportionAtOpen = 0;
    int mProportionMax = 0;
    int mProportionMin = 0;
    double proportionValue = 0;
    int windowSizeAtOpen = 0;
    int windowSizeLast = 0;
};
