// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LocalVolumes.h"
#include "platform/RemoteVolumes.h"

#include <QStringList>

#include <optional>

// Label and file system of a volume. Both blank (14 and 32 spaces) when the volume's
// information cannot be read.
struct VolumeInfo {
    QString label;
    QString fileSystem;
};

// The drive functions of the discovery, over drive roots: "C:\" (a local drive, found
// through the letters the local volumes were given) and "\\SERVER\D$\" (a drive of another
// computer). The paths without the trailing backslash ("C:", "\\SERVER\D$") work as well.
class DrivesApi {
public:
    DrivesApi(LocalVolumes& local, RemoteVolumes& remote);

    // Reads the local volumes afresh; the roots in letter order. All of them are fixed
    // disks: the volume source lists no other kind.
    QStringList LogicalDriveRoots();
    // A remote root whose drive its computer's last answer lists; never waits.
    bool canListRoot(const QString& root);
    VolumeInfo ReadVolumeInfo(const QString& root);
    // Bytes; 0 when the query fails.
    double DriveTotalSize(const QString& root);
    double DriveFreeSpace(const QString& root);
    // The free space available to the user, or nothing when the query fails.
    std::optional<double> freeSpaceQuery(const QString& root);
    // Where a file browser opens the drive: the mount point of a local drive, the address
    // of a remote one (sftp://HOST/mount/point, smb://HOST/C$); empty when the root names no
    // drive.
    QString browsePath(const QString& root);

private:
    std::optional<LocalVolume> localVolume(QChar letter);
    std::optional<RemoteVolume> remoteVolume(const QString& computer, QChar letter);
    std::optional<VolumeSpace> space(const QString& root);

    LocalVolumes& m_local;
    RemoteVolumes& m_remote;
    QList<LocalVolume> m_snapshot; // the letters as of the last listing
    bool m_listed = false;
};
