#include <gtest/gtest.h>

#include "core/ftp/AutoUpdateSchedule.h"

namespace {

TEST(AutoUpdateSchedule, TheScheduleOfTheWindowsTexts) {
    const QDateTime at1030(QDate(2014, 3, 20), QTime(10, 30, 0));
    const QDateTime at0830(QDate(2014, 3, 20), QTime(8, 30, 0));
    const struct {
        QDateTime now;
        const char *start, *interval, *stop;
        qint64 startMs, periodMs, stopMs; // -1: refused
    } cases[] = {
        // Start ahead: delays to the start and stop moments.
        {at0830, "09:00:00", "15 minutes", "17:00:00", 1800000, 900000, 30600000},
        {at0830, "09:00:00", "30 minutes", "10:00:00", 1800000, 1800000, 5400000},
        {at0830, "10:00:00", "60 minutes (1 Hour)", "12:00", 5400000, 3600000, 12600000},
        {at0830, "09:00:00", "90 minutes", "24:00:00", 1800000, 5400000, 55800000},
        {at0830, "09:00:00", "120 minutes (2 hours)", "23:00:00", 1800000, 7200000, 52200000},
        // Times already passed today: the first run after one second, the stop after ten.
        {at1030, "09:00:00", "15 minutes", "10:00:00", 1000, 900000, 10000},
        {at1030, "09:00:00", "15 minutes", "11:00:00", 1000, 900000, 1800000},
        // "24:00:00" is midnight at the end of the day; a start at midnight stops the next day.
        {at1030, "24:00:00", "15 minutes", "01:00:00", 48600000, 900000, 52200000},
        // The same start and stop, both passed: one run after a second, the stop after ten.
        {at1030, "09:00:00", "15 minutes", "09:00:00", 1000, 900000, 10000},
        // Refused: a stop before the start, short or missing intervals, texts
        // that are no times.
        {at0830, "12:00:00", "15 minutes", "11:00:00", -1, 0, 0},
        {at0830, "09:00:00", "10 minutes", "17:00:00", -1, 0, 0},
        {at0830, "09:00:00", "0 minutes", "17:00:00", -1, 0, 0},
        {at0830, "09:00:00", "every hour", "17:00:00", -1, 0, 0},
        {at0830, "nine", "15 minutes", "17:00:00", -1, 0, 0},
        {at0830, "09:00:00", "15 minutes", "25:00:00", -1, 0, 0},
    };
    for (const auto &c : cases) {
        AutoUpdateSchedule::Plan p;
        QString error;
        const bool ok =
            AutoUpdateSchedule::plan(QString::fromLatin1(c.start), QString::fromLatin1(c.interval),
                                     QString::fromLatin1(c.stop), c.now, p, error);
        SCOPED_TRACE(std::string(c.start) + " / " + c.interval + " / " + c.stop);
        if (c.startMs < 0) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ASSERT_TRUE(ok) << error.toStdString();
        EXPECT_EQ(p.startDelayMs, c.startMs);
        EXPECT_EQ(p.periodMs, c.periodMs);
        EXPECT_EQ(p.stopDelayMs, c.stopMs);
    }
}

} // namespace
