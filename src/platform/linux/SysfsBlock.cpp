// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SysfsBlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Only the first line, trimmed; a file that cannot be opened gives an empty string.
QString readLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

// The whole disk of a partition is its parent directory.
QString diskPath(const BlockDevice& device)
{
    // A partition's directory holds a "partition" file, so .../block/sda/sda1 maps to
    // .../block/sda.
    if (QFileInfo::exists(device.sysPath + QStringLiteral("/partition")))
        return QFileInfo(device.sysPath).path();
    return device.sysPath;
}

bool onRemovableBus(const QString& sysPath)
{
    // Each path component is checked, so a disk anywhere below a usb, mmc or memstick node counts
    // as removable.
    const QStringList parts = sysPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1String("usb")) || part.startsWith(QLatin1String("mmc")) ||
            part.startsWith(QLatin1String("memstick")))
            return true;
    }
    return false;
}

bool isRamDisk(const QString& diskName)
{
    return diskName.startsWith(QLatin1String("zram")) || diskName.startsWith(QLatin1String("ram"));
}
} // namespace

// The canonical root is taken once, so isFixed can cut it off the canonical device paths.
SysfsBlock::SysfsBlock(QString sysRoot, QString devRoot)
    : m_sys(std::move(sysRoot))
    , m_dev(std::move(devRoot))
    , m_sysCanonical(QFileInfo(m_sys).canonicalFilePath())
{
}

std::optional<BlockDevice> SysfsBlock::at(const QString& link) const
{
    // Follows every link; a path that does not exist gives an empty string and no device. The name
    // is the last component, as in .../sda/sda1 giving "sda1".
    const QString path = QFileInfo(link).canonicalFilePath();
    if (path.isEmpty())
        return std::nullopt;
    return BlockDevice{QFileInfo(path).fileName(), path};
}

std::optional<BlockDevice> SysfsBlock::byNumber(quint32 major, quint32 minor) const
{
    // Major 8, minor 1 reads <sys>/dev/block/8:1.
    return at(QStringLiteral("%1/dev/block/%2:%3").arg(m_sys).arg(major).arg(minor));
}

std::optional<BlockDevice> SysfsBlock::byName(const QString& name) const
{
    // A name with a slash could reach outside class/block, so it is refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    return at(m_sys + QStringLiteral("/class/block/") + name);
}

std::optional<BlockDevice> SysfsBlock::bySource(const QString& source) const
{
    const QString devPrefix = QStringLiteral("/dev/");
    if (!source.startsWith(devPrefix))
        return std::nullopt;
    const QString relative = source.mid(devPrefix.size());
    // Device-mapper and by-id names are links to the kernel name.
    const QFileInfo node(m_dev + QLatin1Char('/') + relative);
    if (node.isSymLink()) {
        // Only the link target's file name is used: "../dm-0" gives "dm-0".
        if (auto device = byName(QFileInfo(node.symLinkTarget()).fileName()))
            return device;
    }
    if (relative.startsWith(QLatin1String("mapper/"))) {
        // 7 is the length of "mapper/": "mapper/root" gives "root".
        const QString mapped = relative.mid(7);
        const QDir blocks(m_sys + QStringLiteral("/class/block"));
        // Each dm-* device's dm/name is compared; the first match wins, and no match gives no
        // device.
        for (const QString& name : blocks.entryList({QStringLiteral("dm-*")}, QDir::AllEntries)) {
            if (readLine(blocks.filePath(name) + QStringLiteral("/dm/name")) == mapped)
                return byName(name);
        }
        return std::nullopt;
    }
    // A plain node name: "/dev/sda1" gives "sda1".
    return byName(QFileInfo(relative).fileName());
}

std::optional<BlockDevice> SysfsBlock::deviceOf(const MountEntry& mount) const
{
    // A real device number is used first; major 0 falls back to the source text.
    if (mount.major != 0)
        return byNumber(mount.major, mount.minor);
    return bySource(mount.source);
}

bool SysfsBlock::isFixed(const BlockDevice& device) const
{
    return isFixed(device, 0);
}

bool SysfsBlock::isFixed(const BlockDevice& device, int depth) const
{
    // Stacks of device-mapper over device-mapper are shallow; a loop in a broken tree is not.
    if (depth > 8)
        return false;
    // A partition is judged by its whole disk.
    const QString disk = diskPath(device);
    const QString diskName = QFileInfo(disk).fileName();
    if (readLine(disk + QStringLiteral("/removable")) == QLatin1String("1"))
        return false;
    // Cutting off the canonical sys root leaves only components below it, so a root whose own path
    // has a bus-like name does not count.
    if (onRemovableBus(disk.mid(m_sysCanonical.size())) ||
        diskName.startsWith(QLatin1String("sr")) || isRamDisk(diskName))
        return false;
    const QDir slaves(disk + QStringLiteral("/slaves"));
    // Every device below must be fixed, and one that cannot be resolved makes this one not fixed;
    // a disk with no slaves passes.
    for (const QString& name : slaves.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const auto below = byName(name);
        if (!below || !isFixed(*below, depth + 1))
            return false;
    }
    return true;
}
