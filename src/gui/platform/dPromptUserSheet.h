#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The question sheet: the application logo beside one question in bold, up
// to three buttons and an optional "Don't show again" box. A button records
// itself in myAction (1 bAction, 2 bCancel, 3 bAlternate) and hides the sheet;
// the caller then reads myAction and the box and closes the sheet. Return
// presses bAction, Escape presses bCancel. Laid out as the save question
// ("Save", "Cancel", "Don't Save", no box) until the caller sets it up.
class dPromptUserSheet : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dPromptUserSheet)

public:
    static constexpr int kNone = 0;
    static constexpr int kAction = 1;
    static constexpr int kCancel = 2;
    static constexpr int kAlternate = 3;

    // A sheet of parent's window (window-modal over it), or an
    // application-modal window without one.
    explicit dPromptUserSheet(QWidget *parent = nullptr, bool threeButtons = false);

    int icon = 1;
    int myAction = kNone;
    bool threeButtons = false;

    QLabel *stMessage() const { return stMessage_; }
    QLabel *Canvas1() const { return canvas_; }
    QCheckBox *cbDontShowAgain() const { return dontShow_; }
    QPushButton *bAction() const { return action_; }
    QPushButton *bCancel() const { return cancel_; }
    QPushButton *bAlternate() const { return alternate_; }

    // Shows the sheet and returns myAction once a button has hidden it.
    int ShowModalWithin();

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    // Escape: presses bCancel while it is shown.
    void reject() override;

private:
    void press(int action);

    QLabel *stMessage_ = nullptr;
    QLabel *canvas_ = nullptr;
    QCheckBox *dontShow_ = nullptr;
    QPushButton *action_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *alternate_ = nullptr;
};
