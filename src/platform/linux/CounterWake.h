// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/DeviceStat.h"
#include "platform/linux/LightWatch.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Clock;

// Reads a set of device stat files on a thread of its own, at the pace `LightWatch` sets (every
// interval while all stands dark and still, a picture interval apart while a light is lit),
// and calls back, on that thread, whenever a light changes. A machine whose drives stand
// still, or move steadily, then costs one timer wake-up and a pread per watched device per
// read, and whoever waits for the callback sleeps through it, then takes what the last read
// found. While the caller ticks by itself the thread is paused rather than ended, so
// that going back and forth costs no thread.
class CounterWake {
public:
    using Motion = LightWatch::Motion;
    static constexpr Motion ReadMoved = LightWatch::ReadMoved;
    static constexpr Motion WriteMoved = LightWatch::WriteMoved;
    enum Direction { Reading = 0, Writing = 1 };

    // What moved of a device from one read of its totals to the next.
    static Motion motionBetween(const SectorTotals& before, const SectorTotals& now);

    // Starts reading at once; `statPaths` are opened here, each with a file of its own.
    // `shown` is what moved in the caller's last read, one entry per path.
    CounterWake(const QStringList& statPaths, int intervalMs, const Clock& clock,
                std::function<void()> moved, const std::vector<Motion>& shown);
    // Returns once the thread has ended; no callback runs after that.
    ~CounterWake();
    CounterWake(const CounterWake&) = delete;
    CounterWake& operator=(const CounterWake&) = delete;

    // False when the thread could not be set up (no timer); no callback ever comes then.
    bool running() const { return m_thread.joinable(); }
    int intervalMs() const { return m_intervalMs; }
    // Stops reading; once this returns no read runs and no callback comes until resume().
    void pause();
    // Reads again from the counters as they are now, calling `moved` from now on; `shown` as
    // for the constructor.
    void resume(std::function<void()> moved, const std::vector<Motion>& shown);
    // The caller looks, and from now on shows what the last read found: the totals, what
    // moved in it and, two per device (reading, writing), the clock's monotonic milliseconds
    // at the last read that still found the counter standing before its last move began:
    // whatever it moved since, it moved after that. Each is sized as the paths, so that taking
    // them allocates nothing once they are. Returns the clock's monotonic milliseconds at
    // that read.
    qint64 look(std::vector<SectorTotals>& totals, std::vector<Motion>& motion,
                std::vector<qint64>& movedAfterMs);

private:
    void run();
    void readRound();
    void readInto(std::vector<SectorTotals>& totals);
    void rebase(const std::vector<Motion>& shown);
    // Sets the timer to the pace the lights ask for, from now on.
    bool armSpacing();

    const int m_intervalMs;
    const Clock& m_clock;
    std::vector<DeviceStat> m_files;
    std::mutex m_mutex; // one round of reads at a time, against all the rest
    std::function<void()> m_moved;
    std::vector<SectorTotals> m_before; // as of the last read
    std::vector<SectorTotals> m_now;    // scratch of one read
    std::vector<Motion> m_motion;       // what moved in the last read
    LightWatch m_lights;
    int m_armedSpacing = 1; // intervals between two expiries of the timer
    qint64 m_lastReadMs = 0;
    // Two per device, reading and writing: the last read that found the counter standing,
    // and the one before its last move began.
    std::vector<qint64> m_stillAtMs;
    std::vector<qint64> m_movedAfterMs;
    bool m_paused = false;
    std::atomic<bool> m_stopping{false};
    int m_timer = -1;
    std::thread m_thread;
};
