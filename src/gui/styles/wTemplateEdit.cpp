/*
 * Edits a pool's templates as plain text, one at a time, through a TemplateEditorModel that holds
 * every template's working text. Popup indexes equal model rows: choosing a row loads its text
 * into the editor, and each edit is written back under the current row, so switching rows loses
 * nothing. Save hands the model a writer bound to the document. Every close path records the
 * window's geometry while the document still exists.
 */
#include "gui/styles/wTemplateEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/ReportGlobals.h"
#include "core/styles/TemplateEditorModel.h"
#include "gui/app/Menu.h"
#include "gui/store/StoreWidgets.h"

wTemplateEdit::wTemplateEdit(PoolDocument &doc, QWidget *parent)
    : WindowMenuWindow(parent), doc_(&doc),
      model_(std::make_unique<TemplateEditorModel>(doc.store(), [&doc](const QString &name) {
          return ReportGlobals::GetTemplate(name, doc.store());
      })) {
    setObjectName(QStringLiteral("wTemplateEdit"));
    // Every way of closing deletes the window: Save, Cancel, the close box and the document's
    // destruction. A pointer returned by openFor or openForWebEntryForm is only good until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Template Editor"));
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(600, 400);
    setMenuBar(Menu::instance()->createMenuBar(this));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 12, 20, 18);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    layout->addLayout(CreateTopRow(central, small));
    CreateContents(central, small);
    layout->addWidget(efContents_, 1);
    layout->addLayout(CreateButtonRow(central));
    setCentralWidget(central);
    // Filled before ConnectHandlers: adding the first item moves the popup from -1 to 0, and that
    // change is not yet connected to pmTemplate_Change.
    FillTemplatePopup();
    setTabOrder(efContents_, pmTemplate_);
    setTabOrder(pmTemplate_, bSave_);
    setTabOrder(bSave_, bCancel_);
    setTabOrder(bCancel_, bRevert_);
    setTabOrder(bRevert_, bDefault_);

    // Passes the window and the templateEditWindow setting to StoreWidgets; closeEvent writes the
    // geometry to that same setting.
    StoreWidgets::GetWindow(doc.store(), PoolSettings::templateEditWindow, this);
    ConnectHandlers();

    pmTemplate_->setCurrentIndex(0);
    // The popup is already at 0 after filling, so setCurrentIndex emits nothing. The direct call
    // loads row 0's text, and the textChanged that follows writes that same text back to the
    // model.
    pmTemplate_Change(0);
}

// Revert and Default on the left, the template popup on the right.
QHBoxLayout *wTemplateEdit::CreateTopRow(QWidget *central, const QFont &small) {
    auto *top = new QHBoxLayout;
    bRevert_ = new QPushButton(QStringLiteral("Revert"), central);
    bRevert_->setObjectName(QStringLiteral("bRevert"));
    bRevert_->setToolTip(QStringLiteral("Sets selected report to last saved version"));
    bDefault_ = new QPushButton(QStringLiteral("Default"), central);
    bDefault_->setObjectName(QStringLiteral("bDefault"));
    bDefault_->setToolTip(QStringLiteral("Sets the selected report back to Tallyhouse defaults"));
    StaticText1_ = new QLabel(QStringLiteral("Template to modify"), central);
    StaticText1_->setObjectName(QStringLiteral("StaticText1"));
    StaticText1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pmTemplate_ = new QComboBox(central);
    pmTemplate_->setObjectName(QStringLiteral("pmTemplate"));
    pmTemplate_->setMinimumWidth(172);
    for (QWidget *w : {static_cast<QWidget *>(bRevert_), static_cast<QWidget *>(bDefault_),
                       static_cast<QWidget *>(StaticText1_), static_cast<QWidget *>(pmTemplate_)})
        w->setFont(small);
    bRevert_->setMinimumWidth(60);
    bDefault_->setMinimumWidth(60);
    top->addWidget(bRevert_);
    top->addWidget(bDefault_);
    top->addStretch(1);
    top->addWidget(StaticText1_);
    top->addWidget(pmTemplate_);
    return top;
}

// The template's text, in the smaller font with tab stops of four spaces.
void wTemplateEdit::CreateContents(QWidget *central, const QFont &small) {
    efContents_ = new QPlainTextEdit(central);
    efContents_->setObjectName(QStringLiteral("efContents"));
    efContents_->setFont(small);
    efContents_->setTabChangesFocus(true);
    // Tab characters already in a template are drawn at stops four spaces apart, e.g. 14 pixels
    // when a space is 3.5 pixels wide.
    efContents_->setTabStopDistance(4 * QFontMetricsF(small).horizontalAdvance(u' '));
    efContents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    efContents_->setToolTip(QStringLiteral("TIP: You can copy or paste to/from another application (e.g., "
                                           "HTML/CSS editor) or Tallyhouse file. "));
}

QHBoxLayout *wTemplateEdit::CreateButtonRow(QWidget *central) {
    auto *bottom = new QHBoxLayout;
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), central);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCancel_->setMinimumWidth(80);
    bSave_ = new QPushButton(QStringLiteral("Save"), central);
    bSave_->setObjectName(QStringLiteral("bSave"));
    bSave_->setMinimumWidth(80);
    bSave_->setDefault(true);
    bottom->addStretch(1);
    bottom->addWidget(bCancel_);
    bottom->addWidget(bSave_);
    return bottom;
}

// One row per template, with the separators between the groups.
void wTemplateEdit::FillTemplatePopup() {
    for (int row = 0; row < model_->rowCount(); ++row) {
        const TemplateEditorModel::Row &r = TemplateEditorModel::rows().at(row);
        // Inserting the separator at index row, which is the popup's count at that point, keeps
        // each popup index equal to the model row it shows.
        if (r.isSeparator())
            pmTemplate_->insertSeparator(row);
        else
            pmTemplate_->addItem(r.caption);
    }
}

void wTemplateEdit::ConnectHandlers() {
    connect(pmTemplate_, &QComboBox::currentIndexChanged, this, &wTemplateEdit::pmTemplate_Change);
    connect(efContents_, &QPlainTextEdit::textChanged, this, &wTemplateEdit::efContents_TextChange);
    connect(bSave_, &QPushButton::clicked, this, &wTemplateEdit::bSave_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wTemplateEdit::bCancel_Action);
    connect(bRevert_, &QPushButton::clicked, this, &wTemplateEdit::bRevert_Action);
    connect(bDefault_, &QPushButton::clicked, this, &wTemplateEdit::bDefault_Action);
    // The pool is gone (its main window closed first): nothing can be saved.
    connect(doc_.data(), &QObject::destroyed, this, &QWidget::close);
}

wTemplateEdit::~wTemplateEdit() = default;

wTemplateEdit *wTemplateEdit::openFor(PoolDocument &doc) {
    auto *editor = new wTemplateEdit(doc);
    editor->show();
    return editor;
}

wTemplateEdit *wTemplateEdit::openForWebEntryForm(PoolDocument &doc, bool justTheForm) {
    auto *editor = new wTemplateEdit(doc);
    const bool horizontal = PoolSettings::webEntryFormTemplateHorizontal.get(doc.store());
    // Handlers are already connected, so a change of index loads that form's text; if the row is
    // 0, the constructor has already loaded it.
    editor->pmTemplate_->setCurrentIndex(TemplateEditorModel::webEntryFormRow(justTheForm, horizontal));
    editor->show();
    return editor;
}

void wTemplateEdit::pmTemplate_Change(int row) {
    // -1 comes when the popup has no current item; the text is then left as it is.
    if (row < 0)
        return;
    // setPlainText fires textChanged, so efContents_TextChange stores the loaded text back under
    // the same row.
    efContents_->setPlainText(model_->text(row));
}

void wTemplateEdit::efContents_TextChange() {
    const int row = pmTemplate_->currentIndex();
    if (row >= 0)
        model_->setText(row, efContents_->toPlainText());
}

void wTemplateEdit::bRevert_Action() {
    efContents_->setPlainText(model_->originalText(pmTemplate_->currentIndex()));
}

void wTemplateEdit::bDefault_Action() {
    efContents_->setPlainText(model_->defaultText(pmTemplate_->currentIndex()));
}

void wTemplateEdit::bSave_Action() {
    if (doc_)
        model_->save(std::bind_front(&PoolDocument::setTemplateText, doc_));
    close();
}

void wTemplateEdit::bCancel_Action() {
    close();
}

void wTemplateEdit::closeEvent(QCloseEvent *event) {
    // Geometry is stored only while the document exists; the close that follows its destruction
    // records nothing.
    if (doc_)
        doc_->rememberSettings(
            [this](FileClass &store) { PoolSettings::templateEditWindow.set(store, geometry()); });
    WindowMenuWindow::closeEvent(event);
}
