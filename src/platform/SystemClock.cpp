// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

#include <ctime>

// Local wall-clock time comes from Qt's current date and time, so it changes when the system clock
// is set.
QDateTime SystemClock::localNow() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const
{
    // CLOCK_MONOTONIC does not jump when the wall clock is set; 3 s plus 2,500,000 ns gives 3002
    // ms, with the rest below a millisecond truncated.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

double SystemClock::secondsSinceMidnight() const
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    // localtime_r applies the local time zone; 01:02:03 plus 0.5 s of nanoseconds gives 3723.5.
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}
