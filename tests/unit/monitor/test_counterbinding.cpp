// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonitorRig.h"
#include "TempHome.h"

#include <QTest>

namespace {
// The name that a drive's counter watches; empty when it watches none.
QString watchedName(MonitorRig& rig, int index)
{
    const DriveCounter& counter = rig.ctx.drives[index].Counter;
    const FakeDiskCounters::Watch* watch = rig.counters().watchOf(counter.source, counter.handle);
    // The counter's own state is checked as well as the fake's lookup, so an unbound counter gives
    // an empty name.
    return counter && watch ? watch->name : QString();
}
} // namespace

class TestCounterBinding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void localDriveBindsToItsVolume();
    void drivesOfOneRawDiskBindEachTheirOwnItem();
    void unmatchedLetterStaysUnboundSilently();
    void failuresAreLoggedAndShown_data();
    void failuresAreLoggedAndShown();
    void unavailableDriveIsNotConnected();
    void nullEntriesAndEmptySetsAreLogged();
    void noDriveLeavesTheTimerOff();
    void trayElementsAndFinalSteps();
    void releaseDropsCountersAndSources();
    void eachComputerHasOneSource();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestCounterBinding::localDriveBindsToItsVolume()
{
    MonitorRig rig(home());
    // D is offered before C, so binding must find the volume by letter, not by position.
    rig.offerVolumes({"D", "C"});
    rig.addDrive("C", "System");
    rig.monitor.binding.BindCounters();

    QCOMPARE(rig.counters().opened, QStringList{"\\\\PC"});
    QCOMPARE(rig.counters().listed, QList<CounterKind>{CounterKind::VolumeRate});
    QCOMPARE(watchedName(rig, 1), QString("C:"));
    QVERIFY(rig.remoteCounters().opened.isEmpty());
    // A bound drive's previous values are set to -2, while an unbound drive keeps 0 (see
    // unmatchedLetterStaysUnboundSilently).
    QCOMPARE(rig.monitor.state.PrevRead[1], -2.0);
    QCOMPARE(rig.monitor.state.PrevWrite[1], -2.0);
    const QString log = rig.logText();
    const QStringList expected = {
        "MSG: Glintora Instantiated 'WbemScripting.SWbemRefresher' successfully\r\n",
        "MSG: Glintora connected to the WMI service at \\\\PC successfully\r\n",
        "MSG: System is XP based\r\n",
        "MSG: Glintora obtained the Performace object successfully\r\n",
        "MSG: The Performace object returned 2 SWbemObjectEx's\r\n",
        "MSG: Glintora created a counter for: \\\\PC\\C: System\r\n",
    };
    // Each search starts after the previous match, so the messages must appear in this order, with
    // other lines allowed between them.
    qsizetype at = 0;
    for (const QString& line : expected) {
        const qsizetype found = log.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(line));
        at = found + line.size();
    }
    QVERIFY(!log.contains("ERR: "));
    QVERIFY(rig.box().shown.isEmpty());
}

void TestCounterBinding::drivesOfOneRawDiskBindEachTheirOwnItem()
{
    MonitorRig rig(home());
    // One raw-disk item whose name carries both letters C and D, and a second item for disk 1.
    rig.counters().set(CounterKind::DiskTotal, "0 C: D:", 100.0, 200.0);
    rig.counters().set(CounterKind::DiskTotal, "1 E:", 0.0, 0.0);
    rig.addDrive("C", "System", false);
    rig.addDrive("D", "Data", false);
    rig.monitor.binding.BindCounters();

    QCOMPARE(rig.counters().listed,
             (QList<CounterKind>{CounterKind::DiskTotal, CounterKind::DiskTotal}));
    // Both drives are of one computer: one source, asked once.
    QCOMPARE(rig.counters().opened.size(), 1);
    QVERIFY(rig.logText().contains("MSG: System is NT/2000 based\r\n"));
    const DriveCounter& c = rig.ctx.drives[1].Counter;
    const DriveCounter& d = rig.ctx.drives[2].Counter;
    // Both drives use one source but get separate handles, so each has its own watch on the same
    // item.
    QVERIFY(c && d && c.source == d.source && c.handle != d.handle);
    QCOMPARE(watchedName(rig, 1), QString("0 C: D:"));
    QCOMPARE(watchedName(rig, 2), QString("0 C: D:"));
}

void TestCounterBinding::unmatchedLetterStaysUnboundSilently()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
    rig.addDrive("Q", "Gone");
    rig.monitor.binding.BindCounters();

    QVERIFY(rig.ctx.drives[1].Counter);
    QVERIFY(!rig.ctx.drives[2].Counter);
    QCOMPARE(rig.monitor.state.PrevRead[2], 0.0);
    QVERIFY(!rig.logText().contains("Q: Gone"));
    QVERIFY(!rig.logText().contains("ERR: "));
    // Element 1 for C, then the margin right after it: Q got none.
    QCOMPARE(rig.tray.count(), 3);
    QVERIFY(rig.box().shown.isEmpty());
}

// For the counter row the watch fails for every drive: two boxes, the first naming C, while the
// checked log line is D's. No drive ends up bound in any row.
void TestCounterBinding::failuresAreLoggedAndShown_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("boundDrives");

    QTest::newRow("connection")
        << "connection"
        << "ERR: Glintora was unable to connect to the WMI service\r\nError 462: refused\r\n"
        << "Glintora was unable to connect to the WMI service\r\n\r\nError 462: refused" << 1 << 0;
    QTest::newRow("query")
        << "query"
        << "ERR: Glintora was unable to obtain the Performace object\r\nError 5: bad query\r\n"
        << "Glintora was unable to obtain the Performace object\r\n\r\nError 5: bad query" << 1
        << 0;
    QTest::newRow("counter")
        << "counter"
        << "ERR: Glintora was unable to create a counter for: \\\\PC\\D: Data\r\nError 5: no "
           "item\r\n"
        << "Glintora was unable to create a counter for: \\\\PC\\C: System\r\n\r\nError 5: no item"
        << 2 << 0;
}

void TestCounterBinding::failuresAreLoggedAndShown()
{
    QFETCH(QString, failing);
    QFETCH(QString, message);
    QFETCH(QString, boxText);
    QFETCH(int, boxes);
    QFETCH(int, boundDrives);

    MonitorRig rig(home());
    rig.offerVolumes({"C", "D"});
    // Each branch puts one kind of failure into the fake: an unreachable computer, a failing name
    // query, or a failing watch.
    if (failing == "connection")
        rig.counters().unreachable.insert("\\\\PC", {462, "refused"});
    if (failing == "query")
        rig.counters().namesFailure = FakeDiskCounters::Failure{5, "bad query"};
    if (failing == "counter")
        rig.counters().watchFailure = FakeDiskCounters::Failure{5, "no item"};
    rig.addDrive("C", "System");
    rig.addDrive("D", "Data");
    rig.monitor.binding.BindCounters();

    QVERIFY2(rig.logText().contains(message), qPrintable(rig.logText()));
    QCOMPARE(rig.box().shown.size(), boxes);
    QCOMPARE(rig.box().shown.first().text, boxText);
    QCOMPARE(rig.box().shown.first().caption, QString("Glintora"));
    QCOMPARE(rig.box().shown.first().icon, MessageBox::Icon::Critical);
    int bound = 0;
    // Drives are numbered from 1 to size inclusive.
    for (int i = 1; i <= rig.ctx.drives.size(); ++i)
        bound += rig.ctx.drives[i].Counter ? 1 : 0;
    QCOMPARE(bound, boundDrives);
    // Binding that ended early skips SetCtrlIcon, but the timer starts in every case.
    const bool ended = failing == "connection" || failing == "query";
    QCOMPARE(rig.seams.count("SetCtrlIcon"), ended ? 0 : 1);
    QVERIFY(rig.tmrMonitor.isActive());
    if (ended)
        QCOMPARE(rig.counters().opened.size(), 1); // the second drive was never tried
}

void TestCounterBinding::unavailableDriveIsNotConnected()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C"});
    // The status row is found by this text, the computer followed by the letter and label, which
    // gives ListRow 0.
    rig.seams.rows = {"\\\\PCC: System"};
    rig.probe().unavailable.insert('C');
    rig.addDrive("C", "System", true, "\\\\PC", true);
    rig.monitor.binding.BindCounters();

    QVERIFY(rig.counters().opened.isEmpty());
    QVERIFY(!rig.ctx.drives[1].Counter);
    QCOMPARE(rig.ctx.drives[1].ListRow, 0);
    // The row is first marked Logging and then Unavailable, and the probe's answer keeps the
    // computer from being opened.
    QCOMPARE(rig.seams.calls.mid(0, 2), (QStringList{"status 0 Logging", "status 0 Unavailable"}));
    QCOMPARE(rig.tray.count(), 3); // its element, then the margin
    QVERIFY(!rig.logText().contains("ERR: "));
}

void TestCounterBinding::nullEntriesAndEmptySetsAreLogged()
{
    MonitorRig rig(home());
    // An entry with an empty name and no data is logged as a null object, yet C still binds from
    // the next entry.
    rig.counters().volumes.append({QString(), {}});
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
    // E is a raw-disk drive, but the fake offers no raw-disk items, which gives the "returned 0"
    // error.
    rig.addDrive("E", "Raw", false);
    rig.monitor.binding.BindCounters();

    const QString log = rig.logText();
    QVERIFY(log.contains("ERR: Glintora detected a null SWbemObjectEx object\r\n"));
    QVERIFY(rig.ctx.drives[1].Counter);
    QVERIFY(log.contains("ERR: The Performace object returned 0 SWbemObjectEx's\r\n"));
    QVERIFY(!rig.ctx.drives[2].Counter);
}

void TestCounterBinding::noDriveLeavesTheTimerOff()
{
    MonitorRig rig(home());
    // The timer runs beforehand; binding with no drives stops it and writes nothing to the log or
    // to the seams.
    rig.tmrMonitor.setInterval(100);
    rig.tmrMonitor.start();
    rig.monitor.binding.BindCounters();
    QVERIFY(!rig.tmrMonitor.isActive());
    QVERIFY(rig.logText().isEmpty());
    QVERIFY(rig.seams.calls.isEmpty());
}

void TestCounterBinding::trayElementsAndFinalSteps()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C", "D"});
    rig.ctx.prefs.OSD = true;
    rig.ctx.prefs.RefreshSpeed = 40;
    rig.addDrive("C", "System");
    rig.addDrive("D", "Data");
    rig.monitor.binding.BindCounters();

    // Two drives give four elements, one more than the three of a single drive.
    QCOMPARE(rig.tray.count(), 4);
    // One status call per drive, then the final steps in order. ArrangeOSD appears because OSD is
    // on.
    QCOMPARE(rig.seams.calls, (QStringList{"status -1 Monitoring", "status -1 Monitoring",
                                           "SetCtrlIcon", "DrawLeds", "ArrangeOSD"}));
    // The timer interval is taken from RefreshSpeed.
    QCOMPARE(rig.tmrMonitor.interval(), 40);
    QVERIFY(rig.tmrMonitor.isActive());

    // A separate home under "other" keeps the second rig's files apart from the first's.
    MonitorRig noTray(home() + "/other");
    noTray.offerVolumes({"C"});
    noTray.ctx.prefs.ShowTrayIcons = false;
    noTray.addDrive("C", "System");
    noTray.monitor.binding.BindCounters();
    // With tray icons off only one element is made, and the drive is still bound.
    QCOMPARE(noTray.tray.count(), 1);
    QVERIFY(noTray.ctx.drives[1].Counter);
}

void TestCounterBinding::releaseDropsCountersAndSources()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
    rig.monitor.binding.BindCounters();
    // Binding the single local drive leaves exactly one source.
    QCOMPARE(rig.monitor.state.counterSources.size(), size_t(1));
    rig.monitor.binding.releaseCounters();
    QVERIFY(!rig.ctx.drives[1].Counter);
    QVERIFY(rig.monitor.state.counterSources.empty());
}

void TestCounterBinding::eachComputerHasOneSource()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C", "D"});
    rig.remoteCounters().set(CounterKind::DiskTotal, "0 E:", 0.0, 0.0);
    rig.addDrive("C", "System");
    rig.addDrive("E", "Share", false, "\\\\SERVER");
    rig.addDrive("D", "Data");
    rig.monitor.binding.BindCounters();

    // C and D are on one computer and share one source, opened once.
    QCOMPARE(rig.counters().opened, QStringList{"\\\\PC"});
    QCOMPARE(rig.monitor.state.counterSources.size(), size_t(1));
    QVERIFY(rig.ctx.drives[1].Counter && rig.ctx.drives[3].Counter);
    // Another computer's drive that cannot be reached asks no counters of it.
    QVERIFY(rig.remoteCounters().opened.isEmpty());
    QVERIFY(!rig.ctx.drives[2].Counter);

    // Two cycles refresh the local source twice and the remote one never, since it was never
    // opened.
    rig.cycle().DoGlintora(false);
    rig.cycle().DoGlintora(false);
    QCOMPARE(rig.counters().refreshes, 2);
    QCOMPARE(rig.remoteCounters().refreshes, 0);
}

QTEST_GUILESS_MAIN(TestCounterBinding)
#include "test_counterbinding.moc"
