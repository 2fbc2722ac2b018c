// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/OsdCanvas.h"

#include <QList>

#include <algorithm>

namespace {
const QRgb SeparatorGrey = qRgb(0x80, 0x80, 0x80);
}

// Empty until the first resize.
OsdCanvas::OsdCanvas()
    : m_image(0, 0, QImage::Format_RGB32)
{
}

void OsdCanvas::resize(QSize size)
{
    // Reallocated only on a new size; cleared in both cases.
    if (size != m_image.size())
        m_image = QImage(size, QImage::Format_RGB32);
    clear();
}

void OsdCanvas::setBackground(QRgb background)
{
    // Alpha is forced to opaque, like every copied pixel, so drawnArea's equality test against the
    // background holds.
    m_background = background | 0xFF000000u;
}

void OsdCanvas::clear()
{
    m_image.fill(m_background);
    m_painted = false;
}

void OsdCanvas::fill(const QRect& area, QRgb colour)
{
    // Clipped so no block or line past the edge reaches scanLine out of range.
    const QRect clipped = area.intersected(m_image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(line + clipped.left(), line + clipped.right() + 1, colour);
    }
}

QRect OsdCanvas::copyEnlarged(const QImage& icon, int left, int iconSize)
{
    // Integer blocks: an iconSize of 40 gives 2 pixel blocks and a 32 pixel picture, though the
    // returned rectangle covers all 40.
    const int block = iconSize / 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            fill(QRect(left + x * block, y * block, block, block), icon.pixel(x, y) | 0xFF000000u);
    }
    m_painted = true;
    return QRect(left, 0, iconSize, iconSize).intersected(m_image.rect());
}

QRect OsdCanvas::drawSeparator(int x, int length)
{
    // One pixel wide; parts outside the surface are neither drawn nor reported.
    const QRect line(x, 0, 1, length);
    fill(line, SeparatorGrey);
    return line.intersected(m_image.rect());
}

QRegion OsdCanvas::drawnArea() const
{
    // One rectangle per run of drawn pixels in a row, handed over at once: far cheaper than
    // uniting them one by one.
    QList<QRect> runs;
    for (int y = 0; y < m_image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        int x = 0;
        while (x < m_image.width()) {
            // Exact match: an icon pixel with the background's colour counts as undrawn and is cut
            // away with it.
            if (line[x] == m_background) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_image.width() && line[x] != m_background)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion area;
    area.setRects(runs.constData(), int(runs.size()));
    return area;
}
