// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "LoopDrive.h"
#include "RunTool.h"
#include "TrayPictures.h"
#include "VirtualDesktop.h"
#include "WatchedDrives.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace TrayPictures;

// The real program under Xvfb + trayer watching the root drive and a loop-mounted test drive:
// its LED icons follow real disk writes.
class TestE2ELeds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writeLightsTheTestDrivesWriteLed();
    void mergedIconFollowsAnyDrive();
    void fullDriveStaysWatchedAndLights();

private:
    // The screen, and the tray enlarged so that a human can see the pixels.
    void saveArtefacts(const QString& name) const;

    std::unique_ptr<VirtualDesktop> m_desktop;
    std::unique_ptr<LoopDrive> m_drive;
    ExpectedIcons m_expected;
};

void TestE2ELeds::init()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    m_drive = std::make_unique<LoopDrive>(QStringLiteral("GLINTLED"), 128);
    QVERIFY2(m_drive->isMounted(), qPrintable(m_drive->errorText()));
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2ELeds::cleanup()
{
    m_desktop.reset();
    m_drive.reset();
}

void TestE2ELeds::saveArtefacts(const QString& name) const
{
    QVERIFY(m_desktop->screenshot(artefact(name + QStringLiteral(".png"))));
    const QList<QRect> icons = m_desktop->trayIcons();
    if (icons.isEmpty())
        return;
    const QRect tray = icons.first().united(icons.last()).adjusted(-4, -4, 4, 4);
    const QImage enlarged = m_desktop->grab(tray).scaled(tray.size() * 10);
    QVERIFY(enlarged.save(artefact(name + QStringLiteral("-tray.png"))));
}

void TestE2ELeds::writeLightsTheTestDrivesWriteLed()
{
    const QHash<QString, QString> byMount = m_desktop->lettersByMountPoint();
    const QString root = byMount.value(QStringLiteral("/"));
    const QString test = byMount.value(m_drive->mountPoint());
    QVERIFY2(!root.isEmpty() && !test.isEmpty(), qPrintable(QStringList(byMount.keys()).join(',')));
    watchDrives(*m_desktop, {root, test}, false);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(2, 30000), "the two drive icons never docked");
    const QList<QRect> icons = m_desktop->trayIcons();
    QCOMPARE(icons.size(), 2);

    // Which slot is which drive: the label tells, whatever state the LEDs are in.
    const auto anyState = [&](const QString& letter) {
        return QList<QImage>{
            m_expected.perDrive(letter, false, false), m_expected.perDrive(letter, true, false),
            m_expected.perDrive(letter, false, true), m_expected.perDrive(letter, true, true)};
    };
    int testSlot = -1;
    QElapsedTimer clock;
    clock.start();
    while (testSlot < 0 && clock.elapsed() < 20000) {
        for (int i = 0; i < 2; ++i) {
            if (waitForPicture(*m_desktop, icons[i], anyState(test), 0) >= 0 &&
                waitForPicture(*m_desktop, icons[1 - i], anyState(root), 0) >= 0)
                testSlot = i;
        }
        QTest::qWait(50);
    }
    saveArtefacts(QStringLiteral("leds-start"));
    QVERIFY2(testSlot >= 0, "the tray does not show one icon of each drive");
    const QRect testIcon = icons[testSlot];
    const QRect rootIcon = icons[1 - testSlot];

    // Quiet: idle LEDs with glints in the active colours. The file system may still write a
    // little just after mounting, so the test drive gets time to settle.
    const QImage quiet = m_expected.perDrive(test, false, false);
    QImage shown;
    QVERIFY2(waitForPicture(*m_desktop, testIcon, {quiet}, 20000, &shown) == 0,
             "the test drive's icon is not idle");
    const quint64 rootBefore = sectorsWritten(QStringLiteral("/"));
    const QPoint at = *shownAt(shown, quiet);
    QCOMPARE(describe(shown.pixel(at + ReadBody)), describe(ReadIdle));
    QCOMPARE(describe(shown.pixel(at + WriteBody)), describe(WriteIdle));
    QCOMPARE(describe(shown.pixel(at + ReadGlint)), describe(ReadActive));
    QCOMPARE(describe(shown.pixel(at + WriteGlint)), describe(WriteActive));
    // The root disk is shared with everything else on this machine: its icon must go idle
    // at some moment, unless something wrote to the disk all along.
    const bool rootShownQuiet =
        waitForPicture(*m_desktop, rootIcon, {m_expected.perDrive(root, false, false)}, 30000) == 0;
    if (!rootShownQuiet) {
        QVERIFY2(sectorsWritten(QStringLiteral("/")) != rootBefore,
                 "the root drive's icon stays lit without writes");
        qWarning("the root disk was written all along; its idle icon is not checked");
    }
    saveArtefacts(QStringLiteral("leds-quiet"));
    QCOMPARE(m_desktop->trayIcons().size(), 2);

    // Writing: the write LED turns bright red with a white glint within a second of the
    // kernel counting the first write, and the read LED stays as it was.
    const QImage writing = m_expected.perDrive(test, false, true);
    DiskWriter dd;
    QVERIFY(dd.start(m_drive->mountPoint()));
    const qint64 ms = latency(
        m_drive->mountPoint(),
        [&] {
            shown = m_desktop->grab(testIcon);
            return shownAt(shown, writing).has_value();
        },
        10000);
    saveArtefacts(QStringLiteral("leds-writing"));
    // The screen may already show the next, quiet sample: keep the frame that was checked.
    QVERIFY(shown.scaled(shown.size() * 10).save(artefact(QStringLiteral("leds-writing-lit.png"))));
    dd.stop();
    qInfo("the write LED lit %lld ms after the first write", ms);
    QVERIFY2(ms >= 0, "the test drive's write LED never lit");
    QVERIFY2(ms <= 1000, qPrintable(QStringLiteral("lit only after %1 ms").arg(ms)));
    QCOMPARE(describe(shown.pixel(at + WriteBody)), describe(WriteActive));
    QCOMPARE(describe(shown.pixel(at + WriteGlint)), describe(White));
    QCOMPARE(describe(shown.pixel(at + ReadBody)), describe(ReadIdle));

    // The writes stopped: idle again.
    QVERIFY2(waitForPicture(*m_desktop, testIcon, {quiet}, 10000) == 0, "the write LED stays lit");
    saveArtefacts(QStringLiteral("leds-after"));
    QCOMPARE(m_desktop->trayIcons().size(), 2);

    // The tool-tip, for a human to read on the screenshot.
    const QString x = QString::number(testIcon.center().x());
    const QString y = QString::number(testIcon.center().y());
    QVERIFY(m_desktop->xdotool({QStringLiteral("mousemove"), x, y}));
    QVERIFY2(m_desktop->waitForPopup(true, 15000), "no tool-tip");
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("leds-tooltip.png"))));
    QVERIFY(m_desktop->xdotool(
        {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("400")}));
    QVERIFY2(m_desktop->waitForPopup(false, 15000), "the tool-tip stays");

    // "Exit" is the last item of the icon's menu; it keeps both drives.
    QVERIFY(m_desktop->xdotool(
        {QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("3")}));
    QVERIFY2(m_desktop->waitForPopup(true, 10000), "no menu");
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("leds-menu.png"))));
    QVERIFY(m_desktop->xdotool(
        {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
    QCOMPARE(m_desktop->waitForExit(30000), 0);
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    const QString computer = QStringLiteral("\\\\") + QSysInfo::machineHostName();
    // The entries in the order of the watched-drives list, which sorts them its own way.
    QStringList saved = settings.value(QStringLiteral("Preferences/Drives")).toString().split('|');
    saved.sort();
    QStringList wanted{QString(), computer + '>' + root + ">0", computer + '>' + test + ">0"};
    wanted.sort();
    QCOMPARE(saved, wanted);
}

void TestE2ELeds::mergedIconFollowsAnyDrive()
{
    const QHash<QString, QString> byMount = m_desktop->lettersByMountPoint();
    watchDrives(*m_desktop,
                {byMount.value(QStringLiteral("/")), byMount.value(m_drive->mountPoint())}, true);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the merged icon never docked");
    const QRect icon = m_desktop->trayIcons().first();
    const QImage quiet = m_expected.merged(false, false);
    const QImage writing = m_expected.merged(false, true);
    const auto written = [&] {
        const QImage shown = m_desktop->grab(icon);
        return shownAt(shown, writing).has_value() ||
               shownAt(shown, m_expected.merged(true, true)).has_value();
    };

    // Both drives quiet for a moment; the root drive is shared, so wait for such a moment.
    const quint64 rootBefore = sectorsWritten(QStringLiteral("/"));
    if (waitForPicture(*m_desktop, icon, {quiet}, 30000) != 0) {
        QVERIFY2(sectorsWritten(QStringLiteral("/")) != rootBefore,
                 "the merged icon stays lit without writes");
        QSKIP("the root disk was written all along: the merged icon never went idle");
    }
    saveArtefacts(QStringLiteral("leds-merged-quiet"));

    // Writes to the test drive light it...
    DiskWriter dd;
    QVERIFY(dd.start(m_drive->mountPoint()));
    const qint64 testMs = latency(m_drive->mountPoint(), written, 10000);
    saveArtefacts(QStringLiteral("leds-merged-writing"));
    dd.stop();
    QVERIFY2(testMs >= 0 && testMs <= 1000, qPrintable(QString::number(testMs)));
    const quint64 rootAfter = sectorsWritten(QStringLiteral("/"));
    if (waitForPicture(*m_desktop, icon, {quiet}, 30000) != 0) {
        QVERIFY2(sectorsWritten(QStringLiteral("/")) != rootAfter, "the merged icon stays lit");
        QSKIP("the root disk was written all along: the merged icon did not go idle again");
    }

    // ...and so do writes to the root drive.
    QTemporaryDir onRoot(QStringLiteral("/var/tmp/glintora-e2e-XXXXXX"));
    QVERIFY(onRoot.isValid());
    QVERIFY(dd.start(onRoot.path()));
    const qint64 rootMs = latency(onRoot.path(), written, 10000);
    dd.stop();
    QVERIFY2(rootMs >= 0 && rootMs <= 1000, qPrintable(QString::number(rootMs)));

    QCOMPARE(m_desktop->trayIcons().size(), 1);
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

void TestE2ELeds::fullDriveStaysWatchedAndLights()
{
    const QString mount = m_drive->mountPoint();
    // Filled to the last block, as root can: not even the reserved blocks are left.
    QProcess fill;
    fill.start(QStringLiteral("dd"), {QStringLiteral("if=/dev/zero"),
                                      QStringLiteral("of=") + mount + QStringLiteral("/full.bin"),
                                      QStringLiteral("bs=1M"), QStringLiteral("oflag=direct"),
                                      QStringLiteral("status=none")});
    QVERIFY(fill.waitForFinished(120000));
    QVERIFY2(fill.exitCode() != 0, "the drive took more than its size");
    QCOMPARE(QStorageInfo(mount).bytesAvailable(), 0);

    const QString test = m_desktop->lettersByMountPoint().value(mount);
    QVERIFY(!test.isEmpty());
    watchDrives(*m_desktop, {test}, false);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the full drive's icon never docked");
    const QList<QImage> reading{m_expected.perDrive(test, true, false),
                                m_expected.perDrive(test, true, true)};
    const auto readAndWatch = [&] {
        // Reads past the page cache, slowly enough to be seen.
        QProcess dd;
        dd.start(QStringLiteral("dd"),
                 {QStringLiteral("if=") + mount + QStringLiteral("/full.bin"),
                  QStringLiteral("of=/dev/null"), QStringLiteral("bs=4k"),
                  QStringLiteral("iflag=direct"), QStringLiteral("status=none")});
        const bool started = dd.waitForStarted(10000);
        const bool lit = started && waitForPicture(*m_desktop, m_desktop->trayIcons().value(0),
                                                   reading, 10000) >= 0;
        stopProcess(dd);
        return lit;
    };
    QVERIFY2(readAndWatch(), "reading the full drive does not light its read LED");
    saveArtefacts(QStringLiteral("leds-full-reading"));

    // A mount elsewhere brings a full refresh; the full drive comes back from it.
    QTemporaryDir other(QStringLiteral("/var/tmp/glintora-e2e-XXXXXX"));
    QVERIFY(other.isValid());
    QCOMPARE(
        QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                    QStringLiteral("glintora-e2e"), other.path()}),
        0);
    QTest::qWait(7000);
    QProcess::execute(QStringLiteral("umount"), {other.path()});
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the full drive left the tray");
    QVERIFY2(readAndWatch(), "after the refresh, reading does not light the read LED");

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Preferences/Drives")).toString(),
             QStringLiteral("\\\\") + QSysInfo::machineHostName() + QLatin1Char('>') + test +
                 QStringLiteral(">0|"));
}

QTEST_GUILESS_MAIN(TestE2ELeds)
#include "test_e2e_leds.moc"
