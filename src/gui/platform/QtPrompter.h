#pragma once

#include <QPointer>
#include <QWidget>

#include "core/platform/Prompter.h"

// The Prompter of the application: a message box that is window-modal over
// the given window (a sheet of it), or application-modal without one. Its
// buttons are named "bAction", "bCancel" and "bAlternate". A request for the
// prompt sheet, or one with a check box, shows a dPromptUserSheet instead.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget *window = nullptr);
    int ask(const PromptRequest &request) override;
    Answer askWithCheckBox(const PromptRequest &request) override;
    bool askSecret(const PromptRequest &request, QString &secret) override;

private:
    QPointer<QWidget> window_;
};
