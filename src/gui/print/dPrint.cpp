/*
 * Builds a window-modal print options dialog: a message, three exclusive radio buttons numbered 1
 * to 3, and Print and Cancel. Checking a button stores its number in selected_. prepare sets the
 * message and checks an option. Print closes the dialog with the stored number as the result of
 * exec.
 */
#include "gui/print/dPrint.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

dPrint::dPrint(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dPrint"));
    setWindowTitle(QStringLiteral("Print"));
    setMinimumSize(296, 174);
    setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    stMessage_ = new QLabel(QStringLiteral("Select a Print option..."), this);
    stMessage_->setObjectName(QStringLiteral("stMessage"));
    stMessage_->setMinimumWidth(249);
    layout->addWidget(stMessage_);

    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    // Index 0 is empty, so each caption index, button id and rbPrint_ slot equals its option
    // number.
    const char *const captions[4] = {nullptr, "Blank Bracket", "Selected Entries",
                                     "All Brackets (including RESULTS)"};
    for (int index = 1; index <= 3; ++index) {
        auto *button = new QRadioButton(QLatin1String(captions[index]), this);
        button->setObjectName(QStringLiteral("rbPrint%1").arg(index));
        button->setMinimumWidth(index == 3 ? 242 : 160);
        group->addButton(button, index);
        layout->addWidget(button, 0, Qt::AlignLeft);
        rbPrint_[index] = button;
        // Only a button turning on is recorded; in the exclusive group, another button turns on
        // whenever one turns off.
        connect(button, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                rbPrint_Action(index);
        });
    }
    // Stays disabled until prepare is told an entry is selected.
    rbPrint_[2]->setEnabled(false);

    auto *buttons = new QDialogButtonBox(this);
    bCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bOK_ = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->setDefault(true);
    bOK_->setAutoDefault(true);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(bOK_, &QPushButton::clicked, this, &dPrint::bOK_Action);
    connect(bCancel_, &QPushButton::clicked, this, &dPrint::bCancel_Action);

    if (parent) {
        const QRect outer = parent->window()->frameGeometry();
        // Centred horizontally on the parent window's frame, using the dialog's size hint, and 40
        // pixels below the frame's top.
        move(outer.left() + (outer.width() - sizeHint().width()) / 2, outer.top() + 40);
    }
}

QRadioButton *dPrint::rbPrint(int index) const {
    return index >= 1 && index <= 3 ? rbPrint_[index] : nullptr;
}

void dPrint::prepare(const QString &message, bool entrySelected) {
    stMessage_->setText(message);
    rbPrint_[2]->setEnabled(entrySelected);
    rbPrint_[entrySelected ? 2 : 1]->setChecked(true);
}

void dPrint::rbPrint_Action(int index) {
    selected_ = index;
}

// Print ends the dialog with the option chosen (none chosen: nothing to print).
void dPrint::bOK_Action() {
    // With selected_ still 0, the dialog ends as Rejected, the same as Cancel.
    done(selected_ >= BlankBracket && selected_ <= AllBrackets ? selected_ : QDialog::Rejected);
}

void dPrint::bCancel_Action() {
    reject();
}
