// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>
#include <vector>

struct DeviceNumber {
    quint32 major = 0;
    quint32 minor = 0;
    friend bool operator==(const DeviceNumber&, const DeviceNumber&) = default;
    friend auto operator<=>(const DeviceNumber&, const DeviceNumber&) = default;
};

// /proc/diskstats, the table of every block device, kept open and read with pread from its
// start into a buffer that is reused. Its size has no bound: a machine with hundreds of loop
// devices has a table of tens of KiB. Watched drives read their own stat files instead.
class DiskStats {
public:
    // Throws GlintoraError when the file cannot be opened.
    explicit DiskStats(const QString& path);
    ~DiskStats();
    DiskStats(const DiskStats&) = delete;
    DiskStats& operator=(const DiskStats&) = delete;

    // The whole file as it is now, whatever its size; valid until the next read(). Throws
    // GlintoraError when the read fails.
    std::string_view read();

    // Calls line(device, sectorsRead, sectorsWritten) for every well-formed line of `text`.
    template <typename Line> static void parse(std::string_view text, Line&& line);
    // The counters of one device as its own stat file gives them: a line's fields after the
    // device's number and name. False when a field up to sectors written is missing.
    static bool parseCounters(std::string_view fields, quint64& sectorsRead,
                              quint64& sectorsWritten);

private:
    int m_fd = -1;
    QString m_path;
    std::vector<char> m_buffer;
};

namespace DiskStatsDetail {
inline void skipBlanks(const char*& p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
}
// False when no digit is there.
inline bool number(const char*& p, const char* end, quint64& value)
{
    skipBlanks(p, end);
    if (p == end || *p < '0' || *p > '9')
        return false;
    value = 0;
    while (p < end && *p >= '0' && *p <= '9')
        value = value * 10 + quint64(*p++ - '0');
    return true;
}
// reads merged sectors ms writes merged sectors ...: the sectors read and written.
inline bool counters(const char*& p, const char* end, quint64& read, quint64& written)
{
    quint64 field[7] = {};
    for (quint64& f : field) {
        if (!number(p, end, f))
            return false;
    }
    read = field[2];
    written = field[6];
    return true;
}
} // namespace DiskStatsDetail

inline bool DiskStats::parseCounters(std::string_view fields, quint64& sectorsRead,
                                     quint64& sectorsWritten)
{
    const char* p = fields.data();
    return DiskStatsDetail::counters(p, p + fields.size(), sectorsRead, sectorsWritten);
}

template <typename Line> void DiskStats::parse(std::string_view text, Line&& line)
{
    using namespace DiskStatsDetail;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n')
            ++eol;
        // major minor name, then the device's counters
        quint64 major = 0, minor = 0, read = 0, written = 0;
        bool ok = number(p, eol, major) && number(p, eol, minor);
        if (ok) {
            skipBlanks(p, eol);
            while (p < eol && *p != ' ' && *p != '\t')
                ++p;
            ok = counters(p, eol, read, written);
        }
        if (ok)
            line(DeviceNumber{quint32(major), quint32(minor)}, read, written);
        p = eol + 1;
    }
}
