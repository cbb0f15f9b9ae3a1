/*
 * Turns a range of the report table's rows into HTML. CreateHTML first turns the ColumnWidths
 * string into percentages in colWidths_, then writes an optional heading row, one row element per
 * table row and, when the range ends on the totals row, a second one-row table for it. Each cell
 * passes through CheckForLink, which escapes it and wraps it by kind, then through AddCellTag and
 * AddRowTag. A column whose width comes out 0 is left out of every row.
 */
#include "core/reports/HTMLDataSource.h"

#include <algorithm>
#include <cmath>

#include "core/platform/BackgroundTask.h"
#include "core/reports/HtmlText.h"
#include "core/store/Globals.h"

QList<qint32> HTMLDataSource::htmlColumnWidths(const QString &columnWidths, int columnCount) {
    QStringList entries = columnWidths.split(QLatin1Char(','));
    // A column without an entry is a relative column of one share.
    while (entries.size() < columnCount)
        entries.append(QStringLiteral("*"));
    QList<qint32> widths;
    widths.reserve(entries.size());
    QList<double> shares(entries.size(), 0);
    double sum = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &e = entries.at(i);
        const QString t = e.trimmed();
        // An entry with "*" or a blank entry is relative. It is marked -1 and keeps its share (the
        // number before "*", or 1) until the sum is known.
        if (e.contains(QLatin1Char('*')) || t.isEmpty()) {
            widths.append(-1);
            const QString rest = QString(e).remove(QLatin1Char('*')).trimmed();
            shares[i] = rest.isEmpty() ? 1 : Globals::Val(rest);
            sum += shares.at(i);
        } else if (!e.contains(QLatin1Char('%'))) {
            // "0" gives a hidden column. Plain numbers and percentages are rounded, and they add
            // to the same sum as the shares.
            widths.append(t == QLatin1String("0") ? 0 : qint32(std::lround(Globals::Val(t))));
            sum += widths.last();
        } else {
            widths.append(qint32(std::lround(Globals::Val(QString(e).remove(QLatin1Char('%')).trimmed()))));
            sum += widths.last();
        }
        BackgroundTask::yield();
    }
    // Relative columns split 100 by their share of the sum. For example, ",2*" with two columns
    // gives shares 1 and 2, a sum of 3, and widths 33 and 67. A sum of 0 makes them 0, so they are
    // left out.
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (widths.at(i) == -1)
            widths[i] = sum > 0 ? qint32(std::lround(shares.at(i) / sum * 100)) : 0;
    }
    return widths;
}

// Any alignment code other than 0 to 3 returns an empty string, so the cell drops out of its row.
// A width of -1 writes no width attribute. The text is not escaped here, only passed through
// ConvertCRtoBR.
QString HTMLDataSource::AddCellTag(const QString &text, const QString &cssClass, int alignment, int width) {
    QString out;
    switch (alignment) {
    case 0:
    case 1:
        out = QStringLiteral("<td");
        break;
    case 2:
        out = QStringLiteral("<td align=\"center\"");
        break;
    case 3:
        out = QStringLiteral("<td align=\"right\"");
        break;
    default:
        return QString();
    }
    if (width != -1)
        out += QStringLiteral(" width=\"") + QString::number(width) + QStringLiteral("%\"");
    if (!cssClass.isEmpty())
        out += QStringLiteral(" class=\"") + HtmlText::attribute(cssClass) + QLatin1Char('"');
    out += QLatin1Char('>') + Globals::ConvertCRtoBR(text) + QStringLiteral("</td>");
    return out;
}

QString HTMLDataSource::AddRowTag(const QString &cells, const QString &cssClass) {
    QString out = QStringLiteral("<tr");
    if (!cssClass.isEmpty())
        out += QStringLiteral(" class=\"") + HtmlText::attribute(cssClass) + QLatin1Char('"');
    return out + QLatin1Char('>') + cells + QStringLiteral("</tr>");
}

QString HTMLDataSource::CheckForLink(int row, int column) const {
    const ReportCell &cell = cellAt(row, column);
    const QString text = HtmlText::escape(cell.text);
    QString content;
    switch (cell.kind) {
    case ReportCell::Kind::Text:
        content = text;
        break;
    case ReportCell::Kind::Link: {
        // href returns empty for an address it rejects, and the cell then shows plain text. With
        // window features set, the target names a window after the row, and the onclick opens it
        // with those features and returns false to stop the plain navigation.
        const QString address = HtmlText::href(cell.target);
        if (address.isEmpty())
            content = text;
        else if (link_window_features.isEmpty())
            content = QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + text +
                      QStringLiteral("</a>");
        else
            content = QStringLiteral("<a href=\"") + address + QStringLiteral("\" target=\"window") +
                      QString::number(row) +
                      QStringLiteral("\" onclick=\"window.open(this.href,this.target,'") +
                      HtmlText::attribute(link_window_features) + QStringLiteral("');return false;\">") +
                      text + QStringLiteral("</a>");
        break;
    }
    case ReportCell::Kind::Correct:
        content = QStringLiteral("<span class=\"cor\">") + text + QStringLiteral("</span>");
        break;
    case ReportCell::Kind::Eliminated:
        content = QStringLiteral("<span class=\"inc\">") + text + QStringLiteral("</span>");
        break;
    case ReportCell::Kind::Image:
        content = cell.target + text; // markup the program made (the movement arrows)
        break;
    }
    if (cell.italic)
        content = QStringLiteral("<i>") + content + QStringLiteral("</i>");
    return content;
}

// Headings are centred only when there is no heading class. Only this row carries the percent
// widths, because body cells are written with -1.
QString HTMLDataSource::CreateHeading(int lastColumn) const {
    const int alignment = css_rowheading.isEmpty() ? 2 : 0;
    QString cells;
    for (int c = 0; c <= lastColumn; ++c) {
        const int w = colWidths_.value(c, 0);
        if (w != 0)
            cells += AddCellTag(HtmlText::escape(Heading.value(c)), QString(), alignment, w);
        BackgroundTask::yield();
    }
    return AddRowTag(cells, css_rowheading);
}

// The totals table repeats the widths on its own cells, since it does not share the main table's
// heading row.
QString HTMLDataSource::CreateTotals(int row, int lastColumn) const {
    QString cells;
    for (int c = 0; c <= lastColumn; ++c) {
        const int w = colWidths_.value(c, 0);
        if (w != 0)
            cells += AddCellTag(CheckForLink(row, c), css_celltag, ColumnAlignment.value(c), w);
        BackgroundTask::yield();
    }
    return QStringLiteral("<table ") + table_attributes + QLatin1Char('>') + AddRowTag(cells, css_totalsrow) +
           QStringLiteral("</table>");
}

QString HTMLDataSource::CreateHTML(int first, int last) {
    colWidths_ = htmlColumnWidths(ColumnWidths, ColumnCount());
    const int lastColumn = ColumnCount() - 1;
    if (last == -1 || last > ListCount() - 1)
        last = ListCount() - 1;
    // With an empty table, last becomes -1 and no body row is written.
    first = std::max(first, 0);

    QString body;
    if (HasHeading)
        body = CreateHeading(lastColumn);
    bool totals = false;
    for (int r = first; r <= last; ++r) {
        // The totals row is looked for only at the last row of the range. Anywhere else it is
        // written as an ordinary row.
        if (r == last && TotalsRow(r)) {
            totals = true;
            break;
        }
        QString cells;
        for (int c = 0; c <= lastColumn; ++c) {
            if (colWidths_.value(c, 0) != 0)
                cells += AddCellTag(CheckForLink(r, c), css_celltag, ColumnAlignment.value(c), -1);
        }
        // The class follows the table index, not the position in the range. Rows 0, 2 and 4 take
        // css_oddrow, so the first row of the table counts as odd.
        body += AddRowTag(cells, r % 2 == 0 ? css_oddrow : css_evenrow);
        BackgroundTask::yield();
    }
    // Only the main table gets the sortable class and table_id. The totals table stays outside it.
    QString attributes = table_attributes;
    if (table_is_sortable)
        attributes = QStringLiteral("class= sortable  id= ") + HtmlText::attribute(table_id) +
                     QLatin1Char(' ') + table_attributes;
    QString result =
        QStringLiteral("<table ") + attributes + QLatin1Char('>') + body + QStringLiteral("</table>");
    if (totals)
        result += CreateTotals(last, lastColumn);
    return result;
}
