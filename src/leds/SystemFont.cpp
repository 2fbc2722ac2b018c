// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/SystemFont.h"

#include "base/CodePoints.h"

#include <QPainter>

namespace {
// The constructor keeps this copy, so every rendering of the face comes out as hard pixels that
// render() can split at a fixed grey level.
QFont withoutSmoothing(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Writes one 32-bit pixel with no bounds check, so the image must hold 32 bits per pixel and
// callers must keep the point inside it.
void setPixel(QImage& image, const QPoint& at, QRgb colour)
{
    reinterpret_cast<QRgb*>(image.scanLine(at.y()))[at.x()] = colour;
}
} // namespace

SystemFont::SystemFont(const QFont& font)
    : m_font(withoutSmoothing(font))
    , m_metrics(m_font)
    , m_pad(m_metrics.height())
{
}

int SystemFont::width(QStringView line)
{
    int total = 0;
    // A line's width is the sum of its characters' advances, with no kerning between neighbours;
    // measuring also fills the glyph cache.
    forEachCodePoint(line, [&](char32_t c) { total += glyph(c).advance; });
    return total;
}

void SystemFont::draw(QImage& image, int x, int y, QStringView line, QRgb colour)
{
    const QRect bounds = image.rect();
    forEachCodePoint(line, [&](char32_t c) {
        const Glyph& g = glyph(c);
        const QPoint origin(x, y);
        // `origin` keeps the character's own start, and `x` moves on before drawing, so the return
        // below still advances the line.
        x += g.advance;
        if (g.kept) {
            for (const QPoint& p : g.pixels) {
                // Each kept pixel is clipped on its own, so a label that runs off the image still
                // draws the part that lies inside it.
                if (bounds.contains(origin + p))
                    setPixel(image, origin + p, colour);
            }
            return;
        }
        // The image rectangle is moved into cell coordinates and cut with the cell. For example,
        // with x = 90 on an image 100 pixels wide, only cell columns up to 9 are rendered.
        const QRect cell(-m_pad, 0, g.advance + 2 * m_pad, m_metrics.height());
        const QRect seen = cell & bounds.translated(-origin);
        if (!seen.isEmpty())
            render(c, seen, [&](const QPoint& p) { setPixel(image, origin + p, colour); });
    });
}

const SystemFont::Glyph& SystemFont::glyph(char32_t c)
{
    auto it = m_glyphs.constFind(c);
    if (it != m_glyphs.constEnd())
        return *it;

    Glyph g;
    g.advance = m_metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    const QRect cell(-m_pad, 0, g.advance + 2 * m_pad, m_metrics.height());
    // The product is taken in qsizetype so a huge cell cannot overflow int. For example, an
    // advance of 20 and a pad and height of 20 give a 60×20 cell of 1200 pixels, which is kept.
    g.kept = qsizetype(cell.width()) * cell.height() <= LargestKeptCell;
    if (g.kept)
        render(c, cell, [&](const QPoint& p) { g.pixels.append(p); });
    return *m_glyphs.insert(c, std::move(g));
}

template <typename Each> void SystemFont::render(char32_t c, const QRect& area, Each&& each) const
{
    QImage part(area.size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    {
        QPainter p(&part);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(m_font);
        p.setPen(Qt::black);
        // The baseline sits at the ascent, and the area's top-left is moved onto the part's
        // origin, so part pixels map back to cell coordinates.
        p.drawText(-area.left(), m_metrics.ascent() - area.top(), QString::fromUcs4(&c, 1));
    }
    for (int py = 0; py < part.height(); ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(part.constScanLine(py));
        for (int px = 0; px < part.width(); ++px) {
            // Below mid-grey counts as ink; with antialiasing off, pixels are near black or white.
            if (qGray(line[px]) < 128)
                each(QPoint(area.left() + px, area.top() + py));
        }
    }
}
