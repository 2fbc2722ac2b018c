#pragma once

#include "platform/Clock.h"

// A clock that moves only when told to.
class FakeClock final : public Clock {
public:
    QDateTime localNow() const override { return now; }
    qint64 monotonicMs() const override { return monotonic; }
    void advanceMs(qint64 ms)
    {
        monotonic += ms;
        now = now.addMSecs(ms);
    }

    QDateTime now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    qint64 monotonic = 1000;
};
