// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clock.h"

#include <atomic>

// A clock that moves only when told to. The network thread reads its monotonic time while a
// test moves it on.
class FakeClock final : public Clock {
public:
    QDateTime localNow() const override { return now; }
    qint64 monotonicMs() const override { return monotonic.load(); }
    void advanceMs(qint64 ms)
    {
        monotonic += ms;
        now = now.addMSecs(ms);
    }

    QDateTime now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    std::atomic<qint64> monotonic{1000};
};
