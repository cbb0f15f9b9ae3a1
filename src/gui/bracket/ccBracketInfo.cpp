#include "gui/bracket/ccBracketInfo.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "core/bracket/BracketEditorModel.h"
#include "core/mainwindow/PoolDocument.h"
#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"

namespace {
const int kTops[5] = {15, 63, 112, 161, 210};
const int kLabelTops[5] = {15, 60, 111, 156, 209};
} // namespace

ccBracketInfo::ccBracketInfo(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccInfo"));
    resize(344, 270);
    QFont small = font();
    small.setPointSize(qMax(8, small.pointSize() - 2));
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QStringLiteral("Info-%1").arg(i + 1), this);
        label->setObjectName(QStringLiteral("stInfo%1").arg(i));
        label->setGeometry(8, kLabelTops[i], 110, 20);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setFont(small);
        labels_.append(label);
        auto *field = new QPlainTextEdit(this);
        field->setObjectName(QStringLiteral("info%1").arg(i));
        field->setGeometry(124, kTops[i], 200, 40);
        field->setFont(small);
        field->setTabChangesFocus(true);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(field, &QPlainTextEdit::textChanged, this, [this, i] { info_TextChange(i); });
        fields_.append(field);
    }
    hide();
}

void ccBracketInfo::Initialize(BracketEditorModel &model) {
    model_ = &model;
    UpdateAttributes();
}

void ccBracketInfo::UpdateAttributes() {
    if (!model_)
        return;
    const FileClass &fc = model_->document().store();
    const int left = fields_.at(0)->x();
    int top = fields_.at(0)->y();
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 2);
        const bool multi = fc.GetBoolean(QStringLiteral("Entry Field Mult Lines ") + n, false);
        QPlainTextEdit *field = fields_.at(i);
        field->setGeometry(left, top, 200, multi ? 50 : 20);
        QLabel *label = labels_.at(i);
        label->setGeometry(left - 10 - label->width(), top, label->width(), 20);
        label->setText(fc.GetString(QStringLiteral("Entry Field Name ") + n, QString()));
        BackgroundTask::yield();
        top += field->height() + 10;
    }
    resize(width(), top + 10);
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
