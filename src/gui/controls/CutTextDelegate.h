#pragma once

#include <QStyledItemDelegate>

// Draws a list's cells as the plain delegate does and, when a cell's text is
// cut to fit its column, shows the whole text as the cell's tooltip (a cell
// the model gives a tooltip of its own keeps that one).
class CutTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell's whole text when it is drawn cut to fit its column, else empty.
    QString cutText(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
