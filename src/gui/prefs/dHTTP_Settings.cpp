/*
 * Wraps ccHTTPSettings in a dialog with Save and Cancel. The dialog is shown through a replaceable
 * hook, and run compares its result with Accepted. Save reaches accept only after the panel's
 * SaveSettings succeeds; otherwise the panel's message and explanation go to the prompter and the
 * dialog stays open. With no prompter given, the dialog makes and owns a QtPrompter parented to
 * itself.
 */
#include "gui/prefs/dHTTP_Settings.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "core/store/TallyhouseGlobals.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/SettingsDialog.h"
#include "gui/prefs/ccHTTPSettings.h"

// The function-local static is made once and shared by every dialog, so a hook a test sets stays
// until it is replaced.
std::function<int(dHTTP_Settings &dialog)> &dHTTP_Settings::showHook() {
    static std::function<int(dHTTP_Settings &)> hook = [](dHTTP_Settings &dialog) { return dialog.exec(); };
    return hook;
}

dHTTP_Settings::dHTTP_Settings(PoolDocument &pool, QWidget *parent, Prompter *prompter) : QDialog(parent) {
    setObjectName(QStringLiteral("dHTTP_Settings"));
    setWindowTitle(QStringLiteral("Internet Connection Settings"));
    setMinimumSize(390, 210);
    if (!prompter) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;
    settings_ = new ccHTTPSettings(this);
    const SettingsDialogButtons buttons = layOutSettingsDialog(*this, *settings_);
    save_ = buttons.save;
    cancel_ = buttons.cancel;
    // Save closes only once the panel has stored the settings.
    connect(buttons.box, &QDialogButtonBox::accepted, this, &dHTTP_Settings::bSave_Action);
    settings_->Initialize(pool);
}

dHTTP_Settings::~dHTTP_Settings() = default;

bool dHTTP_Settings::run() {
    return showHook()(*this) == QDialog::Accepted;
}

void dHTTP_Settings::bSave_Action() {
    QString message;
    QString explanation;
    if (!settings_->SaveSettings(message, explanation)) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, message, explanation);
        return;
    }
    accept();
}
