// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/MonitorState.h"
#include "monitor/MonitorTimer.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDiskCounters.h"

#include <QSignalSpy>
#include <QTest>

// An interval no test waits for: every tick seen comes from a wake-up or the resting beat.
constexpr int LongIntervalMs = 60000;

// Tests MonitorTimer against a fake clock and fake disk counters. init hands the timer a pointer
// to m_sources, so sources that open() adds later are seen by the timer without another setSources
// call.
class TestMonitorTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void restsOnlyWhereEverySourceCanWake_data();
    void restsOnlyWhereEverySourceCanWake();
    void wakeUpTicksOnlyWhileResting();
    void stopAndNewIntervalEndTheRest_data();
    void stopAndNewIntervalEndTheRest();
    void restingBeatTicks();
    void beatFallsJustPastWholeSeconds_data();
    void beatFallsJustPastWholeSeconds();
    void wokenAtMostTicksItTicksItselfForABeat_data();
    void wokenAtMostTicksItTicksItselfForABeat();

private:
    void open(const QStringList& computers);

    FakeDiskCounters m_counters;
    std::vector<ComputerCounters> m_sources;
    FakeClock m_clock;
    // Declared after m_clock because the timer is built with the clock, and members are built in
    // the order they are declared.
    MonitorTimer m_timer{m_clock};
};

// QtTest runs this before every test function. Stopping the timer and clearing the fakes keeps a
// rest or a waking source from one test out of the next. The long interval is set again because
// some tests change it.
void TestMonitorTimer::init()
{
    m_timer.stop();
    m_sources.clear();
    m_counters.wakeless.clear();
    m_counters.wakeAsks = 0;
    m_timer.setSources(&m_sources);
    m_timer.setInterval(LongIntervalMs);
}

// Each source pairs the computer name with its fake counters; the fake checks that name against
// its wakeless list to decide whether the source can wake the timer.
void TestMonitorTimer::open(const QStringList& computers)
{
    for (const QString& computer : computers)
        m_sources.push_back({computer, m_counters.open(computer)});
}

void TestMonitorTimer::restsOnlyWhereEverySourceCanWake_data()
{
    QTest::addColumn<QStringList>("computers");
    QTest::addColumn<QStringList>("wakeless");
    QTest::addColumn<bool>("rests");
    QTest::newRow("this computer") << QStringList{"\\\\PC"} << QStringList{} << true;
    QTest::newRow("and another that cannot wake")
        << QStringList{"\\\\PC", "\\\\FAR"} << QStringList{"\\\\FAR"} << false;
    QTest::newRow("one that cannot wake, first")
        << QStringList{"\\\\FAR", "\\\\PC"} << QStringList{"\\\\FAR"} << false;
    QTest::newRow("no source") << QStringList{} << QStringList{} << false;
}

// A rest is taken only when there is at least one source and every source can wake. The "no
// source" row shows that an empty list never rests. The timer stays active in every row.
void TestMonitorTimer::restsOnlyWhereEverySourceCanWake()
{
    QFETCH(QStringList, computers);
    QFETCH(QStringList, wakeless);
    QFETCH(bool, rests);
    m_counters.wakeless = wakeless;
    open(computers);
    m_timer.start();

    m_timer.mayRest(true);
    QCOMPARE(m_timer.resting(), rests);
    QVERIFY(m_timer.isActive());
    // A rest not taken leaves no source waking for nothing, and is not tried again after
    // every quiet cycle of the same sources.
    QCOMPARE(m_counters.waking.size(), rests ? computers.size() : 0);
    // Ending a rest and asking again asks each source for a wake once more, so wakeAsks grows by
    // the number of computers. Without a rest the count does not change.
    const int asks = m_counters.wakeAsks;
    m_timer.mayRest(false);
    m_timer.mayRest(true);
    QCOMPARE(m_counters.wakeAsks, rests ? asks + int(computers.size()) : asks);
    QCOMPARE(m_timer.resting(), rests);
}

void TestMonitorTimer::wakeUpTicksOnlyWhileResting()
{
    open({"\\\\PC"});
    QSignalSpy ticks(&m_timer, &MonitorTimer::timeout);
    m_timer.start();
    m_timer.mayRest(true);
    m_counters.wake();
    // The wake-up comes through the event loop, so the tick is only seen once QTRY_COMPARE has let
    // events run.
    QTRY_COMPARE(ticks.count(), 1);

    // A wake-up on its way when the rest ends is not a tick of its own.
    m_counters.wake();
    m_timer.mayRest(false);
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 1);
    QVERIFY(!m_timer.resting());
    QVERIFY(m_counters.waking.isEmpty());
}

void TestMonitorTimer::stopAndNewIntervalEndTheRest_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("stopped") << true;
    QTest::newRow("new interval") << false;
}

void TestMonitorTimer::stopAndNewIntervalEndTheRest()
{
    QFETCH(bool, stop);
    open({"\\\\PC"});
    m_timer.start();
    m_timer.mayRest(true);
    QVERIFY(m_timer.resting());

    if (stop)
        m_timer.stop();
    else
        m_timer.setInterval(25);
    QVERIFY(!m_timer.resting());
    QVERIFY(m_counters.waking.isEmpty());
    QCOMPARE(m_timer.isActive(), !stop);
    // A stopped timer does not rest again.
    m_timer.mayRest(true);
    QCOMPARE(m_timer.resting(), !stop);
}

void TestMonitorTimer::restingBeatTicks()
{
    open({"\\\\PC"});
    QSignalSpy ticks(&m_timer, &MonitorTimer::timeout);
    m_timer.start();
    m_timer.mayRest(true);
    // The interval is a minute, so any tick within three beats can only come from the resting
    // beat; the extra margin absorbs timer jitter.
    QVERIFY(ticks.wait(3 * MonitorTimer::RestingBeatMs));
}

void TestMonitorTimer::beatFallsJustPastWholeSeconds_data()
{
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("on a whole second") << qint64(5000) << 1001;
    QTest::newRow("within one") << qint64(5300) << 701;
    QTest::newRow("just before the next") << qint64(5999) << 2;
}

// The delay runs to the next whole second plus 1 ms. For example, 5300 gives 6000 - 5300 + 1 =
// 701. On an exact second it waits a full 1001 rather than 1.
void TestMonitorTimer::beatFallsJustPastWholeSeconds()
{
    QFETCH(qint64, nowMs);
    QFETCH(int, delayMs);
    QCOMPARE(MonitorTimer::beatDelayMs(nowMs), delayMs);
}

void TestMonitorTimer::wokenAtMostTicksItTicksItselfForABeat_data()
{
    // Ticks of 100 ms: ten to a beat.
    QTest::addColumn<int>("wakes");
    QTest::addColumn<bool>("rests");
    QTest::newRow("at every other tick") << 5 << true;
    QTest::newRow("more often") << 6 << false;
}

void TestMonitorTimer::wokenAtMostTicksItTicksItselfForABeat()
{
    QFETCH(int, wakes);
    QFETCH(bool, rests);
    open({"\\PC"});
    m_timer.setInterval(100);
    QSignalSpy ticks(&m_timer, &MonitorTimer::timeout);
    // As the cycle does after every tick, with nothing that keeps it from resting.
    QObject cycle;
    // The lambda asks to rest again after each tick, so only the timer's own rule about frequent
    // wake-ups keeps it awake.
    connect(&m_timer, &MonitorTimer::timeout, &cycle, [this] { m_timer.mayRest(true); });
    m_timer.start();
    m_timer.mayRest(true);
    // Each wake waits for its own tick before the next one, so the tick count matches the wakes
    // one for one.
    for (int i = 0; i < wakes; ++i) {
        m_counters.wake();
        QTRY_COMPARE(ticks.count(), i + 1);
    }

    // The beat.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() > wakes, 3 * MonitorTimer::RestingBeatMs);
    // With ten ticks to a beat, five wakes is the most that still rests. At six the timer has
    // stopped its sources waking and ticks on its own.
    QCOMPARE(m_timer.resting(), rests);
    QCOMPARE(m_counters.waking.isEmpty(), !rests);
    // Rests again once it has ticked for a beat.
    QTRY_VERIFY_WITH_TIMEOUT(m_timer.resting(), 3 * MonitorTimer::RestingBeatMs);
}

QTEST_GUILESS_MAIN(TestMonitorTimer)
#include "test_monitortimer.moc"
