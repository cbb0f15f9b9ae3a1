#pragma once

#include <QDialog>

#include "core/bracket/FindBracket.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The find sheet: the text to find and one box per searchable entry field,
// captioned with the pool's names for the fields. doTheFind is true once the
// sheet was left with Find.
class wFind : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wFind)

public:
    explicit wFind(QWidget *parent = nullptr);

    bool doTheFind = false;

    QLineEdit *efFind = nullptr;
    QCheckBox *cbInfo[FindBracket::kFieldCount] = {};
    QPushButton *bFind = nullptr;
    QPushButton *bCancel = nullptr;

    // Captions and checked states of the boxes.
    void setFields(const QList<QString> &names, const FindBracket::Fields &checked);
    FindBracket::Fields checkedFields() const;

private:
    void bFind_Action();
    void bCancel_Action();
};
