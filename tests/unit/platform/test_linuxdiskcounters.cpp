// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/GlintoraError.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/linux/LinuxDiskCounters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {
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

// A clock that counts its readings. The waking thread reads it once for every read of the
// counters, so a test can wait for such reads instead of sleeping.
class CountingClock final : public Clock {
public:
    QDateTime localNow() const override { return {}; }
    qint64 monotonicMs() const override
    {
        ++readings;
        return ms.load();
    }
    // Returns once the waking thread has read the counters again after this call.
    bool waitForRead() const
    {
        const int seen = readings.load();
        return QTest::qWaitFor([&] { return readings.load() > seen; }, 10000);
    }

    std::atomic<qint64> ms{1000};
    mutable std::atomic<int> readings{0};
};

} // namespace

class TestLinuxDiskCounters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void volumeCountersAreTheLetteredVolumes();
    void diskCountersAreTheWholeDisks();
    void ratesFollowTheVolumesDevices_data();
    void ratesFollowTheVolumesDevices();
    void diskCountersHoldRunningTotals();
    void goneDeviceKeepsItsTotals_data();
    void goneDeviceKeepsItsTotals();
    void computers_data();
    void computers();
    void wakesForAMoveAndAPictureIntervalLaterItsEndReadingNothingBetween();
    void rateAfterARestCountsFromTheLastStillRead();

private:
    QString statFile(const QString& name) const;
    void writeStats(const QMap<QString, QPair<quint64, quint64>>& sectors);
    std::unique_ptr<LinuxDiskCounters> counters(const Clock& clock);
    std::unique_ptr<LinuxDiskCounters> counters() { return counters(m_clock); }

    std::unique_ptr<QTemporaryDir> m_root;
    QMap<QString, QPair<quint64, quint64>> m_sectors; // device name -> read, written
    FakeLocalVolumes m_volumes;
    FakeClock m_clock;
    std::unique_ptr<CounterSource> m_source;
};

void TestLinuxDiskCounters::init()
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
    const QString btrfs = sys + "/fs/btrfs/5e1f-uuid/devices";
    QVERIFY(QDir().mkpath(btrfs));
    QVERIFY(QFile::link(sys + "/devices/sdb/sdb1", btrfs + "/sdb1"));
    QVERIFY(QFile::link(sys + "/devices/sdc/sdc1", btrfs + "/sdc1"));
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
    writeStats(m_sectors);
    m_source = counters()->open("\\\\box");
}

QString TestLinuxDiskCounters::statFile(const QString& name) const
{
    for (const Device& d : Devices) {
        if (d.path.section('/', -1) == name)
            return m_root->path() + "/sys/devices/" + d.path + "/stat";
    }
    return {};
}

// Each device's own stat file, rewritten in place as the kernel renews it: the counters are
// read from files that stay open.
void TestLinuxDiskCounters::writeStats(const QMap<QString, QPair<quint64, quint64>>& sectors)
{
    for (auto it = sectors.cbegin(); it != sectors.cend(); ++it) {
        QFile file(statFile(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const auto [read, written] = it.value();
        // The kernel's layout: every field right-aligned in eight columns.
        file.write(QStringLiteral("      10        0 %1        5       20        0 %2        7"
                                  "        0       12       12        0        0        0"
                                  "        0        0        0\n")
                       .arg(read, 8)
                       .arg(written, 8)
                       .toLatin1());
    }
}

std::unique_ptr<LinuxDiskCounters> TestLinuxDiskCounters::counters(const Clock& clock)
{
    LinuxCounterPaths paths;
    paths.sys = m_root->path() + "/sys";
    paths.dev = m_root->path() + "/dev";
    return std::make_unique<LinuxDiskCounters>(m_volumes, clock, paths, "box");
}

void TestLinuxDiskCounters::volumeCountersAreTheLetteredVolumes()
{
    QCOMPARE(m_source->names(CounterKind::VolumeRate),
             (QStringList{"C:", "D:", "E:", "F:", "G:", "H:"}));
    const CounterSource::Handle c = m_source->watch("C:", CounterKind::VolumeRate);
    QCOMPARE(m_source->sample(c).read, 0.0);
    QCOMPARE(m_source->sample(c).written, 0.0);
}

void TestLinuxDiskCounters::diskCountersAreTheWholeDisks()
{
    QCOMPARE(m_source->names(CounterKind::DiskTotal),
             (QStringList{"0 C: H:", "1 G:", "2 G:", "3 E:", "4 F:", "5 D:"}));
    // Totals are there from the start.
    const CounterSource::Handle sda = m_source->watch("0 C: H:", CounterKind::DiskTotal);
    QCOMPARE(m_source->sample(sda).written, 2000.0 * 512);
    // A volume name is no disk name.
    QVERIFY_THROWS_EXCEPTION(GlintoraError, m_source->watch("C:", CounterKind::DiskTotal));
}

void TestLinuxDiskCounters::ratesFollowTheVolumesDevices_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QStringList>("busy"); // device: sectors read, sectors written
    QTest::addColumn<double>("read");
    QTest::addColumn<double>("write");
    QTest::newRow("partition") << "C:" << QStringList{"sda1 10 0"} << 10240.0 << 0.0;
    QTest::newRow("other partition of the disk")
        << "C:" << QStringList{"sda2 10 10", "sda 10 10"} << 0.0 << 0.0;
    QTest::newRow("NVMe partition") << "D:" << QStringList{"nvme0n1p2 0 2"} << 0.0 << 2048.0;
    QTest::newRow("MMC partition") << "E:" << QStringList{"mmcblk0p1 1 0"} << 1024.0 << 0.0;
    QTest::newRow("device-mapper") << "F:" << QStringList{"dm-0 0 4"} << 0.0 << 4096.0;
    QTest::newRow("btrfs over two devices")
        << "G:" << QStringList{"sdb1 0 3", "sdc1 1 5"} << 1024.0 << 8192.0;
}

void TestLinuxDiskCounters::ratesFollowTheVolumesDevices()
{
    QFETCH(QString, volume);
    QFETCH(QStringList, busy);
    QFETCH(double, read);
    QFETCH(double, write);
    const CounterSource::Handle handle = m_source->watch(volume, CounterKind::VolumeRate);

    for (const QString& entry : busy) {
        const QStringList f = entry.split(' ');
        m_sectors[f[0]].first += f[1].toULongLong();
        m_sectors[f[0]].second += f[2].toULongLong();
    }
    writeStats(m_sectors);
    m_clock.advanceMs(500);
    m_source->refresh();
    QCOMPARE(m_source->sample(handle).read, read);
    QCOMPARE(m_source->sample(handle).written, write);

    // Nothing moved since: the rate falls back to 0.
    m_clock.advanceMs(500);
    m_source->refresh();
    QCOMPARE(m_source->sample(handle).read, 0.0);
    QCOMPARE(m_source->sample(handle).written, 0.0);
}

void TestLinuxDiskCounters::diskCountersHoldRunningTotals()
{
    const CounterSource::Handle sda = m_source->watch("0 C: H:", CounterKind::DiskTotal);
    // A volume rate of the same source shares the one read.
    const CounterSource::Handle d = m_source->watch("D:", CounterKind::VolumeRate);
    const CounterSource::Handle nvme = m_source->watch("5 D:", CounterKind::DiskTotal);
    QVERIFY(sda != d && d != nvme && sda != nvme);
    m_sectors["sda"] = {5000, 6000};
    m_sectors["nvme0n1"] = {7, 9};
    m_sectors["nvme0n1p2"].second += 2;
    writeStats(m_sectors);
    m_clock.advanceMs(1000);
    m_source->refresh();
    QCOMPARE(m_source->sample(sda).read, 5000.0 * 512);
    QCOMPARE(m_source->sample(sda).written, 6000.0 * 512);
    QCOMPARE(m_source->sample(nvme).written, 9.0 * 512);
    QCOMPARE(m_source->sample(d).written, 1024.0);
    // A handle this source never gave reads nothing.
    QCOMPARE(m_source->sample(nvme + 1).read, 0.0);
}

void TestLinuxDiskCounters::goneDeviceKeepsItsTotals_data()
{
    QTest::addColumn<QString>("gone"); // how sda1's and sda's stat files went
    QTest::addColumn<bool>("beforeWatching");
    QTest::newRow("emptied while watched") << "empty" << false;
    QTest::newRow("unreadable while watched") << "unreadable" << false;
    QTest::newRow("no counters while watched") << "garbage" << false;
    QTest::newRow("removed while watched") << "removed" << false;
    QTest::newRow("removed before watching") << "removed" << true;
    QTest::newRow("unreadable before watching") << "unreadable" << true;
}

void TestLinuxDiskCounters::goneDeviceKeepsItsTotals()
{
    QFETCH(QString, gone);
    QFETCH(bool, beforeWatching);
    const auto remove = [&] {
        for (const QString& name : {QStringLiteral("sda1"), QStringLiteral("sda")}) {
            const QString path = statFile(name);
            if (gone == "empty" || gone == "garbage") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                if (gone == "garbage")
                    file.write("gone\n");
                continue;
            }
            QVERIFY(QFile::remove(path));
            // A directory opens but cannot be read, as the file of a device that was removed.
            if (gone == "unreadable")
                QVERIFY(QDir().mkpath(path));
        }
    };
    if (beforeWatching)
        remove();
    if (QTest::currentTestFailed())
        return;
    const CounterSource::Handle c = m_source->watch("C:", CounterKind::VolumeRate);
    const CounterSource::Handle disk = m_source->watch("0 C: H:", CounterKind::DiskTotal);
    // The other volume of the disk has a file of its own and goes on counting.
    const CounterSource::Handle h = m_source->watch("H:", CounterKind::VolumeRate);
    if (!beforeWatching)
        remove();
    if (QTest::currentTestFailed())
        return;
    m_sectors["sda2"].first += 4;
    writeStats({{"sda2", m_sectors["sda2"]}});
    m_clock.advanceMs(1000);
    m_source->refresh();
    QCOMPARE(m_source->sample(c).read, 0.0);
    QCOMPARE(m_source->sample(disk).read, beforeWatching ? 0.0 : 1000.0 * 512);
    QCOMPARE(m_source->sample(h).read, 2048.0);
    QVERIFY_THROWS_EXCEPTION(GlintoraError, m_source->watch("Z:", CounterKind::VolumeRate));
}

void TestLinuxDiskCounters::computers_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("code"); // 0: opens
    QTest::newRow("this computer") << "\\\\box" << 0;
    QTest::newRow("this computer in capitals") << "\\\\BOX" << 0;
    QTest::newRow("dot") << "\\\\." << 0;
    QTest::newRow("other computer") << "\\\\SERVER" << 462;
    QTest::newRow("loop-back address") << "\\\\127.0.0.1" << 462;
    QTest::newRow("no computer name") << "box" << 462;
    QTest::newRow("nothing after the marker") << "\\\\" << 462;
}

void TestLinuxDiskCounters::computers()
{
    QFETCH(QString, computer);
    QFETCH(int, code);
    const std::unique_ptr<DiskCounters> counters = this->counters();
    try {
        QVERIFY(counters->open(computer));
        QCOMPARE(0, code);
    } catch (const GlintoraError& e) {
        QCOMPARE(e.code(), code);
    }
}

void TestLinuxDiskCounters::wakesForAMoveAndAPictureIntervalLaterItsEndReadingNothingBetween()
{
    CountingClock clock;
    const std::unique_ptr<CounterSource> source = counters(clock)->open("\\\\box");
    source->watch("C:", CounterKind::VolumeRate);
    std::atomic<int> wakes{0};
    // Real time and the clock's readings at the first wake-up, then at the second.
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::atomic<qint64> moveMs{0};
    std::atomic<qint64> endMs{0};
    std::atomic<int> moveRead{0};
    std::atomic<int> endRead{0};
    QVERIFY(source->wakeOnChange(5, [&] {
        (wakes == 0 ? moveMs : endMs) = sinceStart.elapsed();
        (wakes == 0 ? moveRead : endRead) = clock.readings.load();
        ++wakes;
    }));

    QVERIFY(clock.waitForRead());
    QVERIFY(clock.waitForRead());
    QCOMPARE(wakes.load(), 0);

    // One read finds the move; the light goes out no sooner than 50 ms later, at the next read:
    // between two pictures there is nothing to read for.
    m_sectors["sda1"].second += 64;
    writeStats(m_sectors);
    QTRY_COMPARE(wakes.load(), 2);
    // The first call is timed a little after the timer was set for the next read, hence the
    // margin; a read paced in the wrong unit would come 40 ms sooner than this.
    QVERIFY2(endMs - moveMs >= 45, qPrintable(QString::number(endMs - moveMs)));
    QCOMPARE(endRead - moveRead, 1);
    QVERIFY(clock.waitForRead());
    QVERIFY(clock.waitForRead());
    QCOMPARE(wakes.load(), 2);

    // A device that nobody watches moves nothing.
    m_sectors["nvme0n1p2"].first += 64;
    writeStats(m_sectors);
    QVERIFY(clock.waitForRead());
    QVERIFY(clock.waitForRead());
    QCOMPARE(wakes.load(), 2);

    // Paused: nothing is read. Resumed: what moved meanwhile is the new standing.
    source->stopWaking();
    const int readings = clock.readings.load();
    m_sectors["sda1"].second += 64;
    writeStats(m_sectors);
    QTest::qWait(50);
    QCOMPARE(clock.readings.load(), readings);
    QVERIFY(source->wakeOnChange(5, [&] { ++wakes; }));
    QVERIFY(clock.waitForRead());
    QVERIFY(clock.waitForRead());
    QCOMPARE(wakes.load(), 2);
}

void TestLinuxDiskCounters::rateAfterARestCountsFromTheLastStillRead()
{
    CountingClock clock;
    const std::unique_ptr<CounterSource> source = counters(clock)->open("\\\\box");
    const CounterSource::Handle handle = source->watch("C:", CounterKind::VolumeRate);
    std::atomic<int> wakes{0};
    QVERIFY(source->wakeOnChange(5, [&] { ++wakes; }));

    // Ten seconds without a refresh, the counters standing; then 2000 sectors read, seen
    // moving by a read at 11000 ms and standing again by 11050 ms.
    clock.ms = 11000;
    QVERIFY(clock.waitForRead());
    m_sectors["sda1"].first += 2000;
    writeStats(m_sectors);
    QTRY_VERIFY(wakes.load() >= 1);
    clock.ms = 11050;
    QVERIFY(clock.waitForRead());
    QTRY_COMPARE(wakes.load(), 2);

    // Taken as the last read found it: moved over 50 ms, and out.
    clock.ms = 20000;
    source->refresh();
    const ByteCounts counts = source->sample(handle);
    QCOMPARE(counts.read, 2000.0 * 512 * 1000 / 50);
    QCOMPARE(counts.readOverMs, 50);
    QVERIFY(counts.readStopped);
    QCOMPARE(counts.written, 0.0);
    QVERIFY(!counts.writtenStopped);

    // Ticking by itself again, the source reads for itself.
    source->stopWaking();
    source->refresh();
    m_sectors["sda1"].first += 100;
    writeStats(m_sectors);
    clock.ms = 20100;
    source->refresh();
    QCOMPARE(source->sample(handle).read, 100.0 * 512 * 1000 / 100);
    QVERIFY(!source->sample(handle).readStopped);
}

QTEST_GUILESS_MAIN(TestLinuxDiskCounters)
#include "test_linuxdiskcounters.moc"
