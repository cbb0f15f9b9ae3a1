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
// size of the batch. exec() is QDialog::Accepted when the sheet was left with
// Create; the caller then reads the fields.
class wZiviRaz : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wZiviRaz)

public:
    // templateCount: how many templates the batch will use (for the size check).
    wZiviRaz(Prompter &prompter, int templateCount, QWidget *parent = nullptr);

    QLineEdit *efName() const { return efName_; }
    QLineEdit *efEmail() const { return efEmail_; }
    numberTextField *efNumber() const { return efNumber_; }
    QRadioButton *rbRandom(int i) const { return i == 0 || i == 1 ? rbRandom_[i] : nullptr; }
    QComboBox *cbFormat() const { return cbFormat_; }
    QPushButton *bCancel() const { return bCancel_; }
    QPushButton *bCreate() const { return bCreate_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bCreate_Action();
    void bCancel_Action();

    Prompter &prompter_;
    int templateCount_;
    QLineEdit *efName_ = nullptr;
    QLineEdit *efEmail_ = nullptr;
    numberTextField *efNumber_ = nullptr;
    QRadioButton *rbRandom_[2] = {nullptr, nullptr};
    QComboBox *cbFormat_ = nullptr;
    QPushButton *bCancel_ = nullptr;
    QPushButton *bCreate_ = nullptr;
};
