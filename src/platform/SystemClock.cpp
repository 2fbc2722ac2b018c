#include "platform/Clock.h"

#include <ctime>

QDateTime SystemClock::localNow() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::monotonicMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
