// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LocalVolumes.h"
#include "platform/linux/MountTable.h"

#include <functional>
#include <memory>

class DriveLetterMap;
class SettingsStore;
class SysfsBlock;
class VolumeProbe;

// The fixed volumes of this computer: block-device filesystems of /proc/self/mountinfo,
// one per device at its shortest mount point, kinds from sysfs, labels and UUIDs from
// /dev/disk/by-label and by-uuid or, where udev keeps none, from the superblock.
class LinuxLocalVolumes final : public LocalVolumes {
public:
    struct Roots {
        QString proc = QStringLiteral("/proc");
        QString sys = QStringLiteral("/sys");
        QString dev = QStringLiteral("/dev");
    };
    using SpaceSource = std::function<std::optional<VolumeSpace>(const QString& mountPoint)>;

    // The letters live in their own section of the program's settings store, which outlives
    // this object.
    LinuxLocalVolumes(Roots roots, SettingsStore& letterStore, std::unique_ptr<VolumeProbe> probe,
                      SpaceSource space = statvfsSpace);
    ~LinuxLocalVolumes() override;

    QList<LocalVolume> volumes() override;
    std::optional<VolumeSpace> space(const LocalVolume& volume) override;

    static std::optional<VolumeSpace> statvfsSpace(const QString& mountPoint);

private:
    QString mountInfoPath() const;
    QString linkedName(const QString& folder, const QString& deviceName) const;

    Roots m_roots;
    std::unique_ptr<SysfsBlock> m_block;
    SettingsStore& m_letterStore;
    std::unique_ptr<DriveLetterMap> m_letters;
    std::unique_ptr<VolumeProbe> m_probe;
    SpaceSource m_space;
};
