#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The transfer progress sheet over the main window: the client's task and
// step, a bar and the byte counts, with an Abort button. Shown without
// waiting; hidden and reset at the end of each operation.
class ProgressWin : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressWin)

public:
    explicit ProgressWin(QWidget *parent);
    void Update(const QString &task, const QString &progress);
    void Transfer(double done, double total);
    // Hides the sheet and resets it for the next operation.
    void Hide();

signals:
    void abortRequested();

private:
    QLabel *TaskField;
    QLabel *ProgressField;
    QProgressBar *TransferBar;
    QLabel *TransferDetails;
    QPushButton *AbortButton;
};

// One error: a caution icon, a bold title and the message, with OK. Shown
// without waiting; it deletes itself when closed.
class ErrorWin : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ErrorWin)

public:
    ErrorWin(QWidget *parent, const QString &title, const QString &message);
};

// Asks for one name: a caption over a field holding the proposed text (all
// of it selected), "Save" and "Cancel". exec() is Accepted for Save.
class wPromptForName : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wPromptForName)

public:
    wPromptForName(QWidget *parent, const QString &caption, const QString &proposed);
    QString name() const;

private:
    QLineEdit *efName;
};
