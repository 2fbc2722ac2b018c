// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LightWatch.h"

#include <QTest>

namespace {
// One character per device: '.' still, 'r' reading, 'w' writing, 'b' both.
std::vector<LightWatch::Motion> motions(QStringView devices)
{
    std::vector<LightWatch::Motion> result;
    for (const QChar c : devices) {
        const bool reading = c == 'r' || c == 'b';
        const bool writing = c == 'w' || c == 'b';
        result.push_back(LightWatch::Motion((reading ? LightWatch::ReadMoved : 0) |
                                            (writing ? LightWatch::WriteMoved : 0)));
    }
    return result;
}
} // namespace

class TestLightWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callsWhereALightChanges_data();
    void callsWhereALightChanges();
};

void TestLightWatch::callsWhereALightChanges_data()
{
    // Two reads at least from one call to the next. Each step is a read, or with a leading
    // '=' a look the caller took by itself; `calls` has a character per read: whether it called.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("calls");

    QTest::newRow("still") << "." << QStringList{".", ".", "."} << "000";
    QTest::newRow("a move is called at once, its end a read later")
        << "." << QStringList{".", "w", ".", "."} << "0101";
    QTest::newRow("steady writes call at their start and end")
        << "." << QStringList{"w", "w", "w", "w", ".", ".", "."} << "1000100";
    QTest::newRow("busy as the caller began to wait")
        << "w" << QStringList{"w", "w", ".", "."} << "0010";
    QTest::newRow("a blink shorter than the wait is dropped")
        << "." << QStringList{"w", ".", "w", "w"} << "1000";
    QTest::newRow("reading starts while writing goes on")
        << "w" << QStringList{"w", "b", "b", "w", "w"} << "01010";
    QTest::newRow("one of two devices stops") << "ww" << QStringList{"ww", "w.", "w."} << "010";
    QTest::newRow("a look of the caller's own is what it shows")
        << "w" << QStringList{".", "w", "=w", "."} << "101";
    QTest::newRow("a look that already showed the change leaves nothing to call")
        << "." << QStringList{"w", ".", "=.", ".", "."} << "1000";
}

void TestLightWatch::callsWhereALightChanges()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, steps);
    QFETCH(QString, calls);
    LightWatch lights(size_t(steps.first().size()), 2);
    lights.restart(motions(shown));
    QString called;
    for (const QString& step : steps) {
        if (step.startsWith('='))
            lights.looked(motions(QStringView(step).mid(1)));
        else
            called += lights.mustLook(motions(step)) ? '1' : '0';
    }
    QCOMPARE(called, calls);
}

QTEST_GUILESS_MAIN(TestLightWatch)
#include "test_lightwatch.moc"
