// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QTimer>

#include <functional>

class Clock;

// A tray host pays for every picture (a StatusNotifierItem host gets each one over D-Bus, an
// XEmbed tray repaints), and blinking faster than this is not seen: a picture that comes
// sooner after the last one handed over waits, and only the newest waiting one goes.
class PicturePacing {
public:
    static constexpr qint64 MinimumIntervalMs = 50;

    PicturePacing(const Clock& clock, std::function<void(const QImage&)> handOver);

    void offer(const QImage& picture);

private:
    void handOver(const QImage& picture);

    const Clock& m_clock;
    std::function<void(const QImage&)> m_handOver;
    qint64 m_handedAtMs = 0;
    bool m_handedAny = false;
    QImage m_waiting;
    QTimer m_wait;
};
