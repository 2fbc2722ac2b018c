// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ActivityHistory.h"

#include "core/DriveTable.h"
#include "monitor/SamplingCycle.h"

#include <algorithm>
#include <utility>

namespace {
constexpr qint64 SecondMs = 1000;
constexpr qint64 RingMs = ActivityHistory::Seconds * SecondMs;

qint64 slotOf(qint64 second)
{
    // A second maps to its slot by remainder, so second 1234 lands in slot 34, and so does second
    // 634 before it.
    return second % ActivityHistory::Seconds;
}
} // namespace

void ActivityHistory::rebuild(const DriveTable& table, int count, const QString& localComputer,
                              qint64 nowMs)
{
    // A new vector is built in tray order. An already watched drive's track is moved over whole,
    // found by its key, so its ring survives the rebuild.
    std::vector<Track> tracks;
    tracks.reserve(size_t(std::max(count, 0)));
    for (int i = count; i >= 1; --i) {
        const DriveRecord& drive = table[i];
        const QString key = drive.Computer + QLatin1Char('\\') + drive.Letter;
        const auto kept = std::find_if(m_tracks.begin(), m_tracks.end(),
                                       [&](const Track& t) { return t.key == key; });
        Track& track =
            kept == m_tracks.end() ? tracks.emplace_back() : tracks.emplace_back(std::move(*kept));
        if (kept == m_tracks.end()) {
            track.key = key;
            // A new drive starts at the current second, so at() answers nothing for earlier
            // seconds.
            track.firstSecond = nowMs / SecondMs;
        } else {
            // Nothing was measured between the last cycle and the new binding.
            settle(track, m_tickMs);
        }
        // Moving heldSinceMs up to nowMs skips the gap without counting anything in, and held
        // rates are zeroed. The skipped seconds stay zero once advance() clears them.
        track.heldSinceMs = std::max(track.heldSinceMs, nowMs);
        track.heldRead = track.heldWrite = 0;
        track.title = drive.Computer + QLatin1Char('\\') + drive.DriveText;
        track.remote = SamplingCycle::carriesRemoteMarker(drive.Computer, localComputer);
        track.perTick = !drive.XPBased;
        // A rebound per-cycle drive's first value is treated as a running total again.
        track.baselined = false;
    }
    m_tracks = std::move(tracks);
    ++m_generation;
}

void ActivityHistory::tick(qint64 nowMs)
{
    m_previousTickMs = m_tickMs;
    m_tickMs = nowMs;
}

void ActivityHistory::record(int index, double read, double write, qint64 readOverMs,
                             qint64 writeOverMs)
{
    // Drive numbers run opposite to tray positions: with 3 drives, index 3 is position 0 and index
    // 1 is position 2. An index above count gives a negative position and is ignored.
    const int position = count() - index;
    if (index < 1 || position < 0)
        return;
    Track& track = m_tracks[size_t(position)];
    // The new values were measured over the time since the previous cycle, or the part of it
    // that the counters moved in.
    const qint64 start = std::max(m_previousTickMs, track.heldSinceMs);
    // The old held rates are counted in up to `start` before they are replaced.
    settle(track, start);
    if (track.perTick) {
        // A running total's first difference is all it ever counted, not one cycle's bytes.
        const double seconds = double(std::max(m_tickMs - m_previousTickMs, qint64(1))) / 1000;
        // exchange returns the previous flag, so the first value is scaled by 0. Later values
        // become per-second: 1000 bytes over a 500 ms cycle gives 2000.
        const double scale = std::exchange(track.baselined, true) ? 1 / seconds : 0;
        read *= scale;
        write *= scale;
    }
    // A total that went back gives a negative difference: no bytes moved.
    read = std::max(read, 0.0);
    write = std::max(write, 0.0);
    const auto from = [&](qint64 overMs) {
        // A rate's start is clamped between `start` and the tick. For example, with start 10000,
        // tick 11000 and overMs 300, it is 10700; overMs 0 means `start`.
        return overMs > 0 ? std::min(std::max(m_tickMs - overMs, start), m_tickMs) : start;
    };
    const qint64 readFrom = from(readOverMs);
    const qint64 writeFrom = from(writeOverMs);
    // The loop settles up to the earlier start, then the later one. Each rate holds 0 until its
    // own start and its value after it, then both run to the tick.
    for (const qint64 until : {std::min(readFrom, writeFrom), std::max(readFrom, writeFrom)}) {
        track.heldRead = track.heldSinceMs >= readFrom ? read : 0;
        track.heldWrite = track.heldSinceMs >= writeFrom ? write : 0;
        settle(track, until);
    }
    track.heldRead = read;
    track.heldWrite = write;
    settle(track, m_tickMs);
}

void ActivityHistory::settle()
{
    for (Track& track : m_tracks)
        settle(track, m_tickMs);
}

std::optional<ActivityHistory::Rates> ActivityHistory::at(int position, qint64 second) const
{
    if (position < 0 || position >= count())
        return std::nullopt;
    const Track& t = track(position);
    // The limits are: not newer than filled, no more than Seconds back, and not before the drive
    // was watched. With newestSecond 1000, seconds 401 to 1000 answer.
    if (second > t.newestSecond || second <= t.newestSecond - Seconds || second < t.firstSecond)
        return std::nullopt;
    return t.ring[size_t(slotOf(second))];
}

void ActivityHistory::settle(Track& track, qint64 untilMs)
{
    if (untilMs <= track.heldSinceMs)
        return;
    // Only the last ten minutes can be kept, however long the drive was quiet.
    qint64 from = std::max(track.heldSinceMs, untilMs - RingMs);
    while (from < untilMs) {
        const qint64 second = from / SecondMs;
        const qint64 end = std::min(untilMs, (second + 1) * SecondMs);
        // The ring is advanced first, so a slot still holding a second from Seconds ago is cleared
        // before bytes are added to it.
        advance(track, second);
        // Only the part of the second in the span is counted: from 1250 ms to 2000 ms adds 0.75 of
        // the held rate to second 1.
        const double share = double(end - from) / SecondMs;
        Rates& slot = track.ring[size_t(slotOf(second))];
        slot.read += float(track.heldRead * share);
        slot.write += float(track.heldWrite * share);
        from = end;
    }
    track.heldSinceMs = untilMs;
}

void ActivityHistory::advance(Track& track, qint64 second)
{
    if (second <= track.newestSecond)
        return;
    // Only the skipped seconds are cleared, at most Seconds of them, however long the gap.
    for (qint64 s = std::max(track.newestSecond + 1, second - Seconds + 1); s <= second; ++s)
        track.ring[size_t(slotOf(s))] = {};
    track.newestSecond = second;
}
