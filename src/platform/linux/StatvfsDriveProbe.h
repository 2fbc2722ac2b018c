#pragma once

#include "platform/DriveProbe.h"

#include <QByteArray>

#include <array>

class LocalVolumes;

// One statvfs of the volume's mount point per question; the filesystem id taken at rescan()
// tells an unmounted volume from the directory it leaves behind.
class StatvfsDriveProbe final : public DriveProbe {
public:
    explicit StatvfsDriveProbe(LocalVolumes& volumes)
        : m_volumes(volumes)
    {
    }
    void rescan() override;
    bool available(QChar letter) override;

private:
    struct Mount {
        QByteArray path; // empty: no volume has this letter
        unsigned long fsid = 0;
    };
    LocalVolumes& m_volumes;
    std::array<Mount, 26> m_mounts;
};
