// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/CounterWake.h"

#include "platform/Clock.h"

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
bool arm(int timer, const timespec& first, const timespec& period)
{
    const itimerspec spec{period, first};
    return ::timerfd_settime(timer, 0, &spec, nullptr) == 0;
}
} // namespace

CounterWake::CounterWake(const QStringList& statPaths, int intervalMs, const Clock& clock,
                         std::function<void()> moved)
    : m_clock(clock)
    , m_moved(std::move(moved))
    , m_timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC))
{
    for (const QString& path : statPaths)
        m_files.emplace_back(path);
    const timespec period{intervalMs / 1000, (intervalMs % 1000) * 1000000L};
    if (m_timer >= 0 && arm(m_timer, period, period))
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

void CounterWake::readInto(std::vector<Totals>& totals)
{
    // A device that is gone keeps its last totals, as the refresh on the caller's side does.
    for (size_t i = 0; i < m_files.size(); ++i)
        m_files[i].read(totals[i].read, totals[i].written);
}

void CounterWake::run()
{
    std::vector<Totals> before(m_files.size());
    readInto(before);
    std::vector<Totals> now = before;
    bool changedBefore = false;
    qint64 stillAtMs = 0;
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
        readInto(now);
        const bool changed = now != before;
        if (!changed)
            stillAtMs = m_clock.monotonicMs();
        else if (!changedBefore)
            m_movedAfterMs.store(stillAtMs, std::memory_order_relaxed);
        // The read after a change calls back too: it is the one that sees the lights go out.
        if (changed || changedBefore)
            m_moved();
        changedBefore = changed;
        before = now; // the same size: copies without allocating
    }
}
