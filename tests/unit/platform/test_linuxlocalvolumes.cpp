// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"
#include "platform/linux/LinuxLocalVolumes.h"
#include "platform/linux/VolumeProbe.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString Fixtures = QStringLiteral(GLINTORA_FIXTURES "/drives");

// Superblocks of the fixture devices that have no /dev/disk links.
class FixtureProbe final : public VolumeProbe {
public:
    std::optional<VolumeIdentity> probe(const QString& devicePath) override
    {
        static const QHash<QString, VolumeIdentity> known{
            {Fixtures + "/dev/nvme0n1p2", {"fedora", "f00d-0001"}},
            {Fixtures + "/dev/dm-1", {"crypt", "c0de-0002"}},
            {Fixtures + "/dev/loop1", {"", "10op-0003"}},
        };
        const auto it = known.constFind(devicePath);
        if (it == known.constEnd())
            return std::nullopt;
        return *it;
    }
};

// A volume source with the settings store of its run, which outlives it.
struct Source {
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<LinuxLocalVolumes> volumes;
    LinuxLocalVolumes* operator->() const { return volumes.get(); }
};

Source volumesOf(const QString& scenario, const QString& ini)
{
    LinuxLocalVolumes::Roots roots{Fixtures + "/proc-" + scenario, Fixtures + "/sys",
                                   Fixtures + "/dev"};
    Source source{SettingsStore::atPath(ini), nullptr};
    source.volumes = std::make_unique<LinuxLocalVolumes>(
        roots, *source.store, std::make_unique<FixtureProbe>(),
        [](const QString& mountPoint) -> std::optional<VolumeSpace> {
            return VolumeSpace{quint64(mountPoint.size()) * 1000, quint64(mountPoint.size())};
        });
    return source;
}

// "C / System ext4" per volume, in the order given.
QStringList summary(const QList<LocalVolume>& volumes)
{
    QStringList lines;
    for (const LocalVolume& v : volumes)
        lines.append(QStringList{QString(v.letter), v.mountPoint, v.label, v.fileSystem}.join('|'));
    return lines;
}
} // namespace

class TestLinuxLocalVolumes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void onlyTheFixedDisks();
    void btrfsAndDeviceMapperResolve();
    void lettersStayWhenANewVolumeAppears();
    void lettersAreKeptInTheSettings();
    void spaceOnlyWhileMountedThere();

private:
    QString ini() const { return m_dir->filePath("glintora.ini"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLinuxLocalVolumes::onlyTheFixedDisks()
{
    // CD, USB stick (on the usb bus though it claims not to be removable), tmpfs, a squashfs
    // snap, NFS and bind mounts of both disks around the two disks.
    const auto volumes = volumesOf("basic", ini())->volumes();
    QCOMPARE(summary(volumes), QStringList({"C|/|System|ext4", "D|/mnt/data disk|Data Disk|ext4"}));
    QCOMPARE(volumes[0].source, QString("/dev/sda1"));
    QCOMPARE(volumes[0].major, 8u);
    QCOMPARE(volumes[0].minor, 1u);
    QCOMPARE(volumes[1].minor, 17u);
}

void TestLinuxLocalVolumes::btrfsAndDeviceMapperResolve()
{
    // Root and /home are one btrfs (major 0, found through its source); /data is btrfs on a
    // LUKS mapping found by its /dev/mapper name; the mapping on the USB stick is left out.
    const auto volumes = volumesOf("btrfs", ini())->volumes();
    QCOMPARE(summary(volumes),
             QStringList({"C|/|fedora|btrfs", "D|/data|crypt|btrfs", "E|/srv/vault|vault|ext4"}));
    QCOMPARE(volumes[0].major, 0u);
    QCOMPARE(volumes[0].minor, 31u);
}

void TestLinuxLocalVolumes::lettersStayWhenANewVolumeAppears()
{
    QCOMPARE(summary(volumesOf("basic", ini())->volumes()),
             QStringList({"C|/|System|ext4", "D|/mnt/data disk|Data Disk|ext4"}));
    // The disk image at /backup sorts before /mnt/data disk, yet the known disk keeps D.
    QCOMPARE(
        summary(volumesOf("grown", ini())->volumes()),
        QStringList({"C|/|System|ext4", "D|/mnt/data disk|Data Disk|ext4", "E|/backup||ext4"}));
    // Seen first all together, mount-point order decides.
    QTemporaryDir other;
    QCOMPARE(
        summary(volumesOf("grown", other.filePath("g.ini"))->volumes()),
        QStringList({"C|/|System|ext4", "D|/backup||ext4", "E|/mnt/data disk|Data Disk|ext4"}));
}

void TestLinuxLocalVolumes::lettersAreKeptInTheSettings()
{
    volumesOf("grown", ini())->volumes();
    const auto store = SettingsStore::atPath(ini());
    QCOMPARE(store->value("DriveLetters", "C"), QString("uuid=1111-aaaa"));
    QCOMPARE(store->value("DriveLetters", "D"), QString("uuid=10op-0003"));
    QCOMPARE(store->value("DriveLetters", "E"), QString("uuid=2222-bbbb"));
}

void TestLinuxLocalVolumes::spaceOnlyWhileMountedThere()
{
    auto source = volumesOf("basic", ini());
    const auto volumes = source->volumes();
    const auto space = source->space(volumes[1]);
    QVERIFY(space.has_value());
    QCOMPARE(space->totalBytes, quint64(QString("/mnt/data disk").size() * 1000));
    LocalVolume moved = volumes[1];
    moved.mountPoint = "/mnt/elsewhere";
    QVERIFY(!source->space(moved).has_value());
    LocalVolume replaced = volumes[1];
    replaced.minor = 99;
    QVERIFY(!source->space(replaced).has_value());
}

QTEST_GUILESS_MAIN(TestLinuxLocalVolumes)
#include "test_linuxlocalvolumes.moc"
