/*
 * Orders list box rows by one column. Number and date columns compare by parsed keys rounded to
 * single precision, with an optional tie-breaker column; every other column compares by
 * case-insensitive text. In the report family, the totals row and rows whose sort cell holds the
 * placeholder sink to the bottom in either direction. rowBefore compares two rows directly and
 * reparses their cells on each call. sortedOrder parses each row once into a RowKey and
 * stable-sorts the indexes by the same rules, so the caller reorders its rows by the returned
 * list.
 */
#include "core/controls/ListboxSortRules.h"

#include "core/controls/Int32Conversion.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/platform/BackgroundTask.h"

namespace ListboxSortRules {

// Scans an optional sign, then ASCII digits with at most one point, then an exponent only when it
// has digits, and converts that span. E.g. "  -12.5e3kg" gives -12500, "e5" gives 0, and "7e"
// converts just "7".
double leadingNumber(const QString &text) {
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
    // A sign or a point with no digit, such as "+" or "-.", is not a number.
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

namespace {

// The numeric forms cells use: 3/15/2014, 3/15/2014 8:05 PM, 2014-03-15 20:05:00.
std::optional<double> numericDateSeconds(const QString &t) {
    static const QRegularExpression us(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/"
                       "(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QString meridiem;
    // The US form is tried first. A two-digit year is taken as 19xx, so 3/15/14 is read as 1914.
    if (const QRegularExpressionMatch m = us.match(t); m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += 1900;
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        second = m.captured(6).toInt();
        meridiem = m.captured(7).toUpper();
    } else if (const QRegularExpressionMatch m = iso.match(t); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        second = m.captured(6).toInt();
    } else {
        return std::nullopt;
    }
    if (!meridiem.isEmpty()) {
        // A meridiem only goes with a 12-hour clock, so an hour of 0 or 13 together with AM or PM
        // is not a date.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM becomes hour 0 and 12 PM stays 12; e.g. 8 PM gives 8 % 12 + 12 = 20.
        hour = hour % 12 + (meridiem == QLatin1String("PM") ? 12 : 0);
    }
    // QDate and QTime reject out-of-range parts, such as month 13 or 25:00, that the patterns
    // alone let through.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return double(QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch());
}

} // namespace

std::optional<double> dateSeconds(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const std::optional<double> numeric = numericDateSeconds(t))
        return numeric;
    // A text that starts with neither a letter nor a digit cannot match any named-month format, so
    // the four parse attempts are skipped.
    if (!t.at(0).isLetter() && !t.at(0).isDigit())
        return std::nullopt;
    // Dates with month names: March 15, 2014; Mar 15, 2014; 15 Mar 2014.
    static const char *const kFormats[] = {"MMM d, yyyy", "MMMM d, yyyy", "d MMM yyyy", "d MMMM yyyy"};
    // The C locale fixes the month names to English whatever the user's locale, e.g. "Mar 15,
    // 2014" or "15 March 2014".
    const QLocale c = QLocale::c();
    for (const char *format : kFormats) {
        const QDate d = c.toDate(t, QLatin1String(format));
        if (d.isValid())
            return double(d.startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    }
    return std::nullopt;
}

double primaryKey(int code, const QString &text) {
    if (code == kNumberColumn)
        return double(float(leadingNumber(text)));
    const std::optional<double> seconds = dateSeconds(text);
    // Minus infinity puts every non-date text below all dates, and makes all non-dates equal to
    // each other.
    if (!seconds)
        return -std::numeric_limits<double>::infinity();
    return double(float(*seconds));
}

qint32 tieKey(int code, const QString &text) {
    if (code == kNumberColumn)
        return clampToInt32(leadingNumber(text));
    if (code == kDateColumn) {
        const std::optional<double> seconds = dateSeconds(text);
        return seconds ? clampToInt32(*seconds) : std::numeric_limits<qint32>::min();
    }
    // A tie column that is neither number nor date gives 0 for every row, so in the typed family
    // such ties stay equal.
    return 0;
}

int compareText(const QString &a, const QString &b) {
    const int r = QString::compare(a, b, Qt::CaseInsensitive);
    return (r > 0) - (r < 0);
}

bool isTotalsRow(const QStringList &cells) {
    const QString marker = QLatin1String(kTotalsMarker);
    // Any cell, not only the sort column, can mark a row as the totals row, and the match ignores
    // case.
    for (const QString &cell : cells) {
        BackgroundTask::yield();
        if (compareText(cell, marker) == 0)
            return true;
    }
    return false;
}

bool isPlaceholder(const QString &cell) {
    return cell == QLatin1String(kPlaceholder);
}

static QString cellOf(const QStringList &row, int column) {
    // An out-of-range column reads as an empty cell, so a short row sorts as if that cell were
    // blank.
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

std::optional<int> compareTyped(const QStringList &a, const QStringList &b, int column,
                                const SortSettings &settings) {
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
    // The rows stay equal when the column has no tieBreaker entry, or when its entry names a
    // column outside colType.
    const int tie = column < settings.tieBreaker.size() ? settings.tieBreaker.at(column) : -1;
    if (tie < 0 || tie >= settings.colType.size())
        return 0;
    // The report family compares the tie column's text whatever that column's type.
    if (settings.family == Family::Report)
        return compareText(cellOf(a, tie), cellOf(b, tie));
    const int tieCode = settings.colType.at(tie);
    const qint32 ta = tieKey(tieCode, cellOf(a, tie));
    const qint32 tb = tieKey(tieCode, cellOf(b, tie));
    return (ta > tb) - (ta < tb);
}

int bottomGroup(const QStringList &row, int column, const SortSettings &settings) {
    if (settings.family != Family::Report)
        return 0;
    if (isTotalsRow(row))
        return 2;
    if (isPlaceholder(cellOf(row, column)))
        return 1;
    return 0;
}

bool rowBefore(const QStringList &a, const QStringList &b, int column, bool ascending,
               const SortSettings &settings) {
    // Groups are compared before the direction is applied, so the totals row stays last in both
    // ascending and descending sorts.
    const int ga = bottomGroup(a, column, settings);
    const int gb = bottomGroup(b, column, settings);
    if (ga != gb)
        return ga < gb;
    if (ga != 0)
        return false; // special rows keep their order among themselves
    const std::optional<int> typed = compareTyped(a, b, column, settings);
    const int r = typed ? *typed : compareText(cellOf(a, column), cellOf(b, column));
    // The direction flips the comparison of r, not the final answer, so equal rows give false both
    // ways and the ordering stays strict weak.
    return ascending ? r < 0 : r > 0;
}

namespace {

// What the comparison reads of one row, worked out once per sort rather than
// once per comparison (a date cell takes a parse).
struct RowKey {
    // The row's bottomGroup, worked out once.
    int group = 0;
    bool typed = false;
    // primaryKey of the sort cell, filled only for typed columns.
    double primary = 0;
    // Only one of tieNumber and tieText is filled, chosen by the family, and only when a
    // tie-breaker exists.
    qint32 tieNumber = 0;
    QString tieText;
    // The sort cell's text, filled only for untyped columns.
    QString text;
};

// The same order as rowBefore, over precomputed keys.
int compareKeys(const RowKey &a, const RowKey &b, Family family, bool hasTie) {
    // All keys in one sort share the same typed flag, so reading a's flag alone is enough.
    if (!a.typed)
        return compareText(a.text, b.text);
    if (a.primary > b.primary)
        return 1;
    if (a.primary < b.primary)
        return -1;
    if (!hasTie)
        return 0;
    if (family == Family::Report)
        return compareText(a.tieText, b.tieText);
    return (a.tieNumber > b.tieNumber) - (a.tieNumber < b.tieNumber);
}

} // namespace

QList<int> sortedOrder(const QList<QStringList> &rows, int column, bool ascending,
                       const SortSettings &settings) {
    // These mirror compareTyped's checks: a column with no colType entry gets code 0 and falls to
    // the text order.
    const int code = column >= 0 && column < settings.colType.size() ? settings.colType.at(column) : 0;
    const bool typed = code == kNumberColumn || code == kDateColumn;
    const int tie = column >= 0 && column < settings.tieBreaker.size() ? settings.tieBreaker.at(column) : -1;
    const bool hasTie = tie >= 0 && tie < settings.colType.size();
    const int tieCode = hasTie ? settings.colType.at(tie) : 0;

    // Keys are computed once per row, so each date cell is parsed once instead of on every
    // comparison.
    QList<RowKey> keys(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        RowKey &k = keys[i];
        k.group = bottomGroup(row, column, settings);
        k.typed = typed;
        if (!typed) {
            k.text = cellOf(row, column);
        } else {
            k.primary = primaryKey(code, cellOf(row, column));
            if (hasTie && settings.family == Family::Report)
                k.tieText = cellOf(row, tie);
            else if (hasTie)
                k.tieNumber = tieKey(tieCode, cellOf(row, tie));
        }
    }

    QList<int> order(rows.size());
    // Indexes are sorted instead of rows, so the caller's rows stay untouched; e.g. rows B, A, C
    // sorted ascending by text give 1, 0, 2.
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps equal rows, and special rows within one group, in their original order;
    // the comparator's false for special rows depends on this.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const RowKey &a = keys.at(x);
        const RowKey &b = keys.at(y);
        if (a.group != b.group)
            return a.group < b.group;
        if (a.group != 0)
            return false; // special rows keep their order among themselves
        const int r = compareKeys(a, b, settings.family, hasTie);
        return ascending ? r < 0 : r > 0;
    });
    return order;
}

} // namespace ListboxSortRules
