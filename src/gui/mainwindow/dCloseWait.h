#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// What a closing pool window waits for before it can close (a save of the
// database account that its server answers, or whose answered account waits
// for an upload). Window-modal over the pool window and opened without a
// loop of its own, so the work it waits for (an upload's progress and its
// Abort) goes on; Cancel withdraws the close, not the work.
class dCloseWait : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dCloseWait)

public:
    // what: what goes on ("The database settings are being saved...").
    dCloseWait(const QString &what, QWidget *parent);

    // What the work waits for now ("Contacting the database...").
    void setWaiting(const QString &text);

    QLabel *stWhat() const { return stWhat_; }
    QLabel *stWaiting() const { return stWaiting_; }
    QPushButton *bCancel() const { return bCancel_; }

private:
    QLabel *stWhat_ = nullptr;
    QLabel *stWaiting_ = nullptr;
    QPushButton *bCancel_ = nullptr;
};
