#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window that long work puts up: one line saying what is being
// done ("Saving..." until the caller says otherwise) over a bar. No close
// box, and no button unless the work can be cancelled (setCancellable). A
// maximum of 0 shows a busy bar without a fraction; a value outside 0 to the
// maximum is accepted and drawn clamped (a full bar past the maximum, an
// empty one below 0).
class wProgressBar : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wProgressBar)

public:
    // A free-standing window at the platform's placement, or, with a parent,
    // a window whose horizontal centre lies over the parent window's.
    explicit wProgressBar(QWidget *parent = nullptr);

    QLabel *action() const { return action_; }
    QProgressBar *ProgressBar1() const { return bar_; }

    // 0 or less: busy. The value is kept and drawn against the new maximum.
    void setMaximum(int maximum);
    int maximum() const { return maximum_; }
    bool isBusy() const { return maximum_ <= 0; }
    // The value as the caller set it; the bar shows it clamped.
    void setValue(int value);
    int value() const { return value_; }

    // Repaints the window before the caller goes on with its work. A window
    // with a Cancel button also takes the clicks meant for it then.
    void UpdateNow();

    // Adds a "Cancel" button; the window then keeps input from every other
    // window while it is open, so that only Cancel can be clicked.
    void setCancellable(bool cancellable);
    QPushButton *bCancel() const { return cancel_; }
    // True once Cancel was clicked.
    bool wasCanceled() const { return canceled_; }

private:
    void showValue();

    QLabel *action_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *cancel_ = nullptr;
    bool canceled_ = false;
    int maximum_ = 0;
    int value_ = 0;
};
