#pragma once

#include <QDialog>

#include <functional>

class PoolDocument;
class Prompter;
class ccTeamsPage;

// The Teams page in a dialog of its own, with OK and Cancel, for as long as
// the preferences window does not host it.
class dTeamsSettings : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dTeamsSettings)

public:
    // How the dialog is shown (exec by default); tests drive it instead.
    static std::function<void(dTeamsSettings &dialog)> &showHook();

    dTeamsSettings(PoolDocument &document, Prompter &prompter, QWidget *parent = nullptr);
    ccTeamsPage *page() const { return page_; }
    // Shows the dialog; true when it was left with OK.
    bool run();

private:
    ccTeamsPage *page_;
};
