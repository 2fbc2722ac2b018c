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

// /proc/diskstats, kept open and read with pread from its start, so that one refresh costs
// one system call for every device at once and the buffer is reused.
class DiskStats {
public:
    // Throws GlintoraError when the file cannot be opened.
    explicit DiskStats(const QString& path);
    ~DiskStats();
    DiskStats(const DiskStats&) = delete;
    DiskStats& operator=(const DiskStats&) = delete;

    // The whole file as it is now; valid until the next read(). Throws GlintoraError when the
    // read fails.
    std::string_view read();

    // Calls line(device, sectorsRead, sectorsWritten) for every well-formed line of `text`.
    template <typename Line> static void parse(std::string_view text, Line&& line);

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
} // namespace DiskStatsDetail

template <typename Line> void DiskStats::parse(std::string_view text, Line&& line)
{
    using namespace DiskStatsDetail;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n')
            ++eol;
        // major minor name reads merged sectors ms writes merged sectors ...
        quint64 major = 0, minor = 0, field[7] = {};
        bool ok = number(p, eol, major) && number(p, eol, minor);
        if (ok) {
            skipBlanks(p, eol);
            while (p < eol && *p != ' ' && *p != '\t')
                ++p;
            for (quint64& f : field)
                ok = ok && number(p, eol, f);
        }
        if (ok)
            line(DeviceNumber{quint32(major), quint32(minor)}, field[2], field[6]);
        p = eol + 1;
    }
}
