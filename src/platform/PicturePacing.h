// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QTimer>

#include <functional>

class Clock;

// A tray host pays for every picture (a StatusNotifierItem host gets each one over D-Bus, an
// XEmbed tray repaints), and blinking faster than this is not seen: pictures take turns 50 ms
// apart, a picture that comes before its turn waits, and only the newest waiting one goes.
// One that comes a few milliseconds early, as the GUI thread's wake-ups jitter, goes at once
// rather than costing a wake-up of its own; its turn stays where it was, so that early ones
// do not add up and the pace over any span stays one picture per 50 ms.
class PicturePacing {
public:
    static constexpr qint64 MinimumIntervalMs = 50;
    static constexpr qint64 EarlyMs = 3;

    PicturePacing(const Clock& clock, std::function<void(const QImage&)> handOver);

    void offer(const QImage& picture);

private:
    void handOver(const QImage& picture);

    const Clock& m_clock;
    std::function<void(const QImage&)> m_handOver;
    qint64 m_turnMs = 0; // when the next picture may go
    bool m_handedAny = false;
    QImage m_waiting;
    QTimer m_wait;
};
