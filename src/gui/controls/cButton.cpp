/*
 * Keeps the pressed state in mButton from press to release and repaints at once on each change.
 * paintEvent draws the up or disabled picture and lays the down picture over it while pressed.
 * Action is emitted on release only.
 */
#include "gui/controls/cButton.h"

#include <QMouseEvent>
#include <QPainter>

cButton::cButton(QWidget *parent) : QWidget(parent) {}

void cButton::Update() {
    // repaint() draws synchronously, unlike update(), so the new look shows before the mouse event
    // returns.
    repaint();
}

void cButton::mousePressEvent(QMouseEvent *event) {
    // A press on a disabled button does not enter the pressed state, so the down picture is not
    // drawn.
    mButton = isEnabled() ? 1 : 0;
    Update();
    event->accept();
}

void cButton::mouseReleaseEvent(QMouseEvent *event) {
    const int y = int(event->position().y());
    // Only the height decides: a release beside the button still counts.
    if (y > 0 && y < height() && isEnabled())
        emit Action();
    mButton = 0;
    Update();
    event->accept();
}

void cButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPixmap &base = isEnabled() ? PicUp : PicDisabled;
    if (!base.isNull())
        p.drawPixmap(0, 0, base);
    if (mButton == 1 && !PicDown.isNull())
        p.drawPixmap(0, 0, PicDown);
}
