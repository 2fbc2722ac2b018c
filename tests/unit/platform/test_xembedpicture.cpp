// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XEmbedPicture.h"

#include <QTest>

// What an X11 tray icon of the program's own puts into its window: the LEDs' pixels exactly,
// enlarged by whole factors, the panel showing through the margin and the picture's clear parts.
class TestXEmbedPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overThePanel_data();
    void overThePanel();
    void withAlpha_data();
    void withAlpha();
};

namespace {
constexpr QRgb Red = qRgba(255, 0, 0, 255);
constexpr QRgb Green = qRgba(20, 200, 40, 255);
constexpr QRgb HalfBlue = qRgba(0, 0, 255, 128);

// Clear everywhere but for three pixels of the LEDs, one of them half covering.
QImage leds()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(0, 0, Red);
    picture.setPixel(15, 15, Green);
    picture.setPixel(7, 8, HalfBlue);
    return picture;
}

// A panel that differs from pixel to pixel, so that any shift of it shows.
QImage panel(int side)
{
    QImage background(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            background.setPixel(x, y, qRgb(x * 7, y * 7, 100));
    return background;
}

void slots()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("16") << 16;
    QTest::newRow("22") << 22;
    QTest::newRow("24") << 24;
    QTest::newRow("32") << 32;
}

// The picture's pixel that lands on (x, y) of the slot, or -1 in the margin.
QPoint source(int slot, int x, int y)
{
    const int factor = slot / 16;
    const int margin = (slot - 16 * factor) / 2;
    const int px = (x - margin) / factor, py = (y - margin) / factor;
    if (x < margin || y < margin || px >= 16 || py >= 16)
        return {-1, -1};
    return {px, py};
}
} // namespace

void TestXEmbedPicture::overThePanel_data()
{
    slots();
}

void TestXEmbedPicture::overThePanel()
{
    QFETCH(int, slot);
    const QImage background = panel(slot);
    const QImage shown = xembedPixels(leds(), QSize(slot, slot), background);
    QCOMPARE(shown.size(), QSize(slot, slot));
    // Ready for a 24-bit window as it is: 32 bits a pixel, no alpha to blend by.
    QCOMPARE(shown.format(), QImage::Format_RGB32);
    QCOMPARE(shown.bytesPerLine(), slot * 4);
    const QImage picture = leds();
    for (int y = 0; y < slot; ++y)
        for (int x = 0; x < slot; ++x) {
            const QPoint from = source(slot, x, y);
            const QRgb under = background.pixel(x, y);
            const QRgb over = from.x() < 0 ? 0 : picture.pixel(from);
            QRgb expected = under;
            if (qAlpha(over) == 255)
                expected = over;
            else if (qAlpha(over) == 128)
                expected = qRgb(qRed(under) * 127 / 255, qGreen(under) * 127 / 255,
                                128 + qBlue(under) * 127 / 255);
            const QRgb got = shown.pixel(x, y);
            // Blending may round either way by one.
            QVERIFY2(qAbs(qRed(got) - qRed(expected)) <= 1 &&
                         qAbs(qGreen(got) - qGreen(expected)) <= 1 &&
                         qAbs(qBlue(got) - qBlue(expected)) <= 1,
                     qPrintable(QStringLiteral("(%1,%2): %3 for %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(got, 8, 16)
                                    .arg(expected, 8, 16)));
            if (qAlpha(over) != 128)
                QCOMPARE(got | 0xff000000u, expected | 0xff000000u);
        }
}

void TestXEmbedPicture::withAlpha_data()
{
    slots();
}

// A tray that composites blends the window itself: the margin stays fully clear.
void TestXEmbedPicture::withAlpha()
{
    QFETCH(int, slot);
    const QImage shown = xembedPixels(leds(), QSize(slot, slot), QImage());
    QCOMPARE(shown.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), QSize(slot, slot));
    const QImage picture = leds().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < slot; ++y)
        for (int x = 0; x < slot; ++x) {
            const QPoint from = source(slot, x, y);
            QCOMPARE(shown.pixel(x, y), from.x() < 0 ? QRgb(0) : picture.pixel(from));
        }
}

QTEST_MAIN(TestXEmbedPicture)
#include "test_xembedpicture.moc"
