#include "core/reports/ReportCell.h"

#include <QStringList>

namespace {
// Splits text at marker when it occurs exactly once.
bool splitOnce(const QString &text, QLatin1String marker, QString &before, QString &after) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0 || text.indexOf(marker, at + marker.size()) >= 0)
        return false;
    before = text.left(at);
    after = text.mid(at + marker.size());
    return true;
}
} // namespace

ReportCell ReportCell::fromMarkup(const QString &raw) {
    ReportCell cell;
    cell.text = raw;
    QString before;
    QString after;
    if (splitOnce(raw, QLatin1String("#lnk#"), before, after)) {
        cell.kind = Kind::Link;
        cell.target = after;
        cell.text = before;
    } else if (splitOnce(raw, QLatin1String("#correct#"), before, after)) {
        cell.kind = Kind::Correct;
        cell.text = before;
    } else if (splitOnce(raw, QLatin1String("#strikethru#"), before, after)) {
        cell.kind = Kind::Eliminated;
        cell.text = before;
    } else if (splitOnce(raw, QLatin1String("#image#"), before, after)) {
        cell.kind = Kind::Image;
        cell.target = after;
        cell.text = before;
    }
    // The italic marker is looked for in what is left of the text, so it only
    // counts where it stands before the other marker.
    if (splitOnce(cell.text, QLatin1String("#cellitalic#"), before, after)) {
        cell.italic = true;
        cell.text = before;
    }
    return cell;
}

namespace ReportRowsText {
ReportRows fromPlainLines(const QStringList &lines) {
    ReportRows rows;
    rows.reserve(lines.size());
    for (const QString &line : lines) {
        ReportRow row;
        const QStringList parts = line.split(QLatin1Char('\t'));
        row.reserve(parts.size());
        for (const QString &part : parts)
            row.append(ReportCell::plain(part));
        rows.append(row);
    }
    return rows;
}
} // namespace ReportRowsText
