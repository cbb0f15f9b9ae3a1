#pragma once

#include <QPointer>

#include <memory>

#include "gui/app/WindowMenuWindow.h"

class PoolDocument;
class QComboBox;
class QFont;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TemplateEditorModel;

// "Template Editor": edits the ten templates a pool stores (the two style
// sheets, the report and bracket page templates, the web entry forms) as
// plain text, one at a time chosen in "Template to modify". Switching
// templates keeps every edit; Revert and Default replace the shown one's text;
// Save stores all ten and marks the pool modified; Cancel and the close box
// drop the edits. A window of its own, listed in the Window menu; it closes
// without saving when its pool goes away.
class wTemplateEdit : public WindowMenuWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wTemplateEdit)

public:
    explicit wTemplateEdit(PoolDocument &doc, QWidget *parent = nullptr);
    ~wTemplateEdit() override;

    // The Reports menu's "Edit Templates...": a new editor for the pool, shown.
    static wTemplateEdit *openFor(PoolDocument &doc);
    // The web entry form page's "Edit Template...": the editor on the form the
    // page is about to use.
    static wTemplateEdit *openForWebEntryForm(PoolDocument &doc, bool justTheForm);

    TemplateEditorModel &model() const { return *model_; }
    QComboBox *pmTemplate() const { return pmTemplate_; }
    QPlainTextEdit *efContents() const { return efContents_; }
    QPushButton *bSave() const { return bSave_; }
    QPushButton *bCancel() const { return bCancel_; }
    QPushButton *bRevert() const { return bRevert_; }
    QPushButton *bDefault() const { return bDefault_; }

    void bSave_Action();
    void bCancel_Action();
    void bRevert_Action();
    void bDefault_Action();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QHBoxLayout *CreateTopRow(QWidget *central, const QFont &small);
    void CreateContents(QWidget *central, const QFont &small);
    QHBoxLayout *CreateButtonRow(QWidget *central);
    void FillTemplatePopup();
    void ConnectHandlers();
    void pmTemplate_Change(int row);
    void efContents_TextChange();

    QPointer<PoolDocument> doc_;
    std::unique_ptr<TemplateEditorModel> model_;
    QComboBox *pmTemplate_ = nullptr;
    QPlainTextEdit *efContents_ = nullptr;
    QPushButton *bSave_ = nullptr;
    QPushButton *bCancel_ = nullptr;
    QPushButton *bRevert_ = nullptr;
    QPushButton *bDefault_ = nullptr;
    QLabel *StaticText1_ = nullptr;
};
