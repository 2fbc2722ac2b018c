// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DeviceChanges.h"

#include <QSocketNotifier>

#include <memory>

// The kernel flags /proc/self/mountinfo with POLLPRI whenever the mount table changes.
class MountInfoWatcher final : public DeviceChanges {
    Q_OBJECT
public:
    explicit MountInfoWatcher(const char* path = "/proc/self/mountinfo");
    ~MountInfoWatcher() override;

private:
    void onException();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
