// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DriveTable.h"
#include "core/ErrorReport.h"
#include "leds/ColourScheme.h"
#include "leds/LedPainter.h"
#include "monitor/ActivityHistory.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "ui/ActivityHistoryWindow.h"
#include "ui/HistoryChartView.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QSet>
#include <QTest>
#include <QToolTip>

namespace {
// The window over a history of drives C and D of \\PC and F of \\SRV, bound at monotonic
// 1000 ms; F (the last of the table) reads 2 KB and writes 1 KB in second 1, then is quiet
// until the last cycle at 10000 ms.
struct WindowRig {
    WindowRig()
    {
        // The default scheme: green reads, red writes.
        scheme.setSwatch(ColourScheme::ReadActive, 0x00FF00);
        scheme.setSwatch(ColourScheme::WriteActive, 0x0000FF);
        addDrive("C", "\\\\PC");
        addDrive("D", "\\\\PC");
        addDrive("F", "\\\\SRV");
        history.rebuild(table, table.size(), "\\\\PC", clock.monotonicMs());
        cycleAt(2000);
        history.record(3, 2048, 1024);
        cycleAt(3000);
        history.record(3, 0, 0);
        cycleAt(10000);
    }
    void addDrive(const QString& letter, const QString& computer)
    {
        DriveRecord& d = table[table.append()];
        d.Letter = letter;
        d.DriveText = letter + ": Disk";
        d.Computer = computer;
        d.XPBased = true;
    }
    void cycleAt(qint64 ms)
    {
        clock.advanceMs(ms - clock.monotonicMs());
        history.tick(ms);
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const HistoryChartView* chart : window.charts())
            titles.append(chart->title());
        return titles;
    }

    FakeClock clock;
    FakeMessageBox box;
    ErrorReport report{box};
    AppPreferences prefs;
    LedPainter painter{prefs, report};
    ColourScheme scheme{prefs, painter, report};
    DriveTable table;
    ActivityHistory history;
    ActivityHistoryWindow window{history, clock, scheme};
};
} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneChartPerDriveInTheTraysOrder();
    void anotherComputersDriveIsMarked();
    void hoverTellsTheSecondAndItsRates_data();
    void hoverTellsTheSecondAndItsRates();
    void everySecondCanBeHovered();
    void timerRunsOnlyWhileShown();
};

void TestHistoryWindow::oneChartPerDriveInTheTraysOrder()
{
    WindowRig rig;
    QVERIFY(rig.window.charts().isEmpty()); // nothing built before the first showing
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QCOMPARE(rig.titles(), (QStringList{"\\\\SRV\\F: Disk", "\\\\PC\\D: Disk", "\\\\PC\\C: Disk"}));
    for (const HistoryChartView* chart : rig.window.charts())
        QVERIFY(chart->isVisible());

    // A rebuilt table while hidden: the next showing has the new drives.
    rig.window.hide();
    rig.table.makeEmpty();
    rig.addDrive("E", "\\\\PC");
    rig.addDrive("C", "\\\\PC");
    rig.history.rebuild(rig.table, rig.table.size(), "\\\\PC", rig.clock.monotonicMs());
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QCOMPARE(rig.titles(), (QStringList{"\\\\PC\\C: Disk", "\\\\PC\\E: Disk"}));

    // Rebuilt while shown, before the window's next renewal: the charts left over paint
    // nothing of drives that are gone.
    rig.table.makeEmpty();
    rig.history.rebuild(rig.table, 0, "\\\\PC", rig.clock.monotonicMs());
    const QList<HistoryChartView*> leftOver = rig.window.charts();
    QCOMPARE(leftOver.size(), 2);
    for (HistoryChartView* chart : leftOver) {
        QVERIFY(chart->title().isEmpty());
        QVERIFY(!chart->grab().isNull());
        QVERIFY(
            chart->tipAt(QPoint(chart->width() - 1, chart->height() / 2)).endsWith("Not measured"));
    }
    rig.window.hide();
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QVERIFY(rig.titles().isEmpty());
}

void TestHistoryWindow::anotherComputersDriveIsMarked()
{
    WindowRig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    const QList<HistoryChartView*> charts = rig.window.charts();
    QCOMPARE(charts.size(), 3);
    // As the tray marks it: a yellow square in the corner, here left of the drive's name.
    const QImage remote = charts[0]->grab().toImage();
    const QImage local = charts[1]->grab().toImage();
    const QPoint marker =
        QPoint(1, (charts[0]->fontMetrics().height() + 4) / 2) * remote.devicePixelRatio();
    QCOMPARE(QColor(remote.pixel(marker)), QColor(Qt::yellow));
    QVERIFY(QColor(local.pixel(marker)) != QColor(Qt::yellow));
    // For a person to look at, at the scale the test runs at.
    QDir().mkpath(GLINTORA_ARTIFACTS);
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    QVERIFY(rig.window.grab().save(GLINTORA_ARTIFACTS "/history-window-x" + scale + ".png"));
}

void TestHistoryWindow::hoverTellsTheSecondAndItsRates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("secondsBack"); // from the newest second shown (second 9)
    QTest::addColumn<QString>("rates");
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("reads and writes") << c << 8 << "Read: 2.00 KB/s\nWrite: 1.00 KB/s";
    QTest::newRow("the user's numbers") << german << 8 << "Read: 2,00 KB/s\nWrite: 1,00 KB/s";
    QTest::newRow("a quiet second") << c << 7 << "Read: 0.00 bytes/s\nWrite: 0.00 bytes/s";
    QTest::newRow("the newest second") << c << 0 << "Read: 0.00 bytes/s\nWrite: 0.00 bytes/s";
    QTest::newRow("before the drive was watched") << c << 9 << "Not measured";
}

void TestHistoryWindow::hoverTellsTheSecondAndItsRates()
{
    QFETCH(QLocale, locale);
    QFETCH(int, secondsBack);
    QFETCH(QString, rates);
    WindowRig rig;
    rig.window.setLocale(locale);
    rig.window.resize(900, 600);
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    HistoryChartView* chart = rig.window.charts().value(0);
    QVERIFY(chart);
    // Right to left, each new tip is the second before: the newest second is at the right edge.
    QString tip;
    QPoint at;
    int seen = -1;
    for (int x = chart->width() - 1; x >= 0 && seen < secondsBack; --x) {
        const QString here = chart->tipAt(QPoint(x, chart->height() / 2));
        if (here == tip)
            continue;
        tip = here;
        at = QPoint(x, chart->height() / 2);
        ++seen;
    }
    QCOMPARE(seen, secondsBack);
    // Second 9 starts at 9000 ms on the monotonic clock, where the fake wall clock said 03:04:13.
    const QTime when = QTime(3, 4, 13).addSecs(-secondsBack);
    QCOMPARE(tip, locale.toString(when, QLocale::LongFormat) + '\n' + rates);

    // The pointer resting there shows the same text.
    QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &help);
    QCOMPARE(QToolTip::text(), chart->tipAt(at));
    // Nothing over the name or the rate labels.
    QVERIFY(chart->tipAt(QPoint(at.x(), 1)).isEmpty());
    QVERIFY(chart->tipAt(QPoint(1, at.y())).isEmpty());
}

void TestHistoryWindow::everySecondCanBeHovered()
{
    WindowRig rig;
    rig.window.resize(900, 600);
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    const HistoryChartView* chart = rig.window.charts().value(2);
    QVERIFY(chart);
    QSet<QString> tips;
    for (int x = 0; x < chart->width(); ++x)
        tips.insert(chart->tipAt(QPoint(x, chart->height() / 2)));
    tips.remove(QString());
    QCOMPARE(tips.size(), ActivityHistory::Seconds);
}

void TestHistoryWindow::timerRunsOnlyWhileShown()
{
    WindowRig rig;
    QVERIFY(!rig.window.refreshTimer().isActive());
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QVERIFY(rig.window.refreshTimer().isActive());
    QCOMPARE(rig.window.refreshTimer().interval(), 1000);
    rig.window.hide();
    QVERIFY(!rig.window.refreshTimer().isActive());
    rig.window.showMinimized();
    rig.window.hide();
    QVERIFY(!rig.window.refreshTimer().isActive());
}

QTEST_MAIN(TestHistoryWindow)
#include "test_historywindow.moc"
