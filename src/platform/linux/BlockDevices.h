// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LocalVolumes.h"
#include "platform/linux/DiskStats.h"

#include <QList>
#include <QString>

// Which block devices a mounted volume's disk activity is counted on, and where each keeps its
// counters, read from sysfs.
class BlockDevices {
public:
    // Roots of the trees read; tests point them at small fake trees.
    BlockDevices(QString sysRoot, QString devRoot)
        : m_sys(std::move(sysRoot))
        , m_dev(std::move(devRoot))
    {
    }

    // The devices whose activity is the volume's: its own device (partition, whole disk, NVMe,
    // MMC, device-mapper, loop), or for btrfs, which mounts with an anonymous device number,
    // every member device of the filesystem found through the mount source. Empty when none
    // can be found.
    QList<DeviceNumber> volumeDevices(const LocalVolume& volume) const;
    // The whole disk holding a device: the disk of a partition, else the device itself.
    DeviceNumber wholeDisk(DeviceNumber device) const;
    // The device's own counters file; empty when sysfs has no such device.
    QString statFile(DeviceNumber device) const;

private:
    QString blockDir(DeviceNumber device) const;
    bool readDeviceNumber(const QString& devFile, DeviceNumber& device) const;
    bool sourceDevice(const QString& source, DeviceNumber& device) const;
    QList<DeviceNumber> btrfsMembers(const QString& memberName) const;

    QString m_sys;
    QString m_dev;
};
