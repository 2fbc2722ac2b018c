// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/LayerPicture.h"

#include <QTest>

#include <optional>

namespace {
// These colours are fully opaque, so their premultiplied form is the same and they compare
// directly with buffer pixels.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Grey = 0xFFC0C0C0;

// A 4 by 2 canvas as the display draws it: background grey, one red LED pixel at (1, 0).
QImage canvas()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Grey);
    image.setPixel(1, 0, Red);
    return image;
}

// For alpha 128, Red's 255 becomes 128 and Grey's 192 becomes about 96, so near() allows the
// painter's rounding either way.
QRgb premultiplied(QRgb colour, int alpha)
{
    return qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
}

// Premultiplied channels rounded either way by the painter.
bool near(QRgb a, QRgb b)
{
    const auto close = [](int x, int y) { return qAbs(x - y) <= 1; };
    return close(qAlpha(a), qAlpha(b)) && close(qRed(a), qRed(b)) && close(qGreen(a), qGreen(b)) &&
           close(qBlue(a), qBlue(b));
}
} // namespace

using Shape = std::optional<QRegion>;
// QFETCH of a Shape needs the optional to be registered as a metatype.
Q_DECLARE_METATYPE(Shape)

class TestLayerPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bufferPixels_data();
    void bufferPixels();
    void oldPictureDoesNotShowThrough();
    void eachPixelIsASharpBlockOfTheScale_data();
    void eachPixelIsASharpBlockOfTheScale();
    void damageStaysInBuffer_data();
    void damageStaysInBuffer();
};

void TestLayerPicture::bufferPixels_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("expected");
    // No shape means the whole canvas shows. An empty QRegion is still a shape, and it cuts every
    // pixel away.
    const Shape whole = std::nullopt;
    const Shape led = QRegion(1, 0, 1, 1);
    QTest::newRow("opaque led") << 255 << whole << QPoint(1, 0) << Red;
    QTest::newRow("opaque background") << 255 << whole << QPoint(0, 1) << Grey;
    QTest::newRow("half led") << 128 << whole << QPoint(1, 0) << premultiplied(Red, 128);
    QTest::newRow("half background") << 128 << whole << QPoint(3, 1) << premultiplied(Grey, 128);
    QTest::newRow("invisible") << 0 << whole << QPoint(1, 0) << QRgb(0);
    QTest::newRow("shaped: led kept") << 255 << led << QPoint(1, 0) << Red;
    // Pixels outside the shape become fully transparent, 0, whatever the opacity.
    QTest::newRow("shaped: background cut") << 255 << led << QPoint(0, 0) << QRgb(0);
    QTest::newRow("shaped and half: led") << 128 << led << QPoint(1, 0) << premultiplied(Red, 128);
    QTest::newRow("shaped and half: cut") << 128 << led << QPoint(2, 1) << QRgb(0);
    QTest::newRow("empty shape") << 255 << Shape(QRegion()) << QPoint(1, 0) << QRgb(0);
}

void TestLayerPicture::bufferPixels()
{
    QFETCH(int, alpha);
    QFETCH(Shape, shape);
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, expected);
    LayerPicture picture;
    picture.setOpacity(alpha);
    picture.setShape(shape);
    // The buffer starts uninitialised, so each checked pixel, including the cut ones expected as
    // 0, must be written by paint().
    QImage buffer(4, 2, QImage::Format_ARGB32_Premultiplied);
    picture.paint(canvas(), buffer);
    const QRgb got = buffer.pixel(pixel);
    QVERIFY2(near(got, expected), qPrintable(QString::number(got, 16)));
}

void TestLayerPicture::oldPictureDoesNotShowThrough()
{
    // The buffer held the last picture, unshaped; the new shape must cut it away, not leave it.
    QImage buffer(4, 2, QImage::Format_ARGB32_Premultiplied);
    buffer.fill(0xFF00FF00);
    LayerPicture picture;
    picture.setShape(QRegion(1, 0, 1, 1));
    picture.paint(canvas(), buffer);
    // (3, 1) lies outside the one-pixel shape, so it must be transparent and not the green left
    // from before.
    QCOMPARE(buffer.pixel(3, 1), QRgb(0));
}

void TestLayerPicture::damageStaysInBuffer_data()
{
    QTest::addColumn<QRect>("changed");
    QTest::addColumn<QRect>("damage");
    QTest::newRow("inside") << QRect(16, 0, 16, 16) << QRect(16, 0, 16, 16);
    // The changed rect is clipped to the 64 by 16 buffer. x 56 to 71 becomes 56 to 63, and y 8 to
    // 23 becomes 8 to 15, giving 8 by 8.
    QTest::newRow("overhanging") << QRect(56, 8, 16, 16) << QRect(56, 8, 8, 8);
    // A change wholly outside the buffer gives the same null rect as no change at all.
    QTest::newRow("outside") << QRect(100, 0, 16, 16) << QRect();
    QTest::newRow("nothing") << QRect() << QRect();
}

void TestLayerPicture::damageStaysInBuffer()
{
    QFETCH(QRect, changed);
    QFETCH(QRect, damage);
    QCOMPARE(LayerPicture::damage(changed, QSize(64, 16)), damage);
}

void TestLayerPicture::eachPixelIsASharpBlockOfTheScale_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<Shape>("shape");
    QTest::newRow("scale 1") << 1 << Shape(std::nullopt);
    QTest::newRow("scale 2") << 2 << Shape(std::nullopt);
    QTest::newRow("scale 3") << 3 << Shape(std::nullopt);
    // The shape is the canvas' own: it is cut in whole blocks too.
    QTest::newRow("scale 2, shaped") << 2 << Shape(QRegion(1, 0, 1, 1));
}

void TestLayerPicture::eachPixelIsASharpBlockOfTheScale()
{
    QFETCH(int, scale);
    QFETCH(Shape, shape);
    LayerPicture picture;
    picture.setScale(scale);
    picture.setShape(shape);
    const QImage source = canvas();
    // The buffer is the canvas scaled up, 8 by 4 at scale 2, so each canvas pixel should fill a
    // block of scale by scale.
    QImage buffer(source.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.paint(source, buffer);
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            // Integer division maps buffer pixel (3, 1) at scale 2 back to canvas pixel (1, 0),
            // the red LED.
            const QPoint at(x / scale, y / scale);
            const QRgb expected = !shape || shape->contains(at) ? source.pixel(at) : QRgb(0);
            // The test uses exact equality here, not near(): at full opacity a scaled pixel must
            // copy its source with no blending from its neighbours.
            QVERIFY2(buffer.pixel(x, y) == expected,
                     qPrintable(
                         QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(buffer.pixel(x, y), 0, 16)));
        }
    }
}

// QTEST_MAIN creates a GUI application object here, where the other tests use a core one.
QTEST_MAIN(TestLayerPicture)
#include "test_layerpicture.moc"
