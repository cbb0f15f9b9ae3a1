#pragma once

#include "core/reports/DataSourceClass.h"

// A report table that writes a range of its rows as an HTML table: a heading
// row and one row element per table row, the totals row (when the range ends
// with it) following as a table of its own. Cell texts, headings and link
// addresses are escaped; an address that is neither http(s), mailto nor
// relative is left out and its text shown plain.
class HTMLDataSource : public DataSourceClass {
public:
    explicit HTMLDataSource(const ReportClass &report) : DataSourceClass(report) {}

    // The HTML of rows first to last (both included; -1 or beyond the end:
    // to the last row).
    QString CreateHTML(int first, int last);

    // The HTML width of each column in percent (0: left out), as the last
    // CreateHTML computed them.
    static QList<qint32> htmlColumnWidths(const QString &columnWidths, int columnCount);

    bool table_is_sortable = false;
    // The id of a sortable table; a second table on one page takes another.
    QString table_id = QStringLiteral("unique_1");
    // The window features of a link that opens in a window of its own (the
    // bracket links, "BracketLink Opens in new Window"); empty: plain links.
    QString link_window_features;

private:
    QString CheckForLink(int row, int column) const;
    QString CreateHeading(int lastColumn) const;
    QString CreateTotals(int row, int lastColumn) const;
    static QString AddCellTag(const QString &text, const QString &cssClass, int alignment, int width);
    static QString AddRowTag(const QString &cells, const QString &cssClass);

    QString css_celltag;
    QString css_evenrow = QStringLiteral("alternaterow");
    QString css_oddrow = QStringLiteral("tablerow");
    QString css_rowheading = QStringLiteral("tableheadings");
    QString css_totalsrow;
    QString table_attributes =
        QStringLiteral("width=100% border=0 cellpadding=3 cellspacing=0 align=\"center\"");
};
