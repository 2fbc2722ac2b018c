// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LinuxLocalVolumes.h"

#include "platform/DriveLetterMap.h"
#include "platform/SettingsStore.h"
#include "platform/linux/FileSystemKinds.h"
#include "platform/linux/SysfsBlock.h"
#include "platform/linux/VolumeProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/statvfs.h>

#include <algorithm>

namespace {
// udev writes unsafe characters of a label as \xNN in the link name.
QString decodeUdevName(const QString& name)
{
    // Works on the UTF-8 bytes so that each \xNN becomes one raw byte; for example "My\x20Disk"
    // gives "My Disk". The check i + 3 < size makes sure both hex digits are present before they
    // are read.
    QByteArray out;
    const QByteArray in = name.toUtf8();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            // When the two characters are not hex digits, ok stays false and the backslash is
            // copied as an ordinary byte.
            const int byte = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                // Together with the loop's ++i, this skips all four bytes of the escape.
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    // The decoded bytes are read as UTF-8 only at the end, so a character escaped as several \xNN
    // bytes comes back as one character.
    return QString::fromUtf8(out);
}

// Where a filesystem is shown: a mount of its top directory rather than a bind mount of
// one of its folders, then the shortest mount point.
bool showsMoreOf(const MountEntry& a, const MountEntry& b)
{
    // root is the folder of the filesystem that the mount shows; "/" means the whole filesystem.
    const bool aTop = a.root == QLatin1String("/");
    const bool bTop = b.root == QLatin1String("/");
    if (aTop != bTop)
        return aTop;
    // Between two mounts of the same kind, the shorter mount point wins, so "/data" beats
    // "/mnt/data". On equal length the result is false, so the mount seen first stays.
    return a.mountPoint.size() < b.mountPoint.size();
}

// Keeps the chosen mount together with its block device, because the device name is needed later
// for the by-label and by-uuid lookups.
struct Candidate {
    MountEntry mount;
    BlockDevice device;
};
} // namespace

// m_block and m_letters are built from m_roots and m_letterStore, so those two members must stay
// declared before them.
LinuxLocalVolumes::LinuxLocalVolumes(Roots roots, SettingsStore& letterStore,
                                     std::unique_ptr<VolumeProbe> probe, SpaceSource space)
    : m_roots(std::move(roots))
    , m_block(std::make_unique<SysfsBlock>(m_roots.sys, m_roots.dev))
    , m_letterStore(letterStore)
    , m_letters(std::make_unique<DriveLetterMap>(m_letterStore))
    , m_probe(std::move(probe))
    , m_space(std::move(space))
{
}

// Defined here, where the forward-declared types held by unique_ptr are complete.
LinuxLocalVolumes::~LinuxLocalVolumes() = default;

QString LinuxLocalVolumes::mountInfoPath() const
{
    return m_roots.proc + QStringLiteral("/self/mountinfo");
}

// Returns the decoded name of the first link in dev/disk/<folder> whose target's file name equals
// deviceName. A target like "../../sda1" matches "sda1". Returns an empty string when there is no
// such link or no such folder.
QString LinuxLocalVolumes::linkedName(const QString& folder, const QString& deviceName) const
{
    const QDir dir(m_roots.dev + QStringLiteral("/disk/") + folder);
    for (const QFileInfo& link :
         dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.isSymLink() && QFileInfo(link.symLinkTarget()).fileName() == deviceName)
            return decodeUdevName(link.fileName());
    }
    return {};
}

// Lettered fixed volumes, sorted by letter. Mounts are filtered and merged to one per device
// number, labels and UUIDs are found, DriveLetterMap assigns letters, and volumes left without a
// letter are dropped.
QList<LocalVolume> LinuxLocalVolumes::volumes()
{
    // One candidate per mounted filesystem (bind mounts and btrfs subvolumes share the
    // number of their filesystem).
    QList<Candidate> candidates;
    QHash<quint64, qsizetype> byNumber;
    for (const MountEntry& mount : MountTable::read(mountInfoPath())) {
        // Network, RAM and image filesystems are dropped before any sysfs lookup.
        if (isNotFixedFileSystem(mount.fileSystem))
            continue;
        const auto device = m_block->deviceOf(mount);
        if (!device || !m_block->isFixed(*device))
            continue;
        // Packs major and minor into one key; for example, 8:1 becomes 0x0000000800000001.
        const quint64 number = (quint64(mount.major) << 32) | mount.minor;
        const auto seen = byNumber.constFind(number);
        // The first mount of a number fixes that candidate's place in the list. A later mount of
        // the same number replaces it in that place only when it shows more of the filesystem.
        if (seen == byNumber.constEnd()) {
            byNumber.insert(number, candidates.size());
            candidates.append({mount, *device});
        } else if (showsMoreOf(mount, candidates[*seen].mount)) {
            candidates[*seen] = {mount, *device};
        }
    }

    QList<LocalVolume> found;
    QList<DriveLetterMap::Volume> identities;
    QSet<QString> uuids;
    for (const Candidate& c : candidates) {
        LocalVolume v;
        v.mountPoint = c.mount.mountPoint;
        v.source = c.mount.source;
        v.fileSystem = c.mount.fileSystem;
        v.major = c.mount.major;
        v.minor = c.mount.minor;
        v.label = linkedName(QStringLiteral("by-label"), c.device.name);
        QString uuid = linkedName(QStringLiteral("by-uuid"), c.device.name);
        // The superblock probe runs only when udev gave no label or no UUID. It tries /dev/<device
        // name> first, then the mount source if that is under /dev/. Probed values fill only the
        // fields that are still empty.
        if ((v.label.isEmpty() || uuid.isEmpty()) && m_probe) {
            auto probed = m_probe->probe(m_roots.dev + QLatin1Char('/') + c.device.name);
            if (!probed && c.mount.source.startsWith(QLatin1String("/dev/")))
                probed = m_probe->probe(c.mount.source);
            if (probed) {
                if (v.label.isEmpty())
                    v.label = probed->label;
                if (uuid.isEmpty())
                    uuid = probed->uuid;
            }
        }
        // A copied disk carries its original's UUID: the second one is told apart by place.
        const bool uniqueUuid = !uuid.isEmpty() && !uuids.contains(uuid);
        uuids.insert(uuid);
        // identities is built in the same order as found, so the letter at index i belongs to
        // found[i].
        identities.append({uniqueUuid
                               ? QStringLiteral("uuid=") + uuid
                               : QStringLiteral("device=%1 at %2").arg(v.source, v.mountPoint),
                           v.mountPoint});
        found.append(v);
    }

    const QList<QChar> letters = m_letters->assign(identities);
    // A letter given is on the disk before anything shows it.
    if (m_letters->save())
        m_letterStore.sync();
    QList<LocalVolume> lettered;
    for (qsizetype i = 0; i < found.size(); ++i) {
        // A null letter means none was assigned, and the volume is left out.
        if (letters[i].isNull())
            continue;
        found[i].letter = letters[i];
        lettered.append(found[i]);
    }
    std::sort(lettered.begin(), lettered.end(),
              [](const LocalVolume& a, const LocalVolume& b) { return a.letter < b.letter; });
    return lettered;
}

std::optional<VolumeSpace> LinuxLocalVolumes::space(const LocalVolume& volume)
{
    // An unmounted volume leaves an empty directory behind whose statvfs answers for the
    // parent filesystem: ask only while the volume is still mounted there.
    const QList<MountEntry> mounts = MountTable::read(mountInfoPath());
    // The volume counts as mounted only if the same device number is still mounted at the same
    // mount point.
    const bool mounted = std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& m) {
        return m.major == volume.major && m.minor == volume.minor &&
               m.mountPoint == volume.mountPoint;
    });
    if (!mounted)
        return std::nullopt;
    // statvfsSpace unless the constructor was given another SpaceSource.
    return m_space(volume.mountPoint);
}

std::optional<VolumeSpace> LinuxLocalVolumes::statvfsSpace(const QString& mountPoint)
{
    struct statvfs s {};
    // Any statvfs failure, such as a missing path, gives nullopt.
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &s) != 0)
        return std::nullopt;
    // Size is f_blocks × f_frsize; the second value uses f_bavail, the blocks free to unprivileged
    // users. For example, 1000 blocks of 4096 bytes give 4,096,000 bytes.
    return VolumeSpace{quint64(s.f_blocks) * s.f_frsize, quint64(s.f_bavail) * s.f_frsize};
}
