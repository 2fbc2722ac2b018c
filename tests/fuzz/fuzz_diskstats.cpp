// /proc/diskstats as the kernel hands it over, read once per sampling cycle.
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
    return 0;
}
