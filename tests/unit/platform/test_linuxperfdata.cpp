/*
 * Checks that LinuxPerfData answers performance queries about disks from a fake sysfs tree and a
 * single diskstats file built in a temporary directory. Each test's init builds devices, links and
 * volume letters, writes the first diskstats and opens a PerfService for the local computer name.
 * Tests then rewrite the diskstats sectors, advance the fake clock and call Refresh on a
 * PerfRefresher, so objects added before that call show per-second byte rates for lettered volumes
 * and running byte totals for whole disks. Both the formatted and raw classes read the one file,
 * and an object's values only change through its refresher.
 */
#include "base/GlintoraError.h"
#include "platform/PerfNames.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/linux/LinuxPerfData.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One block device of the fake tree; init turns each into a directory with a dev file, a partition
// marker when needed, and dev/block and class/block links, so lookups by number and by name both
// resolve.
struct Device {
    QString path; // below sys/devices
    quint32 major;
    quint32 minor;
    bool partition;
};

// Whole disks and partitions of SCSI, NVMe and MMC kind, a device-mapper volume, and a
// btrfs filesystem over two partitions.
const QList<Device> Devices = {
    {"sda", 8, 0, false},
    {"sda/sda1", 8, 1, true},
    {"sda/sda2", 8, 2, true},
    {"sdb", 8, 16, false},
    {"sdb/sdb1", 8, 17, true},
    {"sdc", 8, 32, false},
    {"sdc/sdc1", 8, 33, true},
    {"nvme0n1", 259, 0, false},
    {"nvme0n1/nvme0n1p2", 259, 2, true},
    {"mmcblk0", 179, 0, false},
    {"mmcblk0/mmcblk0p1", 179, 1, true},
    {"virtual/dm-0", 253, 0, false},
};

// Builds the LocalVolume the fake volume list hands out; only letter, mount point, source, file
// system and device numbers are set.
LocalVolume volume(char letter, const QString& mountPoint, const QString& source, const QString& fs,
                   quint32 major, quint32 minor)
{
    LocalVolume v;
    v.letter = QChar(letter);
    v.mountPoint = mountPoint;
    v.source = source;
    v.fileSystem = fs;
    v.major = major;
    v.minor = minor;
    return v;
}

QString moniker(const QString& computer)
{
    return Perf::moniker(computer);
}
} // namespace

class TestLinuxPerfData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void formattedClassHasOneObjectPerLetteredVolume();
    void rawClassHasOneObjectPerWholeDisk();
    void ratesFollowTheVolumesDevices_data();
    void ratesFollowTheVolumesDevices();
    void rawObjectsHoldRunningTotals();
    void deviceMissingFromTheFileKeepsItsTotals();
    void longFilesAreReadWhole();
    void connectionTexts_data();
    void connectionTexts();

private:
    void writeStats(const QMap<QString, QPair<quint64, quint64>>& sectors, int fillerLines = 0);
    std::unique_ptr<LinuxPerfData> perfData();
    PerfObject& counter(PerfRefresher& refresher, const QString& className, const QString& name);

    std::unique_ptr<QTemporaryDir> m_root;
    QMap<QString, QPair<quint64, quint64>> m_sectors; // diskstats name -> read, written
    FakeLocalVolumes m_volumes;
    FakeClock m_clock;
    std::unique_ptr<PerfService> m_service;
};

// Each device starts at 1000 sectors read and 2000 written, so the raw totals are 1000 * 512 and
// 2000 * 512 bytes before any test changes them.
void TestLinuxPerfData::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QString sys = m_root->path() + "/sys";
    QDir().mkpath(sys + "/dev/block");
    QDir().mkpath(sys + "/class/block");
    for (const Device& d : Devices) {
        const QString dir = sys + "/devices/" + d.path;
        QVERIFY(QDir().mkpath(dir));
        QFile dev(dir + "/dev");
        QVERIFY(dev.open(QIODevice::WriteOnly));
        dev.write(QStringLiteral("%1:%2\n").arg(d.major).arg(d.minor).toLatin1());
        if (d.partition) {
            QFile partition(dir + "/partition");
            QVERIFY(partition.open(QIODevice::WriteOnly));
        }
        const QString name = QFileInfo(dir).fileName();
        QVERIFY(
            QFile::link(dir, sys + QStringLiteral("/dev/block/%1:%2").arg(d.major).arg(d.minor)));
        QVERIFY(QFile::link(dir, sys + "/class/block/" + name));
        m_sectors[name] = {1000, 2000};
    }
    // Volume G has major 0, so its devices can only come through this btrfs devices directory,
    // which links sdb1 and sdc1; its rates must add both partitions.
    const QString btrfs = sys + "/fs/btrfs/5e1f-uuid/devices";
    QVERIFY(QDir().mkpath(btrfs));
    QVERIFY(QFile::link(sys + "/devices/sdb/sdb1", btrfs + "/sdb1"));
    QVERIFY(QFile::link(sys + "/devices/sdc/sdc1", btrfs + "/sdc1"));
    // The /dev nodes give the volume sources something to resolve; vg-root under mapper is a link
    // to dm-0, which is how volume F reaches device 253:0.
    const QString dev = m_root->path() + "/dev";
    QVERIFY(QDir().mkpath(dev + "/mapper"));
    QFile node(dev + "/sdb1");
    QVERIFY(node.open(QIODevice::WriteOnly));
    QFile dm(dev + "/dm-0");
    QVERIFY(dm.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(dev + "/dm-0", dev + "/mapper/vg-root"));

    m_volumes.list = {
        volume('C', "/", "/dev/sda1", "ext4", 8, 1),
        volume('H', "/home", "/dev/sda2", "ext4", 8, 2),
        volume('D', "/data", "/dev/nvme0n1p2", "xfs", 259, 2),
        volume('E', "/card", "/dev/mmcblk0p1", "ext4", 179, 1),
        volume('F', "/srv", "/dev/mapper/vg-root", "ext4", 253, 0),
        volume('G', "/pool", "/dev/sdb1", "btrfs", 0, 45),
    };
    // The file is written before the service opens, so the first read already has a standing to
    // measure later changes from.
    writeStats(m_sectors);
    m_service = perfData()->GetObject(moniker("\\\\box"));
}

// Rewrites the whole diskstats file in one pass; a device that is absent from the map gets no line
// at all, which is how a vanished device is imitated.
void TestLinuxPerfData::writeStats(const QMap<QString, QPair<quint64, quint64>>& sectors,
                                   int fillerLines)
{
    QFile file(m_root->path() + "/diskstats");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Loop-device lines placed before the real ones push the watched devices further into the file
    // without matching any volume.
    for (int i = 0; i < fillerLines; ++i)
        file.write(QStringLiteral("   7 %1 loop%1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n")
                       .arg(100 + i)
                       .toLatin1());
    for (const Device& d : Devices) {
        const QString name = d.path.section('/', -1);
        if (!sectors.contains(name))
            continue;
        const auto [read, written] = sectors.value(name);
        // Sectors read is the third field after the name and sectors written the seventh, the same
        // places the kernel's diskstats uses.
        file.write(QStringLiteral("%1 %2 %3 10 0 %4 5 20 0 %5 7 0 12 12 0 0 0 0 0 0\n")
                       .arg(d.major, 4)
                       .arg(d.minor, 7)
                       .arg(name)
                       .arg(read)
                       .arg(written)
                       .toLatin1());
    }
}

std::unique_ptr<LinuxPerfData> TestLinuxPerfData::perfData()
{
    LinuxPerfPaths paths;
    paths.diskstats = m_root->path() + "/diskstats";
    paths.sys = m_root->path() + "/sys";
    paths.dev = m_root->path() + "/dev";
    return std::make_unique<LinuxPerfData>(m_volumes, m_clock, paths, "box");
}

// Looks the object up through m_service, so a test that replaces m_service adds later objects
// through the new service into the same refresher.
PerfObject& TestLinuxPerfData::counter(PerfRefresher& refresher, const QString& className,
                                       const QString& name)
{
    return refresher.AddObjectByPath(*m_service, Perf::objectPath({"\\\\box", className, name}));
}

void TestLinuxPerfData::formattedClassHasOneObjectPerLetteredVolume()
{
    const PerfObjectSet set =
        m_service->ExecQuery("SELECT * FROM Win32_PerfFormattedData_PerfDisk_LogicalDisk", 16);
    QStringList names;
    for (const auto& object : set)
        names.append(object->property(Perf::Name).toString());
    QCOMPARE(names, (QStringList{"C:", "D:", "E:", "F:", "G:", "H:"}));
    QCOMPARE(
        set.front()->property(Perf::Path).toString(),
        QString("\\\\box\\root\\cimv2:Win32_PerfFormattedData_PerfDisk_LogicalDisk.Name=\"C:\""));
    // A formatted rate is 0 until a refresh has two readings to compare.
    QCOMPARE(set.front()->property(Perf::ReadBytes).toDouble(), 0.0);
}

void TestLinuxPerfData::rawClassHasOneObjectPerWholeDisk()
{
    const PerfObjectSet set =
        m_service->ExecQuery("select * from Win32_PerfRawData_PerfDisk_PhysicalDisk", 16);
    QStringList names;
    for (const auto& object : set)
        names.append(object->property(Perf::Name).toString());
    // The btrfs volume G spans two disks, so it appears under both "1 G:" and "2 G:"; sda carries
    // both C: and H:.
    QCOMPARE(names, (QStringList{"0 C: H:", "1 G:", "2 G:", "3 E:", "4 F:", "5 D:"}));
    QCOMPARE(set.front()->property(Perf::WriteBytes).toDouble(), 2000.0 * 512);
    QVERIFY_THROWS_EXCEPTION(GlintoraError, m_service->ExecQuery("SELECT * FROM Win32_Volume", 16));
}

void TestLinuxPerfData::ratesFollowTheVolumesDevices_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QStringList>("busy"); // device: sectors read, sectors written
    QTest::addColumn<double>("read");
    QTest::addColumn<double>("write");
    // Rates are bytes per second: 10 sectors * 512 bytes over the 500 ms advance gives 5120 / 0.5
    // = 10240.
    QTest::newRow("partition") << "C:" << QStringList{"sda1 10 0"} << 10240.0 << 0.0;
    // Activity on sda2 and on the whole disk sda must not leak into C:, which follows sda1 alone.
    QTest::newRow("other partition of the disk")
        << "C:" << QStringList{"sda2 10 10", "sda 10 10"} << 0.0 << 0.0;
    QTest::newRow("NVMe partition") << "D:" << QStringList{"nvme0n1p2 0 2"} << 0.0 << 2048.0;
    QTest::newRow("MMC partition") << "E:" << QStringList{"mmcblk0p1 1 0"} << 1024.0 << 0.0;
    QTest::newRow("device-mapper") << "F:" << QStringList{"dm-0 0 4"} << 0.0 << 4096.0;
    // Btrfs sums both devices: read 1 sector -> 1024, written 3 + 5 = 8 sectors -> 8 * 512 / 0.5 =
    // 8192.
    QTest::newRow("btrfs over two devices")
        << "G:" << QStringList{"sdb1 0 3", "sdc1 1 5"} << 1024.0 << 8192.0;
}

void TestLinuxPerfData::ratesFollowTheVolumesDevices()
{
    QFETCH(QString, volume);
    QFETCH(QStringList, busy);
    QFETCH(double, read);
    QFETCH(double, write);
    PerfRefresher refresher;
    PerfObject& object = counter(refresher, Perf::FormattedLogicalDisk, volume);
    QCOMPARE(object.property(Perf::Name).toString(), volume);

    for (const QString& entry : busy) {
        const QStringList f = entry.split(' ');
        m_sectors[f[0]].first += f[1].toULongLong();
        m_sectors[f[0]].second += f[2].toULongLong();
    }
    writeStats(m_sectors);
    m_clock.advanceMs(500);
    // The fake clock had moved 500 ms since the baseline read, and the rate is taken over that
    // span.
    refresher.Refresh(0);
    QCOMPARE(object.property(Perf::ReadBytes).toDouble(), read);
    QCOMPARE(object.property(Perf::WriteBytes).toDouble(), write);

    // Nothing moved since: the rate falls back to 0.
    m_clock.advanceMs(500);
    refresher.Refresh(0);
    QCOMPARE(object.property(Perf::ReadBytes).toDouble(), 0.0);
    QCOMPARE(object.property(Perf::WriteBytes).toDouble(), 0.0);
}

void TestLinuxPerfData::rawObjectsHoldRunningTotals()
{
    PerfRefresher refresher;
    PerfObject& sda = counter(refresher, Perf::RawPhysicalDisk, "0 C: H:");
    // A second service of the same computer shares the refresher's one read.
    m_service = perfData()->GetObject(moniker("\\\\BOX"));
    PerfObject& nvme = counter(refresher, Perf::RawPhysicalDisk, "5 D:");
    m_sectors["sda"] = {5000, 6000};
    m_sectors["nvme0n1"] = {7, 9};
    writeStats(m_sectors);
    // No clock advance is needed here: raw objects report running totals, new sectors times 512,
    // not rates.
    refresher.Refresh(0);
    QCOMPARE(sda.property(Perf::ReadBytes).toDouble(), 5000.0 * 512);
    QCOMPARE(sda.property(Perf::WriteBytes).toDouble(), 6000.0 * 512);
    QCOMPARE(nvme.property(Perf::WriteBytes).toDouble(), 9.0 * 512);
    // A property name the object does not provide throws instead of reading as zero.
    QVERIFY_THROWS_EXCEPTION(GlintoraError, sda.property(u"DiskReadsPersec"));
}

void TestLinuxPerfData::deviceMissingFromTheFileKeepsItsTotals()
{
    PerfRefresher refresher;
    PerfObject& c = counter(refresher, Perf::FormattedLogicalDisk, "C:");
    PerfObject& disk = counter(refresher, Perf::RawPhysicalDisk, "0 C: H:");
    // Dropping sda1 and sda from the file leaves C: with no new reading, so its rate is 0, while
    // the disk keeps its last known total of 1000 * 512.
    auto without = m_sectors;
    without.remove("sda1");
    without.remove("sda");
    writeStats(without);
    m_clock.advanceMs(100);
    refresher.Refresh(0);
    QCOMPARE(c.property(Perf::ReadBytes).toDouble(), 0.0);
    QCOMPARE(disk.property(Perf::ReadBytes).toDouble(), 1000.0 * 512);
    // A letter with no volume cannot be added and throws.
    QVERIFY_THROWS_EXCEPTION(GlintoraError, counter(refresher, Perf::FormattedLogicalDisk, "Z:"));
}

void TestLinuxPerfData::longFilesAreReadWhole()
{
    // Four hundred filler lines make the file long; the dm-0 line after them must still be found,
    // giving 8 sectors * 512 over one second = 4096.
    writeStats(m_sectors, 400);
    PerfRefresher refresher;
    PerfObject& f = counter(refresher, Perf::FormattedLogicalDisk, "F:");
    m_sectors["dm-0"].second += 8;
    writeStats(m_sectors, 400);
    m_clock.advanceMs(1000);
    refresher.Refresh(0);
    QCOMPARE(f.property(Perf::WriteBytes).toDouble(), 4096.0);
}

void TestLinuxPerfData::connectionTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // 0: connects
    QTest::newRow("this computer") << moniker("\\\\box") << 0;
    QTest::newRow("this computer in capitals") << moniker("\\\\BOX") << 0;
    QTest::newRow("dot") << moniker("\\\\.") << 0;
    // Names other than this computer, including a loop-back address, are rejected with code 462;
    // text that is not a moniker fails with code 5 instead.
    QTest::newRow("other computer") << moniker("\\\\SERVER") << 462;
    QTest::newRow("loop-back address") << moniker("\\\\127.0.0.1") << 462;
    QTest::newRow("not a connection text") << QString("winmgmts:\\\\box") << 5;
}

void TestLinuxPerfData::connectionTexts()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    auto data = perfData();
    try {
        // A successful connection must return a service and is only right when the row expects
        // code 0; any GlintoraError must carry the expected code.
        QVERIFY(data->GetObject(text));
        QCOMPARE(0, code);
    } catch (const GlintoraError& e) {
        QCOMPARE(e.code(), code);
    }
}

QTEST_GUILESS_MAIN(TestLinuxPerfData)
#include "test_linuxperfdata.moc"
