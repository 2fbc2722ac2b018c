// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DeviceStat.h"

#include "platform/linux/DiskStats.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

DeviceStat::DeviceStat(const QString& path)
    : m_fd(path.isEmpty() ? -1 : ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC))
{
}

DeviceStat::~DeviceStat()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

DeviceStat::DeviceStat(DeviceStat&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

bool DeviceStat::read(quint64& sectorsRead, quint64& sectorsWritten)
{
    if (m_fd < 0)
        return false;
    ssize_t n = 0;
    do {
        // Reading at offset 0 each time needs no seek and always gets the file's current contents.
        n = ::pread(m_fd, m_buffer.data(), m_buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // A read giving zero bytes counts as a failure, just like an error.
    if (n <= 0)
        return false;
    quint64 read = 0, written = 0;
    if (!DiskStats::parseCounters(std::string_view(m_buffer.data(), size_t(n)), read, written))
        return false;
    sectorsRead = read;
    sectorsWritten = written;
    return true;
}
