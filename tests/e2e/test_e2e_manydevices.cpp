// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "LoopDevices.h"
#include "LoopDrive.h"
#include "TrayPictures.h"
#include "VirtualDesktop.h"
#include "WatchedDrives.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace TrayPictures;

namespace {
// As many loop devices as a desktop with many snap packages has: their lines fill far more of
// /proc/diskstats than the first 16 KiB.
constexpr int OtherDevices = 700;

struct LineAt {
    qint64 offset = -1; // where the device's line starts; -1 when there is none
    qint64 fileSize = 0;
};

// Where the line of the device named `name` ("loop708") starts in /proc/diskstats.
LineAt diskstatsLine(const QString& name)
{
    QFile file(QStringLiteral("/proc/diskstats"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    qint64 offset = 0;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 2 && fields[2] == name.toLatin1())
            return {offset, text.size()};
        offset += line.size() + 1;
    }
    return {-1, text.size()};
}
} // namespace

// The real program under Xvfb + trayer on a machine with hundreds of block devices: a drive
// listed after all of them lights like any other.
class TestE2EManyDevices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void driveListedAfterHundredsOfDevicesLights();

private:
    std::unique_ptr<LoopDevices> m_devices;
    std::unique_ptr<LoopDrive> m_drive;
    std::unique_ptr<VirtualDesktop> m_desktop;
    ExpectedIcons m_expected;
};

void TestE2EManyDevices::init()
{
    if (!LoopDrive::canCreate() || !LoopDevices::canCreate())
        QSKIP("needs root and the loop-device tools");
    m_devices = std::make_unique<LoopDevices>();
    QVERIFY2(m_devices->add(OtherDevices), qPrintable(m_devices->errorText()));
    // The drive's device is made last, so the kernel lists it after the others.
    QVERIFY2(m_devices->add(1), qPrintable(m_devices->errorText()));
    m_drive = std::make_unique<LoopDrive>(QStringLiteral("GLINTMANY"), 32, m_devices->last());
    QVERIFY2(m_drive->isMounted(), qPrintable(m_drive->errorText()));
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2EManyDevices::cleanup()
{
    m_desktop.reset();
    // Detached before the devices go: an attached one cannot be removed.
    m_drive.reset();
    m_devices.reset();
}

void TestE2EManyDevices::driveListedAfterHundredsOfDevicesLights()
{
    const QString name = QFileInfo(m_drive->device()).fileName();
    const LineAt line = diskstatsLine(name);
    qInfo("%s's line starts at byte %lld of the %lld bytes of /proc/diskstats", qPrintable(name),
          line.offset, line.fileSize);
    QVERIFY2(line.offset > OtherDevices * 50, "the drive is not listed after the other devices");

    const QString letter = m_desktop->lettersByMountPoint().value(m_drive->mountPoint());
    QVERIFY2(!letter.isEmpty(), "the program does not list the drive");
    watchDrives(*m_desktop, {letter}, false);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the drive's icon never docked");
    const QRect icon = m_desktop->trayIcons().first();

    // Quiet first, so that an icon lit all along cannot pass.
    QVERIFY2(waitForPicture(*m_desktop, icon, {m_expected.perDrive(letter, false, false)}, 20000) ==
                 0,
             "the drive's icon is not idle");
    DiskWriter dd;
    QVERIFY(dd.start(m_drive->mountPoint()));
    QImage shown;
    const int lit = waitForPicture(
        *m_desktop, icon,
        {m_expected.perDrive(letter, false, true), m_expected.perDrive(letter, true, true)}, 10000,
        &shown);
    dd.stop();
    QVERIFY(shown.isNull() ||
            shown.scaled(shown.size() * 10).save(artefact(QStringLiteral("manydevices-lit.png"))));
    QVERIFY2(lit >= 0, "the drive's write LED never lit while dd wrote");

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

QTEST_GUILESS_MAIN(TestE2EManyDevices)
#include "test_e2e_manydevices.moc"
