// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"

#include <QImage>
#include <QStringView>

class LabelFont;

// A persistent 16 by 16 raster with the exact operations the LED icons are made of. Every
// rectangle is given by inclusive corners; whatever falls outside the raster is dropped.
class LedCanvas {
public:
    static constexpr int Size = 16;

    LedCanvas();

    const QImage& image() const { return m_image; }

    Colour backColour() const { return m_back; }
    void setBackColour(Colour c) { m_back = c; }
    // Every pixel becomes the background colour.
    void clear();

    void fillRect(int x1, int y1, int x2, int y2, Colour c);
    // -1 outside the raster, as a failed pixel read reports.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour c);
    // Recolours the pixels of the seed's colour that reach the seed through horizontal and
    // vertical neighbours.
    void floodFill(int x, int y, Colour c);
    // A solid disc: the circle of radius r, outlined and filled.
    void fillCircle(int cx, int cy, int r, Colour c);
    // Prints text with its top-left corner at (x, y); lines separated by CR LF start at x,
    // one line height apart.
    void print(LabelFont& font, int x, int y, QStringView text, Colour c);
    // Lines of text times the font's line height; the empty text is one line.
    static int textHeight(const LabelFont& font, QStringView text);

private:
    QImage m_image;
    Colour m_back = 0;
};
