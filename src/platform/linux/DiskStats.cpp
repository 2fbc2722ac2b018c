#include "platform/linux/DiskStats.h"

#include "base/GlintoraError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The kernel hands such a file out in chunks of its page-sized buffer, cut before a line that
// no longer fits (a line is under 512 bytes). A chunk this short therefore ended the file,
// and the common case stays at one pread.
constexpr size_t ShortChunk = 3072;
} // namespace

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
        length += size_t(n);
        if (n == 0 || size_t(n) < ShortChunk)
            break;
    }
    return {m_buffer.data(), length};
}
