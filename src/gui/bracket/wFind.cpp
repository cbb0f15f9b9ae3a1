#include "gui/bracket/wFind.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

wFind::wFind(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wFind"));
    setWindowTitle(QStringLiteral("Find Bracket"));
    setFixedSize(348, 197);
    setWindowModality(Qt::WindowModal);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);

    auto *find = new QLabel(QStringLiteral("Find:"), this);
    find->setObjectName(QStringLiteral("StaticText1"));
    find->setGeometry(20, 16, 40, 20);
    auto *in = new QLabel(QStringLiteral("In:"), this);
    in->setObjectName(QStringLiteral("StaticText2"));
    in->setGeometry(20, 43, 40, 20);
    for (QLabel *l : {find, in}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(small);
    }

    efFind = new QLineEdit(this);
    efFind->setObjectName(QStringLiteral("efFind"));
    efFind->setGeometry(72, 14, 237, 22);

    const QPoint places[FindBracket::kFieldCount] = {{72, 43},  {72, 69},  {72, 96}, {72, 123},
                                                     {209, 43}, {209, 69}, {209, 96}};
    for (int n = 0; n < FindBracket::kFieldCount; ++n) {
        cbInfo[n] = new QCheckBox(this);
        cbInfo[n]->setObjectName(QStringLiteral("cbInfo%1").arg(n));
        cbInfo[n]->setGeometry(places[n].x(), places[n].y(), 125, 20);
        cbInfo[n]->setFont(small);
        cbInfo[n]->setChecked(FindBracket::kDefaultFields[n]);
    }

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(156, 157, 80, 20);
    bFind = new QPushButton(QStringLiteral("Find"), this);
    bFind->setObjectName(QStringLiteral("bFind"));
    bFind->setGeometry(248, 157, 80, 20);
    bFind->setDefault(true);
    bFind->setAutoDefault(true);
    efFind->setFocus();

    connect(bFind, &QPushButton::clicked, this, &wFind::bFind_Action);
    connect(bCancel, &QPushButton::clicked, this, &wFind::bCancel_Action);
}

void wFind::setFields(const QList<QString> &names, const FindBracket::Fields &checked) {
    for (int n = 0; n < FindBracket::kFieldCount; ++n) {
        const QString caption = names.value(n);
        cbInfo[n]->setText(caption);
        // As wide as its caption; a long caption may reach into the next column.
        cbInfo[n]->resize(cbInfo[n]->fontMetrics().horizontalAdvance(caption) + 25, cbInfo[n]->height());
        cbInfo[n]->setChecked(checked[n]);
    }
}

FindBracket::Fields wFind::checkedFields() const {
    FindBracket::Fields fields{};
    for (int n = 0; n < FindBracket::kFieldCount; ++n)
        fields[n] = cbInfo[n]->isChecked();
    return fields;
}

void wFind::bFind_Action() {
    doTheFind = true;
    accept();
}

void wFind::bCancel_Action() {
    doTheFind = false;
    reject();
}
