// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/PixelFont.h"

#include "base/CodePoints.h"
#include "leds/PixelGlyphs.h"

#include <algorithm>

namespace {
// Glyph row 0 sits this many rows below the top of the line.
constexpr int TopMargin = 2;
// Each glyph row is a bitmask, bit col standing for column col.
constexpr int GlyphRows = 8;
// Rows above this one lean one pixel to the right in italic.
constexpr int ItalicSplit = 3;
} // namespace

// The scale is a whole multiple by integer division; any size below DesignSize draws at scale 1.
PixelFont::PixelFont(int pixelSize, bool bold, bool italic, bool underline)
    : m_scale(std::max(1, pixelSize / DesignSize))
    , m_bold(bold)
    , m_italic(italic)
    , m_underline(underline)
{
}

SystemFont& PixelFont::fallback() const
{
    // The system face is built only on the first character with no pixel glyph, at this face's
    // line height and styles.
    if (!m_fallback) {
        QFont font;
        font.setPixelSize(lineHeight());
        font.setBold(m_bold);
        font.setItalic(m_italic);
        font.setUnderline(m_underline);
        m_fallback = std::make_unique<SystemFont>(font);
    }
    return *m_fallback;
}

int PixelFont::advance(char32_t c) const
{
    if (!hasPixelGlyph(c))
        return fallback().width(QChar::fromUcs4(c));
    // Glyph width plus one spacing column, plus one more for bold's doubled column, all scaled.
    // Example: width 3, bold, scale 2 gives (3 + 1 + 1) * 2 = 10.
    return (pixelGlyph(c).width + 1 + (m_bold ? 1 : 0)) * m_scale;
}

int PixelFont::width(QStringView line)
{
    int total = 0;
    forEachCodePoint(line, [&](char32_t c) { total += advance(c); });
    return total;
}

void PixelFont::draw(QImage& image, int x, int y, QStringView line, QRgb colour)
{
    forEachCodePoint(line, [&](char32_t c) {
        drawGlyph(image, x, y, c, colour);
        // Advancing by advance() keeps draw in step with width().
        x += advance(c);
    });
}

void PixelFont::drawGlyph(QImage& image, int x, int y, char32_t c, QRgb colour) const
{
    if (!hasPixelGlyph(c)) {
        fallback().draw(image, x, y, QChar::fromUcs4(c), colour);
        return;
    }
    const PixelGlyph& glyph = pixelGlyph(c);
    const int s = m_scale;
    for (int row = 0; row < GlyphRows; ++row) {
        // The top ItalicSplit rows shift right by one scaled pixel.
        const int lean = m_italic && row < ItalicSplit ? s : 0;
        // Row 0 starts TopMargin scaled rows below y.
        const int top = y + (TopMargin + row) * s;
        for (int col = 0; col < glyph.width; ++col) {
            if (!(glyph.rows[size_t(row)] & (1u << col)))
                continue;
            block(image, x + col * s + lean, top, colour);
            if (m_bold)
                block(image, x + (col + 1) * s + lean, top, colour);
        }
    }
    if (m_underline) {
        // The underline takes the last glyph row and spans the whole advance, spacing included, so
        // neighbouring letters' underlines join.
        const int top = y + (TopMargin + GlyphRows - 1) * s;
        for (int col = 0, n = advance(c) / s; col < n; ++col)
            block(image, x + col * s, top, colour);
    }
}

void PixelFont::block(QImage& image, int x, int y, QRgb colour) const
{
    // Each scaled pixel is an s by s block clipped to the image on all sides.
    const int x2 = std::min(x + m_scale, image.width());
    const int y2 = std::min(y + m_scale, image.height());
    for (int py = std::max(y, 0); py < y2; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = std::max(x, 0); px < x2; ++px)
            line[px] = colour;
    }
}
