#include "gui/platform/QtProgress.h"

#include <QProgressDialog>

namespace {
constexpr int kWidth = 352;
constexpr int kHeight = 77;
} // namespace

QtProgress::QtProgress(QWidget *window) : window_(window) {}

QtProgress::~QtProgress() {
    end();
}

void QtProgress::begin(const QString &label, int maximum, bool show) {
    end();
    QWidget *parent = window_ ? window_->window() : nullptr;
    dialog_ = new QProgressDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint);
    dialog_->setObjectName(QStringLiteral("wProgressBar"));
    dialog_->setCancelButton(nullptr);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(0);
    dialog_->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog_->setFixedSize(kWidth, kHeight);
    if (parent) {
        const QRect p = parent->geometry();
        dialog_->move(p.left() + (p.width() - kWidth) / 2, dialog_->y());
    }
    value_ = 0;
    setMaximum(maximum);
    dialog_->setLabelText(label);
    dialog_->setValue(0);
    if (show) {
        dialog_->show();
        dialog_->raise();
    }
}

void QtProgress::setLabel(const QString &label) {
    if (dialog_)
        dialog_->setLabelText(label);
}

void QtProgress::setMaximum(int maximum) {
    maximum_ = qMax(0, maximum);
    if (dialog_)
        dialog_->setRange(0, maximum_);
}

void QtProgress::setValue(int value) {
    value_ = value;
    // A value past the maximum shows a full bar.
    if (dialog_)
        dialog_->setValue(qBound(0, value, maximum_));
}

bool QtProgress::wasCanceled() const {
    return dialog_ && dialog_->wasCanceled();
}

void QtProgress::end() {
    if (!dialog_)
        return;
    dialog_->close();
    delete dialog_;
    dialog_ = nullptr;
}
