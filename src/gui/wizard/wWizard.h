#pragma once

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

#include "core/pool/NewPoolWizard.h"
#include "gui/wizard/WizardPanels.h"

class Keyring;
class PoolDocument;
class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Tallyhouse Wizard": the modal window that sets up a new pool page by page
// (welcome, overview, entry field names, scoring, connection settings, team
// list, finish) over the NewPoolWizard it holds. It writes into the new
// pool it was given and ends its run by hiding itself: with a new pool
// (Finish), a pool file to open instead (chosen on the first page), or
// cancelled (Cancel, Escape or the close box). exec() returns which (Result);
// the file chosen is state().file().
class wWizard : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wWizard)

public:
    // prompter: its message boxes (nullptr: message boxes over the wizard).
    wWizard(PoolDocument &pool, Keyring &keyring, QWidget *parent = nullptr, Prompter *prompter = nullptr);

    // How a run ended: what exec() returns.
    enum Result { Cancelled = QDialog::Rejected, NewPool = QDialog::Accepted, OpenFile = 2 };
    ~wWizard() override;

    NewPoolWizard &state() { return state_; }
    const NewPoolWizard &state() const { return state_; }

    QStackedWidget *PageWizard() const { return pages_; }
    QPushButton *bCancel() const { return cancel_; }
    QPushButton *bBack() const { return back_; }
    QPushButton *bNext() const { return next_; }
    QPushButton *bFinish() const { return finish_; }
    QRadioButton *rbFile(int index) const { return rbFile_.value(index); }
    QLineEdit *fldInfo(int index) const { return fldInfo_.value(index); }
    QCheckBox *cbMultiline(int index) const { return cbMultiline_.value(index); }
    QComboBox *pmTeams() const { return pmTeams_; }
    QPushButton *bEmail_Settings() const { return email_; }
    QPushButton *bConnection_Settings() const { return connection_; }
    // The scoring page's panel (the registered one, or the plain page).
    QWidget *ccScorePrefs() const { return scoring_.widget; }

    // Cancel and Escape.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *welcomePage();
    QWidget *overviewPage();
    QWidget *fieldsPage();
    QWidget *scoringPage();
    QWidget *connectionPage();
    QWidget *teamsPage();
    QWidget *finishPage();
    void showPage();
    void rbFile_Action(int index);
    void bFinish_Action();
    void bEmail_Settings_Action();
    void bConnection_Settings_Action();
    void endRun(int result);

    PoolDocument &pool_;
    Keyring &keyring_;
    NewPoolWizard state_;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter *prompter_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *finish_ = nullptr;
    QList<QRadioButton *> rbFile_;
    QList<QLineEdit *> fldInfo_;
    QList<QCheckBox *> cbMultiline_;
    QComboBox *pmTeams_ = nullptr;
    QPushButton *email_ = nullptr;
    QPushButton *connection_ = nullptr;
    WizardPanels::Panel scoring_;
};
