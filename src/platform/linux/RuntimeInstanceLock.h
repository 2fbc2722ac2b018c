#pragma once

#include "platform/InstanceLock.h"

#include <QLockFile>
#include <QString>

// A lock file in $XDG_RUNTIME_DIR held while this instance runs.
class RuntimeInstanceLock final : public InstanceLock {
public:
    explicit RuntimeInstanceLock(const QString& applicationName);
    bool acquire() override;

private:
    QLockFile m_lock;
};
