/*
 * Draws each cell with the base delegate's options, adding italics when the model's data under
 * ItalicRole is true.
 */
#include "gui/reports/ReportCellDelegate.h"

#include "core/reports/ReportTableModel.h"

void ReportCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(ReportTableModel::ItalicRole).toBool())
        option->font.setItalic(true);
}
