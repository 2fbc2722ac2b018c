// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonitorRig.h"
#include "TempHome.h"

#include <QTest>

namespace {
// One cycle of the script: when it runs (monotonic ms) and the rates drive C reports then.
struct Step {
    qint64 ms;
    double read;
    qint64 overMs = 0; // the time the rate was measured over; 0: since the cycle before
};
} // namespace
Q_DECLARE_METATYPE(QList<Step>)

class TestActivityHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void secondsAreTheBytesMovedInThem_data();
    void secondsAreTheBytesMovedInThem();
    void ringKeepsTheLastTenMinutes();
    void tracksFollowTheTrayAndSurviveRebuilds();
    void drivesCountedPerCycleGiveRates();

private:
    // Binds C (and the further letters) of \\PC, bound at monotonic 1000 ms.
    void bind(MonitorRig& rig, const QStringList& letters) const;
    // Runs a cycle at `ms` with C reading `read` and writing half of it.
    static void cycleAt(MonitorRig& rig, qint64 ms, double read, qint64 overMs = 0);
    // Drive C's seconds from `first` on, reads and writes, after the reader's settle.
    static QList<double> secondsOf(MonitorRig& rig, int position, qint64 first, int count,
                                   bool writes = false);
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestActivityHistory::bind(MonitorRig& rig, const QStringList& letters) const
{
    rig.offerVolumes(letters);
    for (const QString& letter : letters)
        rig.addDrive(letter, "Disk " + letter);
    rig.monitor.binding.BindCounters();
}

void TestActivityHistory::cycleAt(MonitorRig& rig, qint64 ms, double read, qint64 overMs)
{
    rig.fakeClock().advanceMs(ms - rig.fakeClock().monotonicMs());
    rig.counters().set(CounterKind::VolumeRate, "C:", read, read / 2, overMs);
    rig.cycle().DoGlintora(false);
}

QList<double> TestActivityHistory::secondsOf(MonitorRig& rig, int position, qint64 first, int count,
                                             bool writes)
{
    ActivityHistory& history = rig.monitor.state.history;
    history.settle();
    QList<double> values;
    for (qint64 s = first; s < first + count; ++s) {
        const auto rates = history.at(position, s);
        values.append(!rates ? -1 : writes ? rates->write : rates->read);
    }
    return values;
}

void TestActivityHistory::secondsAreTheBytesMovedInThem_data()
{
    QTest::addColumn<QList<Step>>("steps");
    // Seconds 0 to 4; -1: not measured (before the binding at 1000 ms, or not yet).
    QTest::addColumn<QList<double>>("seconds");
    QTest::newRow("a steady rate fills every second")
        << QList<Step>{{1250, 1000}, {1500, 1000}, {2750, 1000}, {3000, 1000}, {4000, 1000}}
        << QList<double>{-1, 1000, 1000, 1000, -1};
    QTest::newRow("a value holds until it changes, and applies since the cycle before")
        << QList<Step>{{1100, 2000}, {2000, 2000}, {2500, 2000}, {3100, 0}, {4000, 0}}
        << QList<double>{-1, 2000, 1000, 0, -1};
    QTest::newRow("a quiet drive's seconds are 0")
        << QList<Step>{{1500, 0}, {2000, 0}, {4000, 0}} << QList<double>{-1, 0, 0, 0, -1};
    QTest::newRow("a second with no change after a burst is 0")
        << QList<Step>{{1500, 4000}, {1750, 0}, {3500, 0}, {5000, 0}}
        << QList<double>{-1, 2000, 0, 0, 0};
    QTest::newRow("a gap without cycles takes the rate measured across it")
        << QList<Step>{{1500, 1000}, {4500, 3000}, {5000, 3000}}
        << QList<double>{-1, 2000, 3000, 3000, 3000};
    QTest::newRow("a burst after a rest counts in the time it was measured over")
        << QList<Step>{{1500, 0}, {2500, 0}, {3050, 20000, 50}, {3075, 0}}
        << QList<double>{-1, 0, 0, 1000, -1};
    QTest::newRow("no cycle yet: nothing measured")
        << QList<Step>{} << QList<double>{-1, -1, -1, -1, -1};
}

void TestActivityHistory::secondsAreTheBytesMovedInThem()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QList<double>, seconds);
    MonitorRig rig(home());
    bind(rig, {"C"});
    for (const Step& step : steps)
        cycleAt(rig, step.ms, step.read, step.overMs);
    QCOMPARE(secondsOf(rig, 0, 0, 5), seconds);
    QList<double> halves;
    for (const double s : seconds)
        halves.append(s < 0 ? s : s / 2);
    QCOMPARE(secondsOf(rig, 0, 0, 5, true), halves);
}

void TestActivityHistory::ringKeepsTheLastTenMinutes()
{
    MonitorRig rig(home());
    bind(rig, {"C"});
    cycleAt(rig, 1500, 100);
    // Quiet for ten minutes and a half, then the drive reads again for one second.
    for (qint64 ms = 2000; ms <= 630000; ms += 1000)
        cycleAt(rig, ms, 0);
    cycleAt(rig, 631000, 700);
    cycleAt(rig, 632000, 0);
    ActivityHistory& history = rig.monitor.state.history;
    QCOMPARE(secondsOf(rig, 0, 629, 4), (QList<double>{0, 700, 0, -1}));
    QCOMPARE(history.lastWholeSecond(), 631);
    // Second 1 left the ring; 601 took its place and starts from 0, not from what 1 held.
    QCOMPARE(secondsOf(rig, 0, 31, 2), (QList<double>{-1, 0}));
    QVERIFY(!history.at(0, 1));
    QCOMPARE(secondsOf(rig, 0, 601, 1), (QList<double>{0}));
}

void TestActivityHistory::tracksFollowTheTrayAndSurviveRebuilds()
{
    MonitorRig rig(home());
    rig.offerVolumes({"C", "D", "E"});
    rig.remoteCounters().set(CounterKind::VolumeRate, "F:", 0, 0);
    rig.addDrive("C", "System");
    rig.addDrive("D", "Data");
    rig.addDrive("F", "Share", true, "\\\\SRV");
    rig.monitor.binding.BindCounters();
    ActivityHistory& history = rig.monitor.state.history;
    // The tray shows the last drive of the table leftmost.
    QStringList titles;
    QList<bool> remote;
    for (int p = 0; p < history.count(); ++p) {
        titles.append(history.track(p).title);
        remote.append(history.track(p).remote);
    }
    QCOMPARE(titles, (QStringList{"\\\\SRV\\F: Share", "\\\\PC\\D: Data", "\\\\PC\\C: System"}));
    QCOMPARE(remote, (QList<bool>{true, false, false}));

    cycleAt(rig, 1500, 2000);
    cycleAt(rig, 2500, 2000);
    cycleAt(rig, 3000, 0);
    QCOMPARE(secondsOf(rig, 2, 1, 2), (QList<double>{2000, 1000}));

    // C stays, D goes, E comes: C keeps its seconds, E starts with the new binding.
    const int generation = history.generation();
    rig.fakeClock().advanceMs(3200 - rig.fakeClock().monotonicMs());
    rig.ctx.drives.makeEmpty();
    rig.addDrive("E", "New");
    rig.addDrive("C", "System");
    rig.monitor.binding.BindCounters();
    QCOMPARE(history.generation(), generation + 1);
    QCOMPARE(history.count(), 2);
    QCOMPARE(history.track(0).title, QString("\\\\PC\\C: System"));
    QCOMPARE(history.track(1).title, QString("\\\\PC\\E: New"));
    cycleAt(rig, 4000, 500);
    cycleAt(rig, 5000, 0);
    // C: the binding's gap (3 s to 3.2 s) counts as quiet, then 500 B/s from 3.2 s on.
    QCOMPARE(secondsOf(rig, 0, 1, 4), (QList<double>{2000, 1000, 400, 0}));
    QCOMPARE(secondsOf(rig, 1, 2, 3), (QList<double>{-1, 0, 0}));
}

void TestActivityHistory::drivesCountedPerCycleGiveRates()
{
    MonitorRig rig(home());
    rig.counters().set(CounterKind::DiskTotal, "0 C:", 0.0, 0.0);
    rig.addDrive("C", "System", false);
    rig.monitor.binding.BindCounters();
    // The first difference is the disk's whole running total: not a second's bytes.
    double total = 5e9;
    for (qint64 ms = 1100; ms <= 3000; ms += 100) {
        rig.fakeClock().advanceMs(100);
        rig.counters().set(CounterKind::DiskTotal, "0 C:", total, 0.0);
        rig.cycle().DoGlintora(false);
        total += 50;
    }
    QCOMPARE(secondsOf(rig, 0, 1, 2), (QList<double>{450, 500}));
}

QTEST_GUILESS_MAIN(TestActivityHistory)
#include "test_activityhistory.moc"
