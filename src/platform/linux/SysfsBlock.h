// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/MountTable.h"

#include <optional>

// A block device as sysfs shows it.
struct BlockDevice {
    QString name;    // kernel name: "sda1", "dm-0", "loop3", "nvme0n1p2"
    QString sysPath; // its directory under <sys>/devices
};

// Reads block devices and their kinds from a sysfs tree and the device names from a /dev
// tree, both given as roots so a test can hand in small fixture trees.
class SysfsBlock {
public:
    SysfsBlock(QString sysRoot, QString devRoot);

    // The device behind a mount: the one with the mount's number, or for major 0 (btrfs,
    // which mounts an anonymous device) the one its source names.
    std::optional<BlockDevice> deviceOf(const MountEntry& mount) const;
    // Not removable, not on a usb, mmc or memstick bus, not optical, not RAM; a
    // device-mapper device is fixed when everything under it is. Loop devices count as
    // fixed: a mounted disk image is like an attached virtual disk.
    bool isFixed(const BlockDevice& device) const;

private:
    std::optional<BlockDevice> byNumber(quint32 major, quint32 minor) const;
    std::optional<BlockDevice> byName(const QString& name) const;
    std::optional<BlockDevice> bySource(const QString& source) const;
    std::optional<BlockDevice> at(const QString& link) const;
    bool isFixed(const BlockDevice& device, int depth) const;

    QString m_sys;
    QString m_dev;
    QString m_sysCanonical; // device paths are canonical; bus names are looked for below it
};
