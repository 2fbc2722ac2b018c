// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QtGlobal>

// Time as the program sees it; tests inject their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime localNow() const = 0;
    // Monotonic milliseconds: rates and delays must not jump with the wall clock.
    virtual qint64 monotonicMs() const = 0;
    // Local time of day in seconds, read on every sampling cycle.
    virtual double secondsSinceMidnight() const
    {
        return localNow().time().msecsSinceStartOfDay() / 1000.0;
    }
};

class SystemClock final : public Clock {
public:
    QDateTime localNow() const override;
    qint64 monotonicMs() const override;
    // Without building a QDateTime, which costs more than the rest of a quiet cycle.
    double secondsSinceMidnight() const override;
};
