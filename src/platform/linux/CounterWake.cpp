// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/CounterWake.h"

#include "platform/Clock.h"

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
bool arm(int timer, const timespec& first, const timespec& period)
{
    const itimerspec timing{period, first};
    return ::timerfd_settime(timer, 0, &timing, nullptr) == 0;
}

timespec duration(int ms)
{
    return {ms / 1000, (ms % 1000) * 1000000L};
}
} // namespace

CounterWake::CounterWake(const QStringList& statPaths, int intervalMs, const Clock& clock,
                         std::function<void()> moved)
    : m_intervalMs(intervalMs)
    , m_clock(clock)
    , m_moved(std::move(moved))
    , m_timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC))
{
    for (const QString& path : statPaths)
        m_files.emplace_back(path);
    m_before.resize(m_files.size());
    rebase();
    if (m_timer >= 0 && arm(m_timer, duration(intervalMs), duration(intervalMs)))
        m_thread = std::thread([this] { run(); });
}

CounterWake::~CounterWake()
{
    if (m_thread.joinable()) {
        // The thread waits in a plain read of the timer, the cheapest wait there is; a timer
        // that expires at once ends that wait.
        m_stopping.store(true);
        arm(m_timer, {0, 1}, {0, 0});
        m_thread.join();
    }
    if (m_timer >= 0)
        ::close(m_timer);
}

void CounterWake::pause()
{
    const std::lock_guard lock(m_mutex);
    m_paused = true;
    arm(m_timer, {0, 0}, {0, 0});
}

void CounterWake::resume(std::function<void()> moved)
{
    const std::lock_guard lock(m_mutex);
    m_moved = std::move(moved);
    rebase();
    m_paused = false;
    arm(m_timer, duration(m_intervalMs), duration(m_intervalMs));
}

void CounterWake::rebase()
{
    readInto(m_before);
    m_changedBefore = false;
    m_stillAtMs = m_clock.monotonicMs();
}

void CounterWake::readInto(std::vector<Totals>& totals)
{
    // A device that is gone keeps its last totals, as the refresh on the caller's side does.
    for (size_t i = 0; i < m_files.size(); ++i)
        m_files[i].read(totals[i].read, totals[i].written);
}

void CounterWake::run()
{
    std::vector<Totals> now(m_files.size());
    for (;;) {
        quint64 expirations = 0;
        const ssize_t n = ::read(m_timer, &expirations, sizeof expirations);
        if (m_stopping.load())
            return;
        if (n != sizeof expirations) {
            if (errno == EINTR)
                continue;
            return;
        }
        const std::lock_guard lock(m_mutex);
        // An expiry read just before a pause took the lock.
        if (m_paused)
            continue;
        now = m_before; // the same size: copies without allocating
        readInto(now);
        const bool changed = now != m_before;
        if (!changed)
            m_stillAtMs = m_clock.monotonicMs();
        else if (!m_changedBefore)
            m_movedAfterMs.store(m_stillAtMs, std::memory_order_relaxed);
        // The read after a change calls back too: it is the one that sees the lights go out.
        if (changed || m_changedBefore)
            m_moved();
        m_changedBefore = changed;
        std::swap(m_before, now);
    }
}
