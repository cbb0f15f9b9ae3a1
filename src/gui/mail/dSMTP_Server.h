#pragma once

#include <QDialog>

#include <memory>

class ccEmailSettings;
class Keyring;
class PoolDocument;
class Prompter;
class QDialogButtonBox;
class QPushButton;

// "SMTP Information": the account panel with Save and Cancel, over the main
// window. Save stores through the panel and closes, or shows why it cannot
// and stays open; Cancel, Escape and the close box store nothing. exec() is
// Accepted when the settings were saved.
class dSMTP_Server : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dSMTP_Server)

public:
    // The panel is filled from the pool at once. prompter: the refusals of
    // Save (nullptr: message boxes over the dialog).
    dSMTP_Server(PoolDocument &pool, Keyring &keyring, QWidget *parent = nullptr,
                 Prompter *prompter = nullptr);
    ~dSMTP_Server() override;

    ccEmailSettings *ccSettings() const { return settings_; }
    QPushButton *bSave() const { return save_; }
    QPushButton *bCancel() const { return cancel_; }

private:
    void bSave_Action();

    std::unique_ptr<Prompter> ownPrompter_;
    Prompter *prompter_ = nullptr;
    ccEmailSettings *settings_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
};
