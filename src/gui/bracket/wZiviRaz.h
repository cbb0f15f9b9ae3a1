#pragma once

#include <QDialog>

class Prompter;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class numberTextField;

// The sheet "Generate ZiviRazs": name and e-mail of the new entries, how many
// to make per template, whether every pick or only the blank ones are drawn,
// and the name format. Create checks the format (it must hold "nn") and the
// size of the batch; the caller reads the fields after the sheet is hidden.
class wZiviRaz : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wZiviRaz)

public:
    // templateCount: how many templates the batch will use (for the size check).
    wZiviRaz(Prompter &prompter, int templateCount, QWidget *parent = nullptr);

    bool saved = false;

    QLineEdit *efName = nullptr;
    QLineEdit *efEmail = nullptr;
    numberTextField *efNumber = nullptr;
    QRadioButton *rbRandom[2] = {nullptr, nullptr};
    QComboBox *cbFormat = nullptr;
    QPushButton *bCancel = nullptr;
    QPushButton *bCreate = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bCreate_Action();
    void bCancel_Action();

    Prompter &prompter_;
    int templateCount_;
};
