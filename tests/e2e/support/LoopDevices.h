// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

// Loop devices made through the loop control device with nothing attached, as a desktop full
// of snap packages or a storage server has hundreds of block devices: each is a line of
// /proc/diskstats, listed in the order the devices were made. Needs root; every device made
// is removed on destruction, also when a test fails half-way.
class LoopDevices {
public:
    LoopDevices();
    ~LoopDevices();
    LoopDevices(const LoopDevices&) = delete;
    LoopDevices& operator=(const LoopDevices&) = delete;

    static bool canCreate(); // root, and the kernel makes loop devices on request
    // Makes `count` more devices; false when the kernel refused one (errorText() tells why).
    bool add(int count);
    // The device made last ("/dev/loop731"); empty before the first.
    QString last() const;
    QString errorText() const { return m_error; }

private:
    int m_control = -1;
    int m_next = 0; // the number tried next: past every loop device there was at the start
    std::vector<int> m_numbers;
    QString m_error;
};
