// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LightWatch.h"

#include <QTest>

namespace {
// One character per device: '.' still, 'r' reading, 'w' writing, 'b' both.
std::vector<LightWatch::Motion> motions(QStringView devices)
{
    // Each character becomes a Motion of ReadMoved, WriteMoved, both, or neither.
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
    // Two intervals at least from one call to the next. Each step is a read, or with a leading
    // '=' a look the caller took by itself. `calls` has a character per read: whether it
    // called; `spacings` one per read: the intervals it set to the next read.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("spacings");

    // With nothing moving, no read calls, and each read sets the next one a single interval away.
    QTest::newRow("still") << "." << QStringList{".", ".", "."} << "000"
                           << "111";
    // The first '.' matches what is shown. The 'w' starts a write, so it calls and sets 2. The
    // next '.' ends the write and calls again with 1. After that nothing changes.
    QTest::newRow("a move is called at once, its end a picture interval later")
        << "." << QStringList{".", "w", ".", "."} << "0110"
        << "1211";
    QTest::newRow("steady writes call at their start and end")
        << "." << QStringList{"w", "w", "w", "w", ".", "."} << "100010"
        << "222211";
    QTest::newRow("busy as the caller began to wait")
        << "w" << QStringList{"w", "w", ".", "."} << "0010"
        << "2211";
    // The light goes out on the second read, so the write on the third read is not called yet
    // because two intervals have not passed since the last call; it is called on the fourth.
    QTest::newRow("a move right after a light went out waits for its turn")
        << "." << QStringList{"w", ".", "w", "w"} << "1101"
        << "2112";
    QTest::newRow("a blink shorter than the wait is dropped")
        << "." << QStringList{"w", ".", "w", ".", "."} << "11000"
        << "21111";
    QTest::newRow("reading starts while writing goes on")
        << "w" << QStringList{"w", "b", "b", "w", "w"} << "01010"
        << "22222";
    QTest::newRow("one of two devices stops") << "ww" << QStringList{"ww", "w.", "w."} << "010"
                                              << "222";
    // The '=w' look adds no character. It tells the watch that the caller already showed the
    // write, so the following '.' is a change and calls.
    QTest::newRow("a look of the caller's own is what it shows")
        << "w" << QStringList{".", "w", "=w", "."} << "101"
        << "111";
    QTest::newRow("a look that already showed the change leaves nothing to call")
        << "." << QStringList{"w", ".", "w", "=w", "w"} << "1100"
        << "2112";
}

void TestLightWatch::callsWhereALightChanges()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, steps);
    QFETCH(QString, calls);
    QFETCH(QString, spacings);
    // The device count comes from the first step's length, so `shown` and every step must have
    // that many characters.
    LightWatch lights(size_t(steps.first().size()), 2);
    lights.restart(motions(shown));
    QString called;
    QString spaced;
    for (const QString& step : steps) {
        // A '=' step reports what the caller saw by itself and adds nothing to `calls` or
        // `spacings`.
        if (step.startsWith('=')) {
            lights.looked(motions(QStringView(step).mid(1)));
            continue;
        }
        called += lights.mustLook(motions(step)) ? '1' : '0';
        // spacing() is read after each mustLook(), so it records the wait that read set before the
        // next one.
        spaced += QString::number(lights.spacing());
    }
    QCOMPARE(called, calls);
    QCOMPARE(spaced, spacings);
}

QTEST_GUILESS_MAIN(TestLightWatch)
#include "test_lightwatch.moc"
