#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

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
    ~dCloseWait() override;

    // What the work waits for now ("Contacting the database...").
    void setWaiting(const QString &text);
    // A window of the work waited for (an upload's progress with its Abort):
    // while this one is open it is not blocked by it, takes clicks and keys,
    // and this one stands clear of it. Null is ignored.
    void keepInReach(QWidget *window);

    QLabel *stWhat() const { return stWhat_; }
    QLabel *stWaiting() const { return stWaiting_; }
    QPushButton *bCancel() const { return bCancel_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes window a window of this one's, so this one's modality spares it.
    void adopt(QWidget *window);
    // Gives the windows kept in reach back to the pool window.
    void release();
    // Moves this window off the windows kept in reach, within the screen.
    void standClear();

    QLabel *stWhat_ = nullptr;
    QLabel *stWaiting_ = nullptr;
    QPushButton *bCancel_ = nullptr;
    QList<QPointer<QWidget>> inReach_;
};
