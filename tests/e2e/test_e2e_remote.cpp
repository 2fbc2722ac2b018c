// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "LoopDrive.h"
#include "NodeExporter.h"
#include "TrayPictures.h"
#include "VirtualDesktop.h"
#include "WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/statvfs.h>

using namespace TrayPictures;

// This computer seen as another one, through the Debian node exporter on 127.0.0.1: the
// root drive listed by glintora --list, watched in the tray beside a local drive, the
// exporter killed and started again while the program runs.
class TestE2ERemote : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listsTheRootDriveWithSizes();
    void watchedDriveLightsFailsAndComesBack();

private:
    // Result of one `glintora --list` run. `status` stays -1 and `ms` stays 0 when the program
    // does not finish within 30 s, so a hung run fails the status check. A crash also gives -1,
    // because the exit code is taken only on a normal exit.
    struct Listed {
        int status = -1;
        qint64 ms = 0;
        QStringList lines;
        QString errors;
    };
    // Runs the program under test with `--list` and the given computer, and times it from the
    // start call to the end. An empty computer lists this machine's own drives.
    Listed list(const QString& computer) const;
    // Milliseconds until the error log holds `text` more often than `before` times; -1 when
    // it does not within `timeoutMs`.
    qint64 waitForLog(const QString& text, int before, int timeoutMs) const;
    // Counts how many times `text` occurs in errorLog.txt in the desktop's app folder, with
    // overlapping matches not counted twice. It gives 0 while the file cannot be opened, so a log
    // not yet written reads as no messages.
    int logCount(const QString& text) const;

    // The desktop is made after the exporter in init and released before it in cleanup.
    std::unique_ptr<VirtualDesktop> m_desktop;
    std::unique_ptr<NodeExporter> m_exporter;
};

void TestE2ERemote::init()
{
    // The whole class depends on the exporter, so each test is skipped rather than failed on a
    // machine without it.
    if (!NodeExporter::isInstalled())
        QSKIP("needs prometheus-node-exporter (scripts/install-deps.sh)");
    m_exporter = std::make_unique<NodeExporter>();
    QVERIFY2(m_exporter->start(), qPrintable(m_exporter->errorText()));
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2ERemote::cleanup()
{
    // Releases in the reverse of the order init made them: the desktop goes first, then the
    // exporter.
    m_desktop.reset();
    m_exporter.reset();
}

TestE2ERemote::Listed TestE2ERemote::list(const QString& computer) const
{
    QProcess program;
    // Uses the environment the desktop gives its launched program, so this run sees the same
    // desktop setup as the tray instance.
    program.setProcessEnvironment(m_desktop->programEnvironment());
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(GLINTORA_EXE), {QStringLiteral("--list"), computer});
    Listed listed;
    // On timeout the default `Listed` is returned: status -1, ms 0, and no lines.
    if (!program.waitForFinished(30000))
        return listed;
    listed.ms = clock.elapsed();
    listed.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    // Skipping empty parts drops the empty piece after the final newline, so each entry is one
    // output line.
    listed.lines =
        QString::fromLocal8Bit(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    listed.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return listed;
}

int TestE2ERemote::logCount(const QString& text) const
{
    QFile log(m_desktop->appFolder() + QStringLiteral("/errorLog.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(QString::fromLocal8Bit(log.readAll()).count(text));
}

qint64 TestE2ERemote::waitForLog(const QString& text, int before, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // The count must rise strictly above `before`, so an old copy of the message does not count.
    // Timeout is checked before each 20 ms wait, which lets events run, so the result can exceed
    // `timeoutMs` by up to one poll before -1 is returned.
    while (logCount(text) <= before) {
        if (clock.elapsed() > timeoutMs)
            return -1;
        QTest::qWait(20);
    }
    return clock.elapsed();
}

void TestE2ERemote::listsTheRootDriveWithSizes()
{
    const Listed listed = list(m_exporter->computer());
    QCOMPARE(listed.status, 0);
    QVERIFY2(listed.ms < 2000, qPrintable(QStringLiteral("took %1 ms").arg(listed.ms)));
    QStringList root;
    // Lines are tab-separated, and field 1 is the path. If several lines have "/", the last one
    // wins.
    for (const QString& line : listed.lines) {
        if (line.section('\t', 1, 1) == QLatin1String("/"))
            root = line.split('\t');
    }
    // Six fields are expected: letter, path, total bytes, free bytes, a non-empty field, and the
    // location. On failure the message shows all output and stderr.
    QVERIFY2(root.size() == 6, qPrintable(listed.lines.join('\n') + listed.errors));
    struct statvfs fs {};
    QCOMPARE(::statvfs("/", &fs), 0);
    // The exporter counts in blocks of the filesystem's block size.
    QCOMPARE(root[0], QStringLiteral("C"));
    // Total must match exactly. For example, 1,000,000 blocks of 4096 bytes must read 4096000000.
    QCOMPARE(root[2].toULongLong(), quint64(fs.f_blocks) * fs.f_bsize);
    const double available = double(fs.f_bavail) * double(fs.f_bsize);
    // Free space moves while the system runs, so a 1% margin is allowed. With 50 GB available, the
    // reported value may be off by up to 500 MB.
    QVERIFY2(qAbs(root[3].toDouble() - available) < available / 100,
             qPrintable(root[3] + QStringLiteral(" bytes free, statvfs says %1").arg(available)));
    QVERIFY(!root[4].isEmpty());
    QCOMPARE(root[5], QStringLiteral("sftp://127.0.0.1/"));

    // Stopped: the one message for a computer without drives, with the reason before it.
    m_exporter->kill();
    const Listed gone = list(m_exporter->computer());
    // Once the exporter is killed, the run must still end within 2.5 s with status 1, print
    // nothing on stdout, and say "could not be found" on stderr.
    QCOMPARE(gone.status, 1);
    QVERIFY2(gone.ms < 2500, qPrintable(QStringLiteral("took %1 ms").arg(gone.ms)));
    QVERIFY(gone.lines.isEmpty());
    QVERIFY2(gone.errors.contains(QLatin1String("could not be found")), qPrintable(gone.errors));
}

void TestE2ERemote::watchedDriveLightsFailsAndComesBack()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    LoopDrive local(QStringLiteral("GLINTREM"), 128);
    QVERIFY2(local.isMounted(), qPrintable(local.errorText()));
    // Letters first, as the Drives tab would give them: the exporter's root drive is C.
    QCOMPARE(list(m_exporter->computer()).status, 0);
    QString localLetter;
    // For local drives, field 5 holds the mount point, which is how the loop drive's letter is
    // found.
    for (const QString& line : list(QString()).lines) {
        if (line.section('\t', 5, 5) == local.mountPoint())
            localLetter = line.section('\t', 0, 0);
    }
    QVERIFY(!localLetter.isEmpty());

    const QString remote = m_exporter->computer();
    const QString here = QStringLiteral("\\\\") + QSysInfo::machineHostName();
    {
        QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/Drives"),
                          remote + QStringLiteral(">C>0|") + here + '>' + localLetter + ">0|");
        settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), "0");
        settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    }
    QVERIFY(m_desktop->launch({QStringLiteral("/min"), QStringLiteral("/log=both")}));
    QVERIFY2(m_desktop->waitForTrayIcons(2, 30000), "the two drive icons never docked");
    const QList<QRect> icons = m_desktop->trayIcons();

    // Which slot is which: the label and the remote marker tell.
    ExpectedIcons expected;
    // Four pictures of one drive, covering each combination of the two flags before the marker, so
    // a slot is recognised whatever its LEDs show at that moment.
    const auto anyState = [&](const QString& letter, bool marked) {
        return QList<QImage>{expected.perDrive(letter, false, false, marked),
                             expected.perDrive(letter, true, false, marked),
                             expected.perDrive(letter, false, true, marked),
                             expected.perDrive(letter, true, true, marked)};
    };
    int remoteSlot = -1;
    QElapsedTimer clock;
    clock.start();
    // For up to 20 s, each pass tries both ways round. Slot i counts as remote only if the other
    // slot shows the local drive at the same time.
    while (remoteSlot < 0 && clock.elapsed() < 20000) {
        for (int i = 0; i < 2; ++i) {
            if (waitForPicture(*m_desktop, icons[i], anyState(QStringLiteral("C"), true), 0) >= 0 &&
                waitForPicture(*m_desktop, icons[1 - i], anyState(localLetter, false), 0) >= 0)
                remoteSlot = i;
        }
        QTest::qWait(50);
    }
    // The screenshot is taken before the check, so it exists when the check fails.
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("remote-start.png"))));
    QVERIFY2(remoteSlot >= 0, "the tray does not show the remote root drive and the local drive");
    QRect remoteIcon = icons[remoteSlot];
    QRect localIcon = icons[1 - remoteSlot];
    const QString counterCreated =
        QStringLiteral("Glintora created a counter for: ") + remote + QStringLiteral("\\C:");
    // A baseline of 0 means the first "created a counter" line for the remote C: is enough.
    QVERIFY2(waitForLog(counterCreated, 0, 15000) >= 0, "the remote drive was never bound");

    // Writing to the root disk lights the remote drive's write LED within a second.
    const auto remoteWriting = [&] {
        const QImage shown = m_desktop->grab(remoteIcon);
        return shownAt(shown, expected.perDrive(QStringLiteral("C"), false, true, true)) ||
               shownAt(shown, expected.perDrive(QStringLiteral("C"), true, true, true));
    };
    const auto localWriting = [&] {
        const QImage shown = m_desktop->grab(localIcon);
        return shownAt(shown, expected.perDrive(localLetter, false, true)) ||
               shownAt(shown, expected.perDrive(localLetter, true, true));
    };
    // The folder is under /var/tmp, which the test takes to be on the root drive the exporter
    // reports.
    QTemporaryDir onRoot(QStringLiteral("/var/tmp/glintora-remote-XXXXXX"));
    QVERIFY(onRoot.isValid());
    DiskWriter dd;
    QVERIFY(dd.start(onRoot.path()));
    // Ms from the first write until `remoteWriting` holds; the checks below treat a negative value
    // as never.
    const qint64 remoteMs = latency(onRoot.path(), remoteWriting, 10000);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("remote-writing.png"))));
    dd.stop();
    qInfo("the remote drive's write LED lit %lld ms after the first write", remoteMs);
    QVERIFY2(remoteMs >= 0, "the remote drive's write LED never lit");
    QVERIFY2(remoteMs <= 1000, qPrintable(QStringLiteral("lit only after %1 ms").arg(remoteMs)));

    // The exporter dies: the drive is unavailable within 3 s, the error log says why once.
    const QString lost = QStringLiteral("Drive and counter object not available: ") + remote;
    const QString unreachable = QStringLiteral("Glintora cannot reach ") + remote;
    // Counted before the kill, so only a loss message written afterwards is timed.
    const int lostBefore = logCount(lost);
    m_exporter->kill();
    const qint64 lostMs = waitForLog(lost, lostBefore, 10000);
    qInfo("the remote drive was unavailable %lld ms after the exporter died", lostMs);
    QVERIFY2(lostMs >= 0 && lostMs <= 3000,
             qPrintable(QStringLiteral("unavailable after %1 ms").arg(lostMs)));

    // The loss rebuilds the table. The remote drive, unavailable then, gets its element but
    // no cycle shows it, so it stays out of the tray until it is bound again; the local
    // drive keeps its icon, and its LED lights within a second of its writes.
    const auto findIcon = [&](const QList<QImage>& states) {
        for (const QRect& icon : m_desktop->trayIcons()) {
            if (waitForPicture(*m_desktop, icon, states, 0) >= 0)
                return icon;
        }
        return QRect();
    };
    // `localIcon` is found again on each try, since the remaining icon may move when the remote
    // one leaves the tray. The count of 1 proves the remote icon is gone.
    QVERIFY2(waitUntil(
                 [&] {
                     localIcon = findIcon(anyState(localLetter, false));
                     return !localIcon.isNull() && m_desktop->trayIcons().size() == 1;
                 },
                 10000),
             "the tray does not show the local drive alone");
    QVERIFY(dd.start(local.mountPoint()));
    const qint64 localMs = latency(local.mountPoint(), localWriting, 10000);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("remote-down-local-writing.png"))));
    dd.stop();
    qInfo("with the exporter down, the local write LED lit %lld ms after the first write", localMs);
    QVERIFY2(localMs >= 0 && localMs <= 1000,
             qPrintable(QStringLiteral("local LED lit after %1 ms").arg(localMs)));
    QCOMPARE(m_desktop->trayIcons().size(), 1);
    // However long the exporter stays down, the "cannot reach" message appears once.
    QCOMPARE(logCount(unreachable), 1);

    // Started again: bound again without anyone touching the program, back in the tray, and
    // lighting again.
    const int createdBefore = logCount(counterCreated);
    QVERIFY2(m_exporter->start(), qPrintable(m_exporter->errorText()));
    const qint64 backMs = waitForLog(counterCreated, createdBefore, 20000);
    qInfo("the remote drive was bound again %lld ms after the exporter came back", backMs);
    QVERIFY2(backMs >= 0, "the remote drive never came back");
    QVERIFY2(waitUntil(
                 [&] {
                     // Updating `remoteIcon` matters because `remoteWriting` captures it by
                     // reference and grabs that rect.
                     remoteIcon = findIcon(anyState(QStringLiteral("C"), true));
                     return !remoteIcon.isNull() && m_desktop->trayIcons().size() == 2;
                 },
                 10000),
             "the remote drive's icon did not come back");
    QVERIFY(dd.start(onRoot.path()));
    const qint64 againMs = latency(onRoot.path(), remoteWriting, 10000);
    QVERIFY(m_desktop->screenshot(artefact(QStringLiteral("remote-back-writing.png"))));
    dd.stop();
    qInfo("the remote drive's write LED lit again %lld ms after the first write", againMs);
    QVERIFY2(againMs >= 0 && againMs <= 1000,
             qPrintable(QStringLiteral("lit again only after %1 ms").arg(againMs)));
    // Still one "cannot reach" line: recovery added no second report.
    QCOMPARE(logCount(unreachable), 1);
}

QTEST_MAIN(TestE2ERemote)
#include "test_e2e_remote.moc"
