#pragma once

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "core/controls/SmartSplitterModel.h"

class QPainter;
class SplitterWidgetItem;
class SplitterWidgetHost;

// A thin bar between two panes that the user drags to move and resize the
// controls attached to it, within limits, with snapping and collapsing. The
// owner attaches controls from its handler of Open (or lets the bar find its
// neighbours), restores a saved place with setPosition and calls behave from
// its resize events. The geometry rules live in SmartSplitterModel; this
// widget draws the bar, tracks the mouse and applies the model's rectangles
// to the controls.
class SmartSplitter : public QWidget {
    Q_OBJECT
public:
    explicit SmartSplitter(QWidget *parent = nullptr);
    ~SmartSplitter() override;

    SmartSplitterModel &model() { return *mModel; }
    const SmartSplitterModel &model() const { return *mModel; }

    void attach(QWidget *control);
    void attachNearbyControls();
    void setAttachedControlMinSizeVisible(QWidget *control, int size);
    void setAttachedControlNormallyVisible(QWidget *control, bool visible);
    void setAttachedControlShouldCenter(QWidget *control, bool center);
    void setAttachedControlShouldMove(QWidget *control, bool move);
    void setAttachedControlShouldResize(QWidget *control, bool resize);
    void setMaxAttachedControl(QWidget *control, bool onlyIfFurther);
    void setMinAttachedControl(QWidget *control, bool onlyIfFurther);
    void unAttach(QWidget *control, bool quiet);
    void unAttachAllControls();

    void behave();
    void moveDistance(int distance, bool relayout);
    int position();
    double proportion();
    void resetPosition();
    void setMaxLimit(int value);
    void setMaxLimitOffset(int value);
    void setMaxLimitOffset(QWidget *control);
    void setMinLimit(int value);
    void setMinLimitOffset(int value);
    void setMinLimitOffset(QWidget *control);
    void setPosition(int value);
    void setProportion(const QVariant &value);
    void setConceal(bool value);
    void setHandleType(int style);

    bool isVerticalBar() const { return mModel->isVertical(); }
    SplitterItem *itemFor(QWidget *widget);
    // The widget area the bar and its controls lie in (its parent).
    QWidget *area() const { return parentWidget(); }

signals:
    void Open();
    void Moved(int distance);
    void MouseDownAt(int x, int y);
    void MouseDragAt(int x, int y);
    void MouseUpAt(int x, int y);
    void CloseMe();
    // The pointer entered the bar (after the cursor was chosen).
    void MouseEnter();
    // The bar has drawn its grip marks; the owner may draw more with painter.
    void Paint(QPainter *painter);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void assignCursor();
    void drawDimple(QPainter &p, int x, int y, bool normal);
    void forget(QObject *widget);

    std::unique_ptr<SplitterWidgetHost> mHost;
    std::unique_ptr<SplitterWidgetItem> mBarItem;
    std::unique_ptr<SmartSplitterModel> mModel;
    QHash<QObject *, SplitterWidgetItem *> mItems;
    QPointer<QWidget> mWatchedWindow;
};
