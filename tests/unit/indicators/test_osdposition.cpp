// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/GlintoraError.h"
#include "indicators/OsdPosition.h"

#include <QTest>

// The texts of section "OSDWin": the key names the screen size, the value the position.
class TestOsdPosition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyAndValueTexts_data();
    void keyAndValueTexts();
    void readsWhatItWrites();
    void readsSavedPositions_data();
    void readsSavedPositions();
    void refusesWhatIsNoPosition_data();
    void refusesWhatIsNoPosition();
};

// Each row pairs a screen size and a position with the two texts they become. Width and height are
// joined by "|" to make the key, and left and top are joined the same way to make the value. The
// last row shows that a negative left keeps its minus sign: -40 and 12 give "-40|12".
void TestOsdPosition::keyAndValueTexts_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("1024 by 768 at 300, 200") << QSize(1024, 768) << QPoint(300, 200) << "1024|768"
                                             << "300|200";
    QTest::newRow("top-left corner") << QSize(1920, 1080) << QPoint(0, 0) << "1920|1080"
                                     << "0|0";
    QTest::newRow("left of the screen") << QSize(800, 600) << QPoint(-40, 12) << "800|600"
                                        << "-40|12";
}

void TestOsdPosition::keyAndValueTexts()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, at);
    QFETCH(QString, key);
    // Key and value are compared one after the other, so a failure points to the text that is off.
    QCOMPARE(OsdPosition::ScreenSizeKey(screen), key);
    QFETCH(QString, value);
    QCOMPARE(OsdPosition::OSDPositionText(at), value);
}

void TestOsdPosition::readsWhatItWrites()
{
    // The text is parsed back into a point. The third point sits at both ends of a signed 16-bit
    // range, 32767 and -32768, and parse must still return it unchanged.
    for (const QPoint at : {QPoint(300, 200), QPoint(-5, 0), QPoint(32767, -32768)})
        QCOMPARE(OsdPosition::parse(OsdPosition::OSDPositionText(at)), at);
}

void TestOsdPosition::readsSavedPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("whole numbers") << "300|200" << QPoint(300, 200);
    QTest::newRow("blanks around the numbers") << " 300 | 200 " << QPoint(300, 200);
    QTest::newRow("negative") << "-12|-1" << QPoint(-12, -1);
    // 12.6 becomes 13 and 7.4 becomes 7, so parse rounds to the nearest pixel and does not cut off
    // the fraction.
    QTest::newRow("decimals round to pixels") << "12.6|7.4" << QPoint(13, 7);
}

void TestOsdPosition::readsSavedPositions()
{
    QFETCH(QString, text);
    QFETCH(QPoint, at);
    QCOMPARE(OsdPosition::parse(text), at);
}

void TestOsdPosition::refusesWhatIsNoPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Text that is not two numbers around one "|" is a TypeMismatch. Only numbers that are too
    // large are an Overflow. For example, 40000 is past the 32767 that readsWhatItWrites still
    // accepts.
    const int mismatch = GlintoraError::TypeMismatch;
    QTest::newRow("one number") << "300" << mismatch;
    QTest::newRow("left only") << "300|" << mismatch;
    QTest::newRow("top only") << "|200" << mismatch;
    QTest::newRow("words") << "left|top" << mismatch;
    QTest::newRow("three numbers") << "300|200|1" << mismatch;
    QTest::newRow("comma") << "300,200" << mismatch;
    QTest::newRow("not a number") << "nan|1" << mismatch;
    QTest::newRow("infinite") << "inf|1" << mismatch;
    QTest::newRow("beyond a window position") << "40000|1" << int(GlintoraError::Overflow);
    QTest::newRow("far beyond") << "1|-1e300" << int(GlintoraError::Overflow);
}

void TestOsdPosition::refusesWhatIsNoPosition()
{
    QFETCH(QString, text);
    try {
        // If parse returns instead of throwing, the test fails and reports the point it read, so
        // the message shows what the bad text turned into.
        const QPoint at = OsdPosition::parse(text);
        QFAIL(qPrintable(QStringLiteral("read as %1, %2").arg(at.x()).arg(at.y())));
    } catch (const GlintoraError& e) {
        QFETCH(int, code);
        // A GlintoraError with another code fails this comparison. An exception of any other type
        // is not caught here.
        QCOMPARE(e.code(), code);
    }
}

QTEST_GUILESS_MAIN(TestOsdPosition)
#include "test_osdposition.moc"
