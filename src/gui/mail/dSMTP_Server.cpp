#include "gui/mail/dSMTP_Server.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/store/TallyhouseGlobals.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/platform/QtPrompter.h"

dSMTP_Server::dSMTP_Server(PoolDocument &pool, Keyring &keyring, QWidget *parent, Prompter *prompter)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dSMTP_Server"));
    setWindowTitle(QStringLiteral("SMTP Information"));
    setMinimumSize(401, 308);
    if (!prompter) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;

    settings_ = new ccEmailSettings(this);
    settings_->setObjectName(QStringLiteral("ccSettings"));
    auto *buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    save_->setObjectName(QStringLiteral("bSave"));
    save_->setDefault(true);
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("bCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settings_, 1);
    layout->addWidget(buttons);

    // Save closes only once the panel has stored the account.
    connect(buttons, &QDialogButtonBox::accepted, this, &dSMTP_Server::bSave_Action);
    connect(buttons, &QDialogButtonBox::rejected, this, &dSMTP_Server::reject);
    settings_->Initialize(pool, keyring);
}

dSMTP_Server::~dSMTP_Server() = default;

void dSMTP_Server::bSave_Action() {
    QString message;
    if (!settings_->SaveValues(message)) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, message, QString());
        return;
    }
    cancelled = false;
    accept();
}

void dSMTP_Server::reject() {
    cancelled = true;
    QDialog::reject();
}
