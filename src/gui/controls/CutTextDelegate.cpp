/*
 * Shows a list cell's whole text as its tooltip when the text is too wide for the cell. helpEvent
 * asks cutText, which measures each line of the text against the room the style gives it. When no
 * line is cut, or the model has a tooltip of its own, the plain delegate handles the event.
 */
#include "gui/controls/CutTextDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

QString CutTextDelegate::cutText(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    // Fills in the text, font and features the cell is drawn with.
    initStyleOption(&opt, index);
    if (!(opt.features & QStyleOptionViewItem::HasDisplay) || opt.text.isEmpty())
        return {};
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The room the style gives the text, less its margins on both sides.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // For example, a text area 100 pixels wide with a focus margin of 3 leaves 100 − 2 × 4 = 92
    // pixels.
    const int room = textRect.width() - 2 * margin;
    const QFontMetrics metrics(opt.font);
    // Each line is measured on its own; any one line wider than the room returns the whole text.
    for (const QString &line : opt.text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) > room)
            return opt.text;
    }
    return {};
}

bool CutTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid() ||
        !index.data(Qt::ToolTipRole).toString().isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = cutText(option, index);
    if (whole.isEmpty()) // what the list shows without it (its own tooltip, if any)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Passing the cell's rectangle hides the tooltip once the pointer leaves the cell.
    QToolTip::showText(event->globalPos(), whole, view->viewport(), view->visualRect(index));
    return true;
}
