/*
 * Wraps the teams page in a window-modal dialog whose OK and Cancel buttons accept or reject it.
 * `run` shows the dialog through a replaceable static hook and then reports whether the dialog
 * ended accepted.
 */
#include "gui/teams/dTeamsSettings.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/teams/ccTeamsPage.h"

std::function<void(dTeamsSettings &dialog)> &dTeamsSettings::showHook() {
    // The hook is a function-local static, so all dialogs share it; replacing it changes how every
    // later `run` shows its dialog.
    static std::function<void(dTeamsSettings &)> hook = [](dTeamsSettings &dialog) { dialog.exec(); };
    return hook;
}

dTeamsSettings::dTeamsSettings(PoolDocument &document, Prompter &prompter, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dTeamsSettings"));
    setWindowTitle(QStringLiteral("Teams"));
    setWindowModality(Qt::WindowModal);
    page_ = new ccTeamsPage(document, prompter, this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page_, 1);
    layout->addWidget(buttons);
}

bool dTeamsSettings::run() {
    showHook()(*this);
    // The result is read only after the hook returns, so `run` answers true only if the hook left
    // the dialog accepted.
    return result() == QDialog::Accepted;
}
