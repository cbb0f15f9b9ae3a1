/*
 * Builds the modal find dialog: a text field, then one checkbox per FindBracket field laid out in
 * two columns. The boxes start from FindBracket::kDefaultFields until setFields replaces their
 * captions and checked states. checkedFields reads the boxes back as a FindBracket::Fields value.
 * Find ends exec() with accept() and Cancel with reject(); the caller then reads efFind() and
 * checkedFields().
 */
#include "gui/bracket/wFind.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/platform/DesignMinimum.h"

wFind::wFind(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wFind"));
    setWindowTitle(QStringLiteral("Find Bracket"));
    setWindowModality(Qt::WindowModal);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);

    auto *find = new QLabel(QStringLiteral("Find:"), this);
    find->setObjectName(QStringLiteral("StaticText1"));
    auto *in = new QLabel(QStringLiteral("In:"), this);
    in->setObjectName(QStringLiteral("StaticText2"));
    for (QLabel *l : {find, in}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(small);
    }

    efFind_ = new QLineEdit(this);
    efFind_->setObjectName(QStringLiteral("efFind"));
    efFind_->setMinimumWidth(237);

    // The boxes in two columns: fields 0 to 3 on the left, 4 to 6 on the right.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(find, 0, 0);
    // The find field spans both checkbox columns.
    grid->addWidget(efFind_, 0, 1, 1, 2);
    grid->addWidget(in, 1, 0);
    for (int n = 0; n < FindBracket::kFieldCount; ++n) {
        cbInfo_[n] = new QCheckBox(this);
        cbInfo_[n]->setObjectName(QStringLiteral("cbInfo%1").arg(n));
        cbInfo_[n]->setFont(small);
        cbInfo_[n]->setChecked(FindBracket::kDefaultFields[n]);
        // Field n goes to row 1 + n % 4 and column 1 + n / 4; for example, n = 5 lands in row 2 of
        // the right column and n = 0 in row 1 of the left.
        grid->addWidget(cbInfo_[n], 1 + n % 4, 1 + n / 4);
    }
    // Each column of boxes is 125 wide, wider when a field name needs it.
    for (int column : {1, 2}) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 125);
    }

    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bFind_ = new QPushButton(QStringLiteral("Find"), this);
    bFind_->setObjectName(QStringLiteral("bFind"));
    bFind_->setDefault(true);
    bFind_->setAutoDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(bCancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(bFind_, QDialogButtonBox::AcceptRole);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(348, 197);
    keepDesignMinimum(this, QSize(348, 197));
    // Focus starts in the find field, so the user can type at once.
    efFind_->setFocus();

    connect(bFind_, &QPushButton::clicked, this, &wFind::bFind_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wFind::bCancel_Action);
}

void wFind::setFields(const QList<QString> &names, const FindBracket::Fields &checked) {
    for (int n = 0; n < FindBracket::kFieldCount; ++n) {
        // The pool's own name for the field, shown as it is.
        cbInfo_[n]->setText(names.value(n));
        cbInfo_[n]->setChecked(checked[n]);
    }
}

FindBracket::Fields wFind::checkedFields() const {
    // Value-initialized, so every field starts unchecked before the loop copies each box's state.
    FindBracket::Fields fields{};
    for (int n = 0; n < FindBracket::kFieldCount; ++n)
        fields[n] = cbInfo_[n]->isChecked();
    return fields;
}

void wFind::bFind_Action() {
    accept();
}

void wFind::bCancel_Action() {
    reject();
}
