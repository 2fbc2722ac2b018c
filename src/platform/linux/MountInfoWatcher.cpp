// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/MountInfoWatcher.h"

#include <fcntl.h>
#include <unistd.h>

MountInfoWatcher::MountInfoWatcher(const char* path)
{
    m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Exception);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MountInfoWatcher::onException);
}

MountInfoWatcher::~MountInfoWatcher()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void MountInfoWatcher::onException()
{
    // The flag stays raised until the file is read again from its start.
    char buffer[4096];
    ::lseek(m_fd, 0, SEEK_SET);
    while (::read(m_fd, buffer, sizeof buffer) > 0) {
    }
    Q_EMIT changed();
}
