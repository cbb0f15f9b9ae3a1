#pragma once

#include <QDialog>

#include <functional>

#include "core/model/PoolSettings.h"

class PoolDocument;
class Prompter;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

// The baselines window: the list of baselines taken so far (Create Baseline,
// Delete), the movement settings of the standings (show movement, the up and
// down arrow markup, the teams-left counts at which the main window offers
// this window, and whether it offers it) and a help text. Every change goes
// into the pool at once; there is no Cancel. The rank histories change only
// through the pool document, whole.
class wBaselines : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wBaselines)

public:
    static inline const QString kUpDefault = PoolSettings::defaultText(PoolSettings::reportUpImageUrl);

    // The window's own outcome: left with "Go to Reports..." (Close accepts
    // the window, the close box rejects it).
    enum Outcome : int { GoToReports = 2 };

    // How the window is shown and how it ended (exec by default); tests
    // drive it instead.
    static std::function<int(wBaselines &window)> &showHook();

    // Counts the teams left and opens the pool's baselines; prompts go through prompter.
    wBaselines(PoolDocument &document, Prompter &prompter, QWidget *parent = nullptr);

    // Shows the window modally (through showHook); how it ended (GoToReports
    // for "Go to Reports...", anything else a close).
    int run();
    int teamsLeft() const { return teamsLeft_; }

    void done(int result) override;

private:
    QWidget *CreateBaselinesTab();
    QWidget *CreatePreferencesTab();
    QWidget *CreateHelpTab();
    QHBoxLayout *CreateButtonRow();
    void LoadSettings();
    void ConnectHandlers();
    void checkAgreement();
    bool askReset();
    void reset();
    void showRows();
    QStringList rows() const;
    void bAdd_Action();
    void bDelete_Action();
    void cbMovement_Action(bool on);
    void cbPrompt_Action(bool on);

    PoolDocument &doc_;
    Prompter &prompter_;
    int teamsLeft_ = 0;
    QTabWidget *TabPanel1;
    QTreeWidget *lbBaselines;
    QPushButton *bAdd;
    QPushButton *bDelete;
    QLabel *stMessage;
    QCheckBox *cbMovement;
    QCheckBox *cbPrompt;
    QLineEdit *efUP;
    QLineEdit *efDOWN;
    QLineEdit *efBaselines;
    QTextEdit *EditField1;
};
