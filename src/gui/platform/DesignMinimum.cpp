/*
 * Keeps a window's minimum size at the larger of its design size and what its layout needs. A
 * keeper object is parented to the window, so it is deleted with it. It watches the window's
 * events and applies the minimum again on each layout request, show, font change or style change.
 */
#include "gui/platform/DesignMinimum.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

class DesignMinimumKeeper : public QObject {
public:
    DesignMinimumKeeper(QWidget *window, QSize design) : QObject(window), window_(window), design_(design) {
        window->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == window_ &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
             event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            apply();
        // The filter only watches; every event is passed on unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        QLayout *layout = window_->layout();
        // Example: a design of 400x300 and a layout needing 420x250 give 420x300. With no layout,
        // the design size alone is the minimum.
        const QSize needed = layout ? layout->totalMinimumSize().expandedTo(design_) : design_;
        if (window_->minimumSize() != needed)
            window_->setMinimumSize(needed);
        // Grows only the short dimension: a 300x500 window under a 420x300 minimum becomes
        // 420x500.
        if (window_->width() < needed.width() || window_->height() < needed.height())
            window_->resize(window_->size().expandedTo(needed));
    }

    QWidget *window_;
    QSize design_;
};

} // namespace

void keepDesignMinimum(QWidget *window, QSize design) {
    if (window)
        new DesignMinimumKeeper(window, design);
}
