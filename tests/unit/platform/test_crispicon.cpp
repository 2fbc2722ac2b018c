// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CrispIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QTest>

// The tray's icon keeps the LEDs' pixels sharp in slots of 16, 22, 24, 32 and 48 px.
class TestCrispIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotsGetWholeMultiples_data();
    void slotsGetWholeMultiples();
    void panelSlotsGetThePictureCentred_data();
    void panelSlotsGetThePictureCentred();
    void paintingFillsTheSlotAsThePixmapDoes_data();
    void paintingFillsTheSlotAsThePixmapDoes();
    void emptyPictureGivesNoCopies();
};

namespace {
// Every pixel differs from its neighbours, so any smoothing shows.
QImage checkerWithLeds()
{
    // The picture is a 16 by 16 checkerboard: squares where x + y is even are opaque green, and
    // the others are fully transparent.
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgba(0, 0, 0, 0) : qRgba(20, 200, 40, 255));
    // Two marked pixels break the pattern. Red at (4, 10) replaces a green square and white at
    // (13, 10) a transparent one, so the test can see where single pixels land.
    picture.setPixel(4, 10, qRgba(255, 0, 0, 255));
    picture.setPixel(13, 10, qRgba(255, 255, 255, 255));
    return picture;
}
} // namespace

void TestCrispIcon::slotsGetWholeMultiples_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
}

void TestCrispIcon::slotsGetWholeMultiples()
{
    QFETCH(int, slot);
    const QImage picture = checkerWithLeds();
    const QIcon icon = crispIcon(picture);
    // The icon must carry a ready copy for exactly these five sizes, in this order.
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));

    const QImage shown =
        icon.pixmap(QSize(slot, slot)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(slot, slot));
    // Slots of 16, 32 and 48 are whole multiples, so each source pixel must become a
    // factor-by-factor block with no blending. At 48 the factor is 3, so shown pixel (47, 47) must
    // equal picture pixel (15, 15).
    const int factor = slot / 16;
    for (int y = 0; y < slot; ++y)
        for (int x = 0; x < slot; ++x)
            QCOMPARE(shown.pixel(x, y), picture.pixel(x / factor, y / factor));
}

void TestCrispIcon::panelSlotsGetThePictureCentred_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("22") << 22;
    QTest::newRow("24") << 24;
}

void TestCrispIcon::panelSlotsGetThePictureCentred()
{
    QFETCH(int, slot);
    const QImage picture = checkerWithLeds();
    const QImage shown = crispIcon(picture)
                             .pixmap(QSize(slot, slot))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(slot, slot));
    // 22 and 24 are not multiples of 16, so the picture stays at its own size and is centred: the
    // margin is 3 for 22 and 4 for 24, with fully transparent pixels around it.
    const int margin = (slot - 16) / 2;
    for (int y = 0; y < slot; ++y)
        for (int x = 0; x < slot; ++x) {
            const bool inside = x >= margin && x < margin + 16 && y >= margin && y < margin + 16;
            QCOMPARE(shown.pixel(x, y),
                     inside ? picture.pixel(x - margin, y - margin) : qRgba(0, 0, 0, 0));
        }
}

void TestCrispIcon::paintingFillsTheSlotAsThePixmapDoes_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("16") << 16;
    QTest::newRow("22") << 22;
    QTest::newRow("48") << 48;
    // 64 has no ready copy, yet painting and the pixmap must still agree, at a factor of 4.
    QTest::newRow("64") << 64;
}

// A tray host of the X11 embedding kind paints the icon into its slot instead of asking for
// a pixmap.
void TestCrispIcon::paintingFillsTheSlotAsThePixmapDoes()
{
    QFETCH(int, slot);
    const QIcon icon = crispIcon(checkerWithLeds());
    QImage painted(slot, slot, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    {
        QPainter p(&painted);
        icon.paint(&p, painted.rect());
    }
    const QImage asked =
        icon.pixmap(QSize(slot, slot)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Painting into the slot must give, pixel for pixel, what the pixmap route gives, so both
    // kinds of tray host show the same icon.
    QCOMPARE(painted, asked);
    // Every pixel of the picture appears as a whole square of the slot's factor.
    const int factor = slot / 16;
    // For 48 the factor is 3 and the margin 0, so the red pixel fills x 12 to 14 and y 30 to 32.
    // For 22 the factor is 1 and the margin 3, so both checks land on (7, 13).
    const int margin = (slot - 16 * factor) / 2;
    QCOMPARE(painted.pixel(margin + 4 * factor, margin + 10 * factor), qRgba(255, 0, 0, 255));
    // This point is the last pixel of the red block, so the check fails if the block is shifted or
    // shrunk.
    QCOMPARE(painted.pixel(margin + 5 * factor - 1, margin + 11 * factor - 1),
             qRgba(255, 0, 0, 255));
}

void TestCrispIcon::emptyPictureGivesNoCopies()
{
    // A null image must give an icon with no sizes at all.
    QVERIFY(crispIcon(QImage()).availableSizes().isEmpty());
}

// This uses the full QTEST_MAIN because pixmaps and QPainter need a QGuiApplication.
QTEST_MAIN(TestCrispIcon)
#include "test_crispicon.moc"
