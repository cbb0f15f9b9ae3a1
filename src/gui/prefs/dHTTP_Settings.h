#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class PoolDocument;
class Prompter;
class QPushButton;
class ccHTTPSettings;

// The internet connection settings with Save and Cancel: asked before the
// first request of a pool, and opened from the new-pool wizard.
class dHTTP_Settings : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dHTTP_Settings)

public:
    // How the dialog is shown and how it ended (exec by default:
    // QDialog::Accepted after a valid Save); tests drive it instead.
    static std::function<int(dHTTP_Settings &dialog)> &showHook();

    // prompter: the refusals of Save (nullptr: message boxes over the dialog).
    explicit dHTTP_Settings(PoolDocument &pool, QWidget *parent = nullptr, Prompter *prompter = nullptr);
    ~dHTTP_Settings() override;

    // Shows the dialog; true when it was left with a valid Save.
    bool run();

    ccHTTPSettings *ccSettings() const { return settings_; }
    QPushButton *bSave() const { return save_; }
    QPushButton *bCancel() const { return cancel_; }

private:
    void bSave_Action();

    std::unique_ptr<Prompter> ownPrompter_;
    Prompter *prompter_ = nullptr;
    ccHTTPSettings *settings_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
};
