#pragma once

#include <QTableView>

// A list whose rows the user drags to another place: the view reports the
// row dragged and the row it was dropped on (the last row when dropped
// below the rows); whoever owns the list moves it.
class RowMoveView : public QTableView {
    Q_OBJECT
public:
    explicit RowMoveView(QWidget *parent = nullptr);

signals:
    void rowDropped(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
