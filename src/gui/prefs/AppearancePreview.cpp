/*
 * Draws the Appearance page's preview, a widget that fills its area with a tiled picture, a solid
 * colour or nothing, and carries two fixed-size slot previews. showPicture, showColour and
 * showTransparent each set the backdrop and schedule a repaint. Each slot paints its own picture,
 * and the team slot also draws a sample team name over it.
 */
#include "gui/prefs/AppearancePreview.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "core/store/TallyhouseGlobals.h"

namespace {
// The size of a team slot on the bracket page.
constexpr int kSlotWidth = 150;
constexpr int kSlotHeight = 18;
} // namespace

SlotPreview::SlotPreview(const QString &sampleName, QWidget *parent)
    : QWidget(parent), sampleName_(sampleName) {
    setFixedSize(kSlotWidth, kSlotHeight);
    setFocusPolicy(Qt::NoFocus);
}

void SlotPreview::setPicture(const QImage &picture) {
    picture_ = picture;
    update();
}

void SlotPreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // A slot with no picture leaves its area unpainted, so the backdrop shows through it.
    if (!picture_.isNull())
        painter.drawImage(rect(), picture_);
    if (sampleName_.isEmpty())
        return;
    // The global sans font is used when it is set, else the painter's default family, always at 10
    // points.
    QFont font(TallyhouseGlobals::font_sans.isEmpty() ? painter.font().family()
                                                      : TallyhouseGlobals::font_sans);
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    // The name is inset 4 pixels on the left and 2 on the right, and centred vertically in the
    // 18-pixel slot.
    painter.drawText(rect().adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, sampleName_);
}

AppearancePreview::AppearancePreview(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cBack"));
    setFocusPolicy(Qt::NoFocus);
    // The first slot has an empty name, so it draws only its picture.
    slots_[0] = new SlotPreview(QString(), this);
    slots_[0]->setObjectName(QStringLiteral("cBkt_pic1"));
    slots_[1] = new SlotPreview(QStringLiteral("Cal St. Fullerton"), this);
    slots_[1]->setObjectName(QStringLiteral("cBkt_pic2"));
}

void AppearancePreview::showPicture(const QImage &tile) {
    backdrop_ = Backdrop::Picture;
    tile_ = tile;
    // The colour is cleared, so colour() reads invalid while a picture is shown.
    colour_ = QColor();
    update();
}

void AppearancePreview::showColour(const QColor &colour) {
    backdrop_ = Backdrop::Colour;
    colour_ = colour;
    update();
}

void AppearancePreview::showTransparent() {
    backdrop_ = Backdrop::Transparent;
    colour_ = QColor();
    update();
}

void AppearancePreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    switch (backdrop_) {
    case Backdrop::Picture:
        if (!tile_.isNull())
            painter.drawTiledPixmap(rect(), QPixmap::fromImage(tile_));
        break;
    case Backdrop::Colour:
        painter.fillRect(rect(), colour_);
        break;
    case Backdrop::Transparent:
        break;
    }
}
