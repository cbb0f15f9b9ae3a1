/*
 * Lets the rows of a table view be dragged onto other rows of the same view. Drags that come from
 * anywhere else are refused. A drop moves no model data: it reports the source row and the target
 * row through rowDropped, and the owner does the moving.
 */
#include "gui/reports/RowMoveView.h"

#include <QDropEvent>

RowMoveView::RowMoveView(QWidget *parent) : QTableView(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void RowMoveView::dragEnterEvent(QDragEnterEvent *event) {
    // Only a drag that started in this view is taken, so items from other views or applications
    // never reach dropEvent.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void RowMoveView::dragMoveEvent(QDragMoveEvent *event) {
    // The base class runs first so the drop indicator follows the cursor; its own accept or ignore
    // is then replaced by the check and the forced move action.
    QTableView::dragMoveEvent(event);
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void RowMoveView::dropEvent(QDropEvent *event) {
    if (event->source() != this || !model()) {
        event->ignore();
        return;
    }
    // The dragged row is taken as the current row, since a drag starts from the row that was
    // pressed.
    const int from = currentIndex().row();
    int to = indexAt(event->position().toPoint()).row();
    // A drop below the last row, where indexAt finds no row, counts as a drop on the last row:
    // with 5 rows the target becomes row 4.
    if (to < 0)
        to = model()->rowCount() - 1;
    // The view moves nothing itself: the owner moves the row in its list.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // A drop onto the dragged row itself, or with no current row, emits nothing.
    if (from >= 0 && to >= 0 && from != to)
        emit rowDropped(from, to);
}
