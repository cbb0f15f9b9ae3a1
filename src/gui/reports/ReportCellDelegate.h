#pragma once

#include "gui/controls/CutTextDelegate.h"

// Draws the cells of a report table as the report's web pages and printouts
// show them: a cell the table marks italic (The Results' key row, a bogus
// entry) in italics; a cell cut to fit its column has its whole text as tooltip.
class ReportCellDelegate : public CutTextDelegate {
    Q_OBJECT
public:
    using CutTextDelegate::CutTextDelegate;

    // The options a cell is drawn with (public so the look can be read back).
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
