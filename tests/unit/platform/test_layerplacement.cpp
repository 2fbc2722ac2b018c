// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/LayerPlacement.h"

#include <QTest>

namespace {
// Two outputs side by side, the right one lower and smaller, as `swaymsg output` may place them.
const QList<QRect> Outputs{QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 720)};
} // namespace

// Checks which output a layer with a given top-left goes to, and its margins from that output's
// corner.
class TestLayerPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outputForPosition_data();
    void outputForPosition();
    void marginsOnOutput_data();
    void marginsOnOutput();
};

void TestLayerPlacement::outputForPosition_data()
{
    QTest::addColumn<QList<QRect>>("outputs");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<int>("output");
    // The second output covers x 1920 to 3199 and y 200 to 919, so (2000, 300) lies inside it.
    QTest::newRow("first") << Outputs << QPoint(100, 100) << QList<int>{} << 0;
    QTest::newRow("second") << Outputs << QPoint(2000, 300) << QList<int>{} << 1;
    QTest::newRow("last pixel of first") << Outputs << QPoint(1919, 1079) << QList<int>{} << 0;
    QTest::newRow("first pixel of second") << Outputs << QPoint(1920, 200) << QList<int>{} << 1;
    // (2500, 0) is 200 above the second output and 581 to the right of the first, so the nearer
    // second output wins.
    QTest::newRow("above second: nearest") << Outputs << QPoint(2500, 0) << QList<int>{} << 1;
    // (500, 5000) is 3921 below the first output, which is nearer than the second, also 1420 off
    // to the side.
    QTest::newRow("below both: nearest") << Outputs << QPoint(500, 5000) << QList<int>{} << 0;
    QTest::newRow("left of all") << Outputs << QPoint(-300, 50) << QList<int>{} << 0;
    // A refused output is skipped even when it contains the point, and the next nearest output
    // takes it; -1 means none is left.
    QTest::newRow("its output refused") << Outputs << QPoint(100, 100) << QList<int>{0} << 1;
    QTest::newRow("all refused") << Outputs << QPoint(100, 100) << QList<int>{0, 1} << -1;
    QTest::newRow("no outputs") << QList<QRect>{} << QPoint(0, 0) << QList<int>{} << -1;
    // An output announced without its mode yet has no area.
    QTest::newRow("unknown size skipped")
        << QList<QRect>{QRect(), QRect(0, 0, 800, 600)} << QPoint(0, 0) << QList<int>{} << 1;
    // Two equal candidates resolve to the lower index.
    QTest::newRow("same place: first announced")
        << QList<QRect>{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)} << QPoint(10, 10)
        << QList<int>{} << 0;
}

void TestLayerPlacement::outputForPosition()
{
    QFETCH(QList<QRect>, outputs);
    QFETCH(QPoint, topLeft);
    QFETCH(QList<int>, refused);
    QFETCH(int, output);
    QCOMPARE(LayerPlacement::outputFor(topLeft, outputs, refused), output);
}

void TestLayerPlacement::marginsOnOutput_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("output");
    QTest::addColumn<QPoint>("margins");
    // Margins are measured from the chosen output's top-left and clamped so the whole size stays
    // on that output.
    QTest::newRow("origin") << QPoint(0, 0) << QSize(64, 16) << Outputs[0] << QPoint(0, 0);
    QTest::newRow("inside first") << QPoint(300, 40) << QSize(64, 16) << Outputs[0]
                                  << QPoint(300, 40);
    QTest::newRow("inside second: from its corner")
        << QPoint(2000, 250) << QSize(64, 16) << Outputs[1] << QPoint(80, 50);
    QTest::newRow("touching right edge")
        << QPoint(1856, 1064) << QSize(64, 16) << Outputs[0] << QPoint(1856, 1064);
    // 1900 + 64 passes 1920, so x is pulled back to 1920 - 64 = 1856; y likewise goes to 1080 - 16
    // = 1064.
    QTest::newRow("beyond right edge: kept in")
        << QPoint(1900, 1070) << QSize(64, 16) << Outputs[0] << QPoint(1856, 1064);
    // 1900 - 1920 and 100 - 200 are both negative, so both margins clamp to 0.
    QTest::newRow("before its corner: kept in")
        << QPoint(1900, 100) << QSize(64, 16) << Outputs[1] << QPoint(0, 0);
    // A size wider and taller than the output still gets margins of 0, so the top-left corner
    // stays on the output.
    QTest::newRow("larger than output")
        << QPoint(10, 10) << QSize(4000, 2000) << Outputs[0] << QPoint(0, 0);
}

void TestLayerPlacement::marginsOnOutput()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    QFETCH(QRect, output);
    QFETCH(QPoint, margins);
    QCOMPARE(LayerPlacement::margins(topLeft, size, output), margins);
}

QTEST_GUILESS_MAIN(TestLayerPlacement)
#include "test_layerplacement.moc"
