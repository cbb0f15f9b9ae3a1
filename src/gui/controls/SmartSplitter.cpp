/*
 * Connects QWidget controls to SmartSplitterModel, which does the splitter logic.
 * SplitterWidgetItem wraps one widget and converts between the widget's place and the area's
 * coordinates. SplitterWidgetHost lists the area's controls. SmartSplitter creates one item per
 * widget on demand, drops it when the widget is destroyed, and passes mouse, show and window-close
 * events to the model. Painting reads the model's handle style to draw grips or dimples.
 */
#include "gui/controls/SmartSplitter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "gui/controls/AutoButton.h"
#include "gui/controls/SimpleCanvasButton.h"
#include "gui/controls/cButton.h"
#include "gui/controls/cRectangle.h"
#include "gui/platform/QtPrompter.h"

namespace {

// A null widget gets the default traits. Any control whose size policy can expand in a direction
// is locked to both edges in that direction.
SplitterControlTraits traitsOf(const QWidget *w) {
    SplitterControlTraits t;
    if (!w)
        return t;
    using K = SplitterControlKind;
    const QSizePolicy policy = w->sizePolicy();
    t.lockLeft = t.lockRight = (policy.horizontalPolicy() & QSizePolicy::ExpandFlag) != 0;
    t.lockTop = t.lockBottom = (policy.verticalPolicy() & QSizePolicy::ExpandFlag) != 0;
    // The order of the casts matters. SmartSplitter is tested first because it is a plain QWidget
    // subclass, and QLabel is tested before QFrame because a label is a frame. A frame that is not
    // a line, and any unmatched widget, keeps the default kind.
    if (qobject_cast<const SmartSplitter *>(w)) {
        t.kind = K::SmartSplitter;
    } else if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
        t.kind = K::Listbox;
        // A scroll bar counts as present unless its policy is always off, so as-needed counts as
        // present.
        t.scrollBarHorizontal = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        t.scrollBarVertical = view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    } else if (const auto *text = qobject_cast<const QTextEdit *>(w)) {
        t.kind = K::EditField;
        t.multiLine = true;
        t.scrollBarHorizontal = text->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        t.scrollBarVertical = text->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w)) {
        t.kind = K::EditField;
        t.multiLine = true;
        t.scrollBarHorizontal = plain->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        t.scrollBarVertical = plain->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    } else if (qobject_cast<const QCheckBox *>(w)) {
        t.kind = K::CheckBox;
    } else if (qobject_cast<const QRadioButton *>(w)) {
        t.kind = K::RadioButton;
    } else if (qobject_cast<const QComboBox *>(w)) {
        t.kind = K::PopupMenu;
    } else if (qobject_cast<const QGroupBox *>(w)) {
        t.kind = K::GroupBox;
    } else if (qobject_cast<const QTabWidget *>(w)) {
        t.kind = K::TabPanel;
    } else if (qobject_cast<const QStackedWidget *>(w)) {
        t.kind = K::PagePanel;
    } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
        t.kind = K::StaticText;
        t.multiLine = label->wordWrap();
    } else if (qobject_cast<const cRectangle *>(w)) {
        t.kind = K::Rectangle;
    } else if (qobject_cast<const cButton *>(w) || qobject_cast<const SimpleCanvasButton *>(w) ||
               qobject_cast<const AutoButton *>(w)) {
        t.kind = K::Canvas;
    } else if (const auto *frame = qobject_cast<const QFrame *>(w)) {
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
            t.kind = K::Line;
    }
    return t;
}

// Containers whose children the bar may carry one by one: group boxes and
// plain panels without a layout of their own (a layout places its children).
bool isHandPlacedContainer(const QWidget *w) {
    // Only an exact QWidget or QFrame qualifies, or a QGroupBox. Subclasses such as real controls
    // are never descended into.
    if (w->layout())
        return false;
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    const QMetaObject *meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

} // namespace

// One control as the splitter model sees it, in the coordinates of the bar's
// area. It keeps the exact logical rectangle, zero or negative sizes
// included, and shows the widget at the nearest size it can hold.
class SplitterWidgetItem : public SplitterItem {
public:
    // The logical rectangle starts as the widget's actual place, so a new item adopts the widget's
    // current position.
    SplitterWidgetItem(SmartSplitter &bar, QWidget *widget) : mBar(bar), mWidget(widget) {
        mLogical = current();
        mApplied = mLogical;
    }

    QWidget *widget() const { return mWidget.data(); }

    // The two rectangles are mutable because this const getter may adopt a new place. With the
    // widget gone, the last logical rectangle is kept.
    SplitterRect geometry() const override {
        if (!mWidget)
            return mLogical;
        const SplitterRect now = current();
        // mApplied is what the widget really showed after the last setGeometry, clamped sizes
        // included. Comparing against it rather than mLogical keeps a clamped negative size from
        // counting as an outside move.
        if (!(now == mApplied)) {
            // Moved by something else since we last placed it: take its place.
            mLogical = now;
            mApplied = now;
        }
        return mLogical;
    }

    // For example, a width of -5 is stored as -5 in mLogical, the widget gets width 0, and
    // mApplied records 0. The next geometry() then still answers -5.
    void setGeometry(const SplitterRect &r) override {
        mLogical = r;
        if (!mWidget)
            return;
        QWidget *area = mBar.area();
        QWidget *parent = mWidget->parentWidget();
        QPoint topLeft(r.left, r.top);
        // Coordinates are mapped only when the parent is a descendant of the area, not the area
        // itself, because area coordinates are the parent's own in that case.
        if (area && parent && parent != area && area->isAncestorOf(parent))
            topLeft = parent->mapFrom(area, topLeft);
        mWidget->setGeometry(topLeft.x(), topLeft.y(), std::max(0, r.width), std::max(0, r.height));
        mApplied = current();
    }

    bool isVisible() const override { return mWidget && !mWidget->isHidden(); }
    void setVisible(bool visible) override {
        if (mWidget)
            mWidget->setVisible(visible);
    }
    SplitterControlTraits traits() const override {
        SplitterControlTraits t = traitsOf(mWidget.data());
        // This case is reached only through mBarItem, which wraps the bar itself.
        if (mWidget == &mBar) {
            // The bar itself keeps no distance to an edge when the window grows.
            t.lockLeft = t.lockRight = false;
            t.lockTop = t.lockBottom = false;
        }
        return t;
    }

    SplitterItem *parentItem() const override {
        if (!mWidget)
            return nullptr;
        QWidget *parent = mWidget->parentWidget();
        // Controls placed directly in the area, and the bar itself, have no parent item. Otherwise
        // the parent's item is fetched, and created if needed, through itemFor.
        if (!parent || parent == mBar.area() || mWidget == &mBar)
            return nullptr;
        return mBar.itemFor(parent);
    }

    SmartSplitterModel *splitter() const override {
        // Exposes a nested splitter's model so the outer model can reach it. The bar never reports
        // its own model.
        auto *nested = qobject_cast<SmartSplitter *>(mWidget.data());
        return nested && nested != &mBar ? &nested->model() : nullptr;
    }

    QString name() const override { return mWidget ? mWidget->objectName() : QString(); }

private:
    SplitterRect current() const {
        if (!mWidget)
            return mLogical;
        QPoint p = mWidget->pos();
        QWidget *area = mBar.area();
        QWidget *parent = mWidget->parentWidget();
        if (area && parent && parent != area && area->isAncestorOf(parent))
            p = parent->mapTo(area, p);
        return {p.x(), p.y(), mWidget->width(), mWidget->height()};
    }

    SmartSplitter &mBar;
    QPointer<QWidget> mWidget;
    mutable SplitterRect mLogical;
    mutable SplitterRect mApplied;
};

// Gives the model the area's size and its control list, and shows its warnings as prompts over the
// bar's window. With no area, the size is 0 by 0 and the list is empty.
class SplitterWidgetHost : public SplitterHost {
public:
    explicit SplitterWidgetHost(SmartSplitter &bar) : mBar(bar) {}

    int windowWidth() const override { return mBar.area() ? mBar.area()->width() : 0; }
    int windowHeight() const override { return mBar.area() ? mBar.area()->height() : 0; }

    QList<SplitterItem *> members() const override {
        QList<SplitterItem *> out;
        QWidget *area = mBar.area();
        if (area)
            collect(area, out);
        return out;
    }

    void warn(const QString &message) override {
        // The message text goes to PromptRequest::fromCode together with the code 48 and an empty
        // string, and the prompt is shown over the bar's window.
        QtPrompter(mBar.window()).ask(PromptRequest::fromCode(message, 48, QString()));
    }

private:
    void collect(QWidget *parent, QList<SplitterItem *> &out) const {
        const QObjectList children = parent->children();
        for (QObject *o : children) {
            auto *w = qobject_cast<QWidget *>(o);
            // Skips top-level windows, which are not placed in the area, and children named with
            // the qt_ prefix.
            if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Depth first: a container's item comes before its own children's items, and every
            // listed widget gets an item as a side effect.
            out << mBar.itemFor(w);
            if (isHandPlacedContainer(w))
                collect(w, out);
        }
    }

    SmartSplitter &mBar;
};

// mModel takes references to *mBarItem and *mHost, so both must already be built when it is, which
// the declaration order has to keep.
SmartSplitter::SmartSplitter(QWidget *parent)
    : QWidget(parent), mHost(std::make_unique<SplitterWidgetHost>(*this)),
      mBarItem(std::make_unique<SplitterWidgetItem>(*this, this)),
      mModel(std::make_unique<SmartSplitterModel>(*mBarItem, *mHost)) {
    mModel->onOpen = [this] { emit Open(); };
    mModel->onMoved = [this](int d) { emit Moved(d); };
    // Besides the bar, the area is repainted when a non-live drag is not pressed, so the area is
    // redrawn after such a drag ends.
    mModel->onRefresh = [this] {
        update();
        if (mModel->DisableLiveDrag && !mModel->pressed() && area())
            area()->update();
    };
    // The bar never takes keyboard focus from the controls it moves.
    setFocusPolicy(Qt::NoFocus);
}

SmartSplitter::~SmartSplitter() {
    // The model is emptied first so that it holds no pointers to the items deleted next. mBarItem
    // is not in mItems and is freed by its unique_ptr.
    mModel->unAttachAllControls();
    qDeleteAll(mItems);
}

// Each widget gets exactly one cached item. Null gives null, and the bar maps to mBarItem.
SplitterItem *SmartSplitter::itemFor(QWidget *widget) {
    if (!widget)
        return nullptr;
    if (widget == this)
        return mBarItem.get();
    auto it = mItems.find(widget);
    if (it != mItems.end())
        return it.value();
    auto *item = new SplitterWidgetItem(*this, widget);
    mItems.insert(widget, item);
    // The destroyed connection ties the item's lifetime to the widget's, so forget can drop it.
    connect(widget, &QObject::destroyed, this, &SmartSplitter::forget);
    return item;
}

void SmartSplitter::forget(QObject *widget) {
    // take removes the entry in the same step, so a second destroyed call finds nothing and
    // returns.
    SplitterWidgetItem *item = mItems.take(widget);
    if (!item)
        return;
    // The item is detached quietly and cleared from the min and max slots before deletion, so the
    // model is never left pointing at a deleted item.
    mModel->unAttach(item, true);
    if (mModel->minAttachedControl() == item)
        mModel->setMinAttachedControl(nullptr, false);
    if (mModel->maxAttachedControl() == item)
        mModel->setMaxAttachedControl(nullptr, false);
    delete item;
}

void SmartSplitter::attach(QWidget *control) {
    mModel->attach(itemFor(control));
}
void SmartSplitter::attachNearbyControls() {
    mModel->attachNearbyControls();
}
void SmartSplitter::setAttachedControlMinSizeVisible(QWidget *c, int size) {
    mModel->setAttachedControlMinSizeVisible(itemFor(c), size);
}
void SmartSplitter::setAttachedControlNormallyVisible(QWidget *c, bool v) {
    mModel->setAttachedControlNormallyVisible(itemFor(c), v);
}
void SmartSplitter::setAttachedControlShouldCenter(QWidget *c, bool v) {
    mModel->setAttachedControlShouldCenter(itemFor(c), v);
}
void SmartSplitter::setAttachedControlShouldMove(QWidget *c, bool v) {
    mModel->setAttachedControlShouldMove(itemFor(c), v);
}
void SmartSplitter::setAttachedControlShouldResize(QWidget *c, bool v) {
    mModel->setAttachedControlShouldResize(itemFor(c), v);
}
void SmartSplitter::setMaxAttachedControl(QWidget *c, bool f) {
    mModel->setMaxAttachedControl(itemFor(c), f);
}
void SmartSplitter::setMinAttachedControl(QWidget *c, bool f) {
    mModel->setMinAttachedControl(itemFor(c), f);
}
void SmartSplitter::unAttach(QWidget *c, bool quiet) {
    mModel->unAttach(itemFor(c), quiet);
}
void SmartSplitter::unAttachAllControls() {
    mModel->unAttachAllControls();
}
void SmartSplitter::behave() {
    mModel->behave();
}
void SmartSplitter::moveDistance(int d, bool relayout) {
    mModel->moveDistance(d, relayout);
}
int SmartSplitter::position() {
    return mModel->position();
}
double SmartSplitter::proportion() {
    return mModel->proportion();
}
void SmartSplitter::resetPosition() {
    mModel->resetPosition();
}
void SmartSplitter::setMaxLimit(int v) {
    mModel->setMaxLimit(v);
}
void SmartSplitter::setMaxLimitOffset(int v) {
    mModel->setMaxLimitOffset(v);
}
void SmartSplitter::setMaxLimitOffset(QWidget *c) {
    mModel->setMaxLimitOffset(itemFor(c));
}
void SmartSplitter::setMinLimit(int v) {
    mModel->setMinLimit(v);
}
void SmartSplitter::setMinLimitOffset(int v) {
    mModel->setMinLimitOffset(v);
}
void SmartSplitter::setMinLimitOffset(QWidget *c) {
    mModel->setMinLimitOffset(itemFor(c));
}
void SmartSplitter::setPosition(int v) {
    mModel->setPosition(v);
}
void SmartSplitter::setProportion(const QVariant &v) {
    mModel->setProportion(v);
}
void SmartSplitter::setConceal(bool v) {
    mModel->setConceal(v);
}
void SmartSplitter::setHandleType(int style) {
    // Until the bar is first shown it has not been given its place: setting
    // it up now would take the orientation from a shape it does not keep
    // (a new widget is wider than high). The set-up at the first show
    // applies the style. (An owner's Open handler runs during that set-up,
    // with the bar shown, and sets the style at once.)
    if (!mModel->initialized() && !isVisible()) {
        // Only the style value is stored here. The full setHandleType runs once the bar is set up
        // or visible.
        mModel->HandleType = style;
        return;
    }
    mModel->setHandleType(style);
}

bool SmartSplitter::event(QEvent *event) {
    // A new parent can mean a new top-level window, so the Close filter moves to the current
    // window. A bar with no parent is its own window and is not filtered.
    if (event->type() == QEvent::ParentChange) {
        if (mWatchedWindow)
            mWatchedWindow->removeEventFilter(this);
        mWatchedWindow = window();
        if (mWatchedWindow && mWatchedWindow != this)
            mWatchedWindow->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool SmartSplitter::eventFilter(QObject *watched, QEvent *event) {
    // The model closes before CloseMe is emitted. The event is passed on, not eaten, so the window
    // still closes.
    if (watched == mWatchedWindow && event->type() == QEvent::Close) {
        mModel->close();
        emit CloseMe();
    }
    return QWidget::eventFilter(watched, event);
}

void SmartSplitter::showEvent(QShowEvent *event) {
    // Set-up runs before the cursor is chosen because the cursor follows the orientation that
    // set-up fixes. It runs on every show event.
    mModel->initializeSmartSplitter();
    assignCursor();
    QWidget::showEvent(event);
}

void SmartSplitter::assignCursor() {
    // A vertical bar shows the horizontal split cursor, and a horizontal bar the vertical one. A
    // concealed or disabled bar shows the parent's cursor.
    if (mModel->concealed() || !isEnabled())
        unsetCursor();
    else
        setCursor(mModel->isVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void SmartSplitter::enterEvent(QEnterEvent *event) {
    assignCursor();
    QWidget::enterEvent(event);
    emit MouseEnter();
}

void SmartSplitter::mousePressEvent(QMouseEvent *event) {
    const QPoint p = event->position().toPoint();
    // A press that is not the left button, or that the model refuses, is ignored so the parent
    // still gets it. MouseDownAt fires only for an accepted press.
    if (event->button() != Qt::LeftButton || !mModel->mouseDown(p.x(), p.y())) {
        event->ignore();
        return;
    }
    event->accept();
    emit MouseDownAt(p.x(), p.y());
}

void SmartSplitter::mouseMoveEvent(QMouseEvent *event) {
    // Moves and releases are passed on only while the model reports a press that it accepted.
    if (!mModel->pressed())
        return;
    const QPoint p = event->position().toPoint();
    mModel->mouseDrag(p.x(), p.y());
    emit MouseDragAt(p.x(), p.y());
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent *event) {
    if (!mModel->pressed())
        return;
    const QPoint p = event->position().toPoint();
    mModel->mouseUp(p.x(), p.y());
    emit MouseUpAt(p.x(), p.y());
}

void SmartSplitter::drawDimple(QPainter &p, int x, int y, bool normal) {
    const auto grey = [](double v) { return QColor::fromHsvF(0, 0, float(std::clamp(v, 0.0, 1.0))); };
    p.setRenderHint(QPainter::Antialiasing, false);
    // Columns and rows 1 to 5 land at x-2 to x+2 and y-2 to y+2. Pixels with a negative value, the
    // corners, are left unpainted.
    if (mModel->handleLarge()) {
        // A 5 x 5 sprite around (x, y) with its corners left out.
        for (int row = 1; row <= 5; ++row)
            for (int column = 1; column <= 5; ++column) {
                const double value = mModel->dimplePixelValue(column, row, normal);
                if (value < 0)
                    continue;
                p.setPen(grey(value));
                p.drawPoint(x - 3 + column, y - 3 + row);
            }
        return;
    }
    // Small dimples are lighter on an enabled bar of an inactive window, and until set up.
    const bool lighter = (isEnabled() && !isActiveWindow()) || !mModel->initialized();
    // The 0.2 lift is clamped in grey. With a light background the centre square goes from 0.80 to
    // 1.0, which is white, not 1.0 past range.
    const double e = lighter ? 0.2 : 0.0;
    // The 3 by 3 square is centred on (x, y). Two short diagonals and the centre point then draw
    // the dimple's shading.
    p.fillRect(x - 1, y - 1, 3, 3, grey(e + (mModel->backgroundDark ? 0.68 : 0.80)));
    p.setPen(grey(e + 0.44));
    p.drawLine(x - 1, y, x, y - 1);
    p.setPen(grey(e + 0.60));
    p.drawLine(x, y + 1, x + 1, y);
    p.setPen(grey(e + 0.30));
    p.drawPoint(x, y);
}

void SmartSplitter::paintEvent(QPaintEvent *) {
    // A concealed bar paints nothing and emits no Paint.
    if (mModel->concealed())
        return;
    QPainter p(this);
    // Until set up, the bar always uses the normal palette. Otherwise it uses the faded greys when
    // the window is inactive or the bar is disabled.
    const bool normal = (isActiveWindow() && isEnabled()) || !mModel->initialized();
    auto grey = [](double v) { return QColor::fromHsvF(0, 0, float(std::clamp(v, 0.0, 1.0))); };
    const QColor light = grey(normal ? 0.75 : 0.87);
    const QColor medium = grey(normal ? 0.62 : 0.82);
    const QColor dark = grey(normal ? 0.55 : 0.70);
    const int cx = width() / 2;
    const int cy = height() / 2;
    const bool vertical = mModel->isVertical();

    // During a non-live drag an outline of the whole bar is drawn.
    if (mModel->DisableLiveDrag && mModel->pressed()) {
        p.setPen(medium);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    const bool large = mModel->handleLarge();
    // One grip is drawn per offset, shifting along the bar's length from the centre. Dimples use
    // the centre minus the offset, while line grips use the centre plus it.
    for (int k : mModel->gripOffsets()) {
        if (mModel->handleDimple()) {
            drawDimple(p, vertical ? cx : cx - k, vertical ? cy - k : cy, normal);
            continue;
        }
        const int x = vertical ? cx + k : cx;
        const int y = vertical ? cy : cy + k;
        // A small grip is one dark 11-pixel line. A large grip is a light 19-pixel line with a
        // medium line beside it and short end caps.
        if (!large) {
            p.setPen(dark);
            if (vertical)
                p.drawLine(x, y - 5, x, y + 5);
            else
                p.drawLine(x - 5, y, x + 5, y);
        } else if (vertical) {
            p.setPen(light);
            p.drawLine(x, y - 9, x, y + 9);
            p.setPen(medium);
            p.drawLine(x - 1, y - 9, x - 1, y + 9);
            p.drawLine(x - 1, y - 9, x, y - 9);
            p.drawLine(x - 1, y + 9, x, y + 9);
        } else {
            p.setPen(light);
            p.drawLine(x - 9, y, x + 9, y);
            p.setPen(medium);
            p.drawLine(x - 9, y - 1, x + 9, y - 1);
            p.drawLine(x - 9, y - 1, x - 9, y);
            p.drawLine(x + 9, y - 1, x + 9, y);
        }
    }
    // Paint is emitted last, so handlers draw over the grips with the same painter.
    emit Paint(&p);
}
