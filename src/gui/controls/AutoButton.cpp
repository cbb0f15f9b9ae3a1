/*
 * Builds a button's three pictures from one source and switches among them as the mouse presses,
 * drags and releases. The picture comes from the owner's backdrop or, failing that, from a
 * replaceable stock provider chosen by button type. Open, run on the first show, derives the
 * pressed and disabled pictures from it. The mouse handlers move mLook between Normal and Pressed
 * and emit MouseDown, MouseUp and Action. paintEvent calls DrawIt, which resets the look once
 * after each release or Enable unless a toggle is on; clearing mePainted_ is what lets the next
 * paint choose the look again.
 */
#include "gui/controls/AutoButton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "gui/resources/ResourcePictures.h"

namespace {
const QRgb kWhite = qRgb(255, 255, 255);

// The eight stock pictures the application ships, by button type.
QImage stockPicture(int buttonType) {
    using Accessor = QPixmap *(*)();
    // Indexed by type minus one, so type 1 is the first entry and type 8 the last.
    static const Accessor kPictures[] = {&Pictures::_x_AddButton::AddButton,
                                         &Pictures::_x_RemoveButton::RemoveButton,
                                         &Pictures::_x_ActionMenuButton::ActionMenuButton,
                                         &Pictures::_x_HelpButton::HelpButton,
                                         &Pictures::_x_DeleteButton::DeleteButton,
                                         &Pictures::_x_column2_16x16::column2_16x16,
                                         &Pictures::_x_ok::ok,
                                         &Pictures::_x_xcancel::xcancel};
    // Any type outside 1 to 8, including the default 0, yields a null image, which leaves the
    // button without pictures.
    if (buttonType < 1 || buttonType > 8)
        return {};
    const QPixmap *picture = kPictures[buttonType - 1]();
    return picture && !picture->isNull() ? picture->toImage() : QImage();
}

// One provider is shared by every button; it starts as the stock pictures.
std::function<QImage(int)> &provider() {
    static std::function<QImage(int)> p = stockPicture;
    return p;
}

// The source drawn at its own size onto white at the button's size.
QImage onWhite(const QImage &source, QSize size) {
    // The source is drawn at its own size from the top-left corner, not scaled: a larger source is
    // cropped, and a smaller one leaves white that later counts as empty. An empty button size
    // still gives a 1 by 1 image.
    QImage out(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32);
    out.fill(kWhite);
    QPainter p(&out);
    p.drawImage(0, 0, source);
    return out;
}
} // namespace

AutoButton::AutoButton(QWidget *parent) : QWidget(parent) {}

void AutoButton::setStockPictureProvider(std::function<QImage(int)> p) {
    // An empty function puts the stock pictures back.
    provider() = p ? std::move(p) : stockPicture;
}

// Every pure white pixel becomes fully transparent; any other keeps its colour at alpha 130 of
// 255, about 51 percent.
QImage AutoButton::makeDisabledIcon(const QImage &source) const {
    QImage out = onWhite(source, size());
    for (int x = 0; x < out.width(); ++x) {
        for (int y = 0; y < out.height(); ++y) {
            const QRgb px = out.pixel(x, y);
            // White is empty; everything else shows at about half strength.
            if ((px & 0xFFFFFF) == (kWhite & 0xFFFFFF))
                out.setPixel(x, y, qRgba(255, 255, 255, 0));
            else
                out.setPixel(x, y, qRgba(qRed(px), qGreen(px), qBlue(px), 255 - 125));
        }
    }
    return out;
}

// For each non-white pixel the HSV value drops by darknessValue_ and is clamped at zero: with
// 0.13, a value of 0.50 becomes 0.37 and 0.10 becomes 0. White pixels turn transparent, as in the
// disabled picture.
QImage AutoButton::makePressedIcon(const QImage &source) const {
    QImage out = onWhite(source, size());
    for (int x = 0; x < out.width(); ++x) {
        for (int y = 0; y < out.height(); ++y) {
            const QRgb px = out.pixel(x, y);
            if ((px & 0xFFFFFF) == (kWhite & 0xFFFFFF)) {
                out.setPixel(x, y, qRgba(255, 255, 255, 0));
                continue;
            }
            const QColor c = QColor::fromRgb(px).toHsv();
            const float value = std::max(0.0f, float(c.valueF() - darknessValue_));
            // Qt gives grey pixels a hue of -1; clamping it to 0 keeps them valid for fromHsvF.
            out.setPixel(x, y,
                         QColor::fromHsvF(std::max(0.0f, c.hsvHueF()), c.hsvSaturationF(), value).rgb());
        }
    }
    return out;
}

void AutoButton::Open() {
    mOpened = true;
    // Set before the pictures are made, since makePressedIcon reads it.
    darknessValue_ = 0.13;
    // A backdrop given by the owner wins; the provider is asked only when there is none.
    if (backdrop_.isNull())
        backdrop_ = provider()(buttonType_);
    // With no picture at all the look stays None and nothing is drawn, but open is still emitted.
    if (!backdrop_.isNull()) {
        enabledIcon_ = backdrop_;
        disabledIcon_ = makeDisabledIcon(backdrop_);
        pressedIcon_ = makePressedIcon(backdrop_);
        mLook = isEnabled() ? Look::Normal : Look::Disabled;
    }
    emit open();
}

void AutoButton::showEvent(QShowEvent *event) {
    // Opens only on the first show; later shows keep the pictures already made.
    if (!mOpened)
        Open();
    QWidget::showEvent(event);
}

QImage AutoButton::currentPicture() const {
    switch (mLook) {
    case Look::Normal:
        return enabledIcon_;
    case Look::Pressed:
        return pressedIcon_;
    case Look::Disabled:
        return disabledIcon_;
    case Look::None:
        break;
    }
    return {};
}

void AutoButton::setLabelBold(bool bold, bool refresh) {
    if (!myText_)
        return;
    QFont f = myText_->font();
    f.setBold(bold);
    myText_->setFont(f);
    if (refresh)
        myText_->update();
}

void AutoButton::releaseLook() {
    setLabelBold(false, true);
    mLook = Look::Normal;
    dragOutside_ = true;
    toggleOn_ = false;
}

void AutoButton::mousePressEvent(QMouseEvent *event) {
    event->accept();
    // A toggle flips its on-state on every press, before the look is chosen.
    if (toggle_)
        toggleOn_ = !toggleOn_;
    // Built here when the button is pressed without having been opened.
    if (pressedIcon_.isNull())
        pressedIcon_ = makePressedIcon(enabledIcon_);
    // From Normal, the press shows the pressed picture and starts tracking, so the move and
    // release handlers act.
    if (mLook == Look::Normal) {
        setLabelBold(true, false);
        mLook = Look::Pressed;
        update();
        mTracking = true;
        emit MouseDown();
        return;
    }
    // Otherwise (Pressed, Disabled or None) nothing is tracked; a pressed toggle goes back to
    // Normal and sends MouseDown and MouseUp together.
    mTracking = false;
    if (toggle_) {
        setLabelBold(false, true);
        mLook = Look::Normal;
        update();
        emit MouseDown();
        emit MouseUp();
    }
}

void AutoButton::mouseMoveEvent(QMouseEvent *event) {
    if (!mTracking)
        return;
    const int x = int(event->position().x());
    const int y = int(event->position().y());
    if (pressedIcon_.isNull())
        pressedIcon_ = makePressedIcon(enabledIcon_);
    // Leaving along either axis restores the normal look and marks the drag as outside, so the
    // release sends no MouseUp. A point exactly on the right or bottom edge still counts as inside
    // here.
    if (mLook == Look::Pressed) {
        if (x < 0 || x > width())
            releaseLook();
        if (y < 0 || y > height())
            releaseLook();
    }
    // Coming back strictly inside presses the button again and clears the outside mark.
    if (mLook == Look::Normal && x > 0 && x < width() && y > 0 && y < height()) {
        setLabelBold(true, false);
        mLook = Look::Pressed;
        dragOutside_ = false;
        toggleOn_ = true;
    }
    update();
}

void AutoButton::mouseReleaseEvent(QMouseEvent *event) {
    if (!mTracking)
        return;
    mTracking = false;
    // Lets the next paint run DrawIt again, which sets the look from the enabled state unless a
    // toggle is on.
    mePainted_ = false;
    const int x = int(event->position().x());
    const int y = int(event->position().y());
    // Action fires only for a release strictly inside; a toggle keeps its pressed look here.
    if (x > 0 && x < width() && y > 0 && y < height()) {
        if (isEnabled() && !toggle_) {
            mLook = Look::Normal;
            setLabelBold(false, true);
        }
        emit Action();
    }
    // The outside mark is used up here, so each drag outside suppresses exactly one MouseUp.
    if (!dragOutside_)
        emit MouseUp();
    else
        dragOutside_ = false;
    update();
}

void AutoButton::DrawIt() {
    // Runs once per clearing of mePainted_, so repaints during a press do not undo the pressed
    // look.
    if (mePainted_)
        return;
    // A toggle that is on keeps its look; without an enabled picture the look is left alone.
    if (!(toggle_ && toggleOn_) && !enabledIcon_.isNull())
        mLook = isEnabled() ? Look::Normal : Look::Disabled;
    mePainted_ = true;
}

void AutoButton::DrawPressed() {
    // repaint paints at once, so the flag holds for that one paint only, in which DrawIt is
    // skipped and the pressed picture is drawn.
    mDrawPressedNow = true;
    repaint();
    mDrawPressedNow = false;
}

void AutoButton::Enable(bool enabled) {
    setEnabled(enabled);
    // Clears the flag so that DrawIt picks Normal or Disabled for the new state.
    mePainted_ = false;
    DrawIt();
    update();
}

void AutoButton::paintEvent(QPaintEvent *) {
    if (!mDrawPressedNow)
        DrawIt();
    QPainter p(this);
    const QImage picture = mDrawPressedNow ? pressedIcon_ : currentPicture();
    if (!picture.isNull())
        p.drawImage(0, 0, picture);
}
