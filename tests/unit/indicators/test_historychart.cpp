// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/HistoryChart.h"

#include <QTest>
#include <QTimeZone>

// Lets the vector of marks be held in a QVariant, as Qt's meta-type system requires.
Q_DECLARE_METATYPE(std::vector<HistoryChart::TimeMark>)

class TestHistoryChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaleTopIsARoundNumberInTheRatesUnit_data();
    void scaleTopIsARoundNumberInTheRatesUnit();
    void slotsAndPixels_data();
    void slotsAndPixels();
    void ratesAndHeights_data();
    void ratesAndHeights();
    void timeMarksFallOnWholeMinutes_data();
    void timeMarksFallOnWholeMinutes();
};

void TestHistoryChart::scaleTopIsARoundNumberInTheRatesUnit_data()
{
    // scaleTop rounds a peak up to 1, 2 or 5 times a power of ten in its unit, never below 1 KB:
    // 1025 bytes gives 2 KB, 3 KB gives 5 KB, 300 KB gives 500 KB, and 600 KB moves to 1 MB; exact
    // values stay, and MB is the last unit, so 1536 MB becomes 2000 MB.
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("top");
    QTest::newRow("quiet") << 0.0 << 1024.0;
    QTest::newRow("some bytes") << 700.0 << 1024.0;
    QTest::newRow("exactly 1 KB") << 1024.0 << 1024.0;
    QTest::newRow("just over 1 KB") << 1025.0 << 2048.0;
    QTest::newRow("3 KB") << 3.0 * 1024 << 5.0 * 1024;
    QTest::newRow("exactly 200 KB") << 200.0 * 1024 << 200.0 * 1024;
    QTest::newRow("300 KB") << 300.0 * 1024 << 500.0 * 1024;
    QTest::newRow("600 KB goes to MB") << 600.0 * 1024 << 1048576.0;
    QTest::newRow("3.4 MB") << 3.4 * 1048576 << 5.0 * 1048576;
    QTest::newRow("120 MB") << 120.0 * 1048576 << 200.0 * 1048576;
    QTest::newRow("1.5 GB stays in MB") << 1536.0 * 1048576 << 2000.0 * 1048576;
}

void TestHistoryChart::scaleTopIsARoundNumberInTheRatesUnit()
{
    QFETCH(double, peak);
    QFETCH(double, top);
    QCOMPARE(HistoryChart::scaleTop(peak), top);
}

void TestHistoryChart::slotsAndPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("slot");
    // Rate labels 96 pixels wide, plus the gap: the plot starts at 100.
    QTest::newRow("left of the plot") << 700 << 99 << -1;
    QTest::newRow("first pixel") << 700 << 100 << 0;
    QTest::newRow("one pixel a second") << 700 << 350 << 250;
    QTest::newRow("last pixel") << 700 << 699 << 599;
    QTest::newRow("right of the plot") << 700 << 700 << -1;
    // The plot spans width - 100 pixels for 600 slots: at width 400 that is 300 pixels, so x 101
    // is (101 - 100) × 600 / 300 = slot 2 and x 399 is slot 598.
    QTest::newRow("half a pixel a second") << 400 << 101 << 2;
    QTest::newRow("narrow, last pixel") << 400 << 399 << 598;
    // At width 1300 a slot is two pixels: (1299 - 100) × 600 / 1200 = 599.5, slot 599.
    QTest::newRow("two pixels a second") << 1300 << 1299 << 599;
}

void TestHistoryChart::slotsAndPixels()
{
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, slot);
    // Arguments: size, rate-label width 96, text height 10 and scale top 1024; at width 700 each
    // of the 600 slots is one pixel.
    const HistoryChart chart(QSize(width, 120), 96, 10, 1024);
    QCOMPARE(chart.plot().left(), 100);
    QCOMPARE(chart.plot().right(), width - 1);
    QCOMPARE(chart.slotAt(x), slot);
    if (slot < 0)
        return;
    // The slot's column holds x, and the next column starts after it.
    QVERIFY(chart.xOf(slot) <= x);
    // xOf(slot) <= x < xOf(slot + 1), so the pixel-to-slot and slot-to-pixel mappings agree at
    // every tested x.
    QVERIFY(chart.xOf(slot + 1) > x);
}

void TestHistoryChart::ratesAndHeights_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("y");
    // Text 10 high: the plot runs from y 5 for 101 pixels (120 - 5 - 10 - 4).
    QTest::newRow("zero at the bottom") << 0.0 << 106.0;
    // yOf maps 0 to the plot's bottom (5 + 101 = 106) and the scale top 2048 to 5; 1024 is half
    // way, 106 - 101 / 2 = 55.5, and rates outside 0..2048 are clamped.
    QTest::newRow("the top") << 2048.0 << 5.0;
    QTest::newRow("half") << 1024.0 << 55.5;
    QTest::newRow("above the top stays at the top") << 9000.0 << 5.0;
    QTest::newRow("negative stays at zero") << -5.0 << 106.0;
}

void TestHistoryChart::ratesAndHeights()
{
    QFETCH(double, rate);
    QFETCH(double, y);
    const HistoryChart chart(QSize(700, 120), 96, 10, 2048);
    QCOMPARE(chart.plot().top(), 5);
    QCOMPARE(chart.plot().height(), 101);
    QCOMPARE(chart.yOf(rate), y);
}

void TestHistoryChart::timeMarksFallOnWholeMinutes_data()
{
    QTest::addColumn<QDateTime>("newest");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("slots");
    QTest::addColumn<QStringList>("times");
    const QDate day(2026, 3, 14);
    // Newest 12:09:59 sits in slot 599 at one second per slot, so slot 0 is 12:00:00. The step is
    // the shortest of 1, 2, 5 or 10 minutes whose span at 60 pixels a minute reaches `spacing`: 50
    // takes 1, 100 takes 2, 200 takes 5, 400 takes 10, and 2000 still takes 10.
    const QDateTime noon(day, QTime(12, 9, 59), Qt::UTC);
    QTest::newRow("every minute fits")
        << noon << 50 << QList<int>{0, 60, 120, 180, 240, 300, 360, 420, 480, 540}
        << QStringList{"12:00", "12:01", "12:02", "12:03", "12:04",
                       "12:05", "12:06", "12:07", "12:08", "12:09"};
    QTest::newRow("every other minute") << noon << 100 << QList<int>{0, 120, 240, 360, 480}
                                        << QStringList{"12:00", "12:02", "12:04", "12:06", "12:08"};
    QTest::newRow("every five minutes")
        << noon << 200 << QList<int>{0, 300} << QStringList{"12:00", "12:05"};
    QTest::newRow("every ten minutes") << noon << 400 << QList<int>{0} << QStringList{"12:00"};
    QTest::newRow("nothing fits: ten minutes still")
        << noon << 2000 << QList<int>{0} << QStringList{"12:00"};
    // Slot 0 is 23:54:31 here, so the 23:55 mark falls 29 slots in and midnight 300 slots later at
    // 329.
    QTest::newRow("over midnight") << QDateTime(day, QTime(0, 4, 30), Qt::UTC) << 200
                                   << QList<int>{29, 329} << QStringList{"23:55", "00:00"};
    // Local minutes: 5:30 ahead of UTC, the marks still fall on :00 and :05 of the wall clock.
    QTest::newRow("half-hour zone") << QDateTime(day, QTime(17, 39, 59), QTimeZone(5 * 3600 + 1800))
                                    << 200 << QList<int>{0, 300} << QStringList{"17:30", "17:35"};
    // Slot 0 is 12:00:01, so 12:00 falls off the left and the only ten-minute mark is 12:10 in
    // slot 599.
    QTest::newRow("newest second on a mark") << QDateTime(day, QTime(12, 10, 0), Qt::UTC) << 400
                                             << QList<int>{599} << QStringList{"12:10"};
}

void TestHistoryChart::timeMarksFallOnWholeMinutes()
{
    QFETCH(QDateTime, newest);
    QFETCH(int, spacing);
    QFETCH(QList<int>, slots);
    QFETCH(QStringList, times);
    // One pixel a second: a minute is 60 pixels.
    const HistoryChart chart(QSize(700, 120), 96, 10, 1024);
    // Marks come back oldest first, each with its slot and its wall-clock time in the zone of
    // `newest`.
    QList<int> gotSlots;
    QStringList gotTimes;
    for (const HistoryChart::TimeMark& mark : chart.timeMarks(newest, spacing)) {
        gotSlots.append(mark.slot);
        gotTimes.append(mark.time.toString(QStringLiteral("HH:mm")));
    }
    QCOMPARE(gotSlots, slots);
    QCOMPARE(gotTimes, times);
}

QTEST_GUILESS_MAIN(TestHistoryChart)
#include "test_historychart.moc"
