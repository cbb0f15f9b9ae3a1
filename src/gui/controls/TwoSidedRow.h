#pragma once

#include <QLayout>
#include <QList>

// A row of two groups of controls: the leading group from the row's left
// edge, the trailing group against its right edge. When the row is too
// narrow for both groups side by side, the trailing group goes on a line of
// its own below, still against the right edge, so that neither group is ever
// narrower than it needs. spacing() is the least gap between the groups and
// the gap between the two lines.
class TwoSidedRow : public QLayout {
    Q_DISABLE_COPY_MOVE(TwoSidedRow)

public:
    // Takes both layouts as its own.
    TwoSidedRow(QLayout *leading, QLayout *trailing);
    ~TwoSidedRow() override;

    // Whether both groups share one line at width (the row's full width).
    bool oneLine(int width) const;

    // The first item added is the leading group, the second the trailing.
    void addItem(QLayoutItem *item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem *itemAt(int index) const override { return items_.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    // The size hint of the leading (0) or trailing (1) group; empty when it
    // is missing or all its controls are hidden.
    QSize side(int index) const;
    int gap() const;

    QList<QLayoutItem *> items_;
};
