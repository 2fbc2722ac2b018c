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
};

class SystemClock final : public Clock {
public:
    QDateTime localNow() const override;
    qint64 monotonicMs() const override;
};
