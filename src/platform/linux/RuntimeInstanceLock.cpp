// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/RuntimeInstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString reason(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::LockFailedError:
        return QStringLiteral("something else is in its place");
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("unknown error");
}
} // namespace

RuntimeInstanceLock::Places RuntimeInstanceLock::placesOfThisProcess()
{
    return {qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), unsigned(getuid())};
}

RuntimeInstanceLock::RuntimeInstanceLock(const QString& applicationName, Places places)
    : m_applicationName(applicationName)
    , m_places(std::move(places))
{
}

RuntimeInstanceLock::~RuntimeInstanceLock() = default;

InstanceLock::Outcome RuntimeInstanceLock::acquire()
{
    m_failure.clear();
    const QString folder = lockFolder();
    if (folder.isEmpty())
        return Outcome::Failed;
    // The user id keeps the name of earlier versions, which kept the lock in a shared folder.
    const QString path =
        folder + QStringLiteral("/%1-%2.lock").arg(m_applicationName).arg(m_places.userId);
    m_lock = std::make_unique<QLockFile>(path);
    // A lock left by a crashed instance is taken over; QLockFile checks the process id.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Outcome::Taken;
    // A lock names the process that holds it; something there that names none is no
    // instance's lock but an obstacle.
    qint64 holder = 0;
    QString host;
    QString application;
    if (m_lock->error() == QLockFile::LockFailedError &&
        m_lock->getLockInfo(&holder, &host, &application))
        return Outcome::HeldElsewhere;
    m_failure = QStringLiteral("The instance lock %1 cannot be written (%2)")
                    .arg(path, reason(m_lock->error()));
    return Outcome::Failed;
}

QString RuntimeInstanceLock::lockFolder()
{
    // The session's own folder, checked all the same: a runtime folder set to a shared place
    // would let another user hold the lock.
    if (!m_places.runtimeFolder.isEmpty() && isPrivateFolder(m_places.runtimeFolder))
        return m_places.runtimeFolder;
    const QString folder =
        m_places.temporaryFolder + QStringLiteral("/glintora-%1").arg(m_places.userId);
    const QByteArray name = QFile::encodeName(folder);
    // Made private from its first moment; one that exists already must prove to be ours.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        m_failure = QStringLiteral("The folder %1 for the instance lock cannot be made (%2)")
                        .arg(folder, systemError(errno));
        return {};
    }
    m_failure.clear();
    return isPrivateFolder(folder) ? folder : QString();
}

bool RuntimeInstanceLock::isPrivateFolder(const QString& folder)
{
    struct stat info {};
    // Not followed: a link could point anywhere, also into another user's folder.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        m_failure = QStringLiteral("The folder %1 for the instance lock cannot be read (%2)")
                        .arg(folder, systemError(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        m_failure =
            QStringLiteral("%1 is not a folder: the instance lock cannot go there").arg(folder);
        return false;
    }
    if (info.st_uid != m_places.userId) {
        m_failure = QStringLiteral("The folder %1 for the instance lock belongs to another user")
                        .arg(folder);
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        m_failure = QStringLiteral("The folder %1 for the instance lock is open to other users "
                                   "(it must be private, mode 0700)")
                        .arg(folder);
        return false;
    }
    return true;
}
