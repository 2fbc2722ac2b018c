// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopDrive.h"
#include "MonitorRig.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/linux/DiskStats.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/MountInfoWatcher.h"
#include "platform/linux/StatvfsDriveProbe.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
LocalVolume mounted(QChar letter, const QString& mountPoint, const QString& source)
{
    struct stat st {};
    LocalVolume v;
    v.letter = letter;
    v.mountPoint = mountPoint;
    v.source = source;
    v.fileSystem = "ext4";
    if (::stat(mountPoint.toLocal8Bit().constData(), &st) == 0) {
        v.major = major(st.st_dev);
        v.minor = minor(st.st_dev);
    }
    return v;
}

// Sectors written so far on the device of a volume, straight from the kernel.
quint64 sectorsWritten(const LocalVolume& v)
{
    DiskStats stats("/proc/diskstats");
    quint64 written = 0;
    DiskStats::parse(stats.read(), [&](DeviceNumber d, quint64, quint64 w) {
        if (d == DeviceNumber{v.major, v.minor})
            written = w;
    });
    return written;
}
} // namespace

class TestLiveActivity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeLightsOnlyTheWrittenDrive();
};

namespace {
// The watched drives: the root drive C and the loop drive T.
struct LiveRig : MonitorRig {
    LiveRig(const QString& home, LoopDrive& loop)
        : MonitorRig(home)
    {
        platform.clock = std::make_unique<SystemClock>();
        platform.deviceChanges = std::make_unique<MountInfoWatcher>();
        auto& volumes = static_cast<FakeLocalVolumes&>(*platform.localVolumes);
        volumes.list = {mounted('C', "/", QString()),
                        mounted('T', loop.mountPoint(), loop.device())};
        platform.localCounters = std::make_unique<LinuxDiskCounters>(volumes, *platform.clock);
        platform.driveProbe = std::make_unique<StatvfsDriveProbe>(volumes, *platform.deviceChanges);
        const QString computer = "\\\\" + QSysInfo::machineHostName();
        ctx.LocalComputer = computer;
        addDrive("C", "/", true, computer);
        addDrive("T", "GLTEST", true, computer);
    }
    const LocalVolume& root()
    {
        return static_cast<FakeLocalVolumes&>(*platform.localVolumes).list[0];
    }
};
} // namespace

void TestLiveActivity::writeLightsOnlyTheWrittenDrive()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root, losetup and mkfs.ext4 for a loop drive");
    LoopDrive loop(QStringLiteral("GLTEST"));
    QVERIFY2(loop.isMounted(), qPrintable(loop.errorText()));

    QTemporaryDir home;
    LiveRig rig(home.path(), loop);
    QVERIFY(rig.root().major != 0);
    rig.monitor.binding.BindCounters();
    QVERIFY(rig.ctx.drives[1].Counter && rig.ctx.drives[2].Counter);

    const quint64 rootBefore = sectorsWritten(rig.root());
    rig.cycle().DoGlintora(false);
    QVERIFY(loop.writeDirect(4));
    QList<double> rootWrites;
    for (int cycle = 0; cycle < 20 && rig.ctx.drives[2].WriteValue <= 0; ++cycle) {
        QThread::msleep(25);
        rig.cycle().DoGlintora(false);
        rootWrites.append(rig.ctx.drives[1].WriteValue);
    }
    qInfo() << "test drive WriteValue" << rig.ctx.drives[2].WriteValue << "after"
            << rootWrites.size() << "cycles; root drive" << rootWrites;
    QVERIFY(rig.ctx.drives[2].WriteValue > 0);
    QVERIFY(rig.box().shown.isEmpty());

    // The root disk is shared with everything else on this machine: its LED stays dark only
    // when nothing else wrote to it meanwhile.
    if (sectorsWritten(rig.root()) == rootBefore) {
        for (const double w : rootWrites)
            QCOMPARE(w, 0.0);
    } else {
        qWarning("someone else wrote to the root disk meanwhile; its values are not checked");
    }

    // Unmounted: the next cycle logs the loss and asks for one full refresh.
    QSignalSpy mountTable(rig.platform.deviceChanges.get(), &DeviceChanges::changed);
    // LoopDrive detaches the device at the end; unmounting it here is what the probe must see.
    QCOMPARE(QProcess::execute("umount", {loop.mountPoint()}), 0);
    QVERIFY(mountTable.wait(5000));
    rig.cycle().DoGlintora(false);
    QVERIFY(rig.logText().contains(
        "ERR: Drive and counter object not available: " + rig.ctx.LocalComputer + "\\T: GLTEST"));
    QCOMPARE(rig.seams.count("DoFullRefresh"), 1);
}

QTEST_GUILESS_MAIN(TestLiveActivity)
#include "test_liveactivity.moc"
