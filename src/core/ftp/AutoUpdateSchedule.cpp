/*
 * Turns the automatic-update window's three texts into timer delays. timeOnDate and
 * intervalMinutes parse the texts, and plan checks start, interval and stop in that order,
 * returning the first failure's message, then derives the delays in milliseconds from now.
 */
#include "core/ftp/AutoUpdateSchedule.h"

#include <QRegularExpression>

namespace AutoUpdateSchedule {

std::optional<int> intervalMinutes(const QString &text) {
    // Only up to six leading digits are read, so "90 minutes" gives 90 and "1234567" gives 123456;
    // "-5" gives nothing.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,6})"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<QDateTime> timeOnDate(const QDate &date, const QString &text) {
    // "9:05" matches with its seconds taken as 0.
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // QTime allows hours 0 to 23 only, so "24:00" is taken here as the next day's midnight.
    if (h == 24 && min == 0 && s == 0)
        return QDateTime(date.addDays(1), QTime(0, 0));
    const QTime t(h, min, s);
    // Texts like "25:00" or "12:60" match the pattern but give nothing.
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(date, t);
}

bool plan(const QString &startText, const QString &intervalText, const QString &stopText,
          const QDateTime &now, Plan &out, QString &error) {
    // The start is taken on today's date even if it has already passed.
    const std::optional<QDateTime> start = timeOnDate(now.date(), startText);
    if (!start) {
        error =
            QStringLiteral("The start time \"%1\" is not a time of day (such as 09:00:00).").arg(startText);
        return false;
    }
    const std::optional<int> minutes = intervalMinutes(intervalText);
    if (!minutes || *minutes < kMinimumIntervalMinutes) {
        error =
            QStringLiteral("The update interval must be at least %1 minutes.").arg(kMinimumIntervalMinutes);
        return false;
    }
    // The stop time is taken on the day of the start.
    const std::optional<QDateTime> stop = timeOnDate(start->date(), stopText);
    if (!stop) {
        error = QStringLiteral("The stop time \"%1\" is not a time of day (such as 17:00:00).").arg(stopText);
        return false;
    }
    // Equal times make one run (the stop ends the schedule after it).
    if (*stop < *start) {
        error = QStringLiteral("The stop time must not be earlier than the start time.");
        return false;
    }
    // 90 minutes gives 5 400 000 ms.
    out.periodMs = qint64(*minutes) * 60 * 1000;
    // A start already past gives a negative secsTo, clamped to 1 s; with now 10:00 and start 10:30
    // the delay is 1 800 000 ms.
    out.startDelayMs = qMax<qint64>(1, now.secsTo(*start)) * 1000;
    out.stopDelayMs = qMax<qint64>(10, now.secsTo(*stop)) * 1000;
    out.oneRun = *stop == *start;
    return true;
}

} // namespace AutoUpdateSchedule
