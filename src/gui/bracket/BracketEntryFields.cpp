#include "gui/bracket/BracketEntryFields.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/bracket/BracketEditorModel.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "gui/bracket/BracketForm.h"
#include "gui/bracket/BracketToolCommands.h"
#include "gui/bracket/ccBracketInfo.h"
#include "gui/resources/ResourcePictures.h"

namespace {
using BracketForm::Font;
using BracketForm::Kind;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QWidget *makeInfoPanel(QWidget *canvas) {
    return new ccBracketInfo(canvas);
}

// The fields in the order they are made (later ones lie above earlier ones).
// clang-format off
const BracketForm::Control kControls[] = {
    {"efName", Kind::TextField, nullptr, 483, 10, 150, 22, Font::System, 12},
    {"efEmail", Kind::TextField, nullptr, 483, 39, 150, 22, Font::System, 12},
    {"stFld2", Kind::Label, "E-mail", 381, 42, 97, 16, Font::System, 0, false, kRight},
    {"stFld1", Kind::Label, "Display Name", 373, 13, 105, 16, Font::System, 0, false, kRight},
    // not a setting key: the label's text
    {"stTiebreaker", Kind::Label, "Tiebreaker", 512, 411, 81, 16, Font::System, 0, false, Qt::AlignCenter, false},
    {"efTiebreaker", Kind::TextField, nullptr, 531, 430, 45, 18, Font::Arial, 10, false, {}, false},
    // Under the tiebreaker, between the inner rounds (bracket x 334 to 477,
    // y 478 to 529): the one free place wide and high enough for a status of
    // three lines that no layout puts a slot, a label or a field in. The header
    // beside the Results button has no such room in every layout.
    {"socket_status", Kind::Label, "Status", 484, 478, 144, 52, Font::Small, 0, false, Qt::AlignHCenter | Qt::AlignTop},
    {"socket_pb", Kind::ProgressBar, nullptr, 645, 43, 80, 12, Font::System, 0, false, {}, false},
    {"bbMoreInfo", Kind::BevelButton, "More Info...", 483, 68, 75, 22, Font::Small},
    {"bbUpdate", Kind::BevelButton, "Results", 645, 10, 80, 22, Font::Small},
    {"cbZiviRaz", Kind::CheckBox, "ZiviRaz", 568, 70, 65, 16, Font::Small, 10},
    // The paid flag of the entry shown, under the ZiviRaz box (Mark as Paid sets it).
    {"stPaid", Kind::Label, "Paid", 568, 86, 65, 12, Font::Small, 0, true, {}, false},
    // Moved under the scoreboard once the canvas is made (centreUploadUnder).
    {"bUploadResults", Kind::BevelButton, "Upload Results", 646, 68, 91, 22, Font::Small, 0, false, {}, false},
    {"ccInfo", Kind::Custom, nullptr, 381, 99, 344, 270, Font::System, 0, false, {}, false, &makeInfoPanel},
};
// clang-format on
} // namespace

BracketEntryFields::BracketEntryFields(QWidget *canvas, QObject *parent) : QObject(parent) {
    findControls(canvas);
    socketStatus_->setWordWrap(true);
    socketStatus_->setStyleSheet(QStringLiteral("color: #0000FF"));
    stPaid_->setStyleSheet(QStringLiteral("color: #007A00"));
    for (QLineEdit *field : {efName_, efEmail_})
        field->installEventFilter(this);
    connect(efName_, &QLineEdit::textChanged, this, &BracketEntryFields::efName_TextChange);
    connect(efEmail_, &QLineEdit::textChanged, this, &BracketEntryFields::efEmail_TextChange);
    connect(efTiebreaker_, &QLineEdit::textChanged, this, &BracketEntryFields::efTiebreaker_TextChange);
    connect(cbZiviRaz_, &QCheckBox::toggled, this, &BracketEntryFields::cbZiviRaz_Action);
    connect(bbMoreInfo_, &QPushButton::clicked, this, &BracketEntryFields::bbMoreInfo_Action);
    connect(bbUpdate_, &QPushButton::clicked, this, &BracketEntryFields::downloadRequested);
    connect(bUploadResults_, &QPushButton::clicked, this, &BracketEntryFields::bUploadResults_Action);
}

void BracketEntryFields::findControls(QWidget *canvas) {
    using BracketForm::take;
    const QHash<QString, QWidget *> made = BracketForm::build(canvas, kControls);
    efName_ = take<QLineEdit>(made, "efName");
    efEmail_ = take<QLineEdit>(made, "efEmail");
    stFld2_ = take<QLabel>(made, "stFld2");
    stFld1_ = take<QLabel>(made, "stFld1");
    stTiebreaker_ = take<QLabel>(made, "stTiebreaker");
    efTiebreaker_ = take<QLineEdit>(made, "efTiebreaker");
    socketStatus_ = take<QLabel>(made, "socket_status");
    socketPb_ = take<QProgressBar>(made, "socket_pb");
    bbMoreInfo_ = take<QPushButton>(made, "bbMoreInfo");
    bbUpdate_ = take<QPushButton>(made, "bbUpdate");
    cbZiviRaz_ = take<QCheckBox>(made, "cbZiviRaz");
    stPaid_ = take<QLabel>(made, "stPaid");
    bUploadResults_ = take<QPushButton>(made, "bUploadResults");
    ccInfo_ = take<ccBracketInfo>(made, "ccInfo");
}

void BracketEntryFields::Initialize(PoolDocument &doc, BracketEditorModel &model) {
    doc_ = &doc;
    model_ = &model;
    // The paid flag shows as soon as Mark as Paid changes it.
    connect(&doc, &PoolDocument::entryChanged, this, [this](int index) {
        if (index == model_->currentIndex())
            showPaidState();
    });
    connect(&doc, &PoolDocument::socketStatusChanged, this, [this](const QString &status, bool busy) {
        socketStatus_->setText(status);
        // A long server name may not fit the label: the whole text is its tooltip.
        socketStatus_->setToolTip(status);
        socketPb_->setVisible(busy);
    });
    const FileClass &fc = doc.store();
    stFld1_->setText(PoolSettings::entryFieldNames.get(fc, 0));
    stFld2_->setText(PoolSettings::entryFieldNames.get(fc, 1));
    if (QPixmap *download = Pictures::_x_download::download(); download && !download->isNull())
        bbUpdate_->setIcon(QIcon(*download));
    socketPb_->setRange(0, 0);
    bUploadResults_->setVisible(PoolSettings::updateTheResults.get(fc));
    const bool tiebreaker = doc.tiebreaker() == 1 || doc.tiebreaker() == 2;
    efTiebreaker_->setVisible(tiebreaker);
    stTiebreaker_->setVisible(tiebreaker);
    ccInfo_->Initialize(model);
}

// ---------------------------------------------------------------- the entry shown

void BracketEntryFields::showEntry(const EntryClass &entry, int index) {
    efName_->setText(entry.name);
    efEmail_->setText(entry.email);
    ccInfo_->SetInfoFields(&entry, true);
    cbZiviRaz_->setChecked(entry.ziviRaz);
    efTiebreaker_->setText(entry.tie);
    stPaid_->setVisible(index > 0 && entry.paid);
}

void BracketEntryFields::reset() {
    efTiebreaker_->clear();
    efName_->clear();
    efEmail_->clear();
    ccInfo_->ResetInfoFields();
    stPaid_->hide();
}

void BracketEntryFields::clearTiebreakerQuietly() {
    const QSignalBlocker block(efTiebreaker_);
    efTiebreaker_->clear();
}

void BracketEntryFields::showPaidState() {
    const int shown = model_->currentIndex();
    const EntryClass *entry = doc_->entry(shown);
    stPaid_->setVisible(shown > 0 && entry && entry->paid);
}

void BracketEntryFields::placeTiebreaker(const BracketLayout::LabelTops &tops) {
    stTiebreaker_->move(stTiebreaker_->x(), tops.tiebreaker);
    efTiebreaker_->move(efTiebreaker_->x(), tops.tiebreakerField);
}

void BracketEntryFields::centreUploadUnder(const QRect &scoreboard) {
    bUploadResults_->move(scoreboard.x() + (scoreboard.width() - bUploadResults_->width()) / 2,
                          scoreboard.y() + scoreboard.height() + 5);
}

void BracketEntryFields::clearStatus() {
    socketStatus_->clear();
    socketStatus_->setToolTip(QString());
}

// ---------------------------------------------------------------- edits

int BracketEntryFields::editedEntry() const {
    // Fields filled from an entry, or with no entry shown, write nowhere.
    if (!model_ || model_->entryIsLoading() || !model_->shownEntry())
        return -1;
    return model_->currentIndex();
}

void BracketEntryFields::efName_TextChange() {
    const int index = editedEntry();
    if (index < 0)
        return;
    // The row shows the new name as the document reports the change.
    doc_->SetEntryName(index, efName_->text());
}

void BracketEntryFields::efEmail_TextChange() {
    const int index = editedEntry();
    if (index >= 0)
        doc_->SetEntryEmail(index, efEmail_->text());
}

void BracketEntryFields::efTiebreaker_TextChange() {
    const int index = editedEntry();
    if (index >= 0)
        doc_->SetEntryTie(index, efTiebreaker_->text());
}

void BracketEntryFields::cbZiviRaz_Action() {
    if (!model_ || model_->entryIsLoading())
        return;
    emit ziviRazClicked(cbZiviRaz_->isChecked());
}

bool BracketEntryFields::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && (watched == efName_ || watched == efEmail_))
        emit fieldFocused(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void BracketEntryFields::bbMoreInfo_Action() {
    const bool show = bbMoreInfo_->text().compare(QStringLiteral("More Info..."), Qt::CaseInsensitive) == 0;
    ccInfo_->setVisible(show);
    bbMoreInfo_->setText(show ? QStringLiteral("Hide Fields") : QStringLiteral("More Info..."));
    // The upload button sits under the scoreboard, in the info panel's area:
    // it goes and comes back with the scoreboard.
    bUploadResults_->setVisible(!show && doc_ && PoolSettings::updateTheResults.get(doc_->store()));
    emit infoPanelToggled(show);
}

void BracketEntryFields::bUploadResults_Action() {
    // The upload asks its own question and shows the server's reply.
    if (!doc_ || !uploader_)
        return;
    if (!upload_) {
        upload_ = new ResultsUploadCommand(*doc_, *uploader_, doc_->prompter(),
                                           Keyrings::applicationKeyring(), bUploadResults_->window());
        upload_->setParent(this);
    }
    upload_->bUploadResults_Action();
}
