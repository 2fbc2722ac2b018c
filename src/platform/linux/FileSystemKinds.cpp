// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/FileSystemKinds.h"

#include <QSet>

bool isNotFixedFileSystem(const QString& type)
{
    static const QSet<QString> excluded{
        // network
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
        QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("ncpfs"),
        QStringLiteral("afs"), QStringLiteral("ceph"), QStringLiteral("9p"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"), QStringLiteral("davfs"),
        QStringLiteral("sshfs"),
        // RAM
        QStringLiteral("tmpfs"), QStringLiteral("ramfs"),
        // read-only images
        QStringLiteral("squashfs"), QStringLiteral("iso9660"), QStringLiteral("erofs"),
        QStringLiteral("cramfs")};
    // FUSE mounts of remote stores: sshfs, rclone, gluster, davfs2, ... (local FUSE disks
    // mount as "fuseblk").
    if (type.startsWith(QLatin1String("fuse.")))
        return true;
    return excluded.contains(type);
}
