// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QStringView>

#include <memory>

struct DriveLetterFont;

// The face in which drive letters and labels are printed on the icon canvas: whole pixels,
// no smoothing, no background box. Measuring and printing a line allocate nothing once a
// character has been seen, so the sampling cycle can print every tick.
class LabelFont {
public:
    virtual ~LabelFont() = default;
    // Height of one printed line in pixels.
    virtual int lineHeight() const = 0;
    virtual int width(QStringView line) = 0;
    // Sets the pixels of `line` in `colour`, the top-left corner of its first cell at (x, y);
    // whatever falls outside the image is dropped.
    virtual void draw(QImage& image, int x, int y, QStringView line, QRgb colour) = 0;
};

// The built-in face's name: a missing face, or this one, prints with the built-in glyphs.
inline constexpr QStringView BuiltInFaceName = u"04b_25";

// The largest letter size in pixels. A 16-pixel icon shows a small part of a letter this
// big and the font dialog's sample a few of them; a larger size shows nothing more, only
// costs its rendering on every preview and tick.
inline constexpr int LargestPixelSize = 72;

// `size` held to the sizes a face is printed in: 1 to LargestPixelSize pixels.
int boundedPixelSize(int size);

// Picks the face for a drive-letter font whose size is already in pixels; a size beyond the
// bounds takes the nearest bound.
std::unique_ptr<LabelFont> makeLabelFont(const DriveLetterFont& font, int pixelSize);

// The font dialog and the canvas speak points at 96 dots per inch; the settings store pixels.
// Results are rounded half to even; a result beyond 16 bits is an overflow error.
qint16 PixelsToPoints(qint16 size);
qint16 PointsToPixels(qint16 size);
