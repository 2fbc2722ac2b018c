// SPDX-License-Identifier: GPL-3.0-or-later
#include "OsdRig.h"
#include "TempHome.h"
#include "indicators/OsdGeometry.h"
#include "indicators/OsdPosition.h"
#include "leds/ColourValue.h"

#include <QTest>

namespace {
// The separator colour; every comparison forces the alpha byte to 0xFF on both sides.
const QRgb Grey = qRgb(0x80, 0x80, 0x80);

// `icon` as the display must show it: each pixel a block of `size` / 16.
QImage enlarged(const QImage& icon, int size)
{
    // FastTransformation copies each source pixel into a block without blending, so the enlarged
    // icon can be compared pixel for pixel.
    return icon.convertToFormat(QImage::Format_RGB32)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Where `part` differs from the canvas at `left`, 0, as a message; empty when it matches.
QString differs(const QImage& canvas, const QImage& part, int left)
{
    // Compares row by row from the top; ORing in 0xFF000000 makes the alpha byte irrelevant, and
    // the first mismatch ends the search.
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (left + x >= canvas.width())
                continue; // drawn outside the window
            if ((canvas.pixel(left + x, y) | 0xFF000000u) != (part.pixel(x, y) | 0xFF000000u))
                return QStringLiteral("pixel %1, %2").arg(left + x).arg(y);
        }
    }
    return {};
}
} // namespace

// The on-screen display over a recording window: what it draws where, how large its window
// is, where it sits, how it is shaped and how it takes the mouse.
class TestOnScreenDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh temporary home for each test, so positions saved by one test are not read by the
    // next.
    void init() { QVERIFY(m_home.renew()); }

    void slotsAndSeparators_data();
    void slotsAndSeparators();
    void unavailableDriveShrinksTheWindow();
    void mergedIconAlone();
    void noDriveHidesTheWindow();
    void stickyRidesOnTheTitleBar_data();
    void stickyRidesOnTheTitleBar();
    void opacity_data();
    void opacity();
    void startsWhereItWasSaved_data();
    void startsWhereItWasSaved();
    void savesItsPositionOnUnload();
    void savedPositionIsKeptOnAScreen_data();
    void savedPositionIsKeptOnAScreen();
    void screenSizeChangeReadsThatSizesPosition();
    void resetPlacesItAboveTheDialog_data();
    void resetPlacesItAboveTheDialog();
    void shapedOnce150msAfterAChange();
    void shapedOnlyFromAPaintedPicture_data();
    void shapedOnlyFromAPaintedPicture();
    void neverShapedWhileLabelsScroll();
    void raisedAgainWhenCovered_data();
    void raisedAgainWhenCovered();
    void clicksPassThroughUnlessAltIsHeld();
    void altDragMovesAndSaves();
    void altRightClickShowsTheDialog();
    void withoutAltTheMouseDoesNothing();
    void notAvailableWithoutADesktop();

private:
    TempHome m_home;
};

void TestOnScreenDisplay::slotsAndSeparators_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<int>("ledsType");
    QTest::addColumn<int>("drives");
    QTest::addColumn<QList<int>>("lefts");      // drive 1, 2, ...
    QTest::addColumn<QList<int>>("separators"); // right of drive 1, 2, ... (not the last)
    QTest::addColumn<int>("separatorLength");
    QTest::addColumn<QSize>("window");
    // At zoom 4 an icon is 64 pixels and slots step by 73 with drive 1 on the right, so drive i
    // starts at (3 - i) × 73; each separator lies 5 columns before a slot (141 and 68) and is 36
    // pixels long here.
    QTest::newRow("three drives at zoom 4") << 4 << false << 0 << 3 << QList<int>{146, 73, 0}
                                            << QList<int>{141, 68} << 36 << QSize(209, 64);
    // Sticky ignores the zoom: the icon stays 16 pixels and the slots step by 24, as at zoom 1.
    QTest::newRow("sticky, two drives")
        << 4 << true << 0 << 2 << QList<int>{24, 0} << QList<int>{19} << 9 << QSize(40, 16);
    QTest::newRow("zoom 1, one drive")
        << 1 << false << 0 << 1 << QList<int>{0} << QList<int>{} << 9 << QSize(15, 16);
    QTest::newRow("zoom 1, three drives") << 1 << false << 0 << 3 << QList<int>{48, 24, 0}
                                          << QList<int>{43, 19} << 9 << QSize(65, 16);
    // LedsType 1 at zoom 20: 320-pixel icons stepping by 329, with separators the full 320 high.
    QTest::newRow("zoom 20, alternate layout")
        << 20 << false << 1 << 2 << QList<int>{329, 0} << QList<int>{324} << 320 << QSize(648, 320);
}

void TestOnScreenDisplay::slotsAndSeparators()
{
    QFETCH(int, drives);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, separators);
    QFETCH(int, separatorLength);
    // The rig exists before its preferences are set; ArrangeOSD then builds the window, which the
    // rig catches through onWindowMade.
    OsdRig rig(m_home.path());
    QFETCH(int, zoom);
    rig.ctx.prefs.OSDSize = qint16(zoom);
    QFETCH(bool, sticky);
    rig.ctx.prefs.OSDSticky = sticky;
    QFETCH(int, ledsType);
    rig.ctx.prefs.LedsType = qint16(ledsType);
    rig.watch(drives);
    rig.osd.ArrangeOSD();
    QVERIFY(rig.window && rig.window->shown);
    QFETCH(QSize, window);
    QCOMPARE(rig.window->geometry.size(), window);

    // Every drive a different picture, so a slot shows whose icon it holds.
    QList<QImage> icons;
    // Drive 1 reads and writes, drive 2 does neither, drive 3 only reads, and each has its own
    // label.
    for (int i = 1; i <= drives; ++i)
        icons.append(rig.paintDrive(i, i % 2 == 1, i % 3 == 1));
    const QImage& canvas = rig.osd.canvas().image();
    const int size = rig.iconSize();
    for (int i = 1; i <= drives; ++i) {
        // Each drive's enlarged icon must match the canvas at its expected left edge.
        const QString where = differs(canvas, enlarged(icons[i - 1], size), lefts[i - 1]);
        QVERIFY2(where.isEmpty(), qPrintable(QStringLiteral("drive %1: %2").arg(i).arg(where)));
    }
    for (int x : separators) {
        for (int y = 0; y < separatorLength; ++y)
            QCOMPARE(canvas.pixel(x, y) | 0xFF000000u, Grey);
        // Where the separator is shorter than the canvas, the pixel just below its end is
        // background.
        if (separatorLength < canvas.height())
            QCOMPARE(canvas.pixel(x, separatorLength) | 0xFF000000u,
                     toRgb(OsdRig::Background) | 0xFF000000u);
    }
    // Nothing else is grey: no separator after the last drive.
    int greyColumns = 0;
    // Only row 0 is scanned: every separator starts there, so the grey columns counted equal the
    // separators expected.
    for (int x = 0; x < canvas.width(); ++x)
        greyColumns += (canvas.pixel(x, 0) | 0xFF000000u) == Grey ? 1 : 0;
    QCOMPARE(greyColumns, int(separators.size()));
}

void TestOnScreenDisplay::unavailableDriveShrinksTheWindow()
{
    OsdRig rig(m_home.path());
    rig.watch(3);
    // The fake probe reports D unavailable, so only two drives take room: 64 × 2 + 10 - 2 = 136
    // pixels.
    rig.probe().unavailable.insert('D');
    rig.osd.ArrangeOSD();
    QCOMPARE(rig.window->geometry.size(), QSize(64 * 2 + 10 - 2, 64));
    // The slots still count every drive: drive 1's slot lies outside the window.
    const QImage icon = rig.paintDrive(1, true, false);
    // The canvas follows the smaller window, while drive 1 keeps its three-drive left edge of 146.
    QCOMPARE(rig.osd.canvas().image().width(), 136);
    QVERIFY(differs(rig.osd.canvas().image(), enlarged(icon, 64), 146).isEmpty());
    rig.probe().unavailable.clear();
    // With D back the window returns to the three-drive width of 209.
    rig.osd.ArrangeOSD();
    QCOMPARE(rig.window->geometry.size(), QSize(209, 64));
}

void TestOnScreenDisplay::mergedIconAlone()
{
    OsdRig rig(m_home.path());
    rig.ctx.prefs.MergeIcons = true;
    rig.watch(3);
    rig.osd.ArrangeOSD();
    // Drive 1 alone counts: one icon's width less one column.
    QCOMPARE(rig.window->geometry.size(), QSize(63, 64));
    // Painted as a merged cycle does, with the write LED lit, then handed to the display at 64
    // pixels.
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    rig.painter.WriteLed(1);
    rig.painter.DrawShinning(false);
    rig.osd.DrawMergedOnOSD(64);
    QVERIFY(differs(rig.osd.canvas().image(), enlarged(rig.painter.picture(), 64), 0).isEmpty());
    // The last area reported as changed is the whole 63 by 64 window.
    QCOMPARE(rig.window->changed.last(), QRect(0, 0, 63, 64));
}

void TestOnScreenDisplay::noDriveHidesTheWindow()
{
    OsdRig rig(m_home.path());
    rig.watch(2);
    rig.osd.ArrangeOSD();
    QVERIFY(rig.window->shown);
    // Emptying the list and zeroing the count leaves nothing to show, so the window hides; one
    // watched drive shows it again.
    rig.ctx.drives.makeEmpty();
    rig.ctx.drives.DriveCount = 0;
    rig.osd.ArrangeOSD();
    QVERIFY(!rig.window->shown);
    rig.watch(1);
    rig.osd.ArrangeOSD();
    QVERIFY(rig.window->shown);
}

void TestOnScreenDisplay::stickyRidesOnTheTitleBar_data()
{
    // Each row gives the target's frame, title bar height and button count. The button width works
    // out to 24 in every row: 3.5 × 24 = 84, 1.5 × 24 = 36, 2.5 × 24 = 60, 0.5 × 24 = 12. The top
    // is centred in the title bar: (24 - 16) / 2 = 4 below 50, (30 - 16) / 2 = 7, (19 - 16) / 2 =
    // 1.5 rounding to 2; the desktop row stays at 0.
    QTest::addColumn<ForegroundWindow>("target");
    QTest::addColumn<QPoint>("at");
    // Two drives: 40 by 16. Right edge (buttons + 0.5) button widths left of the target's.
    QTest::newRow("minimize, maximize and close")
        << ForegroundWindow{QRect(100, 50, 600, 400), 24, 3} << QPoint(700 - 84 - 40, 54);
    QTest::newRow("close only") << ForegroundWindow{QRect(0, 0, 300, 200), 30, 1}
                                << QPoint(300 - 36 - 40, 7);
    QTest::newRow("odd title bar: a half goes to the even neighbour")
        << ForegroundWindow{QRect(10, 10, 500, 300), 19, 2} << QPoint(510 - 60 - 40, 12);
    QTest::newRow("the desktop: no title bar, no buttons")
        << ForegroundWindow{QRect(0, 0, 1024, 768), 0, 0} << QPoint(1024 - 12 - 40, 0);
}

void TestOnScreenDisplay::stickyRidesOnTheTitleBar()
{
    QFETCH(ForegroundWindow, target);
    OsdRig rig(m_home.path());
    rig.ctx.prefs.OSDSticky = true;
    rig.watch(2);
    rig.osd.ArrangeOSD();
    rig.foreground().window = target;
    // Sticky placement happens on AttachToForegroundWindow, not on ArrangeOSD.
    rig.osd.AttachToForegroundWindow();
    QFETCH(QPoint, at);
    QCOMPARE(rig.window->geometry, QRect(at, QSize(40, 16)));
    QCOMPARE(rig.foreground().lastSelf, quintptr(77));
    // A sticky display is opaque whatever the transparency preference says.
    QCOMPARE(rig.window->alpha, 255);
    // Nothing moved, nothing to do.
    const int moves = rig.window->moves;
    // The target has not moved, so the window's move count stays the same.
    rig.osd.AttachToForegroundWindow();
    QCOMPARE(rig.window->moves, moves);
}

void TestOnScreenDisplay::opacity_data()
{
    QTest::addColumn<int>("transparency");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<int>("alpha");
    // Alpha is 255 minus the transparency, 255 - 80 = 175; values outside 0..255 and sticky mode
    // give full opacity.
    QTest::newRow("80") << 80 << false << 175;
    QTest::newRow("0: opaque") << 0 << false << 255;
    QTest::newRow("255: invisible") << 255 << false << 0;
    QTest::newRow("sticky: always opaque") << 80 << true << 255;
    QTest::newRow("out of range: opaque") << 300 << false << 255;
}

void TestOnScreenDisplay::opacity()
{
    OsdRig rig(m_home.path());
    QFETCH(int, transparency);
    rig.ctx.prefs.OSDTransparency = qint16(transparency);
    QFETCH(bool, sticky);
    rig.ctx.prefs.OSDSticky = sticky;
    rig.watch(1);
    rig.osd.ArrangeOSD();
    QFETCH(int, alpha);
    QCOMPARE(rig.window->alpha, alpha);
}

void TestOnScreenDisplay::startsWhereItWasSaved_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("reported");
    QTest::newRow("nothing saved: top-left") << QString() << QPoint(0, 0) << false;
    QTest::newRow("300|200") << "300|200" << QPoint(300, 200) << false;
    QTest::newRow("not two numbers: report, top-left") << "300;200" << QPoint(0, 0) << true;
    QTest::newRow("a word: report, top-left") << "left|200" << QPoint(0, 0) << true;
}

void TestOnScreenDisplay::startsWhereItWasSaved()
{
    QFETCH(QString, saved);
    OsdRig rig(m_home.path());
    // Positions are saved per screen size, under a key such as "1024|768" (the fake screen here),
    // as "x|y".
    if (!saved.isEmpty())
        rig.settings->setValue(QStringLiteral("OSDWin"), QStringLiteral("1024|768"), saved);
    // Saved for another screen size: not this one's.
    rig.settings->setValue(QStringLiteral("OSDWin"), QStringLiteral("800|600"), "5|5");
    rig.watch(1);
    rig.osd.ArrangeOSD();
    QFETCH(QPoint, at);
    QCOMPARE(rig.window->geometry.topLeft(), at);
    QVERIFY(rig.window->shown);
    QFETCH(bool, reported);
    if (reported) {
        // A malformed value is reported once in a message box that names an error number, a line
        // and the place, and the display starts top-left.
        QCOMPARE(rig.box().shown.size(), 1);
        QVERIFY2(rig.box().shown.first().text.startsWith("Error 13 in line 20:"),
                 qPrintable(rig.box().shown.first().text));
        QVERIFY(rig.box().shown.first().text.endsWith(" in Form.frmOSD.GetOSDPosition"));
    } else {
        QVERIFY(rig.box().shown.isEmpty());
    }
}

void TestOnScreenDisplay::savesItsPositionOnUnload()
{
    OsdRig rig(m_home.path());
    rig.watch(1);
    rig.osd.ArrangeOSD();
    // unload writes the current position for this screen size and leaves the display unloaded.
    rig.osd.moveTo(QPoint(300, 200));
    rig.osd.unload();
    QVERIFY(!rig.osd.isLoaded());
    QCOMPARE(rig.settings->value("OSDWin", "1024|768"), QStringLiteral("300|200"));

    // In sticky mode the title bar decides, and nothing is saved.
    rig.ctx.prefs.OSDSticky = true;
    // Reloaded in sticky mode, it starts at the saved point; a sticky move is not written at the
    // next unload.
    rig.osd.ArrangeOSD();
    QCOMPARE(rig.window->geometry.topLeft(), QPoint(300, 200));
    rig.osd.moveTo(QPoint(10, 10));
    rig.osd.unload();
    QCOMPARE(rig.settings->value("OSDWin", "1024|768"), QStringLiteral("300|200"));
}

void TestOnScreenDisplay::savedPositionIsKeptOnAScreen_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QList<QRect>>("otherScreens"); // right of the primary 1024 by 768 one
    QTest::addColumn<QPoint>("at");
    const QList<QRect> none;
    const QList<QRect> second{QRect(1024, 0, 1280, 1024)};
    // One drive at zoom 4: 63 by 64 pixels.
    QTest::newRow("on the screen: as saved") << "300|200" << none << QPoint(300, 200);
    // A window past an edge is pulled back so it fits: 1000|740 becomes 1024 - 63 = 961 and 768 -
    // 64 = 704, and negative coordinates become 0.
    QTest::newRow("beyond the right and bottom edges")
        << "1000|740" << none << QPoint(1024 - 63, 768 - 64);
    QTest::newRow("above and left of the screen") << "-40|-10" << none << QPoint(0, 0);
    // Off every screen, each coordinate is clamped to the primary screen: x to 961, y to 0.
    QTest::newRow("off every screen") << "5000|-3000" << none << QPoint(1024 - 63, 0);
    QTest::newRow("on the second screen: as saved") << "1500|700" << second << QPoint(1500, 700);
    // On the 1280 by 1024 second screen the clamp uses that screen's corner: 2290|1000 becomes
    // 2241|960.
    QTest::newRow("beyond the second screen's corner")
        << "2290|1000" << second << QPoint(1024 + 1280 - 63, 1024 - 64);
    // With the second screen gone, 1500 is pulled back to 961 and 700 fits as it is.
    QTest::newRow("the second screen gone") << "1500|700" << none << QPoint(1024 - 63, 700);
}

void TestOnScreenDisplay::savedPositionIsKeptOnAScreen()
{
    QFETCH(QString, saved);
    QFETCH(QList<QRect>, otherScreens);
    QFETCH(QPoint, at);
    OsdRig rig(m_home.path());
    rig.settings->setValue("OSDWin", "1024|768", saved);
    rig.watch(1);
    // The screens are known from the window's first moment on.
    rig.desktop().onWindowMade = [&](FakeDisplayWindow& made) {
        made.otherScreens = otherScreens;
        rig.window = &made;
    };
    rig.osd.ArrangeOSD();
    QCOMPARE(rig.window->geometry, QRect(at, QSize(63, 64)));
    QVERIFY(rig.box().shown.isEmpty());
    // Larger at a higher zoom: still whole on its screen.
    rig.ctx.prefs.OSDSize = 8;
    rig.osd.ArrangeOSD();
    bool whole = false;
    for (const QRect& screen : rig.window->screenAreas())
        whole = whole || screen.contains(rig.window->geometry);
    QVERIFY2(whole, qPrintable(QStringLiteral("at %1, %2")
                                   .arg(rig.window->geometry.x())
                                   .arg(rig.window->geometry.y())));
}

void TestOnScreenDisplay::screenSizeChangeReadsThatSizesPosition()
{
    OsdRig rig(m_home.path());
    rig.settings->setValue("OSDWin", "1024|768", "300|200");
    rig.settings->setValue("OSDWin", "800|600", "10|20");
    rig.watch(1);
    // Two sizes have saved positions; the current 1024 by 768 screen picks 300|200.
    rig.osd.ArrangeOSD();
    QCOMPARE(rig.window->geometry.topLeft(), QPoint(300, 200));
    // The change is announced before the screen reports its new size: keep waiting.
    rig.osd.onDisplayChange();
    // onDisplayChange starts a 100 ms repeating check; it stays active through 250 ms while the
    // reported size is unchanged, and stops once the fake reports 800 by 600 and the window moves
    // to that size's 10|20.
    QVERIFY(rig.osd.tmrRePos.isActive());
    QCOMPARE(rig.osd.tmrRePos.interval(), 100);
    QTest::qWait(250);
    QVERIFY(rig.osd.tmrRePos.isActive());
    rig.window->screen = QSize(800, 600);
    QTRY_COMPARE(rig.window->geometry.topLeft(), QPoint(10, 20));
    QVERIFY(!rig.osd.tmrRePos.isActive());
    // A size with nothing saved: the top-left corner.
    rig.window->screen = QSize(1280, 1024);
    // An unsaved size (1280 by 1024) goes to the top-left; returning to 1024 by 768 finds 300|200
    // again.
    rig.osd.onDisplayChange();
    QTRY_COMPARE(rig.window->geometry.topLeft(), QPoint(0, 0));
    rig.window->screen = QSize(1024, 768);
    rig.osd.onDisplayChange();
    QTRY_COMPARE(rig.window->geometry.topLeft(), QPoint(300, 200));
}

void TestOnScreenDisplay::resetPlacesItAboveTheDialog_data()
{
    // placeAbove puts the display's bottom 6 pixels above the dialog's top, 250 - 64 - 6 = 180 and
    // at zoom 2 250 - 32 - 6 = 212, then keeps it on the screen.
    QTest::addColumn<QRect>("dialog");
    QTest::addColumn<int>("zoom"); // what the reset set before it moves the display
    QTest::addColumn<QPoint>("at");
    // One drive at zoom 4: 63 by 64 pixels, 6 pixels above the dialog's outer top.
    QTest::newRow("above the dialog") << QRect(300, 250, 420, 330) << 4 << QPoint(300, 180);
    QTest::newRow("at the zoom the reset set")
        << QRect(300, 250, 420, 330) << 2 << QPoint(300, 212);
    // 20 - 64 - 6 is negative, so the top is clamped to 0.
    QTest::newRow("dialog near the top: kept on the screen")
        << QRect(300, 20, 420, 330) << 4 << QPoint(300, 0);
    // x 1000 leaves no room for 63 pixels, so it becomes 961; y is 400 - 70 = 330.
    QTest::newRow("dialog off the right: kept on the screen")
        << QRect(1000, 400, 420, 330) << 4 << QPoint(1024 - 63, 330);
}

void TestOnScreenDisplay::resetPlacesItAboveTheDialog()
{
    QFETCH(QRect, dialog);
    QFETCH(int, zoom);
    QFETCH(QPoint, at);
    OsdRig rig(m_home.path());
    rig.settings->setValue("OSDWin", "1024|768", "500|500");
    rig.watch(1);
    rig.ctx.prefs.OSDSize = 4;
    rig.osd.ArrangeOSD();
    QCOMPARE(rig.window->geometry.topLeft(), QPoint(500, 500));
    rig.ctx.prefs.OSDSize = qint16(zoom);
    // The zoom was changed after ArrangeOSD; placeAbove uses the new one, as the height check
    // shows.
    rig.osd.placeAbove(dialog);
    QCOMPARE(rig.window->geometry.topLeft(), at);
    QCOMPARE(rig.window->geometry.height(), 16 * zoom);
    // Nothing is written now; the position saved for this screen size follows at the unload.
    QCOMPARE(rig.settings->value("OSDWin", "1024|768"), QStringLiteral("500|500"));
    rig.osd.unload();
    QCOMPARE(rig.settings->value("OSDWin", "1024|768"), OsdPosition::OSDPositionText(at));
}

void TestOnScreenDisplay::shapedOnce150msAfterAChange()
{
    OsdRig rig(m_home.path());
    rig.watch(2);
    rig.osd.ArrangeOSD();
    // Each paint emits the painter's shapeChanged, which OsdRig connects to UnShape; that starts
    // the 150 ms timer instead of shaping at once.
    rig.paintDrive(1, false, false);
    rig.paintDrive(2, false, true);
    QVERIFY(!rig.window->shaped);
    QCOMPARE(rig.osd.tmrShapeIt.interval(), 150);
    QVERIFY(rig.osd.tmrShapeIt.isSingleShot() || rig.osd.tmrShapeIt.isActive());
    // More changes while the timer runs do not put the shaping off, nor add one.
    QTest::qWait(50);
    // Exactly one cut-away follows these calls, recorded as at least 140, and the next 300 ms
    // bring no second one.
    rig.osd.UnShape();
    rig.osd.UnShape();
    QTRY_COMPARE(rig.window->cutAways.size(), 1);
    QVERIFY2(rig.window->cutAways.first() >= 140,
             qPrintable(QString::number(rig.window->cutAways.first())));
    QTest::qWait(300);
    QCOMPARE(rig.window->cutAways.size(), 1);
    QVERIFY(!rig.osd.tmrShapeIt.isActive());

    // What stays is every pixel that is not background: LEDs, letters, separators.
    const QImage& canvas = rig.osd.canvas().image();
    // The shape must hold exactly the pixels that differ from background.
    const QRgb background = toRgb(OsdRig::Background) | 0xFF000000u;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const bool drawn = (canvas.pixel(x, y) | 0xFF000000u) != background;
            QVERIFY2(rig.window->shape.contains(QPoint(x, y)) == drawn,
                     qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
    }
    // Quiet cycles draw nothing and leave the shape alone; a change makes it rectangular
    // until the next shaping.
    rig.osd.UnShape();
    // The UnShape above drops the shape at once, counted as one removal, and the timer then shapes
    // the window a second time.
    QVERIFY(!rig.window->shaped);
    QCOMPARE(rig.window->shapeRemovals, 1);
    QTRY_COMPARE(rig.window->cutAways.size(), 2);
}

void TestOnScreenDisplay::shapedOnlyFromAPaintedPicture_data()
{
    QTest::addColumn<bool>("merged");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<int>("drives");
    QTest::addColumn<int>("newZoom"); // arranged again at this zoom once shaped; 0: not
    // Merged, sticky and re-arranged displays all wait for a painted cycle before they are shaped.
    QTest::newRow("three drives") << false << false << 3 << 0;
    QTest::newRow("merged icon") << true << false << 2 << 0;
    QTest::newRow("sticky") << false << true << 2 << 0;
    QTest::newRow("arranged again at another zoom") << false << false << 2 << 2;
}

void TestOnScreenDisplay::shapedOnlyFromAPaintedPicture()
{
    QFETCH(bool, merged);
    QFETCH(bool, sticky);
    QFETCH(int, drives);
    QFETCH(int, newZoom);
    OsdRig rig(m_home.path());
    rig.ctx.prefs.MergeIcons = merged;
    rig.ctx.prefs.OSDSticky = sticky;
    rig.watch(drives);
    rig.osd.ArrangeOSD();
    // Shaped once, then arranged at zoom 2: that arrangement leaves the window unshaped, so the
    // next shaping is its second.
    if (newZoom > 0) {
        rig.paintCycle();
        QTRY_VERIFY(rig.window->shaped);
        rig.ctx.prefs.OSDSize = qint16(newZoom);
        rig.osd.ArrangeOSD();
    }
    // At a slow refresh speed the shaping timer runs out before the first cycle paints.
    QTRY_VERIFY(!rig.osd.tmrShapeIt.isActive());
    QVERIFY2(!rig.window->shaped, "shaped from a picture with nothing painted");
    rig.paintCycle();
    // The input-shape count is read before the shaping, which must send exactly one more.
    const int sent = rig.inputShape().sent;
    QTRY_VERIFY(rig.window->shaped);
    QVERIFY(!rig.window->shape.isEmpty());
    // The window shape is the canvas area actually drawn.
    QCOMPARE(rig.window->shape, rig.osd.canvas().drawnArea());
    QCOMPARE(rig.window->cutAways.size(), newZoom > 0 ? 2 : 1);
    // Nothing is repainted on a quiet display: the shape goes out to the window system now.
    QCOMPARE(rig.inputShape().sent, sent + 1);
}

void TestOnScreenDisplay::neverShapedWhileLabelsScroll()
{
    OsdRig rig(m_home.path());
    // With scrolling labels the painter asks for shaping after each label it prints.
    rig.ctx.prefs.Scroll = true;
    rig.watch(2);
    rig.osd.ArrangeOSD();
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    // The painter asks for it after every scrolling label it prints.
    for (int i = 0; i < 4; ++i) {
        // After each print, 100 ms apart, the shaping timer is active.
        rig.painter.PaintDriveLabel(rig.ctx.drives[1], true);
        QVERIFY(rig.osd.tmrShapeIt.isActive());
        QTest::qWait(100);
    }
    // Once printing stops the timer runs out, yet nothing is cut away and no shape is removed.
    QTest::qWait(200);
    QVERIFY(!rig.osd.tmrShapeIt.isActive());
    QVERIFY(rig.window->cutAways.isEmpty());
    QCOMPARE(rig.window->shapeRemovals, 0);
}

void TestOnScreenDisplay::raisedAgainWhenCovered_data()
{
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<int>("covers"); // notices of other windows coming over it, at once
    QTest::addColumn<bool>("unloaded");
    QTest::addColumn<int>("raises");
    QTest::newRow("covered once") << false << 1 << false << 1;
    QTest::newRow("covered three times at once: raised once") << false << 3 << false << 1;
    QTest::newRow("sticky") << true << 1 << false << 1;
    QTest::newRow("unloaded: nothing to raise") << false << 1 << true << 0;
}

void TestOnScreenDisplay::raisedAgainWhenCovered()
{
    QFETCH(bool, sticky);
    QFETCH(int, covers);
    QFETCH(bool, unloaded);
    QFETCH(int, raises);
    OsdRig rig(m_home.path());
    rig.ctx.prefs.OSDSticky = sticky;
    rig.watch(2);
    rig.osd.ArrangeOSD();
    // ArrangeOSD has the stacking fake watch the display's window; unload clears the watch to 0.
    QCOMPARE(rig.stacking().watched, quintptr(77));
    if (unloaded) {
        rig.osd.unload();
        QCOMPARE(rig.stacking().watched, quintptr(0));
    }
    // Three notices in a row are answered by one raise, and an unloaded display gets none.
    for (int i = 0; i < covers; ++i)
        rig.stacking().cover();
    // `raises` copies of the display's handle.
    const QList<quintptr> expected(raises, quintptr(77));
    QTRY_COMPARE(rig.stacking().raised, expected);
    // Time for more raises that must not come.
    QTest::qWait(300);
    QCOMPARE(rig.stacking().raised, expected);
}

void TestOnScreenDisplay::clicksPassThroughUnlessAltIsHeld()
{
    OsdRig rig(m_home.path());
    rig.watch(1);
    rig.osd.ArrangeOSD();
    // Clicks pass through the window by default; holding ALT makes it take them, and letting go
    // passes them through again.
    QVERIFY(rig.inputShape().passesThrough());
    QCOMPARE(rig.inputShape().changes.last().first, quintptr(77));
    rig.keys().setAlt(true);
    QVERIFY(!rig.inputShape().passesThrough());
    rig.keys().setAlt(false);
    QVERIFY(rig.inputShape().passesThrough());

    // Sticky: the display takes its own clicks, ALT or not.
    rig.ctx.prefs.OSDSticky = true;
    // stickySwitched reapplies the mode: sticky takes every click and is opaque, and switching
    // back restores pass-through and alpha 175.
    rig.osd.stickySwitched();
    QVERIFY(!rig.inputShape().passesThrough());
    rig.keys().setAlt(true);
    rig.keys().setAlt(false);
    QVERIFY(!rig.inputShape().passesThrough());
    QCOMPARE(rig.window->alpha, 255);
    rig.ctx.prefs.OSDSticky = false;
    rig.osd.stickySwitched();
    QVERIFY(rig.inputShape().passesThrough());
    QCOMPARE(rig.window->alpha, 175);

    // After the display is gone, ALT changes nothing.
    rig.osd.unload();
    // After unload, ALT no longer changes the input shape.
    const int changes = int(rig.inputShape().changes.size());
    rig.keys().setAlt(true);
    QCOMPARE(int(rig.inputShape().changes.size()), changes);
}

void TestOnScreenDisplay::altDragMovesAndSaves()
{
    OsdRig rig(m_home.path());
    rig.watch(1);
    rig.osd.ArrangeOSD();
    rig.osd.moveTo(QPoint(100, 100));
    OsdMouse& mouse = rig.osd.mouse();
    // An ALT left press at 110|110 with the window at 100|100 starts a drag, sets alpha 220 and
    // shows the move pointer.
    mouse.pressed(Qt::LeftButton, true, QPoint(110, 110));
    QVERIFY(mouse.dragging());
    QCOMPARE(rig.window->alpha, 220);
    QVERIFY(rig.window->movePointer);
    mouse.moved(true, QPoint(130, 120));
    mouse.moved(true, QPoint(160, 150));
    // The window keeps the 10|10 grab offset, so pointer 160|150 puts it at 150|140; nothing is
    // saved while dragging.
    QCOMPARE(rig.window->geometry.topLeft(), QPoint(150, 140));
    QVERIFY(!rig.settings->contains("OSDWin", "1024|768"));
    // ALT let go first: the drag stays pending, and moves without ALT do nothing.
    mouse.released(false);
    QVERIFY(mouse.dragging());
    QCOMPARE(rig.window->alpha, 220);
    mouse.moved(false, QPoint(400, 400));
    QCOMPARE(rig.window->geometry.topLeft(), QPoint(150, 140));
    // The ALT release ends the drag, restores alpha 175 and the pointer, and saves 150|140 for
    // this screen size.
    mouse.released(true);
    QVERIFY(!mouse.dragging());
    QCOMPARE(rig.window->alpha, 175);
    QVERIFY(!rig.window->movePointer);
    QCOMPARE(rig.settings->value("OSDWin", "1024|768"), QStringLiteral("150|140"));
}

void TestOnScreenDisplay::altRightClickShowsTheDialog()
{
    OsdRig rig(m_home.path());
    int shown = 0;
    QObject::connect(&rig.osd, &OnScreenDisplay::mainDialogRequested, [&] { ++shown; });
    rig.watch(1);
    rig.osd.ArrangeOSD();
    // An ALT right press asks for the main dialog once and starts no drag.
    rig.osd.mouse().pressed(Qt::RightButton, true, QPoint(5, 5));
    QCOMPARE(shown, 1);
    QVERIFY(!rig.osd.mouse().dragging());
    QCOMPARE(rig.window->alpha, 175);
}

void TestOnScreenDisplay::withoutAltTheMouseDoesNothing()
{
    OsdRig rig(m_home.path());
    int shown = 0;
    QObject::connect(&rig.osd, &OnScreenDisplay::mainDialogRequested, [&] { ++shown; });
    rig.watch(1);
    rig.osd.ArrangeOSD();
    OsdMouse& mouse = rig.osd.mouse();
    // Without ALT no button moves the window, changes its alpha, saves a position or asks for the
    // dialog.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        mouse.pressed(button, false, QPoint(5, 5));
        mouse.moved(false, QPoint(50, 50));
        mouse.released(false);
    }
    QCOMPARE(shown, 0);
    QCOMPARE(rig.window->geometry.topLeft(), QPoint(0, 0));
    QCOMPARE(rig.window->alpha, 175);
    QVERIFY(!rig.settings->contains("OSDWin", "1024|768"));
}

void TestOnScreenDisplay::notAvailableWithoutADesktop()
{
    OsdRig rig(m_home.path());
    // Errors go to the log as well, so the log text can be checked.
    rig.log.setMode(ErrorLog::Both);
    rig.desktop().unavailable[DesktopFeature::OnScreenDisplay] = QStringLiteral("no surface here");
    rig.watch(1);
    // Arranged twice, still no window is made, and the reason is logged only once.
    rig.osd.ArrangeOSD();
    rig.osd.ArrangeOSD();
    QVERIFY(!rig.osd.isLoaded());
    QVERIFY(rig.window == nullptr);
    QVERIFY(rig.desktop().window == nullptr);
    // Said once in the error log, never in a message box; drawing goes nowhere.
    QCOMPARE(int(rig.logText().count("on-screen display is not shown: no surface here")), 1);
    QVERIFY(rig.box().shown.isEmpty());
    // Painting and attaching with no window must complete without error.
    rig.paintDrive(1, true, true);
    rig.osd.AttachToForegroundWindow();
}

QTEST_GUILESS_MAIN(TestOnScreenDisplay)
#include "test_onscreendisplay.moc"
