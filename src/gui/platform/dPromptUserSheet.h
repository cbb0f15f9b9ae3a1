#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The question sheet: the application logo beside one question in bold, up
// to three buttons and an optional "Don't show again" box. A button ends the
// sheet with its outcome (kAction, kCancel or kAlternate), which
// ShowModalWithin returns; the caller then reads the box and closes the
// sheet. Return presses bAction, Escape presses bCancel. Laid out as the save
// question ("Save", "Cancel", "Don't Save", no box) until the caller sets it up.
class dPromptUserSheet : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dPromptUserSheet)

public:
    // How the sheet ended: the button pressed (kNone while no button was).
    enum Outcome : int { kNone = 0, kAction = 1, kCancel = 2, kAlternate = 3 };

    // A sheet of parent's window (window-modal over it), or an
    // application-modal window without one.
    explicit dPromptUserSheet(QWidget *parent = nullptr);

    QLabel *stMessage() const { return stMessage_; }
    QLabel *Canvas1() const { return canvas_; }
    QCheckBox *cbDontShowAgain() const { return dontShow_; }
    QPushButton *bAction() const { return action_; }
    QPushButton *bCancel() const { return cancel_; }
    QPushButton *bAlternate() const { return alternate_; }

    // Shows the sheet and returns its Outcome once a button has ended it.
    int ShowModalWithin();

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    // Escape: presses bCancel while it is shown.
    void reject() override;

private:
    void press(Outcome outcome);

    QLabel *stMessage_ = nullptr;
    QLabel *canvas_ = nullptr;
    QCheckBox *dontShow_ = nullptr;
    QPushButton *action_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *alternate_ = nullptr;
};
