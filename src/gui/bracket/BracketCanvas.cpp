/*
 * Builds and runs the bracket canvas: fixed labels and a painted scoreboard from a control table,
 * one CanvasClass per team slot, and a background picture carrying the seed numbers. Initialize
 * must come first, since layOut and CreateTransparentPict read the document, the model and the
 * slots it stores and makes, and CreateTransparentPict reads the layout table layOut chose. The
 * model's signals drive slot and scoreboard refreshes, and the info panel hides what it covers.
 * Scrolling moves the children and shifts the picture by the last scroll position.
 */
#include "gui/bracket/BracketCanvas.h"

#include <QLabel>
#include <QPainter>

#include "core/bracket/BracketEditorModel.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolDocument.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/bracket/BracketForm.h"
#include "gui/bracket/CanvasClass.h"

namespace {
// Shown as every slot's tool tip while help tags are on.
const QString kHelpTag = QStringLiteral(
    "To clear a pick, hold down the Option (Mac) key or ALT (Win) key and click on the button to clear. "
    "On Linux, where the window manager may take Alt-click, Ctrl-click clears as well.");

// The score box: "Score:" and "Best Poss:" with the two value texts, which
// its hidden labels stScore and stBest hold.
class Scoreboard : public QWidget {
public:
    // The two labels never show; they only hold the texts paintEvent draws, set through
    // BracketCanvas.
    explicit Scoreboard(QWidget *parent) : QWidget(parent) {
        stBest = new QLabel(QStringLiteral("00"), this);
        stBest->setObjectName(QStringLiteral("stBest"));
        stScore = new QLabel(QStringLiteral("00"), this);
        stScore->setObjectName(QStringLiteral("stScore"));
        for (QLabel *label : {stBest, stScore}) {
            label->setTextFormat(Qt::PlainText);
            label->hide();
        }
    }
    QLabel *stScore;
    QLabel *stBest;

protected:
    // Paints a raised box: white top and left edges, grey right and bottom edges, a light grey
    // face, then the captions right-aligned to x 70 and the values from x 80.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.setPen(QColor(255, 255, 255));
        p.drawLine(1, 1, w, 1);
        p.drawLine(1, h - 1, 1, 1);
        p.setPen(QColor(140, 140, 140));
        p.drawLine(w - 1, 2, w - 1, h);
        p.drawLine(1, h - 1, w, h - 1);
        p.fillRect(2, 2, w - 3, h - 3, QColor(239, 239, 239));
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setBold(false);
        p.setFont(font);
        const auto rightAt70 = [&p](int baseline, const QString &text) {
            p.drawText(70 - p.fontMetrics().horizontalAdvance(text), baseline, text);
        };
        rightAt70(20, QStringLiteral("Score:"));
        font.setBold(true);
        p.setFont(font);
        p.drawText(80, 20, stScore->text());
        font.setBold(false);
        // Best Poss uses a face two points smaller but not under 8: a 12-point font gives 10, a
        // 9-point one gives 8.
        font.setPointSize(qMax(8, font.pointSize() - 2));
        p.setFont(font);
        rightAt70(40, QStringLiteral("Best Poss:"));
        p.drawText(80, 40, stBest->text());
    }
};

QWidget *makeScoreboard(QWidget *canvas) {
    return new Scoreboard(canvas);
}

using BracketForm::Font;
using BracketForm::Kind;
constexpr Qt::Alignment kCentred = Qt::AlignCenter;

// The labels and the scoreboard, in the order they are made; the game labels
// are made in the order 2, 0, 1. Their tops move with the bracket's layout.
// clang-format off
const BracketForm::Control kControls[] = {
    {"stGameLabel2", Kind::Label, "Champion", 510, 345, 89, 20, Font::System, 0, true, kCentred},
    {"stGameLabel0", Kind::Label, "Final Game", 509, 270, 89, 20, Font::System, 0, true, kCentred},
    {"stGameLabel1", Kind::Label, "vs.", 542, 304, 25, 16, Font::System, 12, false, kCentred},
    {"stRegion0", Kind::Label, "Region1", 356, 192, 81, 20, Font::Small, 0, true, kCentred},
    {"stRegion1", Kind::Label, "Region1", 356, 539, 81, 20, Font::Small, 0, true, kCentred},
    {"stRegion2", Kind::Label, "Region1", 665, 192, 81, 20, Font::Small, 0, true, kCentred},
    {"stRegion3", Kind::Label, "Region1", 665, 538, 81, 20, Font::Small, 0, true, kCentred},
    // Directly under "More Info..." (483, 68): 7 right of it and 30 down.
    {"cScoreboard", Kind::Custom, nullptr, 490, 98, 130, 50, Font::System, 0, false, {}, true, &makeScoreboard},
};
// clang-format on
} // namespace

BracketCanvas::BracketCanvas(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cBackground"));
    setFocusPolicy(Qt::NoFocus);
    // build hands back the made controls by object name, so the game labels land in gameLabels_ as
    // 0, 1, 2 whatever their making order.
    const QHash<QString, QWidget *> made = BracketForm::build(this, kControls);
    for (int i = 0; i < 3; ++i)
        gameLabels_.append(qobject_cast<QLabel *>(made.value(QStringLiteral("stGameLabel%1").arg(i))));
    for (int i = 0; i < 4; ++i)
        regionLabels_.append(qobject_cast<QLabel *>(made.value(QStringLiteral("stRegion%1").arg(i))));
    // The static_cast relies on makeScoreboard having made this control.
    auto *scoreboard = static_cast<Scoreboard *>(made.value(QStringLiteral("cScoreboard")));
    cScoreboard_ = scoreboard;
    stScore_ = scoreboard->stScore;
    stBest_ = scoreboard->stBest;
}

void BracketCanvas::Initialize(const PoolDocument &doc, const BracketEditorModel &model) {
    doc_ = &doc;
    model_ = &model;
    connect(&model, &BracketEditorModel::slotChanged, this, &BracketCanvas::slotChanged);
    connect(&model, &BracketEditorModel::scoreChanged, this, &BracketCanvas::updateScoreboard);
    CreateBracketControls();
}

void BracketCanvas::CreateBracketControls() {
    // Entry 0 stays null so that slots_ index n is team slot n; slots run from 1 to kSlotCount
    // minus one.
    slots_.clear();
    slots_.append(nullptr);
    for (int n = 1; n < BracketEditorModel::kSlotCount; ++n) {
        auto *slot = new CanvasClass(n, *model_, this);
        slot->setVisible(true);
        connect(slot, &CanvasClass::clicked, this, &BracketCanvas::slotClicked);
        connect(slot, &CanvasClass::contextMenuRequested, this, &BracketCanvas::slotMenuRequested);
        slots_.append(slot);
    }
    // Gives the new slots the tool tip state already chosen.
    ToggleHelpTags(helpTags_);
}

void BracketCanvas::slotChanged(int n) {
    // value() gives null for slot 0 and for out-of-range numbers, which are then ignored.
    if (CanvasClass *slot = slots_.value(n)) {
        // A slot under the shown info panel stays hidden.
        const bool covered = infoPanel_ && !infoPanel_->isHidden() && IsControlWithinInfoArea(slot);
        slot->setVisible(model_->slot(n).visible && !covered);
        slot->update();
    }
}

void BracketCanvas::updateScoreboard() {
    stScore_->setText(model_->scoreText());
    stBest_->setText(model_->bestText());
    cScoreboard_->update();
}

void BracketCanvas::paintEvent(QPaintEvent *) {
    // Nothing is painted until CreateTransparentPict has made the picture.
    if (transparentPict_.isNull())
        return;
    QPainter p(this);
    // Draws the picture shifted by the scroll position: scrolled to (100, 40), its point (100, 40)
    // lands at the canvas's top-left.
    p.drawImage(QPoint(-lastX_, -lastY_), transparentPict_);
}

void BracketCanvas::scrollTo(int x, int y) {
    // dx and dy are old minus new: scrolling from x 0 to 100 moves the children 100 pixels left.
    const int dx = lastX_ - x, dy = lastY_ - y;
    if (dx == 0 && dy == 0)
        return;
    // Moves the canvas's children; the picture follows at the next paint.
    scroll(dx, dy);
    lastX_ = x;
    lastY_ = y;
}

// ---------------------------------------------------------------- layout

BracketLayout::LabelTops BracketCanvas::layOut() {
    // Sizes the names, places the slots and labels, then writes the region names; a region missing
    // from the document gets an empty label.
    fitNamesToSlots();
    const BracketLayout::LabelTops tops = PositionBracketButtons();
    for (int i = 0; i < 4; ++i)
        regionLabels_.at(i)->setText(doc_->regionNames().value(i));
    return tops;
}

// The slots show the field's names at one size, the largest at which the
// longest of them fits a slot whole.
void BracketCanvas::fitNamesToSlots() {
    // The size is measured against slot 1's text room, so with no slots there is nothing to fit.
    if (slots_.size() < 2)
        return;
    QStringList names;
    for (const TeamClass &team : doc_->teams())
        names << team.name;
    const qreal points = CanvasClass::fittingNamePoints(names, slots_.at(1)->textRoom());
    for (CanvasClass *slot : std::as_const(slots_))
        if (slot)
            slot->setNamePoints(points);
}

BracketLayout::LabelTops BracketCanvas::PositionBracketButtons() {
    const bool ff = model_->usingFirstFour();
    const bool onTop = PoolSettings::displayFirstFourOnTop.get(doc_->store());
    // layout_ is kept for CreateTransparentPict, which reads its positions and spacing.
    layout_ = BracketLayout::choose(ff, onTop);
    const int half = BracketLayout::halfOffset(ff, onTop);
    const QList<QPoint> at = BracketLayout::slotPositions(layout_, half, onTop);
    for (int n = 1; n < slots_.size(); ++n) {
        slots_.at(n)->move(at.at(n));
        slots_.at(n)->setVisible(model_->slot(n).visible);
        BackgroundTask::yield();
    }
    const BracketLayout::LabelTops tops = BracketLayout::labelTops(layout_, half);
    // Labels move only vertically; their x stays as kControls set it.
    gameLabels_.at(0)->move(gameLabels_.at(0)->x(), tops.finalGame);
    gameLabels_.at(1)->move(gameLabels_.at(1)->x(), tops.vs);
    gameLabels_.at(2)->move(gameLabels_.at(2)->x(), tops.champion);
    // Even regions (0 and 2) take the upper top and odd ones the lower, matching the y values in
    // kControls.
    for (int i = 0; i < 4; ++i)
        regionLabels_.at(i)->move(regionLabels_.at(i)->x(), i % 2 == 0 ? tops.regionUpper : tops.regionLower);
    return tops;
}

void BracketCanvas::CreateTransparentPict(QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A null image means the allocation failed or the size was empty; the previous picture then
    // stays in place.
    if (picture.isNull()) {
        TallyhouseGlobals::MsgBoxTh(
            doc_->prompter(), QStringLiteral("Paint Bracket Picture Error: Not enough memory to continue"),
            QString());
        return;
    }
    // White shows what lies beneath: the picture starts transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QFont font(QStringLiteral("System"));
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const bool ff = model_->usingFirstFour();
    const bool onTop = ff && PoolSettings::displayFirstFourOnTop.get(doc_->store());
    // Vertical distance from the upper to the lower region's seed column; 320 when First Four sits
    // on top.
    const int half = onTop ? 320 : 350;
    if (onTop) {
        QFont italic = font;
        italic.setItalic(true);
        p.setFont(italic);
        const QString caption = QStringLiteral("---- First Four ----");
        const int width = p.fontMetrics().horizontalAdvance(caption);
        const int baseline = layout_.posTop.at(8) - 5;
        // Each caption is centred midway between the First Four slot and a point 95 right of the
        // slot 2 column: with posLeft 8 at 100 and posLeft 2 at 40, the centre is 100 + 35 / 2 =
        // 117.5.
        const double left =
            layout_.posLeft.at(8) + (layout_.posLeft.at(2) + 95 - layout_.posLeft.at(8)) / 2.0;
        const double right =
            layout_.posRight.at(2) + (layout_.posRight.at(8) + 95 - layout_.posRight.at(2)) / 2.0;
        p.drawText(qRound(left - width / 2.0), baseline, caption);
        p.drawText(qRound(right - width / 2.0), baseline, caption);
        p.setFont(font);
    }
    // Four seed columns: x 2 on the left and x 788 on the right, each at the upper and the lower
    // region's top.
    drawSeeds(p, 2, layout_.posTop.at(1));
    drawSeeds(p, 2, layout_.posTop.at(1) + half);
    drawSeeds(p, 788, layout_.posTop.at(1));
    drawSeeds(p, 788, layout_.posTop.at(1) + half);
    p.end();
    transparentPict_ = picture;
    update();
}

// The seed numbers beside the first-round slots of one region.
void BracketCanvas::drawSeeds(QPainter &p, int x, int y) const {
    // Centring on the width of "16" keeps one- and two-digit seeds on a common centre line.
    const double halfWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("16")) / 2.0;
    int baseline = y + 13;
    // Eight pairs, teams 1 and 2 through 15 and 16; the second of a pair sits one bracket space
    // below the first, and each pair then advances by a bracket space plus a group space.
    for (int team = 1; team <= 16; team += 2) {
        for (int k = 0; k < 2; ++k) {
            const qint32 seed = doc_->teams().value(team + k).seed;
            const QString text = QString::number(seed);
            const int w = p.fontMetrics().horizontalAdvance(text);
            p.drawText(qRound(x + halfWidth - w / 2.0), baseline + k * layout_.spaceBracket.at(1), text);
        }
        baseline += layout_.spaceBracket.at(1) + layout_.spaceGroup.at(1);
    }
}

void BracketCanvas::DrawTeamBackgrounds() {
    for (int n = 1; n < slots_.size(); ++n)
        slots_.at(n)->update();
}

void BracketCanvas::ToggleHelpTags(bool on) {
    helpTags_ = on;
    for (CanvasClass *slot : std::as_const(slots_))
        if (slot)
            slot->setToolTip(on ? kHelpTag : QString());
}

// ---------------------------------------------------------------- the info panel

bool BracketCanvas::IsControlWithinInfoArea(const QWidget *control) const {
    // False without a control or with no info panel set.
    return control && infoPanel_ && BracketLayout::cornerWithin(control->geometry(), infoPanel_->geometry());
}

void BracketCanvas::infoPanelToggled(bool shown) {
    for (int n = 1; n < slots_.size(); ++n) {
        // Covered slots hide while the panel shows and go back to the model's visibility when it
        // hides.
        if (IsControlWithinInfoArea(slots_.at(n)))
            slots_.at(n)->setVisible(!shown && model_->slot(n).visible);
        BackgroundTask::yield();
    }
    // Hiding the panel shows every label; showing it hides only those it covers.
    for (QLabel *label : gameLabels_ + regionLabels_)
        if (!shown || IsControlWithinInfoArea(label))
            label->setVisible(!shown);
    // The scoreboard hides whenever the panel shows, covered or not.
    cScoreboard_->setVisible(!shown);
}
