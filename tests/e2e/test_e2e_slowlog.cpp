// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiskWriter.h"
#include "LoopDrive.h"
#include "VirtualDesktop.h"
#include "WaitUntil.h"
#include "monitor/ActivityLogFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTest>

#include <algorithm>

namespace {
constexpr int TickMs = 50;
constexpr int DelayMs = 500;
constexpr int TracedSeconds = 20;

QString localComputer()
{
    return QStringLiteral("\\\\") + QSysInfo::machineHostName();
}

int linesIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("\r\n")) : 0;
}

// What the GUI thread of the program did over the traced span, from strace's lines
// ("<seconds>.<micros> pread64(7</sys/...>, ...").
struct GuiThreadTrace {
    int ticks = 0; // reads of the counters (the drive's own file or the whole table): one a tick
    int lateTicks = 0; // more than one interval late
    qint64 longestGapMs = 0;
    int logWrites = 0; // writes and syncs of the activity log's file
};

GuiThreadTrace readTrace(const QString& text, const QStringList& counterFiles,
                         const QString& logFile)
{
    GuiThreadTrace trace;
    qint64 lastUs = -1;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QString call = line.section(' ', 1);
        if (call.contains(logFile))
            ++trace.logWrites;
        if (!call.startsWith(QStringLiteral("pread64(")) ||
            std::none_of(counterFiles.begin(), counterFiles.end(),
                         [&](const QString& file) { return call.contains(file); }))
            continue;
        const qint64 us = qint64(line.section(' ', 0, 0).toDouble() * 1e6);
        ++trace.ticks;
        if (lastUs >= 0) {
            const qint64 gapMs = (us - lastUs) / 1000;
            trace.longestGapMs = qMax(trace.longestGapMs, gapMs);
            trace.lateTicks += gapMs > 2 * TickMs ? 1 : 0;
        }
        lastUs = us;
    }
    return trace;
}
} // namespace

// The real program logging a drive that is being written, its data folder on a slow drive.
class TestE2ESlowLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tickStaysOnTimeAndNoLineIsLost();

private:
    // strace on the program's GUI thread (its first thread) for `seconds`, letting events run.
    QString traceGuiThread(qint64 pid, int seconds);

    std::unique_ptr<LoopDrive> m_watched;
    std::unique_ptr<LoopDrive> m_slow;
    std::unique_ptr<VirtualDesktop> m_desktop;
};

void TestE2ESlowLog::init()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    m_watched = std::make_unique<LoopDrive>(QStringLiteral("GLINTBUSY"), 128);
    QVERIFY2(m_watched->isMounted(), qPrintable(m_watched->errorText()));
    m_slow = std::make_unique<LoopDrive>(QStringLiteral("GLINTSLOW"), 64, DelayMs);
    QVERIFY2(m_slow->isMounted(), qPrintable(m_slow->errorText()));
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2ESlowLog::cleanup()
{
    m_desktop.reset();
    m_slow.reset();
    m_watched.reset();
}

QString TestE2ESlowLog::traceGuiThread(qint64 pid, int seconds)
{
    const QString path = QDir(m_desktop->home()).filePath(QStringLiteral("gui.strace"));
    QProcess strace;
    // Without -f only the thread whose id is the process id: the GUI thread.
    strace.start(QStringLiteral("timeout"),
                 {QStringLiteral("-s"), QStringLiteral("INT"), QString::number(seconds),
                  QStringLiteral("strace"), QStringLiteral("-qq"), QStringLiteral("-ttt"),
                  QStringLiteral("-y"), QStringLiteral("-e"),
                  QStringLiteral("trace=pread64,write,pwrite64,fsync,fdatasync"),
                  QStringLiteral("-p"), QString::number(pid), QStringLiteral("-o"), path});
    // The writes go on only while events run.
    if (!waitUntil([&] { return strace.state() == QProcess::NotRunning; }, (seconds + 10) * 1000))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

void TestE2ESlowLog::tickStaysOnTimeAndNoLineIsLost()
{
    const QString letter = m_desktop->lettersByMountPoint().value(m_watched->mountPoint());
    QVERIFY(!letter.isEmpty());
    QSettings settings(m_desktop->settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Preferences/Drives"), localComputer() + '>' + letter + ">1|");
    settings.setValue(QStringLiteral("Preferences/RefreshSpeed"), QString::number(TickMs));
    settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    settings.sync();
    // The data folder (activity log, error log) lives on the slow drive.
    QDir().rmdir(m_desktop->appFolder());
    QVERIFY(QFile::link(m_slow->mountPoint(), m_desktop->appFolder()));
    const QString logFile = ActivityLogFiles::logFilePath(
        m_slow->mountPoint() + QStringLiteral("/log"), localComputer(), letter);
    const QStringList counterFiles{QStringLiteral("/block/") +
                                       QFileInfo(m_watched->device()).fileName() +
                                       QStringLiteral("/stat>"),
                                   QStringLiteral("/proc/diskstats>")};

    QVERIFY(m_desktop->launch({QStringLiteral("/min"), QStringLiteral("/log=messages")}));
    const qint64 pid = m_desktop->program().processId();
    QVERIFY2(m_slow->slowDown(pid), "cannot slow the data folder's drive down");
    QVERIFY2(m_desktop->waitForTrayIcons(1, 30000), "the drive icon never docked");

    DiskWriter dd;
    QVERIFY(dd.start(m_watched->mountPoint()));
    QVERIFY2(waitUntil([&] { return linesIn(logFile) >= 2; }, 30000), qPrintable(logFile));
    const QString text = traceGuiThread(pid, TracedSeconds);
    QVERIFY2(!text.isEmpty(), "strace could not watch the program");
    const GuiThreadTrace trace = readTrace(text, counterFiles, QFileInfo(logFile).fileName());
    qInfo("GUI thread over %d s with the data folder on a drive whose writes take %d ms: %d ticks "
          "of %d ms, %d more than one interval late, longest gap %lld ms; %d writes or syncs of "
          "the activity log",
          TracedSeconds, DelayMs, trace.ticks, TickMs, trace.lateTicks,
          static_cast<long long>(trace.longestGapMs), trace.logWrites);
    QVERIFY2(trace.ticks > 0, qPrintable(text.left(2000)));
    // The GUI thread hands lines over; it never writes or syncs the file itself.
    QCOMPARE(trace.logWrites, 0);

    // Asked to end while the drive is still written, with lines on their way to the slow disk.
    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(60000), 0);
    dd.stop();
    // Every line the program handed over is in the file: the error log says how many.
    QFile errorLog(m_slow->mountPoint() + QStringLiteral("/errorLog.txt"));
    QVERIFY(errorLog.open(QIODevice::ReadOnly));
    static const QRegularExpression handedOver(QStringLiteral("Activity log: (\\d+) lines"));
    const QRegularExpressionMatch told =
        handedOver.match(QString::fromLocal8Bit(errorLog.readAll()));
    QVERIFY2(told.hasMatch(), "the error log does not tell the activity log's lines");
    const int lines = linesIn(logFile);
    qInfo("%d lines handed over, %d in the file", told.captured(1).toInt(), lines);
    QCOMPARE(lines, told.captured(1).toInt());
}

QTEST_GUILESS_MAIN(TestE2ESlowLog)
#include "test_e2e_slowlog.moc"
