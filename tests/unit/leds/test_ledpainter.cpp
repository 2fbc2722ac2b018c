// SPDX-License-Identifier: GPL-3.0-or-later
#include "PainterRig.h"
#include "base/GlintoraError.h"
#include "core/DriveTable.h"
#include "drives/DriveNames.h"
#include "leds/LabelFont.h"

#include <QFontDatabase>
#include <QTest>

namespace {
// ScrollX 16 and ScrollY 0 are the starting positions the scroll tests count from. A horizontal
// label starts just past the right edge, and a vertical one at the top.
DriveRecord drive(const QString& letter, const QString& text)
{
    DriveRecord d;
    d.Letter = letter;
    d.DriveText = text;
    d.VerticalText = DriveNames::Text2Vertical(text);
    d.ScrollX = 16;
    d.ScrollY = 0;
    return d;
}

// One drive's part of a sampling cycle, in the cycle's order.
void cycle(PainterRig& rig, DriveRecord& d, double read, double write, bool remote = false,
           bool due = false)
{
    // The label is painted before the LEDs, following the cycle order. Only when due is true does
    // the label move one step.
    rig.painter.PaintDriveLabel(d, due);
    rig.showActivity(read, write, remote);
}

// Rows are joined with single blanks to match the rig's art. In the joined string, pixel (x, y)
// therefore sits at index y × 17 + x.
QString rows(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out.join(QLatin1Char(' '));
}

// The default standard layout when idle. The letter sits in the band of rows 0–8. The read LED is
// on the left and the write LED on the right, in rows 9–15, each with its corners cut and a
// three-pixel glint in the active colour.
const QString IdleC = rows({
    "................", //
    "......TTT.......", //
    ".....T...T......", //
    ".....T.....T....", //
    ".....T..........", //
    ".....T..........", //
    ".....T...T.T....", //
    "......TTT.......", //
    "................", //
    ".ggggg....rrrrr.", //
    "gGGgggg..rRRrrrr", //
    "gGggggg..rRrrrrr", //
    "ggggggg..rrrrrrr", //
    "ggggggg..rrrrrrr", //
    "ggggggg..rrrrrrr", //
    ".ggggg....rrrrr.", //
});

// IdleC on a dark panel: the black letter edged in white within the label band.
const QString OutlinedC = rows({
    ".....WWWWW......", //
    "....WWTTTWW.....", //
    "....WTWWWTWWW...", //
    "....WTW.WWWTW...", //
    "....WTW...WWW...", //
    "....WTW.WWWWW...", //
    "....WTWWWTWTW...", //
    "....WWTTTWWWW...", //
    ".....WWWWW......", //
    ".ggggg....rrrrr.", //
    "gGGgggg..rRRrrrr", //
    "gGggggg..rRrrrrr", //
    "ggggggg..rrrrrrr", //
    "ggggggg..rrrrrrr", //
    "ggggggg..rrrrrrr", //
    ".ggggg....rrrrr.", //
});

// Columns covered by each row of a disc around (7, 7): {first, last}, {-1, -1} for none.
using Spans = QList<QPair<int, int>>;
} // namespace

class TestLedPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void letterEdgedWhereItWouldVanish_data();
    void letterEdgedWhereItWouldVanish();
    void idleDriveEveryPixel();
    void readingOnlyTurnsTheReadLed();
    void remoteMarkerComesAndGoes();
    void boxLayouts_data();
    void boxLayouts();
    void singleLedDisc_data();
    void singleLedDisc();
    void equalIdleAndActiveColourHidesTheGlint();
    void ledColourEqualToBackgroundFloodsTheBackground();
    void otherLedsTypePaintsOnlyDiscAndMarker();
    void alternateLetterIsCentredInTheBand();
    void scroll_data();
    void scroll();
    void scrolledLabelEntersAtTheRightEdge();
    void conversions_data();
    void conversions();
    void conversionOverflow();
    void missingFaceFallsBackToTheBuiltInFace();
    void systemFaceIsPaintedWithoutSmoothing();
    void fontWithRedrawRepaintsTheBaseAndRunsACycle();
    void fontSizeIsHeldToTheBounds_data();
    void fontSizeIsHeldToTheBounds();
};

// A letter is edged in white only where its colour is too close to the panel's. Black and dark
// blue on dark panels are edged; black on a light panel and yellow on a dark one are not.
void TestLedPainter::letterEdgedWhereItWouldVanish_data()
{
    QTest::addColumn<Colour>("letter");
    QTest::addColumn<Colour>("panel");
    QTest::addColumn<bool>("edged");
    QTest::newRow("black on waybar's dark bar") << Colour(0) << Colour(0x211F1D) << true;
    QTest::newRow("black on a light panel") << Colour(0) << Colour(0xF0F0F0) << false;
    QTest::newRow("dark blue on a dark panel") << Colour(0x800000) << Colour(0x303030) << true;
    QTest::newRow("yellow on a dark panel") << Colour(0x00FFFF) << Colour(0x202020) << false;
}

void TestLedPainter::letterEdgedWhereItWouldVanish()
{
    QFETCH(Colour, letter);
    QFETCH(Colour, panel);
    QFETCH(bool, edged);
    PainterRig rig;
    rig.prefs.OSDTextColor = letter;
    rig.painter.setPanel(panel);
    DriveRecord c = drive("C", "C: System");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, c, 0, 0);
    // The user's colour stays the letter's own: only the pixels around it change.
    QString expected = edged ? OutlinedC : IdleC;
    QString art = rig.art();
    // Every row takes 17 characters, 16 pixels plus a blank, so i % 17 and i / 17 give x and y.
    // For example, i = 23 is (6, 1), the first T of row 1. The blanks are never 'T', so the blank
    // at i % 17 == 16 is never read as a pixel.
    for (int i = 0; i < art.size(); ++i) {
        if (expected[i] == 'T') {
            QCOMPARE(rig.painter.picTrayIcon.pixel(i % 17, i / 17), letter);
            // A user colour such as 0x800000 has no symbol in the rig and would print as '?'. Once
            // its exact value is checked, it is written back as 'T', so the comparison then judges
            // only the pixels around it.
            art[i] = 'T';
        }
    }
    QCOMPARE(art, expected);
}

void TestLedPainter::idleDriveEveryPixel()
{
    PainterRig rig;
    DriveRecord c = drive("C", "C: System");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, c, 0, 0);
    QCOMPARE(rig.art(), IdleC);
    // An ordinary idle cycle must not raise any message box.
    QVERIFY(rig.box.shown.isEmpty());
}

void TestLedPainter::readingOnlyTurnsTheReadLed()
{
    PainterRig rig;
    DriveRecord c = drive("C", "C: System");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, c, 0, 0);
    // A first idle cycle runs before the reading one. Any positive read level turns the whole read
    // body to ReadON with a white glint, while the write LED keeps its idle look.
    cycle(rig, c, 4096, 0);
    const QString expected = rows({
        "................",
        "......TTT.......",
        ".....T...T......",
        ".....T.....T....",
        ".....T..........",
        ".....T..........",
        ".....T...T.T....",
        "......TTT.......",
        "................",
        ".GGGGG....rrrrr.",
        "GWWGGGG..rRRrrrr",
        "GWGGGGG..rRrrrrr",
        "GGGGGGG..rrrrrrr",
        "GGGGGGG..rrrrrrr",
        "GGGGGGG..rrrrrrr",
        ".GGGGG....rrrrr.",
    });
    QCOMPARE(rig.art(), expected);
    // And back: the fill recolours the body whatever it was, the glint follows.
    cycle(rig, c, 0, std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(rig.art(), IdleC);
}

void TestLedPainter::remoteMarkerComesAndGoes()
{
    PainterRig rig;
    DriveRecord d = drive("D", "D: Share");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, d, 0, 0, true);
    // The remote marker is the 3×3 block in the top-left corner. No other pixel may take its
    // colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(rig.painter.picTrayIcon.pixel(x, y) == 0x00FFFF, x < 3 && y < 3);
    cycle(rig, d, 0, 0, false);
    QCOMPARE(rig.painter.picTrayIcon.pixel(0, 0), PainterRig::Background);
    QCOMPARE(rig.painter.picTrayIcon.pixel(2, 2), PainterRig::Background);

    // The marker also comes and goes in the alternate layout, which has to be drawn again after
    // LedsType changes.
    rig.prefs.LedsType = 1;
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, d, 0, 0, true);
    QCOMPARE(rig.painter.picTrayIcon.pixel(2, 2), Colour(0x00FFFF));
    cycle(rig, d, 0, 0, false);
    QCOMPARE(rig.painter.picTrayIcon.pixel(2, 2), PainterRig::Background);
}

void TestLedPainter::boxLayouts_data()
{
    QTest::addColumn<int>("ledsType");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<bool>("small");
    QTest::addColumn<QRect>("read");
    QTest::addColumn<QRect>("write");
    QTest::addColumn<QPoint>("readGlint");
    QTest::addColumn<QPoint>("writeGlint");

    // The arguments are columns first, then rows. Both corners are inclusive, so box(0, 6, 9, 15)
    // is the 7×7 read box in the bottom-left.
    auto box = [](int x1, int x2, int y1, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    // Boxes as columns then rows; the glint is the first of its three pixels.
    QTest::newRow("standard per-drive") << 0 << false << false << box(0, 6, 9, 15)
                                        << box(9, 15, 9, 15) << QPoint(1, 10) << QPoint(10, 10);
    QTest::newRow("standard merged small") << 0 << true << true << box(0, 6, 5, 11)
                                           << box(9, 15, 5, 11) << QPoint(1, 6) << QPoint(10, 6);
    QTest::newRow("standard merged large") << 0 << true << false << box(0, 6, 0, 15)
                                           << box(9, 15, 0, 15) << QPoint(1, 1) << QPoint(10, 1);
    QTest::newRow("alternate per-drive") << 1 << false << false << box(9, 15, 0, 6)
                                         << box(9, 15, 9, 15) << QPoint(10, 1) << QPoint(10, 10);
    QTest::newRow("alternate merged small") << 1 << true << true << box(5, 11, 0, 6)
                                            << box(5, 11, 9, 15) << QPoint(6, 1) << QPoint(6, 10);
    QTest::newRow("alternate merged large") << 1 << true << false << box(0, 15, 0, 6)
                                            << box(0, 15, 9, 15) << QPoint(1, 1) << QPoint(1, 10);
}

void TestLedPainter::boxLayouts()
{
    QFETCH(int, ledsType);
    QFETCH(bool, merge);
    QFETCH(bool, small);
    QFETCH(QRect, read);
    QFETCH(QRect, write);
    QFETCH(QPoint, readGlint);
    QFETCH(QPoint, writeGlint);

    PainterRig rig;
    rig.prefs.LedsType = ledsType;
    rig.prefs.MergeIcons = merge;
    rig.prefs.MergeSmall = small;
    LedCanvas& c = rig.painter.picTrayIcon;

    // The four corner pixels of each box stay background, matching the cut corners in IdleC.
    auto corner = [](const QRect& r, int x, int y) {
        return (x == r.left() || x == r.right()) && (y == r.top() || y == r.bottom());
    };
    auto glint = [](QPoint g, int x, int y) {
        return QPoint(x, y) == g || QPoint(x, y) == g + QPoint(1, 0) ||
               QPoint(x, y) == g + QPoint(0, 1);
    };
    // Returns an empty string when every pixel matches, and otherwise a description of the first
    // mismatch. This keeps the QCOMPARE message short.
    auto expect = [&](char readBody, char readGlintColour, char writeBody, char writeGlintColour) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                char want = '.';
                if (read.contains(x, y) && !corner(read, x, y))
                    want = glint(readGlint, x, y) ? readGlintColour : readBody;
                if (write.contains(x, y) && !corner(write, x, y))
                    want = glint(writeGlint, x, y) ? writeGlintColour : writeBody;
                if (rig.symbol(c.pixel(x, y)) != want)
                    return QStringLiteral("(%1, %2) is %3, expected %4")
                        .arg(x)
                        .arg(y)
                        .arg(rig.symbol(c.pixel(x, y)))
                        .arg(want);
            }
        }
        return QString();
    };

    rig.painter.DrawLeds(c);
    // Right after DrawLeds, the glints still have the idle colour. Only the first cycle turns them
    // to the active colour: G for read and R for write.
    QCOMPARE(expect('g', 'g', 'r', 'r'), QString());
    rig.showActivity(0, 0);
    QCOMPARE(expect('g', 'G', 'r', 'R'), QString());
    rig.showActivity(1, 0);
    // Activity turns the body to the active colour and its glint to white, while the other LED
    // stays at idle with its active glint.
    QCOMPARE(expect('G', 'W', 'r', 'R'), QString());
    rig.showActivity(0, 1);
    QCOMPARE(expect('g', 'G', 'R', 'W'), QString());
}

// In single-LED mode, writing takes precedence over reading: with both active, the disc shows
// WriteON.
void TestLedPainter::singleLedDisc_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<double>("read");
    QTest::addColumn<double>("write");
    QTest::addColumn<char>("disc");
    QTest::addColumn<char>("glint");

    for (bool small : {true, false}) {
        const QByteArray size = small ? "small " : "large ";
        QTest::newRow(size + "idle") << small << 0.0 << 0.0 << 'g' << 'G';
        QTest::newRow(size + "reading") << small << 1.0 << 0.0 << 'G' << 'W';
        QTest::newRow(size + "writing") << small << 0.0 << 1.0 << 'R' << 'W';
        QTest::newRow(size + "both") << small << 1.0 << 1.0 << 'R' << 'W';
    }
}

void TestLedPainter::singleLedDisc()
{
    QFETCH(bool, small);
    QFETCH(double, read);
    QFETCH(double, write);
    QFETCH(char, disc);
    QFETCH(char, glint);

    // A disc of radius 4 around (7, 7). Row 7 spans columns 3–11, and rows 3–11 are covered. The
    // radius-7 disc below covers rows 0–14, and row 15 stays background.
    const Spans radius4 = {{-1, -1}, {-1, -1}, {-1, -1}, {5, 9},  {4, 10}, {3, 11},
                           {3, 11},  {3, 11},  {3, 11},  {3, 11}, {4, 10}, {5, 9},
                           {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    const Spans radius7 = {{5, 9},  {3, 11}, {2, 12}, {1, 13}, {1, 13}, {0, 14}, {0, 14}, {0, 14},
                           {0, 14}, {0, 14}, {1, 13}, {1, 13}, {2, 12}, {3, 11}, {5, 9},  {-1, -1}};
    const Spans& spans = small ? radius4 : radius7;
    // The first pixel of the glint depends on the disc size: (5, 5) for the small disc and (3, 3)
    // for the large one.
    const QPoint g = small ? QPoint(5, 5) : QPoint(3, 3);

    PainterRig rig;
    rig.prefs.MergeIcons = true;
    rig.prefs.SingleLedMode = true;
    rig.prefs.MergeSmall = small;
    LedCanvas& c = rig.painter.picTrayIcon;
    rig.painter.DrawLeds(c);
    // In single-LED mode, DrawLeds leaves all 256 pixels as background. The disc only appears with
    // the first activity cycle.
    QCOMPARE(rig.art().count(QLatin1Char('.')), 256);
    // A previous cycle with writing must not show through.
    rig.showActivity(0, 1);

    rig.showActivity(read, write);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inDisc = x >= spans[y].first && x <= spans[y].second;
            const bool inGlint = QPoint(x, y) == g || QPoint(x, y) == g + QPoint(1, 0) ||
                                 QPoint(x, y) == g + QPoint(0, 1);
            const char want = inGlint ? glint : inDisc ? disc : '.';
            // Glint pixels are checked before disc pixels, since each glint lies inside its disc.
            QVERIFY2(rig.symbol(c.pixel(x, y)) == want,
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestLedPainter::equalIdleAndActiveColourHidesTheGlint()
{
    PainterRig rig;
    // With equal colours, the glint is painted in a colour the body already has. Reading and idle
    // then look the same, and the glint pixel (1, 10) matches the body pixel (3, 12).
    rig.prefs.ReadON = rig.prefs.ReadOFF;
    DriveRecord c = drive("C", "C:");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, c, 0, 0);
    const QString idle = rig.art();
    cycle(rig, c, 1, 0);
    QCOMPARE(rig.art(), idle);
    QCOMPARE(rig.painter.picTrayIcon.pixel(1, 10), rig.prefs.ReadOFF);
    QCOMPARE(rig.painter.picTrayIcon.pixel(3, 12), rig.prefs.ReadOFF);
}

void TestLedPainter::ledColourEqualToBackgroundFloodsTheBackground()
{
    PainterRig rig;
    rig.prefs.ReadON = PainterRig::Background;
    DriveRecord c = drive("C", "C:");
    LedCanvas& canvas = rig.painter.picTrayIcon;
    rig.painter.DrawLeds(canvas);
    cycle(rig, c, 1, 0);
    // Reading: the body has the background colour and is still bounded by its own edge.
    QCOMPARE(canvas.pixel(4, 10), PainterRig::Background);
    // The write LED has its own colour, so it is not affected by the read fill in either state.
    QCOMPARE(canvas.pixel(13, 10), rig.prefs.WriteOFF);
    // Idle again: the fill from the body now reaches every background pixel joined to it.
    cycle(rig, c, 0, 0);
    QCOMPARE(canvas.pixel(0, 0), rig.prefs.ReadOFF);
    QCOMPARE(canvas.pixel(15, 8), rig.prefs.ReadOFF);
    QCOMPARE(canvas.pixel(8, 12), rig.prefs.ReadOFF);
    QCOMPARE(canvas.pixel(13, 10), rig.prefs.WriteOFF);
    QCOMPARE(canvas.pixel(6, 1), PainterRig::Text);
    // Left of the background: the write LED's bottom-right corner, which the LED cuts off,
    // and the read glint, painted in the active colour.
    QCOMPARE(rig.art().count(QLatin1Char('.')), 4);
    QCOMPARE(canvas.pixel(15, 15), PainterRig::Background);
    QCOMPARE(canvas.pixel(1, 10), PainterRig::Background);
}

void TestLedPainter::otherLedsTypePaintsOnlyDiscAndMarker()
{
    PainterRig rig;
    // LedsType 2 draws neither boxes nor a label. Only the remote marker shows, even while reading
    // and writing.
    rig.prefs.LedsType = 2;
    DriveRecord c = drive("C", "C:");
    LedCanvas& canvas = rig.painter.picTrayIcon;
    rig.painter.DrawLeds(canvas);
    cycle(rig, c, 1, 1, true);
    QString only = QString(256, QLatin1Char('.'));
    // Blanks are inserted from the last row boundary back to the first, so each insertion leaves
    // the earlier indices unchanged. The result is 16 rows of 16 dots.
    for (int i = 16; i >= 1; --i)
        if (i < 16)
            only.insert(i * 16, QLatin1Char(' '));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            only[y * 17 + x] = QLatin1Char('Y');
    QCOMPARE(rig.art(), only);

    rig.prefs.MergeIcons = true;
    rig.prefs.SingleLedMode = true;
    rig.prefs.MergeSmall = true;
    rig.painter.DrawLeds(canvas);
    rig.showActivity(1, 0);
    QCOMPARE(canvas.pixel(7, 7), rig.prefs.ReadON);
    // The single disc is still painted under this LedsType, but without a glint, so (5, 5) keeps
    // the disc colour.
    QCOMPARE(canvas.pixel(5, 5), rig.prefs.ReadON); // no glint
    QCOMPARE(canvas.pixel(0, 0), PainterRig::Background);
}

void TestLedPainter::alternateLetterIsCentredInTheBand()
{
    PainterRig rig;
    rig.prefs.LedsType = 1;
    DriveRecord c = drive("C", "C: System");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    // In the alternate layout, the letter takes the left columns, and the two LEDs are stacked on
    // the right.
    cycle(rig, c, 0, 0);
    // The letter alone, six columns wide and a line of eleven rows high, centred in columns
    // 0-8 and rows 0-15; its capital fills rows 4 to 10.
    const QString expected = rows({
        "..........ggggg.",
        ".........gGGgggg",
        ".........gGggggg",
        ".........ggggggg",
        "..TTT....ggggggg",
        ".T...T...ggggggg",
        ".T........ggggg.",
        ".T..............",
        ".T..............",
        ".T...T....rrrrr.",
        "..TTT....rRRrrrr",
        ".........rRrrrrr",
        ".........rrrrrrr",
        ".........rrrrrrr",
        ".........rrrrrrr",
        "..........rrrrr.",
    });
    QCOMPARE(rig.art(), expected);
}

// For a label 35 pixels wide, a due step from −33 to −34 still shows its last column at column 0.
// A due step from −34 would hide all 35 columns, so it restarts and gives 15, the same as the
// first step from 16. Steps that are not due never move the label, even when it is out of view.
void TestLedPainter::scroll_data()
{
    QTest::addColumn<int>("ledsType");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("due");
    QTest::addColumn<int>("after");

    // Standard: "C: Data" is 35 pixels wide (C 6, colon 2, blank 4, D 6, a 6, t 5, a 6).
    QTest::newRow("standard first step") << 0 << 16 << true << 15;
    QTest::newRow("standard not due") << 0 << 15 << false << 15;
    QTest::newRow("standard moving") << 0 << 0 << true << -1;
    QTest::newRow("standard one column left") << 0 << -33 << true << -34;
    QTest::newRow("standard gone: restart") << 0 << -34 << true << 15;
    QTest::newRow("standard gone but not due") << 0 << -35 << false << -35;
    // Alternate: six lines (C, blank, D, a, t, a) of eleven rows, 66 rows high.
    QTest::newRow("alternate first step") << 1 << 0 << true << -1;
    QTest::newRow("alternate not due") << 1 << -1 << false << -1;
    // The vertical text is 66 rows high, so −65 is the last position where a row of it shows. The
    // restart gives 15, as in the horizontal case.
    QTest::newRow("alternate one row left") << 1 << -64 << true << -65;
    QTest::newRow("alternate gone: restart") << 1 << -65 << true << 15;
    QTest::newRow("alternate restarted") << 1 << 15 << true << 14;
}

void TestLedPainter::scroll()
{
    QFETCH(int, ledsType);
    QFETCH(int, start);
    QFETCH(bool, due);
    QFETCH(int, after);
    PainterRig rig;
    rig.prefs.Scroll = true;
    rig.prefs.LedsType = ledsType;
    DriveRecord d = drive("C", "C: Data");
    // Only the axis of the layout moves. The other coordinate must come back unchanged.
    qint16& moving = ledsType == 0 ? d.ScrollX : d.ScrollY;
    const qint16& still = ledsType == 0 ? d.ScrollY : d.ScrollX;
    const qint16 stillBefore = still;
    moving = qint16(start);
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, d, 0, 0, false, due);
    QCOMPARE(int(moving), after);
    QCOMPARE(still, stillBefore);
}

void TestLedPainter::scrolledLabelEntersAtTheRightEdge()
{
    PainterRig rig;
    rig.prefs.Scroll = true;
    DriveRecord d = drive("C", "C: Data");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, d, 0, 0, false, true);
    // Keeps only the label band, rows 0–8: 9 × 17 characters minus the trailing blank.
    const QString band = rig.art().left(9 * 17 - 1);
    // Only the first column of the C shows: rows 2 to 6 of column 15.
    QCOMPARE(band, rows({"................", "................", "...............T",
                         "...............T", "...............T", "...............T",
                         "...............T", "................", "................"}));
    // A step that is not due repaints the label where it was.
    cycle(rig, d, 0, 0, false, false);
    QCOMPARE(rig.art().left(9 * 17 - 1), band);
    cycle(rig, d, 0, 0, false, true);
    // A second due step moves the label one column left. Column 14 now holds the C's edge, and
    // column 15 holds its next column, which reaches up to row 1.
    QCOMPARE(rig.painter.picTrayIcon.pixel(14, 2), PainterRig::Text);
    QCOMPARE(rig.painter.picTrayIcon.pixel(15, 1), PainterRig::Text);
}

// Pixels become points at three quarters, rounded half to even: 10 → 7.5 → 8, 6 → 4.5 → 4, 14 →
// 10.5 → 10, 11 → 8.25 → 8. Points become pixels at four thirds: 8 → 10.67 → 11, 9 → 12.
void TestLedPainter::conversions_data()
{
    QTest::addColumn<bool>("toPoints");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("result");
    QTest::newRow("11 px") << true << 11 << 8;
    QTest::newRow("10 px: half to even") << true << 10 << 8;
    QTest::newRow("6 px: half to even") << true << 6 << 4;
    QTest::newRow("14 px: half to even") << true << 14 << 10;
    QTest::newRow("16 px") << true << 16 << 12;
    QTest::newRow("-6 px") << true << -6 << -4;
    QTest::newRow("8 pt") << false << 8 << 11;
    QTest::newRow("9 pt") << false << 9 << 12;
    QTest::newRow("0 pt") << false << 0 << 0;
}

void TestLedPainter::conversions()
{
    QFETCH(bool, toPoints);
    QFETCH(int, size);
    QFETCH(int, result);
    QCOMPARE(int(toPoints ? PixelsToPoints(qint16(size)) : PointsToPixels(qint16(size))), result);
}

void TestLedPainter::conversionOverflow()
{
    // 24575 × 4 / 3 = 32766.67, which rounds to 32767, the largest qint16. 24576 gives exactly
    // 32768, which no longer fits and must throw an Overflow error.
    QCOMPARE(int(PointsToPixels(24575)), 32767);
    try {
        PointsToPixels(24576);
        QFAIL("no overflow");
    } catch (const GlintoraError& e) {
        QCOMPARE(e.code(), int(GlintoraError::Overflow));
    }
}

// A face that cannot be found is painted with the built-in face, giving exactly the default icon.
void TestLedPainter::missingFaceFallsBackToTheBuiltInFace()
{
    PainterRig rig;
    DriveLetterFont font;
    font.Name = QStringLiteral("No Such Face Anywhere");
    font.Size = 11;
    rig.painter.SetDLFont(font, false);
    DriveRecord c = drive("C", "C: System");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, c, 0, 0);
    QCOMPARE(rig.art(), IdleC);
}

void TestLedPainter::systemFaceIsPaintedWithoutSmoothing()
{
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
        QSKIP("no DejaVu Sans on this system");
    PainterRig rig;
    DriveLetterFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = 11;
    font.Bold = true;
    rig.painter.SetDLFont(font, false);
    DriveRecord c = drive("C", "C: System");
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    cycle(rig, c, 0, 0);
    const QString band = rig.art().left(9 * 17 - 1);
    // Any '?' in the band would mean blended edge colours. A system face must give only background
    // and text pixels.
    QVERIFY2(!band.contains(QLatin1Char('?')), qPrintable(band));
    // More than ten text pixels shows that a letter was actually drawn.
    QVERIFY(band.count(QLatin1Char('T')) > 10);
    // The LEDs are the same whatever the face.
    QCOMPARE(rig.art().mid(9 * 17), IdleC.mid(9 * 17));
}

void TestLedPainter::fontWithRedrawRepaintsTheBaseAndRunsACycle()
{
    PainterRig rig;
    int cycles = 0;
    QObject::connect(&rig.painter, &LedPainter::redrawDue, [&] { ++cycles; });
    // The canvas is first filled with an odd colour, which shows whether SetDLFont touched the
    // canvas.
    rig.painter.picTrayIcon.fillRect(0, 0, 15, 15, 0x123456);
    DriveLetterFont font;
    font.Name = QString(BuiltInFaceName.toString());
    font.Size = 11;
    // Without a redraw, the canvas stays as it was and no redrawDue signal is emitted.
    rig.painter.SetDLFont(font, false);
    QCOMPARE(cycles, 0);
    QCOMPARE(rig.painter.picTrayIcon.pixel(3, 3), Colour(0x123456));
    // With a redraw, the base is repainted and redrawDue fires exactly once.
    rig.painter.SetDLFont(font, true);
    QCOMPARE(cycles, 1);
    QCOMPARE(rig.painter.picTrayIcon.pixel(3, 3), PainterRig::Background);
    QCOMPARE(rig.painter.picTrayIcon.pixel(3, 12), rig.prefs.ReadOFF);
}

// For both faces, sizes are held between 1 and 72, including the qint16 extremes, and no message
// box is shown.
void TestLedPainter::fontSizeIsHeldToTheBounds_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("held");
    for (const QString& face : {BuiltInFaceName.toString(), QStringLiteral("DejaVu Sans")}) {
        const auto row = [&](const char* name, int size, int held) {
            QTest::addRow("%s, %s", qPrintable(face), name) << face << size << held;
        };
        row("icon size", 11, 11);
        row("largest", 72, 72);
        row("one above the largest", 73, 72);
        row("huge", 9999, 72);
        row("largest 16-bit size", 32767, 72);
        row("zero", 0, 1);
        row("negative", -5, 1);
        row("smallest 16-bit size", -32768, 1);
    }
}

// A size from the settings file reaches the painter unchecked.
void TestLedPainter::fontSizeIsHeldToTheBounds()
{
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(int, held);
    // The built-in face is not an installed family, so it is never skipped.
    if (!QFontDatabase::hasFamily(face) && face != BuiltInFaceName)
        QSKIP("face not installed");
    PainterRig rig;
    DriveLetterFont font;
    font.Name = face;
    font.Size = qint16(size);
    rig.painter.SetDLFont(font, false);
    QVERIFY(rig.box.shown.isEmpty());
    QCOMPARE(int(rig.painter.font().Size), held);
    // The label font built from the unheld size must have the same line height as one built from
    // the held size.
    QCOMPARE(makeLabelFont(font, size)->lineHeight(), makeLabelFont(font, held)->lineHeight());

    // The icon is painted as in the size it was held to.
    const auto paint = [](PainterRig& r) {
        DriveRecord c = drive("C", "C: System");
        r.painter.DrawLeds(r.painter.picTrayIcon);
        cycle(r, c, 1, 0);
        return r.art();
    };
    // A second rig is set directly to the held size. Both rigs, painted through the same reading
    // cycle, must give identical art.
    PainterRig atBound;
    font.Size = qint16(held);
    atBound.painter.SetDLFont(font, false);
    QCOMPARE(paint(rig), paint(atBound));
    QVERIFY(rig.box.shown.isEmpty());
}

QTEST_MAIN(TestLedPainter)
#include "test_ledpainter.moc"
