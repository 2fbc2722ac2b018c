// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/PixelFont.h"

#include "leds/SystemFont.h"

#include <QFont>
#include <QTest>

// The built-in face prints what it has glyphs for, and hands every other character to the
// system's font at the same height: a Cyrillic or CJK label reads as itself, not as boxes.
class TestPixelFont : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void otherScriptsUseTheSystemFont_data();
    void otherScriptsUseTheSystemFont();
};

namespace {
constexpr QRgb White = 0xffffffff;
constexpr QRgb Ink = 0xff102030;

QImage blank()
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(White);
    return image;
}
} // namespace

void TestPixelFont::otherScriptsUseTheSystemFont_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("pixelPart");  // printed by the built-in glyphs, in front
    QTest::addColumn<QString>("systemPart"); // printed by the system font, after it
    QTest::newRow("cyrillic") << "Данные" << 11 << ""
                              << "Данные";
    QTest::newRow("cyrillic, twice the size") << "Диск" << 22 << ""
                                              << "Диск";
    QTest::newRow("greek") << "Ωμέγα" << 11 << ""
                           << "Ωμέγα";
    QTest::newRow("cjk") << "数据" << 11 << ""
                         << "数据";
    QTest::newRow("latin then cyrillic") << "C: Диск" << 11 << "C: "
                                         << "Диск";
    QTest::newRow("accented latin stays built in") << "Été" << 11 << "Été"
                                                   << "";
}

void TestPixelFont::otherScriptsUseTheSystemFont()
{
    QFETCH(QString, label);
    QFETCH(int, pixelSize);
    QFETCH(QString, pixelPart);
    QFETCH(QString, systemPart);

    PixelFont face(pixelSize, false, false, false);
    QImage printed = blank();
    face.draw(printed, 2, 2, label, Ink);

    // The same line put together by hand: the built-in part, then the system font's part
    // at the built-in face's line height.
    QImage expected = blank();
    PixelFont(pixelSize, false, false, false).draw(expected, 2, 2, pixelPart, Ink);
    QFont font;
    font.setPixelSize(face.lineHeight());
    SystemFont system(font);
    const int x = 2 + PixelFont(pixelSize, false, false, false).width(pixelPart);
    system.draw(expected, x, 2, systemPart, Ink);
    QCOMPARE(printed, expected);
    QCOMPARE(face.width(label), x - 2 + system.width(systemPart));
    // The system's part shows ink of its own, not nothing.
    if (!systemPart.isEmpty()) {
        QImage latinOnly = blank();
        PixelFont(pixelSize, false, false, false).draw(latinOnly, 2, 2, pixelPart, Ink);
        QVERIFY(printed != latinOnly);
    }
}

QTEST_MAIN(TestPixelFont)
#include "test_pixelfont.moc"
