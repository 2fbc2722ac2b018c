// SPDX-License-Identifier: GPL-3.0-or-later
// /proc/diskstats as the kernel hands it over, and a device's own stat file, read once per
// sampling cycle for each watched device.
#include "FuzzInput.h"
#include "platform/linux/DiskStats.h"

#include <algorithm>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's length, so reading past its end is caught.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 0;
    DiskStats::parse(std::string_view(text), [&](DeviceNumber, quint64, quint64) { ++lines; });
    // At most one device per line.
    FuzzInput::require(lines <= std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);

    // A stat file holds what follows a table line's number and name: both read it the same.
    quint64 read = 0, written = 0;
    const bool counted = DiskStats::parseCounters(std::string_view(text), read, written);
    if (text.find('\n') != std::string::npos)
        return 0;
    const std::string line = "8 1 sda1 " + text;
    std::size_t found = 0;
    DiskStats::parse(std::string_view(line), [&](DeviceNumber device, quint64 r, quint64 w) {
        ++found;
        FuzzInput::require(device == DeviceNumber{8, 1} && r == read && w == written);
    });
    FuzzInput::require(found == (counted ? 1u : 0u));
    return 0;
}
