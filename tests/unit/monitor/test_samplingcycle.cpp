// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonitorRig.h"
#include "TempHome.h"
#include "platform/RemoteTiming.h"

#include <QFileInfo>
#include <QTest>

namespace {
// Binds C and D of \\PC (formatted class) with the given preferences applied.
void bindTwo(MonitorRig& rig, bool logD = false)
{
    // C is added with its defaults. D is given the computer and the log choice explicitly. The
    // seam calls made while binding are cleared so tests see only what cycles do.
    rig.offerVolumes({"C", "D"});
    rig.addDrive("C", "System");
    rig.addDrive("D", "Data", true, "\\\\PC", logD);
    rig.monitor.binding.BindCounters();
    rig.seams.calls.clear();
}
} // namespace

// Drives SamplingCycle through MonitorRig and its fakes. Each test builds a fresh rig in a home
// directory that init renews, so logs and settings start empty.
class TestSamplingCycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void firstCycleCountsEveryBoundDriveAsChanged();
    void rawValuesAreDifferencesOfTotals_data();
    void rawValuesAreDifferencesOfTotals();
    void repeatedValuesLeaveDrivesUnpainted_data();
    void repeatedValuesLeaveDrivesUnpainted();
    void mergedIconAndScrollLock_data();
    void mergedIconAndScrollLock();
    void heldRemoteRateStaysActive_data();
    void heldRemoteRateStaysActive();
    void lostDriveLeadsToOneRefreshAfterTheCycle_data();
    void lostDriveLeadsToOneRefreshAfterTheCycle();
    void unboundRemoteDriveAsksForARefreshAtMostEvery10s();
    void driveThatStaysLostLogsALineAMinute_data();
    void driveThatStaysLostLogsALineAMinute();
    void repeatingFailureIsReportedOnce();
    void valuesAreReadAsTheyAre_data();
    void valuesAreReadAsTheyAre();
    void scrollStep_data();
    void scrollStep();
    void standbyAndRunningCycleKeepOut();
    void showDialogRequest_data();
    void showDialogRequest();
    void trayGetsOnlyChangedPictures();
    void remoteMarker_data();
    void remoteMarker();
    void withoutDrivesOnlyTheEndsRun();
    void stoppedCounterKeepsItsRateWithItsLightOut_data();
    void stoppedCounterKeepsItsRateWithItsLightOut();
    void averagesFadeOverSleptTicks_data();
    void averagesFadeOverSleptTicks();
    void restsOnlyWhenNothingShownNeedsTicks_data();
    void restsOnlyWhenNothingShownNeedsTicks();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestSamplingCycle::firstCycleCountsEveryBoundDriveAsChanged()
{
    MonitorRig rig(home());
    bindTwo(rig, true);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.painter.labels(), (QStringList{"C", "D"}));
    // One log call is made for the whole first cycle.
    QCOMPARE(rig.seams.count("LogData 2 0 0"), 1);
    QCOMPARE(rig.counters().refreshes, 1);
    QCOMPARE(rig.trayIcon(1).toolTip(), QString("Logical Disk \\\\PC\\C: System"));
    QVERIFY(rig.trayIcon(1).inTray());
    QVERIFY(rig.trayIcon(2).inTray());

    // Reading the same values again paints nothing and writes no further log call. The first
    // cycle's painting comes only from counting every drive as changed.
    rig.painter.calls.clear();
    rig.cycle().DoGlintora(false);
    QVERIFY(rig.painter.calls.isEmpty());
    QCOMPARE(rig.seams.count("LogData 2 0 0"), 1);
}

void TestSamplingCycle::rawValuesAreDifferencesOfTotals_data()
{
    QTest::addColumn<QList<double>>("totals");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("first value is the whole total")
        << QList<double>{5000, 5000, 5600} << QList<double>{5000, 0, 600};
    QTest::newRow("a total read as 0 keeps the stored one")
        << QList<double>{5000, 0, 5100} << QList<double>{5000, -5000, 100};
}

// The read and write values are each total minus the stored total. In the first row they are 5000
// - 0, then 5000 - 5000 = 0, then 5600 - 5000 = 600. In the second row the 0 gives 0 - 5000 =
// -5000, and the next 5100 gives 100, so the stored total stayed 5000.
void TestSamplingCycle::rawValuesAreDifferencesOfTotals()
{
    QFETCH(QList<double>, totals);
    QFETCH(QList<double>, values);
    MonitorRig rig(home());
    // Both totals are zero before binding, so the first stored totals are zero.
    rig.counters().set(CounterKind::DiskTotal, "0 C:", 0.0, 0.0);
    rig.counters().set(CounterKind::DiskTotal, "1 D:", 0.0, 0.0);
    rig.addDrive("C", "System", false);
    rig.addDrive("D", "Data", false);
    rig.monitor.binding.BindCounters();
    for (int n = 0; n < totals.size(); ++n) {
        // D's disk moves in steps of its own, so the two stored totals must not mix.
        rig.counters().set(CounterKind::DiskTotal, "0 C:", totals[n], totals[n]);
        // D's total grows by 7 each cycle, so its value is always 7 when it is taken against its
        // own stored total.
        rig.counters().set(CounterKind::DiskTotal, "1 D:", 7.0 * (n + 1), 0.0);
        rig.cycle().DoGlintora(false);
        QCOMPARE(rig.ctx.drives[1].ReadValue, values[n]);
        QCOMPARE(rig.ctx.drives[1].WriteValue, values[n]);
        QCOMPARE(rig.ctx.drives[2].ReadValue, 7.0);
    }
}

void TestSamplingCycle::repeatedValuesLeaveDrivesUnpainted_data()
{
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("scroll");
    QTest::addColumn<QStringList>("painted");
    QTest::newRow("both repeat") << 10.0 << 20.0 << false << false << QStringList{};
    QTest::newRow("only D changes") << 10.0 << 0.0 << false << false << QStringList{"D"};
    QTest::newRow("C changes, D repeats") << 0.0 << 20.0 << false << false << QStringList{"C", "D"};
    QTest::newRow("forced") << 10.0 << 20.0 << true << false << QStringList{"C", "D"};
    QTest::newRow("scrolling labels") << 10.0 << 20.0 << false << true << QStringList{"C", "D"};
}

// A drive whose values repeat is not painted. The rows show that a change in C gets D painted too,
// while a change only in D leaves C unpainted. Forcing or scrolling paints both.
void TestSamplingCycle::repeatedValuesLeaveDrivesUnpainted()
{
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(bool, force);
    QFETCH(bool, scroll);
    QFETCH(QStringList, painted);
    MonitorRig rig(home());
    bindTwo(rig);
    rig.counters().set(CounterKind::VolumeRate, "C:", 10.0, 0.0);
    rig.counters().set(CounterKind::VolumeRate, "D:", 20.0, 0.0);
    rig.cycle().DoGlintora(false);
    rig.painter.calls.clear();

    rig.ctx.prefs.Scroll = scroll;
    rig.counters().set(CounterKind::VolumeRate, "C:", c, 0.0);
    rig.counters().set(CounterKind::VolumeRate, "D:", d, 0.0);
    rig.cycle().DoGlintora(force);
    QCOMPARE(rig.painter.labels(), painted);
    QCOMPARE(rig.ctx.drives[1].ReadValue, c);
    // The first cycle's 10 averaged with the starting 0 gives 5, and each cycle averages the new
    // value with that. For example, c = 0 gives 2.5.
    QCOMPARE(rig.ctx.drives[1].AvgRead, (c + 5.0) / 2);
}

void TestSamplingCycle::mergedIconAndScrollLock_data()
{
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("dWrite");
    QTest::addColumn<QStringList>("leds");
    QTest::addColumn<QString>("light");
    QTest::newRow("repeated rates are still activity")
        << 10.0 << 30.0 << QStringList{"read 1", "write 1"} << "SetScrollLockLed 1";
    QTest::newRow("rates fall to nothing")
        << 0.0 << 0.0 << QStringList{"read 0", "write 0"} << "SetScrollLockLed 0";
    QTest::newRow("D writes, C holds its read")
        << 10.0 << 31.0 << QStringList{"read 1", "write 1"} << "SetScrollLockLed 1";
    QTest::newRow("D writes, C stops")
        << 0.0 << 31.0 << QStringList{"read 0", "write 1"} << "SetScrollLockLed 1";
    QTest::newRow("C reads, D repeats its write")
        << 11.0 << 30.0 << QStringList{"read 1", "write 1"} << "SetScrollLockLed 1";
}

// With merged icons, the painter gets one read LED, one write LED and a shine for all drives. The
// rows show that a nonzero rate repeated from the last cycle still lights the LED and the Scroll
// Lock light. Activity on either drive counts.
void TestSamplingCycle::mergedIconAndScrollLock()
{
    QFETCH(double, c);
    QFETCH(double, dWrite);
    QFETCH(QStringList, leds);
    QFETCH(QString, light);
    MonitorRig rig(home());
    rig.ctx.prefs.MergeIcons = true;
    rig.ctx.prefs.FlashScrollLock = true;
    rig.ctx.prefs.OSD = true;
    bindTwo(rig);
    rig.counters().set(CounterKind::VolumeRate, "C:", 10.0, 0.0);
    rig.counters().set(CounterKind::VolumeRate, "D:", 0.0, 30.0);
    rig.cycle().DoGlintora(false);
    rig.painter.calls.clear();
    rig.seams.calls.clear();

    rig.counters().set(CounterKind::VolumeRate, "C:", c, 0.0);
    rig.counters().set(CounterKind::VolumeRate, "D:", 0.0, dWrite);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.painter.calls, leds + QStringList{"shine 0"});
    // The display is drawn before the light is set, and SetCtrlIcon comes last.
    QCOMPARE(rig.seams.calls, (QStringList{"DrawMergedOnOSD 32", light, "SetCtrlIcon"}));
    // A merged icon shows the program's title instead of one drive's path.
    QCOMPARE(rig.trayIcon(1).toolTip(), QString("Glintora Global Disk Access Monitor"));
    QVERIFY(rig.trayIcon(1).inTray());
}

void TestSamplingCycle::heldRemoteRateStaysActive_data()
{
    QTest::addColumn<bool>("merge");
    QTest::addColumn<bool>("osd");
    QTest::addColumn<double>("read");
    QTest::addColumn<double>("write");
    QTest::addColumn<QStringList>("painted"); // every held cycle
    QTest::addColumn<QStringList>("ends");    // every held cycle
    const QStringList light{"SetScrollLockLed 1", "SetCtrlIcon"};
    const QStringList mergedRead{"read 1", "write 0", "shine 0"};
    QTest::newRow("scroll lock, one icon a drive")
        << false << false << 4096.0 << 0.0 << QStringList{} << light;
    QTest::newRow("scroll lock, held write")
        << false << false << 0.0 << 8192.0 << QStringList{} << light;
    QTest::newRow("display, one icon a drive")
        << false << true << 4096.0 << 0.0 << QStringList{} << light;
    QTest::newRow("merged icon") << true << false << 4096.0 << 0.0 << mergedRead << light;
    QTest::newRow("merged icon, held write")
        << true << false << 0.0 << 8192.0 << QStringList{"read 0", "write 1", "shine 0"} << light;
    QTest::newRow("merged icon on the display")
        << true << true << 4096.0 << 0.0 << mergedRead << QStringList{"DrawMergedOnOSD 32"} + light;
}

// Another computer's page is read at most every 250 ms while the cycle runs every 25 ms: its
// rate is held in between and the same value comes back for nine cycles in ten.
void TestSamplingCycle::heldRemoteRateStaysActive()
{
    QFETCH(bool, merge);
    QFETCH(bool, osd);
    QFETCH(double, read);
    QFETCH(double, write);
    QFETCH(QStringList, painted);
    QFETCH(QStringList, ends);
    MonitorRig rig(home());
    rig.ctx.prefs.MergeIcons = merge;
    rig.ctx.prefs.OSD = osd;
    rig.ctx.prefs.FlashScrollLock = true;
    RemoteVolume e;
    e.letter = 'E';
    rig.remote().computers.insert("\\NAS", {e});
    rig.remoteCounters().set(CounterKind::VolumeRate, "E:", 0.0, 0.0);
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
    rig.addDrive("E", "Share", true, "\\NAS");
    rig.monitor.binding.BindCounters();
    // E must be bound to a counter; otherwise the cycle would treat it as lost.
    QVERIFY(rig.ctx.drives[2].Counter);
    rig.cycle().DoGlintora(false);

    rig.remoteCounters().set(CounterKind::VolumeRate, "E:", read, write);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.seams.calls.last(), QString("SetCtrlIcon"));
    // The light is set just before SetCtrlIcon at the end of the cycle.
    QCOMPARE(rig.seams.calls.at(rig.seams.calls.size() - 2), QString("SetScrollLockLed 1"));
    const int ownIcon = merge ? 1 : 2;
    const QImage lit = rig.trayIcon(ownIcon).icon;
    const int iconsSet = rig.trayIcon(ownIcon).iconsSet;
    // The LED that matches the nonzero rate is opaque red: pixel column 0 for a read, column 1 for
    // a write.
    QCOMPARE(lit.pixel(read > 0 ? 0 : 1, 0), 0xffff0000);

    // These nine cycles read the same held rate. Icons kept one a drive are not repainted, while
    // the merged icon is repainted every cycle. In each row the light stays on.
    for (int cycle = 0; cycle < 9; ++cycle) {
        rig.painter.calls.clear();
        rig.seams.calls.clear();
        rig.cycle().DoGlintora(false);
        QVERIFY2(rig.painter.calls == painted, qPrintable(rig.painter.calls.join(", ")));
        QVERIFY2(rig.seams.calls == ends, qPrintable(rig.seams.calls.join(", ")));
    }
    // The icon keeps its lit LED and the tray is not handed the same picture again.
    QCOMPARE(rig.trayIcon(ownIcon).icon, lit);
    QCOMPARE(rig.trayIcon(ownIcon).iconsSet, iconsSet);
}

void TestSamplingCycle::lostDriveLeadsToOneRefreshAfterTheCycle_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("counter");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("drive gone")
        << false << true
        << "ERR: Drive and counter object not available: \\\\PC\\C: System\r\nError 0: \r\n"
        << 1;
    QTest::newRow("counter lost")
        << true << false << "ERR: Glintora lost connection to: \\\\PC\\C: System\r\nError 0: \r\n"
        << 1;
    QTest::newRow("never bound and unreachable")
        << false << false << "ERR: Counter object not available: \\\\PC\\C: System\r\nError 0: \r\n"
        << 0;
}

void TestSamplingCycle::lostDriveLeadsToOneRefreshAfterTheCycle()
{
    QFETCH(bool, available);
    QFETCH(bool, counter);
    QFETCH(QString, logged);
    QFETCH(int, refreshes);
    MonitorRig rig(home());
    bindTwo(rig);
    if (!available)
        rig.probe().unavailable.insert('C');
    if (!counter)
        rig.ctx.drives[1].Counter = {};
    // In each row a needed refresh runs only after the cycle has ended, never inside it.
    rig.cycle().DoGlintora(false);

    QVERIFY2(rig.logText().contains(logged), qPrintable(rig.logText()));
    QCOMPARE(rig.seams.count("DoFullRefresh"), refreshes);
    QCOMPARE(rig.seams.count("DoFullRefresh inside a cycle"), 0);
    QVERIFY(!rig.cycle().running());
    // A refresh ends the drive loop; a drive that was never bound is only skipped.
    QCOMPARE(rig.painter.labels(), refreshes ? QStringList{} : QStringList{"D"});
    // SetCtrlIcon runs once even when a refresh ended the drive loop, so the end of the cycle is
    // not skipped.
    QCOMPARE(rig.seams.count("SetCtrlIcon"), 1);

    // The drive is still lost, so a second cycle asks for one more refresh in the rows that
    // refresh.
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.seams.count("DoFullRefresh"), 2 * refreshes);
}

void TestSamplingCycle::unboundRemoteDriveAsksForARefreshAtMostEvery10s()
{
    MonitorRig rig(home());
    // Two other computers answer and list the drives, which are not bound (yet).
    RemoteVolume c, d, e;
    c.letter = 'C';
    d.letter = 'D';
    e.letter = 'E';
    rig.remote().computers.insert("\\\\NAS", {c, d});
    rig.remote().computers.insert("\\\\SRV", {e});
    rig.addDrive("C", "Data", true, "\\\\NAS");
    rig.addDrive("D", "Media", true, "\\\\NAS");
    rig.addDrive("E", "Backup", true, "\\\\SRV");

    // 25 s of ticks at 25 ms: when did a refresh follow a tick. A loss is logged in full once,
    // so the first refreshes tell their computer by the drives newly logged.
    const qint64 start = rig.fakeClock().monotonicMs();
    QStringList refreshes;
    // There are a thousand ticks of 25 ms. The log size taken before each cycle lets only that
    // cycle's new text name the computer.
    for (qint64 ms = 0; ms < 25000; ms += 25) {
        const int before = rig.seams.count("DoFullRefresh");
        const qint64 logBefore = QFileInfo(rig.log.filePath()).size();
        rig.cycle().DoGlintora(false);
        QVERIFY(!rig.cycle().running());
        if (rig.seams.count("DoFullRefresh") != before) {
            const QString logged = rig.logText().mid(logBefore);
            const QString computer = logged.contains("\\\\SRV")   ? " SRV"
                                     : logged.contains("\\\\NAS") ? " NAS"
                                                                  : "";
            refreshes.append(QString::number(ms) + computer);
        }
        rig.fakeClock().advanceMs(25);
    }
    // The fake clock moved only by this loop's steps, so the tick times in the list are exact.
    QCOMPARE(rig.fakeClock().monotonicMs() - start, 25000);
    const qint64 bound = RemoteTiming::UnboundRefreshMs;
    // NAS's first drive asks first and ends its cycle; SRV's turn is the next tick's.
    QStringList expected{"0 NAS", "25 SRV"};
    // Later refreshes carry no computer name because no new loss line is logged by then. They fall
    // at each multiple of UnboundRefreshMs and on the tick after it.
    for (qint64 at = bound; at < 25000; at += bound)
        expected << QString::number(at) << QString::number(at + 25);
    QCOMPARE(refreshes, expected);
    QCOMPARE(rig.seams.count("DoFullRefresh inside a cycle"), 0);
    // Within a minute each drive's loss is one line, however many ticks pass it.
    for (const QString drive : {"\\\\NAS\\C: Data", "\\\\NAS\\D: Media", "\\\\SRV\\E: Backup"})
        QCOMPARE(rig.logText().count("Glintora lost connection to: " + drive), 1);
}

void TestSamplingCycle::driveThatStaysLostLogsALineAMinute_data()
{
    QTest::addColumn<QString>("ticks"); // a tick a second: "3L 1A" is lost thrice, then read
    QTest::addColumn<QStringList>("lines");
    const QString drive = "\\\\PC\\C: System";
    const QString lost = "ERR: Counter object not available: " + drive + "\r\nError 0: ";
    const QString again = "ERR: Counter object not available: " + drive + " (repeated %1 times)";
    const QString back = "ERR: Drive available again: " + drive;
    QTest::newRow("one loss") << "1L" << QStringList{lost};
    QTest::newRow("lost for a minute") << "60L" << QStringList{lost};
    QTest::newRow("lost for a minute and a half") << "90L" << QStringList{lost, again.arg(60)};
    QTest::newRow("lost and back")
        << "90L 2A" << QStringList{lost, again.arg(60), again.arg(29), back};
    QTest::newRow("back at once") << "1L 5A" << QStringList{lost, back};
    QTest::newRow("lost again after coming back")
        << "2L 1A 1L" << QStringList{lost, again.arg(1), back, lost};
    QStringList hour{lost};
    for (int minute = 1; minute < 60; ++minute)
        hour << again.arg(60);
    QTest::newRow("lost for an hour") << "3600L" << hour;
    QTest::newRow("never lost") << "3A" << QStringList{};
}

// Each run is a count and a letter: "90L 2A" is ninety ticks lost, then two ticks available. Those
// ninety give the first line, one line for the next 60 repeats, and at the return 90 - 1 - 60 = 29
// repeats before "available again".
void TestSamplingCycle::driveThatStaysLostLogsALineAMinute()
{
    QFETCH(QString, ticks);
    QFETCH(QStringList, lines);
    MonitorRig rig(home());
    bindTwo(rig);
    // The bound counter is kept so that available ticks can restore it after lost ticks clear it.
    const DriveCounter bound = rig.ctx.drives[1].Counter;
    const qint64 logBefore = QFileInfo(rig.log.filePath()).size();
    for (const QString& run : ticks.split(' ')) {
        const bool lost = run.endsWith('L');
        // chopped(1) drops the letter, leaving the count of ticks in the run.
        for (int n = run.chopped(1).toInt(); n > 0; --n) {
            if (lost) {
                rig.probe().unavailable.insert('C');
                rig.ctx.drives[1].Counter = {};
            } else {
                rig.probe().unavailable.remove('C');
                rig.ctx.drives[1].Counter = bound;
            }
            rig.cycle().DoGlintora(false);
            rig.fakeClock().advanceMs(1000);
        }
    }
    QString expected;
    for (const QString& line : lines)
        expected += ErrorLog::stamp(rig.clock.now) + '\t' + line + "\r\n";
    QCOMPARE(rig.logText().mid(logBefore), expected);
    // A drive that is both unavailable and without a counter is only skipped, so however long it
    // stays lost no refresh follows.
    QCOMPARE(rig.seams.count("DoFullRefresh"), 0);
}

void TestSamplingCycle::repeatingFailureIsReportedOnce()
{
    MonitorRig rig(home());
    bindTwo(rig);
    // The painter fails on every tick, yet the message box appears once.
    rig.painter.failWith = 57;
    for (int tick = 0; tick < 3; ++tick) {
        rig.counters().set(CounterKind::VolumeRate, "C:", double(tick), 0.0);
        rig.cycle().DoGlintora(false);
        QVERIFY(!rig.cycle().running());
    }
    QCOMPARE(rig.box().shown.size(), 1);
    QCOMPARE(rig.box().shown.first().text,
             QString("Error 57 in line 0: \r\npainter failed in Form.frmMain.DoGlintora"));
    QCOMPARE(rig.seams.count("SetCtrlIcon"), 3); // the end of the cycle runs every time

    // Another failure is shown, and after it the first one again.
    rig.tray.destroy(1);
    rig.painter.failWith = 0;
    rig.cycle().DoGlintora(true);
    rig.painter.failWith = 57;
    rig.cycle().DoGlintora(true);
    QCOMPARE(rig.box().shown.size(), 3);
    QVERIFY(rig.box().shown[1].text.startsWith("Error 9 in line 0: "));
    // Only the latest failure is remembered, so a code repeats silently only while nothing else
    // has failed between.
    QCOMPARE(rig.cycle().LastReportedFailure.code, 57);
}

void TestSamplingCycle::valuesAreReadAsTheyAre_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("rate") << 1536.0;
    QTest::newRow("64-bit count") << 1099511627776.0;
    QTest::newRow("nothing") << 0.0;
}

// The rows cover a plain rate, a value too large for a 32-bit integer, and zero. Each is stored as
// read, the write value is half of it, and no error box appears.
void TestSamplingCycle::valuesAreReadAsTheyAre()
{
    QFETCH(double, value);
    MonitorRig rig(home());
    bindTwo(rig);
    rig.counters().set(CounterKind::VolumeRate, "C:", value, value / 2);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.ctx.drives[1].ReadValue, value);
    QCOMPARE(rig.ctx.drives[1].WriteValue, value / 2);
    QVERIFY(rig.box().shown.isEmpty());
}

void TestSamplingCycle::scrollStep_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QList<int>>("stepsMs");
    QTest::addColumn<QList<bool>>("due");
    QTest::newRow("at most one step per 0.1 s") << QTime(10, 0) << QList<int>{0, 60, 60, 30, 150}
                                                << QList<bool>{true, false, true, false, true};
    QTest::newRow("midnight") << QTime(23, 59, 59, 950) << QList<int>{0, 60, 30}
                              << QList<bool>{true, true, false};
}

// A step is due once at least 100 ms have passed since the last due step. In the first row the
// steps add up to 0, 60, 120, 150 and 300 ms, giving due, not, due, not, due. In the midnight row
// the second step crosses into the next day after only 60 ms and is due. The 30 ms after it is
// not.
void TestSamplingCycle::scrollStep()
{
    QFETCH(QTime, start);
    QFETCH(QList<int>, stepsMs);
    QFETCH(QList<bool>, due);
    MonitorRig rig(home());
    // The date is set explicitly so the clock can cross midnight into the next day.
    rig.fakeClock().now = QDateTime(QDate(2026, 1, 2), start);
    // Standby keeps the cycle out, but the scroll clock moves on.
    rig.monitor.setStandby(true);
    for (int n = 0; n < stepsMs.size(); ++n) {
        rig.fakeClock().advanceMs(stepsMs[n]);
        rig.cycle().DoGlintora(false);
        QVERIFY2(rig.cycle().ScrollStepDue == due[n], qPrintable(QString::number(n)));
    }
}

void TestSamplingCycle::standbyAndRunningCycleKeepOut()
{
    MonitorRig rig(home());
    bindTwo(rig);
    rig.monitor.setStandby(true);
    // In standby even a forced cycle does nothing: no refresh and no seam calls.
    rig.cycle().DoGlintora(true);
    QCOMPARE(rig.counters().refreshes, 0);
    QVERIFY(rig.seams.calls.isEmpty());

    // A cycle asked for from within a running one (events handled while painting) stays out.
    rig.monitor.setStandby(false);
    bool runningInside = false;
    // The hook clears itself before it asks for a cycle, so the nested request cannot recurse
    // through painting again.
    rig.painter.duringPaint = [&] {
        runningInside = rig.cycle().running();
        rig.painter.duringPaint = nullptr;
        rig.cycle().DoGlintora(true);
    };
    rig.cycle().DoGlintora(true);
    QVERIFY(runningInside);
    // One refresh and one SetCtrlIcon show that the nested request did nothing.
    QCOMPARE(rig.counters().refreshes, 1);
    QCOMPARE(rig.seams.count("SetCtrlIcon"), 1);
    QVERIFY(!rig.cycle().running());
}

void TestSamplingCycle::showDialogRequest_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("request") << "1" << true << false;
    QTest::newRow("no request") << "0" << false << true;
    QTest::newRow("not a number") << "yes" << false << false;
}

void TestSamplingCycle::showDialogRequest()
{
    QFETCH(QString, value);
    QFETCH(bool, shown);
    QFETCH(bool, kept);
    MonitorRig rig(home());
    bindTwo(rig);
    // Written by another process into the same file.
    auto other = SettingsStore::atPath(rig.settings->path());
    other->setValue("Preferences", "SafeSL", value);
    QVERIFY(other->sync());

    // A tick reads the request. "1" shows the dialog and removes the key, "0" is left in place,
    // and text that is not a number is removed without showing anything.
    rig.cycle().tmrMonitor_Timer();
    QCOMPARE(rig.seams.count("ShowMainDialog"), shown ? 1 : 0);
    QCOMPARE(rig.counters().refreshes, 1); // the tick goes on with its cycle
    QVERIFY(other->reload());
    QCOMPARE(other->contains("Preferences", "SafeSL"), kept);

    // A later request is seen as well, once the file system has announced it.
    rig.cycle().tmrMonitor_Timer();
    other->setValue("Preferences", "SafeSL", "2");
    QVERIFY(other->sync());
    // The comma expression runs a tick on each retry while QTRY_COMPARE lets events run for the
    // file-change notice. In every row the request "2" shows the dialog once more.
    QTRY_COMPARE((rig.cycle().tmrMonitor_Timer(), rig.seams.count("ShowMainDialog")),
                 shown ? 2 : 1);
}

void TestSamplingCycle::trayGetsOnlyChangedPictures()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
    rig.monitor.binding.BindCounters();
    rig.cycle().DoGlintora(false);
    QVERIFY(rig.painter.calls.contains("shine 0"));
    // iconsSet counts the pictures handed to the tray. A forced cycle with the same picture leaves
    // it at 1, and a new rate makes 2.
    QCOMPARE(rig.trayIcon(1).iconsSet, 1);

    rig.cycle().DoGlintora(true);
    QCOMPARE(rig.trayIcon(1).iconsSet, 1);
    rig.counters().set(CounterKind::VolumeRate, "C:", 512.0, 0.0);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.trayIcon(1).iconsSet, 2);
}

void TestSamplingCycle::remoteMarker_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<bool>("remote");
    QTest::newRow("this computer") << "\\\\PC" << false;
    QTest::newRow("loop-back address") << "\\\\127.0.0.1" << false;
    QTest::newRow("other computer") << "\\\\SERVER" << true;
    QTest::newRow("this computer in other letters") << "\\\\pc" << true;
}

// Names are compared as exact text: "\\\\pc" does not match "\\\\PC" and is marked remote, while
// the loop-back address is not.
void TestSamplingCycle::remoteMarker()
{
    QFETCH(QString, computer);
    QFETCH(bool, remote);
    QCOMPARE(SamplingCycle::carriesRemoteMarker(computer, "\\\\PC"), remote);
}

void TestSamplingCycle::withoutDrivesOnlyTheEndsRun()
{
    MonitorRig rig(home());
    rig.ctx.prefs.AddMargin2TrayIcons = true;
    rig.ctx.prefs.MergeIcons = true;
    rig.ctx.prefs.FlashScrollLock = true;
    bindTwo(rig);
    // Emptied for a rebuild while DriveCount still counts the old drives.
    rig.ctx.drives.makeEmpty();
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.counters().refreshes, 1);
    // With no drives the merged icon is still painted dark, the light is turned off and the cycle
    // ends. The first and last tray icons stay in the tray, and no error is shown.
    QCOMPARE(rig.painter.calls, (QStringList{"read 0", "write 0", "shine 0"}));
    QCOMPARE(rig.seams.calls, (QStringList{"SetScrollLockLed 0", "SetCtrlIcon"}));
    QVERIFY(rig.trayIcon(0).inTray());
    QVERIFY(rig.trayIcon(rig.tray.count() - 1).inTray());
    QVERIFY(rig.box().shown.isEmpty());
}

void TestSamplingCycle::stoppedCounterKeepsItsRateWithItsLightOut_data()
{
    // D read and wrote over 100 ms slept through, then stood still in the last read of one.
    QTest::addColumn<bool>("readStopped");
    QTest::addColumn<bool>("writtenStopped");
    QTest::addColumn<QStringList>("leds");
    QTest::addColumn<QString>("light");
    QTest::newRow("both still moving")
        << false << false << QStringList{"read 40", "write 80"} << "SetScrollLockLed 1";
    QTest::newRow("reading stopped")
        << true << false << QStringList{"read 0", "write 80"} << "SetScrollLockLed 1";
    QTest::newRow("both stopped") << true << true << QStringList{"read 0", "write 0"}
                                  << "SetScrollLockLed 0";
}

void TestSamplingCycle::stoppedCounterKeepsItsRateWithItsLightOut()
{
    QFETCH(bool, readStopped);
    QFETCH(bool, writtenStopped);
    QFETCH(QStringList, leds);
    QFETCH(QString, light);
    MonitorRig rig(home());
    rig.ctx.prefs.FlashScrollLock = true;
    bindTwo(rig, true);
    rig.cycle().DoGlintora(false);
    rig.painter.calls.clear();
    rig.seams.calls.clear();

    rig.fakeClock().advanceMs(100);
    rig.counters().set(CounterKind::VolumeRate,
                       "D:", ByteCounts{40, 80, 100, 100, readStopped, writtenStopped});
    rig.cycle().DoGlintora(false);
    // The second and third painter calls are D's read and write LEDs. A stopped direction is drawn
    // dark even though its rate is still taken.
    QCOMPARE(rig.painter.calls.mid(1, 2), leds);
    QVERIFY(rig.seams.calls.contains(light));
    // What moved still counts: in the averages, the history and the log.
    QCOMPARE(rig.ctx.drives[2].ReadValue, 40.0);
    QCOMPARE(rig.ctx.drives[2].WriteValue, 80.0);
    // A logged drive that stopped needs no cycle of its own; one that moves does.
    QCOMPARE(rig.cycle().mayRest(), readStopped && writtenStopped);
}

void TestSamplingCycle::averagesFadeOverSleptTicks_data()
{
    // Ticks of 25 ms; C read 10 in the first cycle, so its average was 5. Then a cycle after
    // `sinceMs`, with C's rate measured over `overMs` (0: the source does not tell).
    QTest::addColumn<int>("sinceMs");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("overMs");
    QTest::addColumn<double>("average");
    // The first cycle's 10 averaged with 0 gives 5, and the next tick halves it to 2.5. A tick 45
    // ms later still counts as one tick.
    QTest::newRow("the next tick") << 25 << 0.0 << 0 << 2.5;
    QTest::newRow("a late tick") << 45 << 0.0 << 0 << 2.5;
    // 275 ms is eleven ticks: ten slept ticks halve 5 to 5/1024, and this cycle halves it again.
    QTest::newRow("ten ticks slept") << 275 << 0.0 << 0 << 5.0 / 1024 / 2;
    QTest::newRow("an hour slept") << 3600 * 1000 << 0.0 << 0 << 0.0;
    // Steady reading over all eleven ticks halves the gap to 10 eleven times: 10 - 5/2048. Reading
    // only in the last tick fades 5 to 5/1024 over ten ticks and averages it with 10: 5 + 5/2048.
    QTest::newRow("eleven ticks of steady reading") << 275 << 10.0 << 275 << 10 - 5.0 / 2048;
    QTest::newRow("reading in the last of them") << 275 << 10.0 << 25 << 5 + 5.0 / 2048;
    // A rate measured over more than the time since the last cycle still counts as one tick: (10 +
    // 5) / 2 = 7.5.
    QTest::newRow("measured over more than the ticks") << 25 << 10.0 << 275 << 7.5;
}

void TestSamplingCycle::averagesFadeOverSleptTicks()
{
    QFETCH(int, sinceMs);
    QFETCH(double, value);
    QFETCH(int, overMs);
    QFETCH(double, average);
    MonitorRig rig(home());
    bindTwo(rig);
    rig.counters().set(CounterKind::VolumeRate, "C:", 10.0, 0.0);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.ctx.drives[1].AvgRead, 5.0);

    rig.fakeClock().advanceMs(sinceMs);
    rig.counters().set(CounterKind::VolumeRate, "C:", value, 0.0, overMs);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.ctx.drives[1].AvgRead, average);
}

void TestSamplingCycle::restsOnlyWhenNothingShownNeedsTicks_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("rests");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("on-screen display") << "osd" << true;
    QTest::newRow("display that follows a window") << "osd sticky" << false;
    QTest::newRow("scrolling labels") << "scroll" << false;
    QTest::newRow("the dialog") << "dialog" << false;
    QTest::newRow("the history") << "history" << false;
    QTest::newRow("a refresh waits") << "refresh" << false;
    QTest::newRow("a drive moved") << "moved" << true;
    QTest::newRow("a logged drive moved") << "moved logged" << false;
    QTest::newRow("a logged drive stood still") << "logged" << true;
}

// The cycle may rest with nothing shown, with a plain on-screen display, or after a drive that is
// not logged moved. A sticky display, scrolling, the dialog, a followed history, a waiting refresh
// or a logged drive that moved keep it ticking.
void TestSamplingCycle::restsOnlyWhenNothingShownNeedsTicks()
{
    QFETCH(QString, shown);
    QFETCH(bool, rests);
    const QStringList parts = shown.split(' ', Qt::SkipEmptyParts);
    MonitorRig rig(home());
    bindTwo(rig, parts.contains("logged"));
    rig.counters().set(CounterKind::VolumeRate, "D:", 0.0, parts.contains("moved") ? 512.0 : 0.0);
    // The preferences are changed after the cycle and still decide the answer, so mayRest reads
    // them when it is asked.
    rig.cycle().DoGlintora(false);
    rig.ctx.prefs.OSD = parts.contains("osd");
    rig.ctx.prefs.OSDSticky = parts.contains("sticky");
    rig.ctx.prefs.Scroll = parts.contains("scroll");
    rig.seams.dialogShown = parts.contains("dialog");
    rig.monitor.state.history.setFollowed(parts.contains("history"));
    if (parts.contains("refresh"))
        rig.cycle().deferFullRefresh();
    QCOMPARE(rig.cycle().mayRest(), rests);
}

QTEST_GUILESS_MAIN(TestSamplingCycle)
#include "test_samplingcycle.moc"
