// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/BlockDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString BlockDevices::blockDir(DeviceNumber device) const
{
    // sysfs's dev/block/MAJOR:MINOR is a link into the device's own directory; canonicalizing
    // follows it, and gives an empty path when no such device exists.
    return QFileInfo(m_sys + QStringLiteral("/dev/block/%1:%2").arg(device.major).arg(device.minor))
        .canonicalFilePath();
}

bool BlockDevices::readDeviceNumber(const QString& devFile, DeviceNumber& device) const
{
    QFile file(devFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The dev file holds one MAJOR:MINOR line; exactly two parts must both parse, so anything
    // else, including an empty file, fails.
    const QList<QByteArray> parts = file.readAll().trimmed().split(':');
    bool majorOk = false, minorOk = false;
    if (parts.size() == 2) {
        device.major = parts[0].toUInt(&majorOk);
        device.minor = parts[1].toUInt(&minorOk);
    }
    return majorOk && minorOk;
}

bool BlockDevices::sourceDevice(const QString& source, DeviceNumber& device) const
{
    if (!source.startsWith(QLatin1String("/dev/")))
        return false;
    // /dev/mapper/<name> and /dev/disk/by-*/ are links to the kernel's own name.
    const QString node = QFileInfo(m_dev + source.mid(4)).canonicalFilePath();
    // When the link does not resolve under the dev root, the source's own last part is taken as
    // the kernel name.
    const QString name = QFileInfo(node.isEmpty() ? source : node).fileName();
    return readDeviceNumber(m_sys + QStringLiteral("/class/block/") + name + QStringLiteral("/dev"),
                            device);
}

QList<DeviceNumber> BlockDevices::btrfsMembers(const QString& memberName) const
{
    const QDir filesystems(m_sys + QStringLiteral("/fs/btrfs"));
    for (const QString& uuid : filesystems.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir devices(filesystems.filePath(uuid + QStringLiteral("/devices")));
        // The filesystem used is the first whose devices directory lists the member; the others
        // are never looked at.
        if (!devices.exists(memberName))
            continue;
        QList<DeviceNumber> members;
        for (const QString& member : devices.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            DeviceNumber device;
            // A member whose dev file cannot be read is left out rather than failing the whole
            // list.
            if (readDeviceNumber(devices.filePath(member) + QStringLiteral("/dev"), device))
                members.append(device);
        }
        return members;
    }
    return {};
}

QList<DeviceNumber> BlockDevices::volumeDevices(const LocalVolume& volume) const
{
    // A zero major, the anonymous number btrfs mounts with, sends the lookup through the mount
    // source instead.
    if (volume.major != 0)
        return {DeviceNumber{volume.major, volume.minor}};
    DeviceNumber source;
    if (!sourceDevice(volume.source, source))
        return {};
    if (volume.fileSystem == QLatin1String("btrfs")) {
        // The members are listed under their kernel names, so the source's resolved sysfs
        // directory name is what is looked for.
        const QList<DeviceNumber> members = btrfsMembers(QFileInfo(blockDir(source)).fileName());
        if (!members.isEmpty())
            return members;
    }
    // With no members found, the mount source's own device stands for the volume.
    return {source};
}

DeviceNumber BlockDevices::wholeDisk(DeviceNumber device) const
{
    const QString dir = blockDir(device);
    DeviceNumber disk;
    // A partition's sysfs directory holds a partition file and sits inside its disk's directory,
    // whose dev file gives the disk's number.
    if (!dir.isEmpty() && QFile::exists(dir + QStringLiteral("/partition")) &&
        readDeviceNumber(dir + QStringLiteral("/../dev"), disk))
        return disk;
    return device;
}

QString BlockDevices::statFile(DeviceNumber device) const
{
    const QString dir = blockDir(device);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/stat");
}
