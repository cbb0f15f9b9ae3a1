/*
 * Declares the Qt panel that puts a WebEntryForm model on screen. Each wizard step is built as its
 * own page in a stacked widget, and every line edit and check box is recorded with the model field
 * it stands for. The document and prompter pointers start null, so Initialize must bind them
 * before the panel works on a pool.
 */
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "core/webform/WebEntryForm.h"

class PoolDocument;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Page 4 of the main window: the nine-page wizard that makes the web entry
// form. The settings and the page moves are WebEntryForm's; this panel shows
// them and asks for files.
class ccWebEntryForm : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccWebEntryForm)

public:
    explicit ccWebEntryForm(QWidget *parent = nullptr);

    // Binds the panel to the pool and shows page 0; again from the Create Web
    // Form command.
    void Initialize(PoolDocument &doc, Prompter &prompter);
    // The online database account window (true when saved).
    void setDatabaseSettings(std::function<bool()> hook) { databaseSettings_ = std::move(hook); }

    // Read-only access to the form settings that the panel holds by value.
    const WebEntryForm &model() const { return form_; }
    // The stacked widget that holds all nine pages.
    QStackedWidget *PagePanel1() const { return pages_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void CreateWelcomePage(QWidget *p0);
    void CreateMethodPage(QWidget *p1);
    void CreateSimplePage(QWidget *p2);
    void CreateLinkPage(QWidget *p3);
    void CreateAddressPage(QWidget *p4);
    void CreateFieldsPage(QWidget *p5);
    // Builds the settings group box on the fields page (p5) and returns it.
    QGroupBox *CreateFormSettings(QWidget *p5);
    void CreateRulesPage(QWidget *p6);
    void CreateAspPage(QWidget *p7);
    void CreatePhpPage(QWidget *p8);
    void CreateButtonRow(QVBoxLayout *outer);
    void CreateHelpButton();
    QWidget *page(int index);
    // The returned line edit stands for the given model text field.
    QLineEdit *textField(QWidget *page, const char *name, WebEntryForm::Text field);
    // `which` and `index` together pick the model check box; `index` defaults to 0 for boxes that
    // have only one entry.
    QCheckBox *box(QWidget *page, const char *name, const QString &caption, WebEntryForm::Box which,
                   int index = 0);
    void refresh();
    WebEntryForm::Host host();
    void Create_Web_Entry_Files();
    void GeneratePHPWebEntryFiles();
    void bCreateSmpleFile_Action();
    void bShowTemplate_Action();

    PoolDocument *doc_ = nullptr;
    Prompter *prompter_ = nullptr;
    WebEntryForm form_;
    // Stays empty until setDatabaseSettings stores a hook.
    std::function<bool()> databaseSettings_;
    bool refreshing_ = false;

    QStackedWidget *pages_ = nullptr;
    // One content widget per page, in the order p0 to p8 of the Create*Page methods.
    std::array<QWidget *, 9> pageContents_{};
    class cButton *cHelp_ = nullptr;
    QButtonGroup *rbDatabase_ = nullptr;
    QButtonGroup *rbWebType_ = nullptr;
    QButtonGroup *rbScriptType_ = nullptr;
    QLabel *stScriptType_ = nullptr;
    QLabel *stWarning_ = nullptr;
    QLabel *stLimitGames_ = nullptr;
    QComboBox *comboLimitGames_ = nullptr;
    QPlainTextEdit *efRules_ = nullptr;
    QLabel *stTie0_ = nullptr;
    QLabel *stTie1_ = nullptr;
    // Fixed at three title labels.
    std::array<QLabel *, 3> stPanelTitle_{};
    // Fixed at seven info labels.
    std::array<QLabel *, 7> efInfo_{};
    QPushButton *bBack_ = nullptr;
    QPushButton *bNext_ = nullptr;
    // Pairs each line edit with its model text field.
    QList<std::pair<QLineEdit *, WebEntryForm::Text>> texts_;
    // Holds each check box with its model box kind and that box's index.
    QList<std::tuple<QCheckBox *, WebEntryForm::Box, int>> boxes_;
};
