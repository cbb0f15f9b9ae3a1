#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include "core/bracket/BracketLayout.h"

class BracketEditorModel;
class CanvasClass;
class PoolDocument;
class QLabel;

// The bracket canvas of the bracket page: the background picture with the
// seed numbers, the 135 team slots, the game and region labels and the
// scoreboard, all at the bracket's fixed coordinates. It scrolls as a whole
// under the page's scroll bars and keeps where it was last scrolled to.
class BracketCanvas : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BracketCanvas)

public:
    explicit BracketCanvas(QWidget *parent = nullptr);

    // Takes the pool and the editor model and makes the team slots.
    void Initialize(const PoolDocument &doc, const BracketEditorModel &model);

    CanvasClass *bTeam(int slot) const { return slots_.value(slot); }
    int slotCount() const { return int(slots_.size()); }
    QLabel *stGameLabel(int i) const { return gameLabels_.value(i); }
    QLabel *stRegion(int i) const { return regionLabels_.value(i); }
    QWidget *cScoreboard() const { return cScoreboard_; }
    QLabel *stScore() const { return stScore_; }
    QLabel *stBest() const { return stBest_; }
    const QImage &TransparentPict() const { return transparentPict_; }

    // Lays the bracket out afresh: the names' size, the slots' places, the
    // labels and the region names. Returns where the tiebreaker goes.
    BracketLayout::LabelTops layOut();
    // The background picture at that size, with the seed numbers.
    void CreateTransparentPict(QSize size);
    void DrawTeamBackgrounds();
    void ToggleHelpTags(bool on);
    // Moves the drawing and every control on it to show the bracket from
    // (x, y); nothing moves when that is where it shows from already.
    void scrollTo(int x, int y);
    // The entry's info panel, which lies on the canvas: while it shows, the
    // slots and labels it touches hide, and so does the scoreboard.
    void setInfoPanel(const QWidget *panel) { infoPanel_ = panel; }
    bool IsControlWithinInfoArea(const QWidget *control) const;
    // After the info panel was shown or hidden: hides what it touches, or
    // shows the slots it touched, every label and the scoreboard again.
    void infoPanelToggled(bool shown);

signals:
    // A press released inside slot; clear when Alt or Ctrl was down.
    void slotClicked(int slot, bool clear);
    void slotMenuRequested(int slot, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateBracketControls();
    void fitNamesToSlots();
    BracketLayout::LabelTops PositionBracketButtons();
    void drawSeeds(QPainter &p, int x, int y) const;
    void slotChanged(int slot);
    void updateScoreboard();

    const PoolDocument *doc_ = nullptr;
    const BracketEditorModel *model_ = nullptr;
    QList<CanvasClass *> slots_;
    QList<QLabel *> gameLabels_;
    QList<QLabel *> regionLabels_;
    QWidget *cScoreboard_ = nullptr;
    QLabel *stScore_ = nullptr;
    QLabel *stBest_ = nullptr;
    BracketLayout::Table layout_;
    QImage transparentPict_;
    const QWidget *infoPanel_ = nullptr;
    int lastX_ = 0;
    int lastY_ = 0;
    bool helpTags_ = false;
};
