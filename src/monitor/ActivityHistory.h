// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

class DriveTable;

// The last ten minutes of every watched drive, one entry per second: the bytes it read and
// wrote in that second, which is its average rate over the second. Fed with the values the
// sampling cycle already has, only when they change: a value holds until the next change, so a
// quiet drive costs nothing per cycle and its seconds are filled in when it next changes or
// when someone reads. Every ring is allocated when the drive table is rebuilt, never per tick.
class ActivityHistory {
public:
    static constexpr int Seconds = 600;

    struct Rates {
        float read = 0;
        float write = 0;
    };

    struct Track {
        QString key;   // computer and letter: what keeps a drive's history over a rebuild
        QString title; // computer and drive text, as the drive's tray tip names it
        bool remote = false;
        std::array<Rates, Seconds> ring{}; // second s at s % Seconds
        qint64 firstSecond = 0;            // the first second the drive was watched in
        qint64 newestSecond = -1;          // the ring is filled up to this second
        qint64 heldSinceMs = 0;            // the held rates are counted in up to here
        double heldRead = 0;
        double heldWrite = 0;
        bool perTick = false;   // values are bytes per cycle, not per second
        bool baselined = false; // a per-cycle drive's first value is its running total
    };

    // The table was rebuilt with drives 1 to `count` at monotonic time `nowMs`. The tracks
    // follow the tray's order, left to right: drive `count` first, drive 1 last. A drive that
    // was watched before keeps its seconds; a new one starts empty.
    void rebuild(const DriveTable& table, int count, const QString& localComputer, qint64 nowMs);
    // A cycle measured its values at monotonic time `nowMs`; once per cycle, before record().
    void tick(qint64 nowMs);
    // Drive `index`'s values changed in this cycle: bytes per second, or for a drive counted
    // per cycle the bytes moved since the last one. A rate measured over less time than the
    // previous cycle lies back (`readOverMs`, `writeOverMs`; 0: all of it) was 0 before that.
    void record(int index, double read, double write, qint64 readOverMs = 0,
                qint64 writeOverMs = 0);

    // Brings every track up to the last cycle; the reader's share of the work.
    void settle();
    // A reader shows the history as it grows, so every cycle counts.
    void setFollowed(bool followed) { m_followed = followed; }
    bool followed() const { return m_followed; }
    // The last second that the cycles have measured in full.
    qint64 lastWholeSecond() const { return m_tickMs / 1000 - 1; }
    qint64 lastTickMs() const { return m_tickMs; }
    // Changes with every rebuild, so a reader knows its list of drives is stale.
    int generation() const { return m_generation; }

    int count() const { return int(m_tracks.size()); }
    // The track at `position` in the tray's order.
    const Track& track(int position) const { return m_tracks[size_t(position)]; }
    // What the drive at `position` moved in monotonic second `second`; none for a second that
    // left the ring, has not been measured yet or came before the drive was watched.
    std::optional<Rates> at(int position, qint64 second) const;

private:
    // Counts the held rates in up to `untilMs`, clearing the seconds the ring moves over.
    static void settle(Track& track, qint64 untilMs);
    static void advance(Track& track, qint64 second);

    std::vector<Track> m_tracks;
    qint64 m_tickMs = 0;
    qint64 m_previousTickMs = 0;
    int m_generation = 0;
    bool m_followed = false;
};
