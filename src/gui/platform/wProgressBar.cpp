#include "gui/platform/wProgressBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 352;
constexpr int kHeight = 77;
} // namespace

wProgressBar::wProgressBar(QWidget *parent)
    : QWidget(parent ? parent->window() : nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("wProgressBar"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString());

    action_ = new QLabel(QStringLiteral("Saving..."), this);
    action_->setObjectName(QStringLiteral("action"));
    action_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->addWidget(action_);
    layout->addWidget(bar_);
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    setMaximum(0); // busy until the caller sets a maximum

    if (QWidget *over = parentWidget()) {
        const QRect p = over->frameGeometry();
        // The halves are taken in whole pixels: half of 352 is 176.
        const int left = p.left() + p.width() / 2 - kWidth / 2;
        const int top = p.top() + (p.height() - kHeight) / 3;
        move(left, top);
    }
}

void wProgressBar::setMaximum(int maximum) {
    maximum_ = qMax(0, maximum);
    bar_->setRange(0, maximum_);
    showValue();
}

void wProgressBar::setValue(int value) {
    value_ = value;
    showValue();
}

void wProgressBar::showValue() {
    if (maximum_ > 0)
        bar_->setValue(qBound(0, value_, maximum_));
}

void wProgressBar::UpdateNow() {
    if (!isVisible())
        return;
    repaint();
    // The work keeps the GUI thread: let the window system draw the window,
    // taking no input that could start other work meanwhile. A cancellable
    // window is application-modal, so the only input it lets through is its own.
    QCoreApplication::processEvents(cancel_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void wProgressBar::setCancellable(bool cancellable) {
    if (!cancellable || cancel_)
        return;
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("bCancel"));
    static_cast<QVBoxLayout *>(layout())->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        canceled_ = true;
        cancel_->setEnabled(false);
    });
    resize(width(), qMax(height(), sizeHint().height()));
    setWindowModality(Qt::ApplicationModal);
}
