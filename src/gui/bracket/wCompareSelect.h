#pragma once

#include <QDialog>
#include <QList>

class PoolDocument;
class QLabel;
class QPushButton;
class ThListbox;

// The sheet in which the manager chooses entries for a comparison: every
// entry of the pool (The Results included) with its score, best first, any
// number selectable. After it is hidden the caller reads user_canceled and
// the chosen entries.
class wCompareSelect : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wCompareSelect)

public:
    explicit wCompareSelect(const PoolDocument &pool, QWidget *parent = nullptr);

    bool user_canceled = false;

    ThListbox *lbEntries = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *stSelected = nullptr;
    QPushButton *bCancel = nullptr;
    QPushButton *bCompare = nullptr;

    // The entry indexes of the selected rows, in the list's displayed order.
    QList<int> selectedEntries() const;

    // Escape and the window's close leave the sheet as Cancel does.
    void reject() override;

private:
    void lbEntries_Open(const PoolDocument &pool);
    void lbEntries_Change();
    void paintRows();
    void bCompare_Action();
    void bCancel_Action();
};
