// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/LedCanvas.h"

#include "leds/ColourValue.h"
#include "leds/LabelFont.h"

#include <algorithm>
#include <array>

namespace {
// Only CR LF splits lines; a lone LF or CR is passed to the font as part of the line.
constexpr QStringView LineBreak = u"\r\n";

bool inside(int x, int y)
{
    return x >= 0 && y >= 0 && x < LedCanvas::Size && y < LedCanvas::Size;
}
} // namespace

// Format_RGB32 keeps one 32-bit QRgb per pixel, which the scanLine casts below rely on; the
// background starts as 0.
LedCanvas::LedCanvas()
    : m_image(Size, Size, QImage::Format_RGB32)
{
    clear();
}

void LedCanvas::clear()
{
    m_image.fill(toRgb(m_back));
}

void LedCanvas::fillRect(int x1, int y1, int x2, int y2, Colour c)
{
    const QRgb rgb = toRgb(c);
    // Corners are clamped to the raster; x1 > x2 or y1 > y2 paints nothing.
    for (int y = std::max(y1, 0); y <= std::min(y2, Size - 1); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = std::max(x1, 0); x <= std::min(x2, Size - 1); ++x)
            line[x] = rgb;
    }
}

Colour LedCanvas::pixel(int x, int y) const
{
    // In-raster reads come back through fromRgb as 24-bit values, so -1 never equals a real pixel.
    if (!inside(x, y))
        return -1;
    return fromRgb(reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x]);
}

void LedCanvas::setPixel(int x, int y, Colour c)
{
    if (inside(x, y))
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = toRgb(c);
}

void LedCanvas::floodFill(int x, int y, Colour c)
{
    if (!inside(x, y))
        return;
    // A 16-pixel RGB32 row is 64 bytes with no padding, so y * Size + x indexes the whole image as
    // one array.
    auto* bits = reinterpret_cast<QRgb*>(m_image.bits());
    const QRgb target = bits[y * Size + x];
    const QRgb fill = toRgb(c);
    // Without this return a recoloured pixel would still match the target and be pushed again
    // forever.
    if (target == fill)
        return;
    // A pixel is recoloured when it is pushed, so each one is pushed at most once.
    std::array<quint8, Size * Size> stack;
    size_t top = 0;
    auto visit = [&](int px, int py) {
        if (!inside(px, py) || bits[py * Size + px] != target)
            return;
        bits[py * Size + px] = fill;
        // Indices run 0..255, so a byte holds one; the one-push rule keeps the stack within its
        // 256 entries.
        stack[top++] = quint8(py * Size + px);
    };
    visit(x, y);
    while (top > 0) {
        // Example: index 37 is x = 5, y = 2.
        const int at = stack[--top];
        const int px = at % Size;
        const int py = at / Size;
        visit(px - 1, py);
        visit(px + 1, py);
        visit(px, py - 1);
        visit(px, py + 1);
    }
}

void LedCanvas::fillCircle(int cx, int cy, int r, Colour c)
{
    // r * r + r keeps the discs round at these tiny radii (a pixel counts when its centre is
    // within r + 1/2 of the centre).
    const int limit = r * r + r;
    // Example for r = 4, limit 20: (4, 2) gives 20 and is painted, (3, 3) gives 18 and is painted,
    // (4, 3) gives 25 and is left.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= limit)
                setPixel(cx + dx, cy + dy, c);
}

void LedCanvas::print(LabelFont& font, int x, int y, QStringView text, Colour c)
{
    const QRgb rgb = toRgb(c);
    for (;;) {
        // Empty text still draws one empty line, and a trailing CR LF draws an empty last line,
        // matching textHeight's count.
        const qsizetype end = text.indexOf(LineBreak);
        font.draw(m_image, x, y, end < 0 ? text : text.first(end), rgb);
        if (end < 0)
            return;
        text = text.sliced(end + LineBreak.size());
        y += font.lineHeight();
    }
}

int LedCanvas::textHeight(const LabelFont& font, QStringView text)
{
    // Example: "A\r\nB" holds one break, so two line heights.
    return int(text.count(LineBreak) + 1) * font.lineHeight();
}
