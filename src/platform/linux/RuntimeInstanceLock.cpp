#include "platform/linux/RuntimeInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString lockPath(const QString& applicationName)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The user id keeps two users of a shared temporary folder apart.
    return dir + QStringLiteral("/%1-%2.lock").arg(applicationName).arg(getuid());
}
} // namespace

RuntimeInstanceLock::RuntimeInstanceLock(const QString& applicationName)
    : m_lock(lockPath(applicationName))
{
    // A lock left by a crashed instance is taken over; QLockFile checks the process id.
    m_lock.setStaleLockTime(0);
}

bool RuntimeInstanceLock::acquire()
{
    return m_lock.tryLock(0);
}
