#include "leds/SystemFont.h"

#include "base/CodePoints.h"

#include <QPainter>

namespace {
QFont withoutSmoothing(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
} // namespace

SystemFont::SystemFont(const QFont& font)
    : m_font(withoutSmoothing(font))
    , m_metrics(m_font)
{
}

int SystemFont::width(QStringView line)
{
    int total = 0;
    forEachCodePoint(line, [&](char32_t c) { total += glyph(c).advance; });
    return total;
}

void SystemFont::draw(QImage& image, int x, int y, QStringView line, QRgb colour)
{
    const QRect bounds = image.rect();
    forEachCodePoint(line, [&](char32_t c) {
        const Glyph& g = glyph(c);
        for (const QPoint& p : g.pixels) {
            const QPoint at(x + p.x(), y + p.y());
            if (bounds.contains(at))
                reinterpret_cast<QRgb*>(image.scanLine(at.y()))[at.x()] = colour;
        }
        x += g.advance;
    });
}

const SystemFont::Glyph& SystemFont::glyph(char32_t c)
{
    auto it = m_glyphs.constFind(c);
    if (it != m_glyphs.constEnd())
        return *it;

    const QString text = QString::fromUcs4(&c, 1);
    Glyph g;
    g.advance = m_metrics.horizontalAdvance(text);
    // Room on both sides for italic overhang and negative bearings.
    const int pad = m_metrics.height();
    QImage cell(g.advance + 2 * pad, m_metrics.height(), QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter p(&cell);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(m_font);
        p.setPen(Qt::black);
        p.drawText(pad, m_metrics.ascent(), text);
    }
    for (int py = 0; py < cell.height(); ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(cell.constScanLine(py));
        for (int px = 0; px < cell.width(); ++px)
            if (qGray(line[px]) < 128)
                g.pixels.append(QPoint(px - pad, py));
    }
    return *m_glyphs.insert(c, std::move(g));
}
