// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

// The display's drawing surface: what is drawn stays until it is cleared. The window shows
// it pixel for pixel.
class OsdCanvas {
public:
    OsdCanvas();

    // A new surface of `size`, all background.
    void resize(QSize size);
    void setBackground(QRgb background);
    QRgb background() const { return m_background; }
    void clear();
    // Whether an icon was copied onto it since it was last cleared.
    bool painted() const { return m_painted; }
    // Copies the 16 by 16 `icon` enlarged to `iconSize` square at `left`, 0: each icon pixel
    // becomes a block, no smoothing. Returns the part of the surface it changed.
    QRect copyEnlarged(const QImage& icon, int left, int iconSize);
    // A grey line one pixel wide from the top edge, `length` pixels down.
    QRect drawSeparator(int x, int length);
    // Everything that is not background: what the window keeps when it is shaped.
    QRegion drawnArea() const;
    const QImage& image() const { return m_image; }

private:
    void fill(const QRect& area, QRgb colour);

    QImage m_image;
    QRgb m_background = 0xFFC0C0C0;
    bool m_painted = false;
};
