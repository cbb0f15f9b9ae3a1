/*
 * Wraps the account panel in a Save and Cancel dialog. Save stores through the panel and closes
 * the dialog only when that store succeeds. When no prompter is passed, the dialog makes and owns
 * its own.
 */
#include "gui/mail/dSMTP_Server.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "core/store/TallyhouseGlobals.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/SettingsDialog.h"

dSMTP_Server::dSMTP_Server(PoolDocument &pool, Keyring &keyring, QWidget *parent, Prompter *prompter)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dSMTP_Server"));
    setWindowTitle(QStringLiteral("SMTP Information"));
    setMinimumSize(401, 308);
    // ownPrompter_ owns the fallback prompter, so prompter_ stays valid for the dialog's whole
    // lifetime.
    if (!prompter) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;

    settings_ = new ccEmailSettings(this);
    const SettingsDialogButtons buttons = layOutSettingsDialog(*this, *settings_);
    save_ = buttons.save;
    cancel_ = buttons.cancel;
    // Save closes only once the panel has stored the settings.
    connect(buttons.box, &QDialogButtonBox::accepted, this, &dSMTP_Server::bSave_Action);
    // Runs after the layout is built, so the panel is loaded in place.
    settings_->Initialize(pool, keyring);
}

dSMTP_Server::~dSMTP_Server() = default;

void dSMTP_Server::bSave_Action() {
    QString message;
    // On a refusal the message is shown and the dialog stays open for a retry.
    if (!settings_->SaveValues(message)) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, message, QString());
        return;
    }
    accept();
}
