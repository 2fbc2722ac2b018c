// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/SystemFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <sys/resource.h>

namespace {
const QString Face = QStringLiteral("DejaVu Sans");
constexpr QRgb White = 0xffffffff;
constexpr QRgb Ink = 0xff102030;

QFont faceAt(int pixels)
{
    QFont f(Face);
    f.setPixelSize(pixels);
    return f;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

// The most memory this process has held so far, in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

class TestSystemFont : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hugeFacePrintsOnlyWhereTheImageIs_data();
    void hugeFacePrintsOnlyWhereTheImageIs();
    void printingIntoPartOfALineMatchesTheWholeLine_data();
    void printingIntoPartOfALineMatchesTheWholeLine();
};

void TestSystemFont::initTestCase()
{
    if (!QFontDatabase::hasFamily(Face))
        QSKIP("no DejaVu Sans on this system");
}

void TestSystemFont::hugeFacePrintsOnlyWhereTheImageIs_data()
{
    QTest::addColumn<int>("pixels");
    QTest::newRow("2000 pixels") << 2000;
    QTest::newRow("9999 pixels") << 9999;
}

// A full block of a huge face over 16x16 icons: each icon shows a small part of it, and
// rendering that part must not cost a cell of the whole character (gigabytes at this size).
void TestSystemFont::hugeFacePrintsOnlyWhereTheImageIs()
{
    QFETCH(int, pixels);
    const long before = peakKilobytes();
    SystemFont font(faceAt(pixels));
    const QString block(QChar(0x2588));
    // The block's ink, from the character's origin on the baseline; it overhangs a little.
    const QRect ink = QFontMetrics(faceAt(pixels)).boundingRect(block);
    QVERIFY(ink.width() > pixels / 2);
    const int top = 8 - font.lineHeight() / 2;
    const auto print = [&](int x) {
        QImage icon = blank(16, 16);
        font.draw(icon, x, top, block, Ink);
        return icon;
    };
    const auto inked = [](const QImage& icon, int fromX, int toX) {
        int count = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = fromX; x <= toX; ++x)
                count += icon.pixel(x, y) == Ink ? 1 : 0;
        }
        return count;
    };
    QCOMPARE(inked(print(8 - ink.center().x()), 0, 15), 256);            // inside the block
    QCOMPARE(inked(print(-ink.right() - ink.width() / 8), 0, 15), 0);    // right of it
    QCOMPARE(inked(print(16 - ink.left() + ink.width() / 8), 0, 15), 0); // left of it
    QCOMPARE(inked(print(-4 * ink.width()), 0, 15), 0);                  // far off
    // Its left edge halfway across, give or take the hinting of a pixel or two.
    const QImage edge = print(8 - ink.left());
    QCOMPARE(inked(edge, 0, 5), 0);
    QCOMPARE(inked(edge, 10, 15), 6 * 16);
    const long grown = peakKilobytes() - before;
    QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("%1 kB more").arg(grown)));
}

void TestSystemFont::printingIntoPartOfALineMatchesTheWholeLine_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("kept"); // the characters are kept as pixel lists
    QTest::addColumn<bool>("italic");
    QTest::newRow("icon size") << 11 << true << false;
    QTest::newRow("largest size") << 72 << true << true;
    QTest::newRow("too big to keep") << 300 << false << false;
    QTest::newRow("too big to keep, italic") << 300 << false << true;
}

// Whatever part of a line an image shows, it holds the pixels of that part of the line as
// the face renders it whole, whether the characters were kept or rendered for that part alone.
void TestSystemFont::printingIntoPartOfALineMatchesTheWholeLine()
{
    QFETCH(int, pixels);
    QFETCH(bool, kept);
    QFETCH(bool, italic);
    QFont f = faceAt(pixels);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    SystemFont font(f);
    const QString line = QStringLiteral("Wg");
    const QFontMetrics metrics(f);
    const qsizetype cell =
        qsizetype(metrics.horizontalAdvance(QChar('W')) + 2 * metrics.height()) * metrics.height();
    QCOMPARE(cell <= SystemFont::LargestKeptCell, kept);

    // The line rendered whole, one character after the other, with room for overhangs.
    const int left = metrics.height() / 2;
    QImage whole = blank(font.width(line) + 2 * left, metrics.height());
    {
        QPainter p(&whole);
        p.setFont(f);
        p.setPen(Qt::black);
        int x = left;
        for (QChar c : line) {
            p.drawText(x, metrics.ascent(), QString(c));
            x += metrics.horizontalAdvance(c);
        }
    }
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x)
            whole.setPixel(x, y, qGray(whole.pixel(x, y)) < 128 ? Ink : White);
    }
    QVERIFY(whole != blank(whole.width(), whole.height()));

    const int size = 16;
    for (int wy = 0; wy + size <= whole.height(); wy += size - 3) {
        for (int wx = 0; wx + size <= whole.width(); wx += size + 5) {
            QImage part = blank(size, size);
            font.draw(part, left - wx, -wy, line, Ink);
            QVERIFY2(part == whole.copy(wx, wy, size, size),
                     qPrintable(QStringLiteral("window at %1,%2").arg(wx).arg(wy)));
        }
    }
}

QTEST_MAIN(TestSystemFont)
#include "test_systemfont.moc"
