/*
 * Adapts the Progress interface to a wProgressBar window. begin() replaces any open bar with a new
 * one, the setters forward to it and repaint at once, and end() closes and deletes it. The last
 * value and the cancel state are kept outside the bar, so value() and wasCanceled() still answer
 * after end().
 */
#include "gui/platform/QtProgress.h"

#include <QLabel>

#include "gui/platform/wProgressBar.h"

QtProgress::QtProgress(QWidget *window, bool cancellable) : window_(window), cancellable_(cancellable) {}

bool QtProgress::wasCanceled() const {
    return canceled_ || (bar_ && bar_->wasCanceled());
}

QtProgress::~QtProgress() {
    end();
}

void QtProgress::begin(const QString &label, int maximum, bool show) {
    // Any bar still open is closed first, so only one is ever open; its cancel is then forgotten
    // when canceled_ is reset below.
    end();
    bar_ = new wProgressBar(window_.data());
    bar_->setCancellable(cancellable_);
    value_ = 0;
    canceled_ = false;
    bar_->setMaximum(maximum);
    bar_->action()->setText(label);
    if (show) {
        bar_->show();
        bar_->raise();
        bar_->UpdateNow();
    }
}

void QtProgress::setLabel(const QString &label) {
    if (!bar_)
        return;
    bar_->action()->setText(label);
    bar_->UpdateNow();
}

void QtProgress::setMaximum(int maximum) {
    if (bar_)
        bar_->setMaximum(maximum);
}

void QtProgress::setValue(int value) {
    value_ = value;
    if (!bar_)
        return;
    bar_->setValue(value);
    bar_->UpdateNow();
}

void QtProgress::end() {
    if (!bar_)
        return;
    // The bar's cancel state is copied before it is deleted, so wasCanceled() keeps answering
    // true.
    canceled_ = canceled_ || bar_->wasCanceled();
    bar_->close();
    delete bar_;
    bar_ = nullptr;
}
