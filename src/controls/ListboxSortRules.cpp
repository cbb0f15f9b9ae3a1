/*
 * Orders listbox rows, each a list of cell strings, by one column. Columns typed as number or date
 * compare by parsed keys, with an optional tie-break column; other columns compare as
 * case-insensitive text. In the Report family, totals rows and rows with the placeholder in the
 * sort column sink below all others in either direction. sortedOrder returns the new order as row
 * indices from a stable sort, so equal rows keep their input order.
 */
#include "controls/ListboxSortRules.h"

#include "controls/Int32Conversion.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/BackgroundTask.h"

namespace ListboxSortRules {

// Reads a number at the start of text: spaces and tabs, a sign, ASCII digits with an optional
// fraction, and an exponent only when it has digits. "  -12.5e3kg" gives -12500, "7e" gives 7,
// ".5" gives 0.5, and text with no digits gives 0.
double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    int end = i;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        int expDigits = 0;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0.0;
}

// Returns seconds since the epoch for the first format that parses the trimmed text; the parsed
// wall time is labelled UTC, not converted. A date-only match counts as midnight UTC, and
// "3/4/2014" is read month first. Text that no format takes is tried as ISO 8601 last, keeping any
// offset it states.
std::optional<double> dateSeconds(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const char *const kFormats[] = {
        "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm",
        "M/d/yyyy",            "M/d/yy",           "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
        "yyyy-MM-dd",          "MMM d, yyyy",      "MMMM d, yyyy",     "d MMM yyyy",
    };
    const QLocale c = QLocale::c();
    for (const char *format : kFormats) {
        QDateTime dt = c.toDateTime(t, QLatin1String(format));
        if (!dt.isValid()) {
            const QDate d = c.toDate(t, QLatin1String(format));
            if (d.isValid())
                dt = d.startOfDay(QTimeZone::utc());
        }
        if (dt.isValid()) {
            dt.setTimeZone(QTimeZone::utc());
            return double(dt.toSecsSinceEpoch());
        }
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return double(iso.toSecsSinceEpoch());
    return std::nullopt;
}

// Both keys pass through float, so dates near 1,400,000,000 seconds round to multiples of 128, and
// times less than 128 seconds apart can tie and fall to the tie column. An unreadable date gives
// minus infinity, which sorts below every real date.
double primaryKey(int code, const QString &text)
{
    if (code == kNumberColumn)
        return double(float(leadingNumber(text)));
    const std::optional<double> seconds = dateSeconds(text);
    if (!seconds)
        return -std::numeric_limits<double>::infinity();
    return double(float(*seconds));
}


// The tie key follows the tie column's own type: numbers and dates go through clampToInt32, an
// unreadable date gets the lowest qint32, and any other type gets 0, so text tie columns never
// separate rows here.
qint32 tieKey(int code, const QString &text)
{
    if (code == kNumberColumn)
        return clampToInt32(leadingNumber(text));
    if (code == kDateColumn) {
        const std::optional<double> seconds = dateSeconds(text);
        return seconds ? clampToInt32(*seconds) : std::numeric_limits<qint32>::min();
    }
    return 0;
}

int compareText(const QString &a, const QString &b)
{
    const int r = QString::compare(a, b, Qt::CaseInsensitive);
    return (r > 0) - (r < 0);
}

bool isTotalsRow(const QStringList &cells)
{
    const QString marker = QLatin1String(kTotalsMarker);
    for (const QString &cell : cells) {
        BackgroundTask::yield();
        if (compareText(cell, marker) == 0)
            return true;
    }
    return false;
}

bool isPlaceholder(const QString &cell)
{
    return cell == QLatin1String(kPlaceholder);
}

static QString cellOf(const QStringList &row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

// Returns nothing when the column is untyped or outside colType, and the caller then falls back to
// text. The tie result is not reversed on its own: rowBefore flips the whole result for a
// descending sort.
std::optional<int> compareTyped(const QStringList &a, const QStringList &b, int column,
                                const SortSettings &settings)
{
    if (column < 0 || column >= settings.colType.size())
        return std::nullopt;
    const int code = settings.colType.at(column);
    if (code != kNumberColumn && code != kDateColumn)
        return std::nullopt;
    const double ka = primaryKey(code, cellOf(a, column));
    const double kb = primaryKey(code, cellOf(b, column));
    if (ka > kb)
        return 1;
    if (ka < kb)
        return -1;
    // A missing or out-of-range tie column leaves the rows equal.
    const int tie = column < settings.tieBreaker.size() ? settings.tieBreaker.at(column) : -1;
    if (tie < 0 || tie >= settings.colType.size())
        return 0;
    if (settings.family == Family::Report)
        return compareText(cellOf(a, tie), cellOf(b, tie));
    const int tieCode = settings.colType.at(tie);
    const qint32 ta = tieKey(tieCode, cellOf(a, tie));
    const qint32 tb = tieKey(tieCode, cellOf(b, tie));
    return (ta > tb) - (ta < tb);
}

// Gives 0 for ordinary rows, 1 for a placeholder in the sort column and 2 for a totals row; totals
// win when both hold. Other families have no bottom rows.
int bottomGroup(const QStringList &row, int column, const SortSettings &settings)
{
    if (settings.family != Family::Report)
        return 0;
    if (isTotalsRow(row))
        return 2;
    if (isPlaceholder(cellOf(row, column)))
        return 1;
    return 0;
}

bool rowBefore(const QStringList &a, const QStringList &b, int column, bool ascending,
               const SortSettings &settings)
{
    const int ga = bottomGroup(a, column, settings);
    const int gb = bottomGroup(b, column, settings);
    // Groups compare the same way in both directions, so special rows stay at the bottom of a
    // descending sort too.
    if (ga != gb)
        return ga < gb;
    if (ga != 0)
        return false; // special rows keep their order among themselves
    const std::optional<int> typed = compareTyped(a, b, column, settings);
    const int r = typed ? *typed : compareText(cellOf(a, column), cellOf(b, column));
    return ascending ? r < 0 : r > 0;
}

// order[k] is the index of the row shown k-th. In the Report family, with rows 0 and 2 holding 10
// and 2 in an ascending number column and row 1 a totals row, the result is 2, 0, 1.
QList<int> sortedOrder(const QList<QStringList> &rows, int column, bool ascending,
                       const SortSettings &settings)
{
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The groups are worked out once per row, not once per comparison.
    QList<int> group(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        group[i] = bottomGroup(rows.at(i), column, settings);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        if (group.at(x) != group.at(y))
            return group.at(x) < group.at(y);
        if (group.at(x) != 0)
            return false;
        return rowBefore(rows.at(x), rows.at(y), column, ascending, settings);
    });
    return order;
}

} // namespace ListboxSortRules
