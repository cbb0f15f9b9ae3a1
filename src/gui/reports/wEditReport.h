#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class numberTextField;

// The small sheet that edits a report's name and title, or a column's name,
// title, relative width and alignment (and names a new style or property in
// the style sheet editor). It holds no logic: the caller sets the labels and
// fields, shows it, and reads the fields back when it was accepted (OK).
class wEditReport : public QDialog {
    Q_OBJECT
public:
    explicit wEditReport(QWidget *parent = nullptr);

    QLabel *stLabel(int index) const;
    QLineEdit *efName() const { return efName_; }
    QLineEdit *efWebName() const { return efWebName_; }
    numberTextField *efColumnWidth() const { return efColumnWidth_; }
    QComboBox *pmWidthUnit() const { return pmWidthUnit_; }
    QComboBox *pmAlign() const { return pmAlign_; }
    QPushButton *bOK() const { return bOK_; }
    QPushButton *bCancel() const { return bCancel_; }

    // Shows the dialog as a sheet of its parent and returns how it ended:
    // QDialog::Accepted after OK, QDialog::Rejected after Cancel or Escape.
    int showAsSheet();
    // The alignment popup's selection changed while the dialog was shown.
    bool alignmentChanged() const { return alignmentChanged_; }

    // The column's width as the field shows it (its "*" dropped) and back.
    static QString widthForField(const QString &width);
    static QString widthFromField(const QString &field);

private:
    void bOK_Action();
    void bCancel_Action();

    bool alignmentChanged_ = false;
    QLabel *labels_[4] = {};
    QLineEdit *efName_ = nullptr;
    QLineEdit *efWebName_ = nullptr;
    numberTextField *efColumnWidth_ = nullptr;
    QComboBox *pmWidthUnit_ = nullptr;
    QComboBox *pmAlign_ = nullptr;
    QPushButton *bOK_ = nullptr;
    QPushButton *bCancel_ = nullptr;
};
