/*
 * Builds two modal dialogs for the Teams page, plus the hook through which they are shown. One
 * renames a region; the other edits a team's seed, name, record and abbreviation. The dialogs only
 * create, lay out and expose their fields; the caller fills them, runs the dialog through
 * TeamEditors::showHook and reads them back on Accepted. Both wire their buttons through
 * bindButtons.
 */
#include "gui/teams/TeamEditors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/controls/numberTextField.h"

namespace {
// OK accepts the dialog, Cancel (and Escape) rejects it.
void bindButtons(QDialog *dialog, QPushButton *ok, QPushButton *cancel) {
    // OK is the default button, so Return presses it; with autoDefault off, giving Cancel the
    // focus does not take that role from OK.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QLabel *boldLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
} // namespace

namespace TeamEditors {
std::function<int(QDialog &editor)> &showHook() {
    // Created once, on first use; assigning through the returned reference changes how every
    // editor is shown. The default runs the dialog's own event loop and returns QDialog::Accepted
    // or Rejected.
    static std::function<int(QDialog &)> hook = [](QDialog &editor) { return editor.exec(); };
    return hook;
}
} // namespace TeamEditors

wRegion::wRegion(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wRegion"));
    setWindowTitle(QStringLiteral("Rename Region"));
    // Blocks the window it is opened over and that window's parents, not the whole application.
    setWindowModality(Qt::WindowModal);
    setMinimumSize(258, 95);
    bOK_ = new QPushButton(QStringLiteral("OK"), this);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    auto *label = new QLabel(QStringLiteral("Rename to"), this);
    label->setObjectName(QStringLiteral("StaticText1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    efRegion_ = new QLineEdit(this);
    efRegion_->setObjectName(QStringLiteral("efRegion"));
    efRegion_->setMinimumWidth(133);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(efRegion_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel_);
    buttons->addWidget(bOK_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Tab runs from OK to Cancel to the field, while focus starts in the field.
    setTabOrder(bOK_, bCancel_);
    setTabOrder(bCancel_, efRegion_);
    bindButtons(this, bOK_, bCancel_);
    efRegion_->setFocus();
}

wEditTeam::wEditTeam(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wEditTeam"));
    setWindowTitle(QStringLiteral("Edit Team"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(251, 184);
    efTeam_ = new QLineEdit(this);
    efTeam_->setObjectName(QStringLiteral("efTeam"));
    efTeam_->setMinimumWidth(154);
    // Routes efTeam's events through eventFilter below, where typed double quotes are dropped.
    efTeam_->installEventFilter(this);
    efRecordW_ = new numberTextField(this);
    efRecordW_->setObjectName(QStringLiteral("efRecordW"));
    // At most two characters per side, e.g. "12"; what else numberTextField accepts is its own
    // rule.
    efRecordW_->setMaxLength(2);
    efRecordW_->setFixedWidth(36);
    efRecordL_ = new numberTextField(this);
    efRecordL_->setObjectName(QStringLiteral("efRecordL"));
    efRecordL_->setMaxLength(2);
    efRecordL_->setFixedWidth(36);
    efAbbr_ = new QLineEdit(this);
    efAbbr_->setObjectName(QStringLiteral("efAbbr"));
    efAbbr_->setMaxLength(10);
    efAbbr_->setMinimumWidth(81);
    efSeed_ = new QLineEdit(this);
    efSeed_->setObjectName(QStringLiteral("efSeed"));
    // The seed field has no length limit here; the Teams page turns its text into a number with
    // TeamsLayout::seedFromText.
    efSeed_->setFixedWidth(36);
    bOK_ = new QPushButton(QStringLiteral("OK"), this);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));

    auto *dash = boldLabel(QStringLiteral("\u2013"), this);
    dash->setObjectName(QStringLiteral("StaticText5"));
    dash->setAlignment(Qt::AlignCenter);
    auto *record = new QHBoxLayout;
    record->addWidget(efRecordW_);
    record->addWidget(dash);
    record->addWidget(efRecordL_);
    record->addStretch();
    auto *grid = new QGridLayout;
    const char *names[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4"};
    const QString captions[] = {QStringLiteral("Seed"), QStringLiteral("Team"), QStringLiteral("Record"),
                                QStringLiteral("Abbr")};
    // Labels fill column 0 in the order Seed, Team, Record, Abbr, named StaticText1 to StaticText4
    // in that order; the fields go in the same rows of column 1.
    for (int i = 0; i < 4; ++i) {
        QLabel *label = boldLabel(captions[i], this);
        label->setObjectName(QLatin1String(names[i]));
        label->setMinimumWidth(60);
        grid->addWidget(label, i, 0);
    }
    grid->addWidget(efSeed_, 0, 1, Qt::AlignLeft);
    grid->addWidget(efTeam_, 1, 1);
    grid->addLayout(record, 2, 1);
    grid->addWidget(efAbbr_, 3, 1, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel_);
    buttons->addWidget(bOK_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Tab order differs from the screen: Team, wins, losses, Abbr, Seed, then the buttons, with
    // focus starting in Team.
    setTabOrder(efTeam_, efRecordW_);
    setTabOrder(efRecordW_, efRecordL_);
    setTabOrder(efRecordL_, efAbbr_);
    setTabOrder(efAbbr_, efSeed_);
    setTabOrder(efSeed_, bOK_);
    setTabOrder(bOK_, bCancel_);
    bindButtons(this, bOK_, bCancel_);
    efTeam_->setFocus();
}

// The team name takes no straight double quote, as typed.
bool wEditTeam::eventFilter(QObject *watched, QEvent *event) {
    // Returning true swallows the key press, so the character never reaches the field; every other
    // event goes on to QDialog.
    if (watched == efTeam_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == QStringLiteral("\""))
        return true;
    return QDialog::eventFilter(watched, event);
}
