#pragma once

#include <QDialog>

#include "core/bracket/FindBracket.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The find sheet: the text to find and one box per searchable entry field,
// captioned with the pool's names for the fields. exec() is
// QDialog::Accepted when the sheet was left with Find.
class wFind : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wFind)

public:
    explicit wFind(QWidget *parent = nullptr);

    QLineEdit *efFind() const { return efFind_; }
    QCheckBox *cbInfo(int n) const { return n >= 0 && n < FindBracket::kFieldCount ? cbInfo_[n] : nullptr; }
    QPushButton *bCancel() const { return bCancel_; }

    // Captions and checked states of the boxes.
    void setFields(const QList<QString> &names, const FindBracket::Fields &checked);
    FindBracket::Fields checkedFields() const;

private:
    void bFind_Action();
    void bCancel_Action();

    QLineEdit *efFind_ = nullptr;
    QCheckBox *cbInfo_[FindBracket::kFieldCount] = {};
    QPushButton *bFind_ = nullptr;
    QPushButton *bCancel_ = nullptr;
};
