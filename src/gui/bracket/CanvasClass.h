#pragma once

#include <QWidget>

class BracketEditorModel;

// One team slot of the bracket page: it draws what the editor model holds for
// its slot number (the team's name, its mark, a pick that does not count) and
// passes clicks and context-menu requests to the panel that owns it.
class CanvasClass : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CanvasClass)

public:
    CanvasClass(int number, const BracketEditorModel &model, QWidget *parent);

    int number() const { return number_; }
    qint32 GetTeamID() const;
    QString text() const;
    int pickState() const;
    bool locked() const;
    bool pressed() const { return pressed_; }
    // The font the name is drawn in now (bold for a correct pick), and the
    // name as drawn: elided to the room the slot leaves it.
    QFont nameFont() const;
    QString shownText() const;
    // The width the name may take, from its left edge at x 5.
    int textRoom() const { return width() - 8; }
    // The size names are drawn at (kNamePoints until the panel fits it to its field).
    qreal namePoints() const { return namePoints_; }
    void setNamePoints(qreal points);

    static constexpr qreal kNamePoints = 10;
    static constexpr qreal kSmallestNamePoints = 7;
    // The largest size, from kNamePoints down by half points to
    // kSmallestNamePoints, at which every name fits a slot's room in bold
    // (a correct pick): kSmallestNamePoints when none does.
    static qreal fittingNamePoints(const QStringList &names, int room);

signals:
    // A press released inside the slot; clear when Alt or Ctrl was down at release.
    void clicked(int number, bool clear);
    void contextMenuRequested(int number, const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int number_;
    const BracketEditorModel &model_;
    bool pressed_ = false;
    qreal namePoints_ = kNamePoints;
};
