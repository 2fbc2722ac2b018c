// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/CounterWake.h"

#include "platform/Clock.h"
#include "platform/PicturePacing.h"

#include <algorithm>
#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
// itimerspec is {interval, first expiry}; a zero first expiry disarms the timer, and a zero period
// makes it fire once.
bool arm(int timer, const timespec& first, const timespec& period)
{
    const itimerspec timing{period, first};
    return ::timerfd_settime(timer, 0, &timing, nullptr) == 0;
}

timespec duration(int ms)
{
    // Splits milliseconds into seconds and nanoseconds, e.g. 1500 gives {1, 500000000}.
    return {ms / 1000, (ms % 1000) * 1000000L};
}
} // namespace

// The lights get the number of intervals that cover PicturePacing::MinimumIntervalMs, rounded up,
// with the divisor kept at least 1.
CounterWake::CounterWake(const QStringList& statPaths, int intervalMs, const Clock& clock,
                         std::function<void()> moved, const std::vector<Motion>& shown)
    : m_intervalMs(intervalMs)
    , m_clock(clock)
    , m_moved(std::move(moved))
    , m_lights(size_t(statPaths.size()),
               int((PicturePacing::MinimumIntervalMs + intervalMs - 1) / std::max(intervalMs, 1)))
    , m_timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC))
{
    for (const QString& path : statPaths)
        m_files.emplace_back(path);
    // Every per-device vector is sized before rebase reads into it; the timing vectors hold two
    // entries per device, reading then writing.
    m_before.resize(m_files.size());
    m_now.resize(m_files.size());
    m_motion.resize(m_files.size());
    m_stillAtMs.resize(2 * m_files.size());
    m_movedAfterMs.resize(2 * m_files.size());
    // The first totals are read on the caller's thread before the reading thread exists, so no
    // lock is needed yet.
    rebase(shown);
    // Without a timer, or when arming fails, no thread starts and running() reports false.
    if (m_timer >= 0 && armSpacing())
        m_thread = std::thread([this] { run(); });
}

CounterWake::~CounterWake()
{
    if (m_thread.joinable()) {
        // The thread waits in a plain read of the timer, the cheapest wait there is; a timer
        // that expires at once ends that wait.
        m_stopping.store(true);
        // A one-nanosecond, one-shot expiry wakes the blocked read; the flag is set first, so the
        // thread returns instead of reading a round.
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
    // Disarming under the lock means a read already woken waits for it, then sees m_paused and
    // skips its round.
    arm(m_timer, {0, 0}, {0, 0});
}

void CounterWake::resume(std::function<void()> moved, const std::vector<Motion>& shown)
{
    const std::lock_guard lock(m_mutex);
    m_moved = std::move(moved);
    // The counters are read afresh, so what moved during the pause is not reported as a new move.
    rebase(shown);
    m_paused = false;
    armSpacing();
}

qint64 CounterWake::look(std::vector<SectorTotals>& totals, std::vector<Motion>& motion,
                         std::vector<qint64>& movedAfterMs)
{
    const std::lock_guard lock(m_mutex);
    m_lights.looked(m_motion);
    // Assigning into vectors already of this size reuses their storage.
    totals = m_before;
    motion = m_motion;
    movedAfterMs = m_movedAfterMs;
    return m_lastReadMs;
}

bool CounterWake::armSpacing()
{
    m_armedSpacing = m_lights.spacing();
    // The period is spacing intervals long, e.g. a spacing of 3 at 50 ms gives an expiry every 150
    // ms, the first one period from now.
    const timespec period = duration(m_armedSpacing * m_intervalMs);
    return arm(m_timer, period, period);
}

void CounterWake::rebase(const std::vector<Motion>& shown)
{
    readInto(m_before);
    // Devices beyond the end of shown count as still.
    for (size_t i = 0; i < m_motion.size(); ++i)
        m_motion[i] = i < shown.size() ? shown[i] : 0;
    m_lights.restart(m_motion);
    m_lastReadMs = m_clock.monotonicMs();
    // Every counter counts as still as of now, so any later move is dated after now.
    std::fill(m_stillAtMs.begin(), m_stillAtMs.end(), m_lastReadMs);
    std::fill(m_movedAfterMs.begin(), m_movedAfterMs.end(), m_lastReadMs);
}

void CounterWake::readInto(std::vector<SectorTotals>& totals)
{
    // A device that is gone keeps its last totals, as the refresh on the caller's side does.
    for (size_t i = 0; i < m_files.size(); ++i)
        m_files[i].read(totals[i].read, totals[i].written);
}

void CounterWake::run()
{
    for (;;) {
        quint64 expirations = 0;
        // One blocking read returns how many expiries passed; several missed expiries make a
        // single round.
        const ssize_t n = ::read(m_timer, &expirations, sizeof expirations);
        if (m_stopping.load())
            return;
        // EINTR retries; any other failed or short read ends the thread, and no callback comes
        // after that.
        if (n != sizeof expirations) {
            if (errno == EINTR)
                continue;
            return;
        }
        const std::lock_guard lock(m_mutex);
        // An expiry read just before a pause took the lock.
        if (!m_paused)
            readRound();
    }
}

CounterWake::Motion CounterWake::motionBetween(const SectorTotals& before, const SectorTotals& now)
{
    return Motion((now.read != before.read ? ReadMoved : 0) |
                  (now.written != before.written ? WriteMoved : 0));
}

void CounterWake::readRound()
{
    const qint64 nowMs = m_clock.monotonicMs();
    m_now = m_before; // the same size: copies without allocating
    readInto(m_now);
    for (size_t i = 0; i < m_files.size(); ++i) {
        const Motion motion = motionBetween(m_before[i], m_now[i]);
        for (const Direction direction : {Reading, Writing}) {
            const Motion moved = direction == Reading ? ReadMoved : WriteMoved;
            const size_t at = 2 * i + direction;
            // Example: a counter still at 1000 ms and found moving at 1050 ms gets 1000 as
            // moved-after; while it keeps moving that mark stays, and a still read moves its still
            // mark forward.
            if (!(motion & moved))
                m_stillAtMs[at] = nowMs;
            else if (!(m_motion[i] & moved))
                m_movedAfterMs[at] = m_stillAtMs[at];
        }
        m_motion[i] = motion;
    }
    // Swapping keeps both buffers allocated; the old totals become the next round's scratch.
    std::swap(m_before, m_now);
    m_lastReadMs = nowMs;
    const bool call = m_lights.mustLook(m_motion);
    // A new pace starts from this read; the timer is set again only when the pace changes.
    if (m_lights.spacing() != m_armedSpacing)
        armSpacing();
    // The callback runs on the reading thread with the mutex held, so calling look(), pause() or
    // resume() from inside it would deadlock.
    if (call)
        m_moved();
}
