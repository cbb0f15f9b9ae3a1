#include "gui/mainwindow/dCloseWait.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Room between this window and a window it stands clear of.
constexpr int kGap = 8;
} // namespace

dCloseWait::dCloseWait(const QString &what, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dCloseWait"));
    setWindowTitle(QStringLiteral("Closing"));
    setWindowModality(Qt::WindowModal);

    stWhat_ = new QLabel(what, this);
    stWhat_->setObjectName(QStringLiteral("stWhat"));
    stWhat_->setTextFormat(Qt::PlainText);
    QFont bold = stWhat_->font();
    bold.setBold(true);
    stWhat_->setFont(bold);
    stWaiting_ = new QLabel(this);
    stWaiting_->setObjectName(QStringLiteral("stWaiting"));
    stWaiting_->setTextFormat(Qt::PlainText);
    stWaiting_->setWordWrap(true);
    stWaiting_->setMinimumWidth(300);
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("pbWaiting"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    bCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stWhat_);
    layout->addWidget(stWaiting_);
    layout->addWidget(bar);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

dCloseWait::~dCloseWait() {
    release();
}

void dCloseWait::setWaiting(const QString &text) {
    stWaiting_->setText(text);
}

void dCloseWait::keepInReach(QWidget *window) {
    if (!window || window == this || !window->isWindow())
        return;
    for (const QPointer<QWidget> &kept : std::as_const(inReach_))
        if (kept == window)
            return;
    inReach_.append(window);
    window->installEventFilter(this);
    if (isVisible()) {
        adopt(window);
        standClear();
    }
}

void dCloseWait::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    for (const QPointer<QWidget> &kept : std::as_const(inReach_))
        if (kept)
            adopt(kept);
    // Placed over the pool window by now: moved off what it keeps in reach.
    QTimer::singleShot(0, this, &dCloseWait::standClear);
}

void dCloseWait::hideEvent(QHideEvent *event) {
    release();
    QDialog::hideEvent(event);
}

bool dCloseWait::eventFilter(QObject *watched, QEvent *event) {
    // A window kept in reach shown (again) while this one is open: it is
    // adopted once its platform window exists, and this one moves off it
    // once it has its place.
    if (event->type() == QEvent::Show && isVisible())
        for (const QPointer<QWidget> &kept : std::as_const(inReach_))
            if (kept == watched) {
                adopt(kept);
                QTimer::singleShot(0, this, &dCloseWait::standClear);
            }
    return QDialog::eventFilter(watched, event);
}

// A window-modal window blocks every window of its parent's family except
// its own windows: made one of them, the window kept in reach takes clicks and
// keys while this one keeps the pool window blocked.
void dCloseWait::adopt(QWidget *window) {
    QWindow *mine = windowHandle();
    QWindow *theirs = window->windowHandle();
    if (mine && theirs && theirs->transientParent() != mine)
        theirs->setTransientParent(mine);
}

void dCloseWait::release() {
    QWindow *mine = windowHandle();
    for (const QPointer<QWidget> &kept : std::as_const(inReach_)) {
        if (!kept || !kept->windowHandle() || kept->windowHandle()->transientParent() != mine)
            continue;
        QWidget *owner = kept->parentWidget() ? kept->parentWidget()->window() : nullptr;
        kept->windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    }
}

void dCloseWait::standClear() {
    if (!isVisible())
        return;
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    const auto fits = [&area](const QRect &r) { return area.isEmpty() || area.contains(r); };
    QRect mine = frameGeometry();
    for (const QPointer<QWidget> &kept : std::as_const(inReach_)) {
        if (!kept || !kept->isVisible())
            continue;
        const QRect theirs = kept->frameGeometry();
        if (!mine.intersects(theirs))
            continue;
        // Below it, else above it, else beside it; failing all, below it.
        QRect below = mine;
        below.moveTop(theirs.bottom() + 1 + kGap);
        QRect above = mine;
        above.moveBottom(theirs.top() - 1 - kGap);
        QRect right = mine;
        right.moveLeft(theirs.right() + 1 + kGap);
        QRect left = mine;
        left.moveRight(theirs.left() - 1 - kGap);
        mine = below;
        for (const QRect &place : {below, above, right, left})
            if (fits(place)) {
                mine = place;
                break;
            }
    }
    if (mine.topLeft() != frameGeometry().topLeft())
        move(mine.topLeft());
}
