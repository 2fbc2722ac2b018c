// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Read by read, whether whoever shows a set of devices' lights must look again (where what
// moved differs from what it shows), and when to read next. Blinking faster than pictures are
// handed over is not seen: while a light is lit or a device moves, reads come a picture
// interval apart, and a light stands for whether its device moved at all over that span.
// While everything stands dark and still, every interval, so that a first move is seen at once.
// A change that comes sooner after the last call waits for the read that is late enough, and
// is dropped where by then all stands as shown.
class LightWatch {
public:
    // What moved of one device between two reads.
    using Motion = std::uint8_t;
    static constexpr Motion ReadMoved = 1;
    static constexpr Motion WriteMoved = 2;

    // `devices` devices; at least `intervalsBetweenCalls` intervals from one call to the next.
    LightWatch(std::size_t devices, int intervalsBetweenCalls);

    // The caller shows `shown` (one entry per device; fewer: the rest still), and has seen
    // nothing since it last did: the next change is called at once.
    void restart(const std::vector<Motion>& shown);
    // The caller looked by itself and now shows `shown`.
    void looked(const std::vector<Motion>& shown);
    // After a read that found `motion` since the read before: whether the caller must look
    // now.
    bool mustLook(const std::vector<Motion>& motion);
    // Intervals from the last read (or the restart) to the next read.
    int spacing() const { return m_spacing; }

private:
    void space(const std::vector<Motion>& motion);

    std::vector<Motion> m_shown;
    const int m_intervalsBetweenCalls;
    int m_intervalsSinceCall;
    int m_spacing = 1;
};
