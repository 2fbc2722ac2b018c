// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/DiskStats.h"

#include "base/GlintoraError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

DiskStats::DiskStats(const QString& path)
    : m_path(path)
    , m_buffer(16384)
{
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw GlintoraError::fromErrno(errno, path);
}

DiskStats::~DiskStats()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The kernel hands such a file out in chunks of about a page, however much is asked for, and
// a chunk may end inside a line when less than a line was asked for. No chunk's size tells
// that the file ended: only a read that gives nothing does.
std::string_view DiskStats::read()
{
    size_t length = 0;
    for (;;) {
        if (length == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        const ssize_t n =
            ::pread(m_fd, m_buffer.data() + length, m_buffer.size() - length, off_t(length));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw GlintoraError::fromErrno(errno, m_path);
        }
        if (n == 0)
            return {m_buffer.data(), length};
        length += size_t(n);
    }
}
