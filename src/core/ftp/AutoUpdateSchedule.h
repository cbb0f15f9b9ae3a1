#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The arithmetic of the automatic updates' schedule: the start and stop
// times of day and the interval as the automatic-update window gives them.
namespace AutoUpdateSchedule {

inline constexpr int kMinimumIntervalMinutes = 15;

// The number of minutes the interval text begins with ("90 minutes" gives
// 90); nothing when it begins with no number.
std::optional<int> intervalMinutes(const QString &text);

// The moment of a time of day ("HH:MM:SS" or "HH:MM") on date; "24:00:00"
// is midnight at the end of that day. Nothing when the text is no time.
std::optional<QDateTime> timeOnDate(const QDate &date, const QString &text);

struct Plan {
    qint64 startDelayMs = 0; // the first update: at the start time, at least one second from now
    qint64 periodMs = 0;     // then one every interval
    qint64 stopDelayMs = 0;  // until the stop time, at least ten seconds from now
    bool oneRun = false;     // the stop time is the start time: the first update is the only one
};

// The schedule for texts chosen at now; false with the message to show when
// a text is not a time, the interval is shorter than 15 minutes, or the stop
// time is earlier than the start time.
bool plan(const QString &startText, const QString &intervalText, const QString &stopText,
          const QDateTime &now, Plan &out, QString &error);

} // namespace AutoUpdateSchedule
