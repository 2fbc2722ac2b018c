// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "LoopDrive.h"
#include "RunTool.h"
#include "VirtualDesktop.h"
#include "monitor/ActivityLogFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTest>

#include <functional>

namespace {
QString localComputer()
{
    return QStringLiteral("\\\\") + QSysInfo::machineHostName();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}
} // namespace

// The real program under Xvfb + trayer on a loop-mounted drive: the Scroll Lock light, the
// conflict with the sibling hot-key program, the activity log and the drive tip.
class TestE2ELights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void scrollLockLightFollowsWrites();
    void conflictAtStartUpSwitchesFlashingOff();
    void loggedDriveGetsLinesOnlyWhileWritten();
    void clickShowsTheDriveTipAfterHalfASecond();

private:
    // The test drive's letter, as the program's own listing gives it.
    QString testLetter() const;
    void store(const QString& letter, bool logging, bool flash);
    // "on", "off", or empty when xset could not tell.
    QString scrollLock() const;
    int lines(const QString& path) const;
    // The line count once it stayed the same for three seconds; -1 when it never did.
    int settledLines(const QString& path) const;

    std::unique_ptr<VirtualDesktop> m_desktop;
    std::unique_ptr<LoopDrive> m_drive;
};

void TestE2ELights::init()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    m_drive = std::make_unique<LoopDrive>(QStringLiteral("GLINTLIT"), 128);
    QVERIFY2(m_drive->isMounted(), qPrintable(m_drive->errorText()));
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2ELights::cleanup()
{
    m_desktop.reset();
    m_drive.reset();
}

QString TestE2ELights::testLetter() const
{
    return m_desktop->lettersByMountPoint().value(m_drive->mountPoint());
}

void TestE2ELights::store(const QString& letter, bool logging, bool flash)
{
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Preferences/Drives"),
                      localComputer() + '>' + letter + '>' + (logging ? "1" : "0") + '|');
    settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), flash ? "1" : "0");
    // The hint about the hidden dialog was dismissed once already.
    settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    settings.sync();
}

QString TestE2ELights::scrollLock() const
{
    QProcess xset;
    xset.setProcessEnvironment(m_desktop->programEnvironment());
    xset.start(QStringLiteral("xset"), {QStringLiteral("q")});
    if (!xset.waitForFinished(10000))
        return {};
    static const QRegularExpression state(QStringLiteral("Scroll Lock:\\s+(on|off)"));
    return state.match(QString::fromLocal8Bit(xset.readAllStandardOutput())).captured(1);
}

int TestE2ELights::lines(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count("\r\n"));
}

int TestE2ELights::settledLines(const QString& path) const
{
    int settled = -1;
    // Longer than ext4's journal commit interval (5 s): a commit after the last write is the
    // file system's own write, which the log rightly shows.
    const bool done = waitUntil(
        [&] {
            const int before = lines(path);
            QTest::qWait(6000);
            settled = lines(path);
            return settled == before;
        },
        60000);
    return done ? settled : -1;
}

void TestE2ELights::scrollLockLightFollowsWrites()
{
    const QString letter = testLetter();
    QVERIFY(!letter.isEmpty());
    store(letter, false, true);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the drive icon never docked");

    // Quiet: dark. A fresh file system may still write a little just after mounting.
    QVERIFY2(waitUntil([&] { return scrollLock() == QStringLiteral("off"); }, 20000),
             "the light is not dark while the drive is quiet");
    DiskWriter dd;
    QVERIFY(dd.start(m_drive->mountPoint()));
    const bool lit = waitUntil([&] { return scrollLock() == QStringLiteral("on"); }, 10000, 20);
    dd.stop();
    QVERIFY2(lit, "the light never went on while dd wrote");
    QVERIFY2(waitUntil([&] { return scrollLock() == QStringLiteral("off"); }, 10000),
             "the light stays on after the writes");

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

void TestE2ELights::conflictAtStartUpSwitchesFlashingOff()
{
    const QString letter = testLetter();
    QVERIFY(!letter.isEmpty());
    store(letter, false, true);
    const QString folder = m_desktop->home() + QStringLiteral("/config/Tapstrike");
    QVERIFY(QDir().mkpath(folder));
    {
        QSettings sibling(folder + QStringLiteral("/Tapstrike.ini"), QSettings::IniFormat);
        sibling.setValue(QStringLiteral("Preferences/ShortcutAltKey"), "0");
        sibling.setValue(QStringLiteral("Preferences/ShortcutKey"), "145");
    }
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(waitUntil(
                 [&] {
                     return m_desktop->visibleWindowTitles().contains(
                         QStringLiteral("Tapstrike conflict"));
                 },
                 30000),
             "no conflict box at start-up");
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("lights-conflict.png"))));
    QVERIFY(m_desktop->xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY2(waitUntil(
                 [&] {
                     return !m_desktop->visibleWindowTitles().contains(
                         QStringLiteral("Tapstrike conflict"));
                 },
                 10000),
             "the conflict box stays");
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the drive icon never docked");

    // Flashing is off: writes leave the light dark.
    DiskWriter dd;
    QVERIFY(dd.start(m_drive->mountPoint()));
    QTest::qWait(1500);
    const QString during = scrollLock();
    dd.stop();
    QCOMPARE(during, QStringLiteral("off"));

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Preferences/FlashScrollLock")).toString(),
             QStringLiteral("0"));
}

void TestE2ELights::loggedDriveGetsLinesOnlyWhileWritten()
{
    const QString letter = testLetter();
    QVERIFY(!letter.isEmpty());
    store(letter, true, false);
    const QString path = ActivityLogFiles::logFilePath(
        m_desktop->appFolder() + QStringLiteral("/log"), localComputer(), letter);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the drive icon never docked");
    // The first sample after binding is a change: one line at once.
    QVERIFY2(waitUntil([&] { return lines(path) >= 1; }, 10000), qPrintable(path));

    // Quiet: the count settles. The file system writes a little of its own for a few seconds
    // after mounting and after writes (its journal), which the log rightly shows.
    const int settled = settledLines(path);
    QVERIFY2(settled >= 1, "the log keeps growing while the drive is quiet");

    DiskWriter dd;
    QElapsedTimer writing;
    writing.start();
    QVERIFY(dd.start(m_drive->mountPoint()));
    // On a loaded machine the writer may take a while to reach the disk: its first line marks
    // when it did.
    QVERIFY2(waitUntil([&] { return lines(path) > settled; }, 15000), "no line for the writes");
    QTest::qWait(3000);
    dd.stop();
    const int written = lines(path);
    const qint64 seconds = writing.elapsed() / 1000 + 1;
    qInfo("%d lines while quiet, %d after %lld seconds of writes", settled, written, seconds);
    // At most one line per clock second (and one more where the span splits a second).
    QVERIFY2(written - settled >= 2, qPrintable(QString::number(written - settled)));
    QVERIFY2(written - settled <= seconds + 1, qPrintable(QString::number(written - settled)));

    // What the file system still holds of the writes (the file's times, its journal) lands
    // now, within the settling below, not in the quiet span after it.
    QString error;
    QVERIFY2(runTool(QStringLiteral("sync"), {QStringLiteral("-f"), m_drive->mountPoint()}, nullptr,
                     &error),
             qPrintable(error));
    const int after = settledLines(path);
    QVERIFY2(after >= written, "the log does not settle after the writes");
    QTest::qWait(3000);
    QCOMPARE(lines(path), after);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> all = file.readAll().split('\n');
    // Date and time, read value, write value: tab-separated, CRLF.
    QCOMPARE(all.first().count('\t'), 2);
    QVERIFY(all.first().endsWith('\r'));
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

void TestE2ELights::clickShowsTheDriveTipAfterHalfASecond()
{
    const QString letter = testLetter();
    QVERIFY(!letter.isEmpty());
    store(letter, false, false);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the drive icon never docked");
    const QRect icon = m_desktop->trayIcons().first();
    const QString x = QString::number(icon.center().x());
    const QString y = QString::number(icon.center().y());

    // A left click, the pointer leaving at once so that no tool-tip comes instead.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_desktop->xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"),
                                QStringLiteral("1"), QStringLiteral("mousemove"),
                                QStringLiteral("300"), QStringLiteral("400")}));
    QVERIFY2(m_desktop->waitForPopup(true, 10000), "no drive tip");
    const qint64 ms = clock.elapsed();
    QTest::qWait(300);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("lights-tip.png"))));
    qInfo("the tip showed %lld ms after the click", ms);
    QVERIFY2(ms >= 350 && ms <= 2000, qPrintable(QString::number(ms)));

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

QTEST_GUILESS_MAIN(TestE2ELights)
#include "test_e2e_lights.moc"
