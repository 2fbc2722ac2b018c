// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/TrayControls.h"
#include "platform/fake/FakeTrayIcon.h"

#include <QPointer>
#include <QTest>

namespace {
QImage canvas(QRgb fill)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}
} // namespace

class TestTrayControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictureHandedOverOnlyWhenPixelsChange();
    void backgroundIsTransparentInTheTray();
    void elementsComeAndGo();
    void elementDestroyedByItsOwnEventLivesUntilItIsOver();
};

void TestTrayControls::pictureHandedOverOnlyWhenPixelsChange()
{
    FakeTrayIconFactory factory;
    TrayControls tray(factory);
    tray.create(1);
    auto& icon = static_cast<FakeTrayIcon&>(tray.stCtrl(1));

    QImage picture = canvas(qRgb(240, 240, 240));
    tray.setPicture(1, picture);
    QCOMPARE(icon.iconsSet, 1);
    // The same pixels again, also from another image: nothing for the tray to do.
    tray.setPicture(1, picture);
    tray.setPicture(1, canvas(qRgb(240, 240, 240)));
    QCOMPARE(icon.iconsSet, 1);
    // The canvas is painted over in place, as the cycle does: one pixel is enough.
    picture.setPixel(15, 15, qRgb(255, 0, 0));
    tray.setPicture(1, picture);
    QCOMPARE(icon.iconsSet, 2);
    QCOMPARE(icon.icon.pixel(15, 15), qRgb(255, 0, 0));
    tray.setPicture(1, picture);
    QCOMPARE(icon.iconsSet, 2);
    // Each element compares with its own last picture.
    tray.create(2);
    tray.setPicture(2, picture);
    QCOMPARE(static_cast<FakeTrayIcon&>(tray.stCtrl(2)).iconsSet, 1);
}

void TestTrayControls::backgroundIsTransparentInTheTray()
{
    FakeTrayIconFactory factory;
    TrayControls tray(factory);
    tray.setMaskColour(qRgb(240, 240, 240));
    tray.create(1);
    QImage picture = canvas(qRgb(240, 240, 240));
    picture.setPixel(3, 4, qRgb(0, 96, 0));
    picture.setPixel(5, 6, qRgb(240, 240, 241));
    tray.setPicture(1, picture);
    const QImage& handed = static_cast<FakeTrayIcon&>(tray.stCtrl(1)).icon;
    QVERIFY(handed.hasAlphaChannel());
    QCOMPARE(qAlpha(handed.pixel(0, 0)), 0);
    QCOMPARE(handed.pixel(3, 4), qRgb(0, 96, 0));
    QCOMPARE(handed.pixel(5, 6), qRgb(240, 240, 241));
    int transparent = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            transparent += qAlpha(handed.pixel(x, y)) == 0;
    QCOMPARE(transparent, 254);
}

void TestTrayControls::elementsComeAndGo()
{
    FakeTrayIconFactory factory;
    TrayControls tray(factory);
    QCOMPARE(tray.count(), 1);
    tray.create(1);
    tray.create(2);
    tray.stCtrl(2).setInTray(true);
    tray.setPicture(2, canvas(qRgb(1, 2, 3)));
    tray.destroy(2);
    QCOMPARE(tray.count(), 2);
    // A new element at the same index starts without a remembered picture.
    auto& again = static_cast<FakeTrayIcon&>(tray.create(2));
    tray.setPicture(2, canvas(qRgb(1, 2, 3)));
    QCOMPARE(again.iconsSet, 1);
    QVERIFY_THROWS_EXCEPTION(std::exception, tray.destroy(0));
}

void TestTrayControls::elementDestroyedByItsOwnEventLivesUntilItIsOver()
{
    FakeTrayIconFactory factory;
    TrayControls tray(factory);
    tray.create(1);
    tray.create(2);
    QPointer<TrayIcon> clicked = &tray.stCtrl(1);
    QPointer<TrayIcon> other = &tray.stCtrl(2);
    // A menu command run from the click rebuilds the tray, as "Exit" or "Tray Icons" do.
    int events = 0;
    connect(&tray, &TrayControls::mouseUp, &tray, [&](int index, int) {
        ++events;
        tray.destroy(2);
        tray.destroy(index);
    });
    Q_EMIT clicked->mouseUp(TrayIcon::RightButton);
    QCOMPARE(events, 1);
    QCOMPARE(tray.count(), 1);
    // Still there while the tray's own code unwinds, and no longer connected.
    QVERIFY(clicked);
    QVERIFY(!clicked->inTray());
    Q_EMIT clicked->mouseUp(TrayIcon::RightButton);
    QCOMPARE(events, 1);
    QTRY_VERIFY(!clicked);
    QVERIFY(!other);
    // Outside an event an element goes at once.
    tray.create(1);
    QPointer<TrayIcon> plain = &tray.stCtrl(1);
    tray.destroy(1);
    QVERIFY(!plain);
}

QTEST_MAIN(TestTrayControls)
#include "test_traycontrols.moc"
