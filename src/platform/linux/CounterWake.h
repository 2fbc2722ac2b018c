// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/DeviceStat.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Clock;

// Reads a set of device stat files every interval on a thread of its own and calls back, on
// that thread, after each read that found a counter changed and after the read that follows
// it. A quiet machine then costs one timer wake-up and a pread per watched device per
// interval, and whoever waits for the callback sleeps through it. While the caller ticks by
// itself (the drives are busy) the thread is paused rather than ended, so that going back and
// forth costs no thread.
class CounterWake {
public:
    // Starts reading at once; `statPaths` are opened here, each with a file of its own.
    CounterWake(const QStringList& statPaths, int intervalMs, const Clock& clock,
                std::function<void()> moved);
    // Returns once the thread has ended; no callback runs after that.
    ~CounterWake();
    CounterWake(const CounterWake&) = delete;
    CounterWake& operator=(const CounterWake&) = delete;

    // False when the thread could not be set up (no timer); no callback ever comes then.
    bool running() const { return m_thread.joinable(); }
    int intervalMs() const { return m_intervalMs; }
    // Stops reading; once this returns no read runs and no callback comes until resume().
    void pause();
    // Reads again from the counters as they are now, calling `moved` from now on.
    void resume(std::function<void()> moved);
    // The clock's monotonic milliseconds at the last read that still found the counters
    // standing before they last moved: what moved since, moved after it. 0 before that.
    qint64 movedAfterMs() const { return m_movedAfterMs.load(std::memory_order_relaxed); }

private:
    struct Totals {
        quint64 read = 0;
        quint64 written = 0;
        bool operator==(const Totals&) const = default;
    };

    void run();
    void readInto(std::vector<Totals>& totals);
    void rebase();

    const int m_intervalMs;
    const Clock& m_clock;
    std::vector<DeviceStat> m_files;
    std::mutex m_mutex; // one round of reads at a time, against pausing and resuming
    std::function<void()> m_moved;
    std::vector<Totals> m_before;
    bool m_changedBefore = false;
    qint64 m_stillAtMs = 0;
    bool m_paused = false;
    std::atomic<qint64> m_movedAfterMs{0};
    std::atomic<bool> m_stopping{false};
    int m_timer = -1;
    std::thread m_thread;
};
