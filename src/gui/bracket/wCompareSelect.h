#pragma once

#include <QDialog>
#include <QList>

class PoolDocument;
class QLabel;
class QPushButton;
class ThListbox;

// The sheet in which the manager chooses entries for a comparison: every
// entry of the pool (The Results included) with its score, best first, any
// number selectable. exec() is QDialog::Accepted when it was left with
// Compare; the caller then reads the chosen entries.
class wCompareSelect : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wCompareSelect)

public:
    explicit wCompareSelect(const PoolDocument &pool, QWidget *parent = nullptr);

    ThListbox *lbEntries() const { return lbEntries_; }
    QLabel *stSelected() const { return stSelected_; }
    QPushButton *bCancel() const { return bCancel_; }
    QPushButton *bCompare() const { return bCompare_; }

    // The entry indexes of the selected rows, in the list's displayed order.
    QList<int> selectedEntries() const;

private:
    void lbEntries_Open(const PoolDocument &pool);
    void lbEntries_Change();
    void paintRows();
    void bCompare_Action();
    void bCancel_Action();

    ThListbox *lbEntries_ = nullptr;
    QLabel *staticText1_ = nullptr;
    QLabel *stSelected_ = nullptr;
    QPushButton *bCancel_ = nullptr;
    QPushButton *bCompare_ = nullptr;
};
