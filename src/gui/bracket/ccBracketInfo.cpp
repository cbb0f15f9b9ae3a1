#include "gui/bracket/ccBracketInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "core/bracket/BracketEditorModel.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolDocument.h"

namespace {
// The panel's design width: a 110-pixel label column and 200-pixel fields.
constexpr int kDesignWidth = 344;
} // namespace

ccBracketInfo::ccBracketInfo(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccInfo"));
    QFont small = font();
    small.setPointSize(qMax(8, small.pointSize() - 2));
    // Label and field side by side, one row per field, 10 apart.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 15, 20, 20);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    // The label column is 110 wide, wider when a field name needs it.
    grid->setColumnMinimumWidth(0, 110);
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QStringLiteral("Info-%1").arg(i + 1), this);
        label->setObjectName(QStringLiteral("stInfo%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The field names are the pool's own text: never markup.
        label->setTextFormat(Qt::PlainText);
        label->setFont(small);
        labels_.append(label);
        auto *field = new QPlainTextEdit(this);
        field->setObjectName(QStringLiteral("info%1").arg(i));
        field->setMinimumWidth(200);
        field->setFixedHeight(20);
        field->setFont(small);
        field->setTabChangesFocus(true);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(field, &QPlainTextEdit::textChanged, this, [this, i] { info_TextChange(i); });
        fields_.append(field);
        grid->addWidget(label, i, 0, Qt::AlignTop);
        grid->addWidget(field, i, 1, Qt::AlignTop);
    }
    fitToFields();
    hide();
}

void ccBracketInfo::fitToFields() {
    // The panel lies on the bracket canvas at a fixed place: it takes the size
    // its rows need, never narrower than its design.
    const QSize needed = layout()->minimumSize();
    resize(qMax(kDesignWidth, needed.width()), needed.height());
    // Laid out at once, also while hidden: the page measures what the panel covers.
    layout()->setGeometry(rect());
}

void ccBracketInfo::Initialize(BracketEditorModel &model) {
    model_ = &model;
    UpdateAttributes();
}

void ccBracketInfo::UpdateAttributes() {
    if (model_) {
        const FileClass &fc = model_->document().store();
        for (int i = 0; i < 5; ++i) {
            const bool multi = PoolSettings::entryFieldsMultLines.get(fc, i + 2);
            fields_.at(i)->setFixedHeight(multi ? 50 : 20);
            labels_.at(i)->setText(PoolSettings::entryFieldNames.get(fc, i + 2));
            BackgroundTask::yield();
        }
    }
    fitToFields();
}

void ccBracketInfo::SetInfoFields(const EntryClass *entry, bool displayOnly) {
    loading_ = displayOnly;
    for (int i = 0; i < 5; ++i) {
        const QString text = entry ? entry->info.value(i) : QString();
        if (fields_.at(i)->toPlainText() != text)
            fields_.at(i)->setPlainText(text);
        BackgroundTask::yield();
    }
    loading_ = false;
}

void ccBracketInfo::ResetInfoFields() {
    SetInfoFields(nullptr, true);
}

void ccBracketInfo::info_TextChange(int i) {
    if (loading_ || !model_)
        return;
    if (!model_->shownEntry())
        return;
    model_->document().SetEntryInfo(model_->currentIndex(), i, fields_.at(i)->toPlainText());
}

void ccBracketInfo::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRoundedRect(QRectF(2, 2, width() - 5, height() - 4), 8, 8);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 5, height() - 4), 8, 8);
}
