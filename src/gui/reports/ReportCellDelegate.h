#pragma once

#include <QStyledItemDelegate>

// Draws the cells of a report table as the report's web pages and printouts
// show them: a cell the table marks italic (The Results' key row, a bogus
// entry) in italics.
class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The options a cell is drawn with (public so the look can be read back).
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
