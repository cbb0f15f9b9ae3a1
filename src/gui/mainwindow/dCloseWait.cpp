#include "gui/mainwindow/dCloseWait.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

dCloseWait::dCloseWait(const QString &what, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dCloseWait"));
    setWindowTitle(QStringLiteral("Closing"));
    setWindowModality(Qt::WindowModal);

    stWhat_ = new QLabel(what, this);
    stWhat_->setObjectName(QStringLiteral("stWhat"));
    stWhat_->setTextFormat(Qt::PlainText);
    QFont bold = stWhat_->font();
    bold.setBold(true);
    stWhat_->setFont(bold);
    stWaiting_ = new QLabel(this);
    stWaiting_->setObjectName(QStringLiteral("stWaiting"));
    stWaiting_->setTextFormat(Qt::PlainText);
    stWaiting_->setWordWrap(true);
    stWaiting_->setMinimumWidth(300);
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("pbWaiting"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    bCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stWhat_);
    layout->addWidget(stWaiting_);
    layout->addWidget(bar);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void dCloseWait::setWaiting(const QString &text) {
    stWaiting_->setText(text);
}
