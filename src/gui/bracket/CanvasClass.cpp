/*
 * Draws one team slot of the bracket and turns mouse input on it into clicked and
 * contextMenuRequested signals. The widget holds no team data: each accessor and each paint reads
 * model_.slot(number_) afresh, so the model must outlive the slot, and update() is how a model
 * change shows. The panel sets the name size through setNamePoints, using fittingNamePoints to
 * choose it. pressed_ lasts from a left press to its release and swaps the slot's look.
 */
#include "gui/bracket/CanvasClass.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "core/bracket/BracketEditorModel.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/store/TallyhouseGlobalsGui.h"

namespace {
QColor toColor(const RgbColor &c) {
    return QColor(c.red, c.green, c.blue);
}

// The slot's background picture, or a plain box when the pool has none yet.
void drawBackground(QPainter &p, const QImage &picture, const QRect &rect, bool withText) {
    // The picture is drawn unscaled at the origin, and the clip set in paintEvent bounds it to the
    // slot.
    if (!picture.isNull()) {
        p.drawImage(QPoint(0, 0), picture);
        return;
    }
    // The fallback box is tinted for a slot with a name and plain for an empty one.
    p.fillRect(rect, withText ? QColor(0xEE, 0xEE, 0xF6) : QColor(0xF8, 0xF8, 0xF8));
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(rect.adjusted(0, 0, -1, -1));
}
} // namespace

CanvasClass::CanvasClass(int number, const BracketEditorModel &model, QWidget *parent)
    : QWidget(parent), number_(number), model_(model) {
    setObjectName(QStringLiteral("bTeam%1").arg(number));
    setFixedSize(95, 16);
    setFocusPolicy(Qt::NoFocus);
}

qint32 CanvasClass::GetTeamID() const {
    return model_.slot(number_).teamID;
}

QString CanvasClass::text() const {
    return model_.slot(number_).text;
}

int CanvasClass::pickState() const {
    return model_.slot(number_).pickState;
}

bool CanvasClass::locked() const {
    return model_.slot(number_).locked;
}

namespace {
QFont namesFont(const QWidget *slot, qreal points, bool bold) {
    // The font family is the global sans font when one is set. Otherwise it is the slot's family,
    // or the default QFont's when no slot is given, as in fittingNamePoints.
    QFont font(TallyhouseGlobals::font_sans.isEmpty() ? (slot ? slot->font().family() : QFont().family())
                                                      : TallyhouseGlobals::font_sans);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

QFont CanvasClass::nameFont() const {
    const TeamSlot &s = model_.slot(number_);
    // Bold only for a correct pick (pickState 1) of a real team (teamID above 0), and never while
    // pressed.
    return namesFont(this, namePoints_, !pressed_ && s.pickState == 1 && s.teamID > 0);
}

void CanvasClass::setNamePoints(qreal points) {
    // An unchanged size skips the repaint.
    if (qFuzzyCompare(points, namePoints_))
        return;
    namePoints_ = points;
    update();
}

qreal CanvasClass::fittingNamePoints(const QStringList &names, int room) {
    // Tries 10, 9.5, and so on down to 7.5. The loop stops before 7, which is returned as the
    // fallback. Names are measured in bold, the widest look a name takes. Example: if some name is
    // too wide until 8.5, the result is 8.5.
    for (qreal points = kNamePoints; points > kSmallestNamePoints; points -= 0.5) {
        const QFontMetrics metrics(namesFont(nullptr, points, true));
        const bool fits = std::all_of(names.begin(), names.end(), [&](const QString &name) {
            return metrics.horizontalAdvance(name) <= room;
        });
        if (fits)
            return points;
    }
    return kSmallestNamePoints;
}

bool CanvasClass::event(QEvent *event) {
    // A name cut to fit the slot shows in full as its tooltip (the help tag, when on, comes first).
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString whole = text();
        // Shown only when eliding actually shortened the name.
        if (!whole.isEmpty() && shownText() != whole) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), whole, this, rect());
            return true;
        }
    }
    return QWidget::event(event);
}

QString CanvasClass::shownText() const {
    // Elides in the font used for drawing, so the measured width matches what is painted.
    return QFontMetrics(nameFont()).elidedText(model_.slot(number_).text, Qt::ElideRight, textRoom());
}

void CanvasClass::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const TeamSlot &s = model_.slot(number_);
    // Names longer than the slot are elided, in the font they are drawn in.
    const QFont font = nameFont();
    const QString name = shownText();
    p.setClipRect(rect());
    // While pressed, an empty slot shows the tinted picture and a named slot shows the plain one
    // with the name in black.
    if (pressed_) {
        // The pressed look swaps the two pictures and shows no mark.
        if (s.text.isEmpty()) {
            drawBackground(p, TallyhouseGlobals::bkt_pic2(), rect(), true);
            return;
        }
        drawBackground(p, TallyhouseGlobals::bkt_pic1(), rect(), false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(5, 12, name);
        return;
    }
    if (s.text.isEmpty()) {
        drawBackground(p, TallyhouseGlobals::bkt_pic1(), rect(), false);
        return;
    }
    drawBackground(p, TallyhouseGlobals::bkt_pic2(), rect(), true);
    // A pick with a negative team ID is drawn in the don't-count colour.
    QColor colour = s.teamID < 0 ? toColor(TallyhouseGlobals::kDontCountPickColor) : QColor(Qt::black);
    // An incorrect pick (pickState 2) is drawn with a red line through it, from x 3 to width minus
    // 12 at mid-height.
    if (s.pickState == 2 && s.teamID > 0) {
        p.setFont(font);
        p.setPen(colour);
        p.drawText(5, 12, name);
        p.setPen(QPen(QColor(0xFF, 0, 0), 2));
        p.drawLine(3, height() / 2, width() - 12, height() / 2);
        return;
    }
    if (s.pickState == 1 && s.teamID > 0) {
        colour = toColor(TallyhouseGlobals::kCorrectPickColor);
    }
    p.setFont(font);
    p.setPen(colour);
    p.drawText(5, 12, name);
}

void CanvasClass::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // repaint rather than update, so the pressed look appears at once.
    pressed_ = true;
    repaint();
}

void CanvasClass::mouseReleaseEvent(QMouseEvent *event) {
    // A release without a press of its own on this slot is passed on.
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    const QPoint at = event->position().toPoint();
    // Bounds are inclusive. A release outside the slot emits nothing, so dragging off cancels the
    // click.
    if (at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height()) {
        // Whether the click clears is read from the keyboard now, at release.
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers() | event->modifiers();
        emit clicked(number_, keys.testAnyFlags(Qt::AltModifier | Qt::ControlModifier));
    }
    // Restores the unpressed look whether or not a click was emitted.
    update();
}

void CanvasClass::contextMenuEvent(QContextMenuEvent *event) {
    // The slot builds no menu itself: the owning panel receives the slot number and screen
    // position.
    emit contextMenuRequested(number_, event->globalPos());
}
