/*
 * Helpers that build a toolbar's actions in order and look them up by position, separators
 * included.
 */
#include "gui/app/ToolbarItems.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

namespace ToolbarItems {

QAction *append(QToolBar *bar, const char *name, const char *caption, QPixmap *(*picture)()) {
    auto *item = new QAction(QString::fromLatin1(caption), bar);
    item->setObjectName(QString::fromLatin1(name));
    if (!picture) {
        item->setSeparator(true);
    } else {
        item->setEnabled(true);
        item->setToolTip(QString());
        // A picture accessor that returns null leaves the button without an icon.
        if (QPixmap *pic = picture())
            item->setIcon(QIcon(*pic));
    }
    bar->addAction(item);
    return item;
}

QAction *at(const QToolBar *bar, int position) {
    const QList<QAction *> items = bar->actions();
    // Out-of-range positions, negative ones too, give nullptr.
    return position >= 0 && position < items.size() ? items.at(position) : nullptr;
}

} // namespace ToolbarItems
