// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DriveProbe.h"

#include <QByteArray>
#include <QMetaObject>

#include <array>

class DeviceChanges;
class LocalVolumes;

// A statvfs of the volume's mount point, whose filesystem id, taken at rescan(), tells an
// unmounted volume from the directory it leaves behind. A mounted volume answers statvfs from
// memory, so the answer can only change with the mount table: it is asked again only after
// the table changed, and the cycle's question costs nothing in between.
class StatvfsDriveProbe final : public DriveProbe {
public:
    StatvfsDriveProbe(LocalVolumes& volumes, DeviceChanges& changes);
    ~StatvfsDriveProbe() override;
    void rescan() override;
    bool available(QChar letter) override;

private:
    struct Mount {
        QByteArray path; // empty: no volume has this letter
        unsigned long fsid = 0;
        bool stale = true;
        bool available = false;
    };
    LocalVolumes& m_volumes;
    QMetaObject::Connection m_changes;
    std::array<Mount, 26> m_mounts;
};
