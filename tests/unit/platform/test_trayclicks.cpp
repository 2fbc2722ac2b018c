// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrayClicks.h"
#include "platform/TrayIcon.h"

#include <QTest>

using Activation = TrayClicks::Activation;
// Registers the enum with Qt's meta-type system so a list of it can be a column of the data table.
Q_DECLARE_METATYPE(TrayClicks::Activation)

namespace {
// "down", "up N", "double" for each activation's events, in order.
QStringList eventsOf(TrayClicks::Events e)
{
    // Builds the events in a fixed order, down, then "up N" with N the released button, then
    // double, so one Events value always prints the same way; a zero mouseUp means no release.
    QStringList out;
    if (e.buttonDown)
        out << "down";
    if (e.mouseUp)
        out << QStringLiteral("up %1").arg(e.mouseUp);
    if (e.doubleClick)
        out << "double";
    return out;
}
} // namespace

// What a tray's activations become, over a clock that moves only when told to.
class TestTrayClicks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void activations_data();
    void activations();
    void intervalIsReadAtEachClick();
};

void TestTrayClicks::activations_data()
{
    QTest::addColumn<QList<Activation>>("activations");
    QTest::addColumn<QList<int>>("gapsMs"); // before each activation
    QTest::addColumn<QStringList>("events");
    // The expected release texts carry TrayIcon's own button values, so the rows hold whatever
    // numbers those constants have.
    const QString left = QStringLiteral("up %1").arg(TrayIcon::LeftButton);
    const QString right = QStringLiteral("up %1").arg(TrayIcon::RightButton);
    const QString middle = QStringLiteral("up %1").arg(TrayIcon::MiddleButton);

    QTest::newRow("single click") << QList<Activation>{Activation::Primary} << QList<int>{0}
                                  << QStringList{"down", left};
    QTest::newRow("right click is a press too")
        << QList<Activation>{Activation::Context} << QList<int>{0} << QStringList{"down", right};
    QTest::newRow("middle click is a press too")
        << QList<Activation>{Activation::Middle} << QList<int>{0} << QStringList{"down", middle};
    // 300 ms apart against a 400 ms interval: the second press gives down and double instead of a
    // release.
    QTest::newRow("two activations within the interval: double-click (StatusNotifierItem)")
        << QList<Activation>{Activation::Primary, Activation::Primary} << QList<int>{0, 300}
        << QStringList{"down", left, "down", "double"};
    // 401 ms is one past the 400 ms interval, so the pair breaks into two clicks.
    QTest::newRow("two activations further apart: two clicks")
        << QList<Activation>{Activation::Primary, Activation::Primary} << QList<int>{0, 401}
        << QStringList{"down", left, "down", left};
    // The third activation is only 100 ms after the second, yet gives a plain click: a
    // double-click uses up the pair.
    QTest::newRow("three quick activations: double-click, then a click")
        << QList<Activation>{Activation::Primary, Activation::Primary, Activation::Primary}
        << QList<int>{0, 100, 100} << QStringList{"down", left, "down", "double", "down", left};
    QTest::newRow("the X11 tray's own double-click")
        << QList<Activation>{Activation::Primary, Activation::DoubleClick, Activation::Primary}
        << QList<int>{0, 100, 100} << QStringList{"down", left, "down", "double", "down", left};
    // All gaps are within the interval, but the different activation in the middle resets the
    // pair.
    QTest::newRow("a right click between two clicks breaks the pair")
        << QList<Activation>{Activation::Primary, Activation::Context, Activation::Primary}
        << QList<int>{0, 100, 100} << QStringList{"down", left, "down", right, "down", left};
}

void TestTrayClicks::activations()
{
    QFETCH(QList<Activation>, activations);
    QFETCH(QList<int>, gapsMs);
    // The lambda captures this local by reference, so adding each gap moves the time TrayClicks
    // reads.
    qint64 now = 5000;
    // The second function supplies the double-click interval, fixed at 400 ms for every row.
    TrayClicks clicks([&] { return now; }, [] { return 400; });
    QStringList events;
    for (int i = 0; i < activations.size(); ++i) {
        now += gapsMs[i];
        events += eventsOf(clicks.take(activations[i]));
    }
    QTEST(events, "events");
}

void TestTrayClicks::intervalIsReadAtEachClick()
{
    qint64 now = 0;
    int interval = 400;
    TrayClicks clicks([&] { return now; }, [&] { return interval; });
    clicks.take(Activation::Primary);
    // 600 ms is past the old 400 ms interval but within the new 800 ms one, so a double-click
    // proves the interval is read at the second click, not kept from construction.
    interval = 800;
    now += 600;
    QVERIFY(clicks.take(Activation::Primary).doubleClick);
}

QTEST_GUILESS_MAIN(TestTrayClicks)
#include "test_trayclicks.moc"
