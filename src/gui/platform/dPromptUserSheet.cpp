/*
 * Builds the question sheet with the save question's default texts and lays out the logo, the
 * message, the hidden check box and the three buttons in a grid. Clicking a button ends the dialog
 * through done with that button's Outcome, and exec in ShowModalWithin returns it. Escape and
 * spontaneous close requests both reach reject, which clicks Cancel only while it is visible. A
 * sheet without Cancel therefore cannot be dismissed that way.
 */
#include "gui/platform/dPromptUserSheet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "gui/resources/ResourcePictures.h"

// Every button is shown until the caller sets them up.
dPromptUserSheet::dPromptUserSheet(QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("dPromptUserSheet"));
    setWindowTitle(QString());
    // parentWidget is the window given to QDialog, so the sheet is window-modal exactly when a
    // parent was passed.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);

    stMessage_ =
        new QLabel(QStringLiteral("Do you want to save changes to this document before closing?"), this);
    stMessage_->setObjectName(QStringLiteral("stMessage"));
    // Plain text, so a message is shown as written and never read as markup.
    stMessage_->setTextFormat(Qt::PlainText);
    stMessage_->setWordWrap(true);
    stMessage_->setMinimumSize(335, 54);
    stMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = stMessage_->font();
    bold.setBold(true);
    stMessage_->setFont(bold);

    canvas_ = new QLabel(this);
    canvas_->setObjectName(QStringLiteral("Canvas1"));
    canvas_->setFixedSize(64, 64);
    canvas_->setFocusPolicy(Qt::NoFocus);
    // Without a logo picture the canvas stays blank at its fixed 64 by 64 size.
    if (const QPixmap *logo = Pictures::_x_logo::logo())
        canvas_->setPixmap(logo->scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    dontShow_ = new QCheckBox(QStringLiteral("Don't show again"), this);
    dontShow_->setObjectName(QStringLiteral("cbDontShowAgain"));
    QFont small = dontShow_->font();
    // The check box uses 85 percent of its font's point size, so a 12-point font becomes 10.2
    // points.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    dontShow_->setFont(small);
    dontShow_->hide();

    const auto button = [this](const char *name, const QString &caption, int minimumWidth) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With autoDefault off, moving focus onto a button does not make it answer Return; only
        // the explicit default does.
        b->setAutoDefault(false);
        b->setMinimumWidth(minimumWidth);
        return b;
    };
    action_ = button("bAction", QStringLiteral("Save"), 80);
    action_->setDefault(true);
    cancel_ = button("bCancel", QStringLiteral("Cancel"), 80);
    alternate_ = button("bAlternate", QStringLiteral("Don't Save"), 100);
    // Each click calls press, whose done hides the sheet and makes exec return that Outcome.
    connect(action_, &QPushButton::clicked, this, [this] { press(kAction); });
    connect(cancel_, &QPushButton::clicked, this, [this] { press(kCancel); });
    connect(alternate_, &QPushButton::clicked, this, [this] { press(kAlternate); });

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(15, 13, 19, 15);
    grid->setHorizontalSpacing(12);
    // The logo spans the message and check box rows, while the button row lies under the message
    // column only.
    grid->addWidget(canvas_, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(stMessage_, 0, 1);
    grid->addWidget(dontShow_, 1, 1);
    auto *buttons = new QHBoxLayout;
    // Alternate sits at the left; Cancel and Action sit at the right, with Action last.
    buttons->addWidget(alternate_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addSpacing(12);
    buttons->addWidget(action_);
    grid->addLayout(buttons, 2, 1);
    grid->setRowStretch(0, 1);
    setMinimumSize(445, 135);

    // Tab order: the box, then the buttons.
    setTabOrder(dontShow_, action_);
    setTabOrder(action_, cancel_);
    setTabOrder(cancel_, alternate_);
}

void dPromptUserSheet::press(Outcome outcome) {
    done(outcome);
}

int dPromptUserSheet::ShowModalWithin() {
    return exec();
}

void dPromptUserSheet::reject() {
    // With Cancel hidden, Escape does nothing, because the base reject is never called.
    if (cancel_->isVisible())
        cancel_->click();
}

void dPromptUserSheet::closeEvent(QCloseEvent *event) {
    // The sheet has no close box: a close asked of a shown sheet is Escape.
    if (isVisible() && event->spontaneous()) {
        event->ignore();
        reject();
        return;
    }
    // Closes asked by code, or of a hidden sheet, go through as usual.
    QDialog::closeEvent(event);
}
