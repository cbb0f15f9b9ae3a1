#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// The print options dialog of the bracket page: a blank bracket, the entries
// selected in the entry list, or every bracket with The Results. It only
// collects the choice: the caller prepares it and shows it modal; exec()
// returns the Option chosen when Print ended it, QDialog::Rejected (0) after
// Cancel or Escape.
class dPrint : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dPrint)

public:
    enum Option : int { BlankBracket = 1, SelectedEntries = 2, AllBrackets = 3 };

    // Placed horizontally centred over the window that opens it.
    explicit dPrint(QWidget *parent = nullptr);

    // The option last selected (0 before any).
    int selectedOption() const { return selected_; }

    // Option buttons 1-3; null for another index.
    QRadioButton *rbPrint(int index) const;
    QPushButton *bCancel() const { return bCancel_; }
    QPushButton *bOK() const { return bOK_; }
    QLabel *stMessage() const { return stMessage_; }

    // The caller's preparation: the message, and the option from whether the
    // entry list has a selected row ("Selected Entries" disabled and "Blank
    // Bracket" chosen without one, "Selected Entries" chosen with one).
    void prepare(const QString &message, bool entrySelected);

private:
    void rbPrint_Action(int index);
    void bOK_Action();
    void bCancel_Action();

    int selected_ = 0;
    QRadioButton *rbPrint_[4] = {};
    QPushButton *bCancel_ = nullptr;
    QPushButton *bOK_ = nullptr;
    QLabel *stMessage_ = nullptr;
};
