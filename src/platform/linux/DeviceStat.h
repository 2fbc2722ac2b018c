// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

// A block device's sectors read and written so far.
struct SectorTotals {
    quint64 read = 0;
    quint64 written = 0;
};

// One block device's own counters file (its sysfs `stat`: the fields of its /proc/diskstats
// line, one short line), opened once and read with one pread per refresh into a buffer of its
// own, so that a refresh costs what the watched devices cost, whatever else the machine holds.
class DeviceStat {
public:
    // A file that cannot be opened (the device is gone) reads nothing.
    explicit DeviceStat(const QString& path);
    ~DeviceStat();
    DeviceStat(DeviceStat&& other) noexcept;
    DeviceStat(const DeviceStat&) = delete;
    DeviceStat& operator=(const DeviceStat&) = delete;

    // The device's sectors read and written now. False, leaving both alone, when the device
    // is gone: its file could not be opened, the read failed (sysfs answers so once a device
    // is removed) or it holds no counters.
    bool read(quint64& sectorsRead, quint64& sectorsWritten);

private:
    int m_fd = -1;
    // Room for the whole line even with all 17 fields at 20 digits.
    std::array<char, 512> m_buffer{};
};
