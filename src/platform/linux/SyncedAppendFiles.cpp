// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SyncedAppendFiles.h"

#include "base/GlintoraError.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Owns the descriptor from open() and closes it when destroyed.
class SyncedFile final : public AppendFile {
public:
    SyncedFile(int fd, QString path)
        : m_fd(fd)
        , m_path(std::move(path))
    {
    }
    ~SyncedFile() override { ::close(m_fd); }

    void append(const QByteArray& bytes) override
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            // A write may take fewer bytes than asked; the loop goes on from `done` until all are
            // written.
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A return of 0 with bytes still left is reported as EIO, so the loop cannot spin
            // forever.
            if (n <= 0)
                throw GlintoraError::fromErrno(n < 0 ? errno : EIO, m_path);
            done += n;
        }
    }

    void sync() override
    {
        // A file system that cannot sync (EINVAL) keeps what it was given as well as it can.
        if (::fdatasync(m_fd) != 0 && errno != EINVAL)
            throw GlintoraError::fromErrno(errno, m_path);
    }

private:
    int m_fd;
    QString m_path;
};
} // namespace

std::unique_ptr<AppendFile> SyncedAppendFiles::open(const QString& path)
{
    // O_APPEND puts every write at the current end of the file; a created file gets 0644 less the
    // umask; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw GlintoraError::fromErrno(errno, path);
    return std::make_unique<SyncedFile>(fd, path);
}
