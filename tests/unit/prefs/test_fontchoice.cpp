// SPDX-License-Identifier: GPL-3.0-or-later
#include "PainterRig.h"
#include "leds/LabelFont.h"
#include "prefs/FontChoice.h"

#include <QGuiApplication>
#include <QTest>

class TestFontChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtInFaceComesFirst();
    void sizesReproducedThroughWholePoints();
    void selectSize_data();
    void selectSize();
    void typedSizes_data();
    void typedSizes();
    void pointsCaption();
    void cancelPutsTheStoredFontBack();
    void okTakesTheTypedSizeWithinTheBounds_data();
    void okTakesTheTypedSizeWithinTheBounds();
};

void TestFontChoice::builtInFaceComesFirst()
{
    // The built-in face must come first and appear only once. The installed faces after it must be
    // in case-insensitive order.
    const QStringList faces = FontChoice::fontFaces();
    QVERIFY(faces.size() > 1);
    QCOMPARE(faces.first(), QString("04b_25"));
    QCOMPARE(faces.count("04b_25"), 1);
    QStringList rest = faces.mid(1);
    QStringList sorted = rest;
    sorted.sort(Qt::CaseInsensitive);
    // Checking against a sorted copy tests the order without knowing which faces are installed.
    QCOMPARE(rest, sorted);
}

void TestFontChoice::sizesReproducedThroughWholePoints()
{
    for (const QString& face : {QString("04b_25"), QString("DejaVu Sans")}) {
        // Only sizes that survive a round trip from pixels to points and back are offered. The
        // loop below checks each one.
        const QList<int> sizes = FontChoice::reproducibleSizes(face, false, false);
        QVERIFY2(!sizes.isEmpty(), qPrintable(face));
        QVERIFY(sizes.contains(11));
        QVERIFY(sizes.contains(12));
        // 2 pixels give 2 points, which give 3 pixels.
        QVERIFY(!sizes.contains(2));
        // 72 pixels is the upper bound, the same limit the typed-size rows clamp to.
        QVERIFY(sizes.last() <= 72);
        for (int s : sizes)
            QCOMPARE(PointsToPixels(PixelsToPoints(qint16(s))), qint16(s));
    }
}

void TestFontChoice::selectSize_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("selected"); // -1: nothing
    QTest::addColumn<QList<int>>("after");
    // Selected is the index the size ends up at. A missing size that is smaller than some listed
    // size is inserted in order, for example 10 into {8, 11, 12} lands at index 1.
    QTest::newRow("listed") << QList<int>{8, 11, 12} << 11 << 1 << QList<int>{8, 11, 12};
    QTest::newRow("inserted at its place")
        << QList<int>{8, 11, 12} << 10 << 1 << QList<int>{8, 10, 11, 12};
    QTest::newRow("smaller than all") << QList<int>{8, 11} << 2 << 0 << QList<int>{2, 8, 11};
    // A size larger than every listed one, or any size with an empty list, is not inserted and
    // nothing is selected.
    QTest::newRow("larger than all") << QList<int>{8, 11} << 80 << -1 << QList<int>{8, 11};
    QTest::newRow("empty list") << QList<int>{} << 11 << -1 << QList<int>{};
}

void TestFontChoice::selectSize()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, size);
    QFETCH(int, selected);
    QFETCH(QList<int>, after);
    // No value means nothing selected, which value_or turns into the column's -1.
    const std::optional<int> at = FontChoice::selectSize(sizes, size);
    QCOMPARE(at.value_or(-1), selected);
    QCOMPARE(sizes, after);
}

void TestFontChoice::typedSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("preview");
    QTest::addColumn<int>("leading"); // 0: no usable size
    // The preview size never falls below 1 or above 72. The leading size is 0 when the text starts
    // with no usable size.
    QTest::newRow("number") << "12" << 12 << 12;
    QTest::newRow("number and word") << " 14px" << 14 << 14;
    // Halves round to even: 12.5 gives 12 and 13.5 gives 14.
    QTest::newRow("half to even") << "12.5" << 12 << 12;
    QTest::newRow("half up to even") << "13.5" << 14 << 14;
    QTest::newRow("word") << "word" << 1 << 0;
    QTest::newRow("empty") << "" << 1 << 0;
    QTest::newRow("zero") << "0" << 1 << 0;
    // 0.4 rounds to 0, so it counts as no usable size, like zero or a negative number.
    QTest::newRow("below half a pixel") << "0.4" << 1 << 0;
    QTest::newRow("negative") << "-3" << 1 << 0;
    QTest::newRow("negative beyond 16 bits") << "-40000" << 1 << 0;
    QTest::newRow("one pixel") << "1" << 1 << 1;
    QTest::newRow("largest") << "72" << 72 << 72;
    QTest::newRow("rounded down to the largest") << "72.4" << 72 << 72;
    QTest::newRow("one above the largest") << "73" << 72 << 72;
    QTest::newRow("huge") << "9999" << 72 << 72;
    QTest::newRow("largest 16-bit number") << "32767" << 72 << 72;
    QTest::newRow("beyond 16 bits") << "40000" << 72 << 72;
    // Thirty nines exceed even 64 bits, and still clamp to 72 rather than wrapping.
    QTest::newRow("beyond 64 bits") << QString(30, '9') << 72 << 72;
}

void TestFontChoice::typedSizes()
{
    QFETCH(QString, text);
    QFETCH(int, preview);
    QFETCH(int, leading);
    QCOMPARE(int(FontChoice::previewSize(text)), preview);
    QCOMPARE(int(FontChoice::leadingSize(text)), leading);
}

void TestFontChoice::pointsCaption()
{
    // Both captions fit three points to four pixels: 12 gives 9, and 11 gives 8.25, shown as 8.
    QCOMPARE(FontChoice::pointsCaption(12), QString("(9 points)"));
    QCOMPARE(FontChoice::pointsCaption(11), QString("(8 points)"));
}

void TestFontChoice::cancelPutsTheStoredFontBack()
{
    PainterRig rig;
    rig.prefs.Font = {"04b_25", false, false, false, 11, false};
    // The painter starts with the stored font, so cancelling has a font to go back to.
    rig.painter.SetDLFont(rig.prefs.Font, false);
    FontChoice choice(rig.prefs, rig.painter);
    // The lambda runs while the dialog is open, so the checks inside it see the dialog's state
    // before it closes.
    choice.chooseFont([&] {
        QCOMPARE(choice.DialogFont.Name, QString("04b_25"));
        QCOMPARE(choice.DialogFont.Size, qint16(11));
        // A preview reaches the painter at once, while the stored preferences are left alone.
        choice.preview({"DejaVu Sans", true, false, false, 14, false});
        QCOMPARE(rig.painter.font().Name, QString("DejaVu Sans"));
        choice.cancel();
    });
    // After a cancel, the preferences and the painter both hold the stored face and size again.
    QCOMPARE(rig.prefs.Font.Name, QString("04b_25"));
    QCOMPARE(rig.painter.font().Name, QString("04b_25"));
    QCOMPARE(rig.painter.font().Size, qint16(11));
}

void TestFontChoice::okTakesTheTypedSizeWithinTheBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("largest") << "72" << 72;
    // Sizes above 72, including one beyond 16 bits, are stored as 72.
    QTest::newRow("above the largest") << "9999" << 72;
    QTest::newRow("beyond 16 bits") << "99999" << 72;
    // Text with no usable size keeps 14, the size of the last preview.
    QTest::newRow("no number keeps the last preview") << "word" << 14;
    QTest::newRow("zero keeps the last preview") << "0" << 14;
    QTest::newRow("negative keeps the last preview") << "-3" << 14;
}

void TestFontChoice::okTakesTheTypedSizeWithinTheBounds()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    PainterRig rig;
    rig.prefs.Font = {"04b_25", false, false, false, 11, false};
    FontChoice choice(rig.prefs, rig.painter);
    choice.chooseFont([&] {
        choice.preview({"DejaVu Sans", true, false, false, 14, false});
        // The accepted font carries size 0, so the stored size comes only from the typed text or
        // the last preview.
        choice.accept({"DejaVu Sans", true, false, false, 0, false}, typed);
    });
    QCOMPARE(rig.prefs.Font.Name, QString("DejaVu Sans"));
    QVERIFY(rig.prefs.Font.Italic);
    QCOMPARE(int(rig.prefs.Font.Size), stored);
    QVERIFY(!rig.prefs.Font.Accepted);
}

QTEST_MAIN(TestFontChoice)
#include "test_fontchoice.moc"
