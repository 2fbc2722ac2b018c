// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Read by read, whether whoever shows a set of devices' lights must look again: where what
// moved in a read differs from what it shows. Blinking faster than pictures are handed over
// is not seen, so a change that comes sooner after the last call waits for the read that is
// late enough, and is dropped where by then all stands as shown.
class LightWatch {
public:
    // What moved of one device between two reads.
    using Motion = std::uint8_t;
    static constexpr Motion ReadMoved = 1;
    static constexpr Motion WriteMoved = 2;

    // `devices` devices; at least `readsBetweenCalls` reads from one call to the next.
    LightWatch(std::size_t devices, int readsBetweenCalls);

    // The caller shows `shown` (one entry per device; fewer: the rest still), and has seen
    // nothing since it last did: the next change is called at once.
    void restart(const std::vector<Motion>& shown);
    // The caller looked by itself and now shows `shown`.
    void looked(const std::vector<Motion>& shown);
    // After a read that found `motion`: whether the caller must look now.
    bool mustLook(const std::vector<Motion>& motion);

private:
    std::vector<Motion> m_shown;
    const int m_readsBetweenCalls;
    int m_readsSinceCall;
};
