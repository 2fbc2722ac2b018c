#include "MonitorRig.h"
#include "TempHome.h"

#include <QTest>

namespace {
const QString Moniker = "winmgmts:{impersonationLevel=impersonate}!\\\\PC\\root\\cimv2";
}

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
    void releaseDropsCountersAndRefresher();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestCounterBinding::localDriveBindsToItsVolume()
{
    MonitorRig rig(home());
    rig.offerVolumes({"D", "C"});
    rig.addDrive("C", "System");
    rig.monitor.binding.BindCounters();

    QCOMPARE(rig.perf().monikers, QStringList{Moniker});
    QCOMPARE(rig.perf().queries,
             QStringList{"SELECT * FROM Win32_PerfFormattedData_PerfDisk_LogicalDisk"});
    const DriveRecord& c = rig.ctx.drives[1];
    QVERIFY(c.Counter);
    QCOMPARE(c.Counter->property(Perf::Name).toString(), QString("C:"));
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
    rig.perf().set(Perf::RawPhysicalDisk, "0 C: D:", 100.0, 200.0);
    rig.perf().set(Perf::RawPhysicalDisk, "1 E:", 0.0, 0.0);
    rig.addDrive("C", "System", false);
    rig.addDrive("D", "Data", false);
    rig.monitor.binding.BindCounters();

    QCOMPARE(rig.perf().queries.size(), 2);
    QCOMPARE(rig.perf().queries.first(),
             QString("SELECT * FROM Win32_PerfRawData_PerfDisk_PhysicalDisk"));
    QVERIFY(rig.logText().contains("MSG: System is NT/2000 based\r\n"));
    const PerfObject* c = rig.ctx.drives[1].Counter;
    const PerfObject* d = rig.ctx.drives[2].Counter;
    QVERIFY(c && d && c != d);
    QCOMPARE(c->property(Perf::Name).toString(), QString("0 C: D:"));
    QCOMPARE(d->property(Perf::Name).toString(), QString("0 C: D:"));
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

void TestCounterBinding::failuresAreLoggedAndShown_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("boundDrives");

    QTest::newRow("refresher")
        << "refresher"
        << "ERR: Glintora was unable to Instantiate 'WbemScripting.SWbemRefresher'\r\nError 429: "
           "no refresher\r\n"
        << "Glintora was unable to create a counter for: \\\\PC\\C: System\r\n\r\nError 91: Object "
           "variable or With block variable not set"
        << 2 << 0;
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
    if (failing == "refresher")
        rig.perf().refresherFailure = FakePerfData::Failure{429, "no refresher"};
    if (failing == "connection")
        rig.perf().unreachable.insert("\\\\PC", {462, "refused"});
    if (failing == "query")
        rig.perf().queryFailure = FakePerfData::Failure{5, "bad query"};
    if (failing == "counter")
        rig.perf().addFailure = FakePerfData::Failure{5, "no item"};
    rig.addDrive("C", "System");
    rig.addDrive("D", "Data");
    rig.monitor.binding.BindCounters();

    QVERIFY2(rig.logText().contains(message), qPrintable(rig.logText()));
    QCOMPARE(rig.box().shown.size(), boxes);
    QCOMPARE(rig.box().shown.first().text, boxText);
    QCOMPARE(rig.box().shown.first().caption, QString("Glintora"));
    QCOMPARE(rig.box().shown.first().icon, MessageBox::Icon::Critical);
    int bound = 0;
    for (int i = 1; i <= rig.ctx.drives.size(); ++i)
        bound += rig.ctx.drives[i].Counter ? 1 : 0;
    QCOMPARE(bound, boundDrives);
    // Binding that ended early skips SetCtrlIcon, but the timer starts in every case.
    const bool ended = failing == "connection" || failing == "query";
    QCOMPARE(rig.seams.count("SetCtrlIcon"), ended ? 0 : 1);
    QVERIFY(rig.tmrMonitor.isActive());
    if (ended)
        QCOMPARE(rig.perf().monikers.size(), 1); // the second drive was never tried
}

void TestCounterBinding::unavailableDriveIsNotConnected()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C"});
    rig.seams.rows = {"\\\\PCC: System"};
    rig.probe().unavailable.insert('C');
    rig.addDrive("C", "System", true, "\\\\PC", true);
    rig.monitor.binding.BindCounters();

    QVERIFY(rig.perf().monikers.isEmpty());
    QVERIFY(!rig.ctx.drives[1].Counter);
    QCOMPARE(rig.ctx.drives[1].ListRow, 0);
    QCOMPARE(rig.seams.calls.mid(0, 2), (QStringList{"status 0 Logging", "status 0 Unavailable"}));
    QCOMPARE(rig.tray.count(), 3); // its element, then the margin
    QVERIFY(!rig.logText().contains("ERR: "));
}

void TestCounterBinding::nullEntriesAndEmptySetsAreLogged()
{
    MonitorRig rig(home());
    rig.perf().row(Perf::FormattedLogicalDisk, "X:").null = true;
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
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
    rig.tmrMonitor.start(100);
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

    QCOMPARE(rig.tray.count(), 4);
    QCOMPARE(rig.seams.calls, (QStringList{"status -1 Monitoring", "status -1 Monitoring",
                                           "SetCtrlIcon", "DrawLeds", "ArrangeOSD"}));
    QCOMPARE(rig.tmrMonitor.interval(), 40);
    QVERIFY(rig.tmrMonitor.isActive());

    MonitorRig noTray(home() + "/other");
    noTray.offerVolumes({"C"});
    noTray.ctx.prefs.ShowTrayIcons = false;
    noTray.addDrive("C", "System");
    noTray.monitor.binding.BindCounters();
    QCOMPARE(noTray.tray.count(), 1);
    QVERIFY(noTray.ctx.drives[1].Counter);
}

void TestCounterBinding::releaseDropsCountersAndRefresher()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
    rig.monitor.binding.BindCounters();
    QVERIFY(rig.monitor.state.Refresher);
    rig.monitor.binding.releaseCounters();
    QVERIFY(!rig.ctx.drives[1].Counter);
    QVERIFY(!rig.monitor.state.Refresher);
}

QTEST_GUILESS_MAIN(TestCounterBinding)
#include "test_counterbinding.moc"
