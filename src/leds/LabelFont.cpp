// SPDX-License-Identifier: GPL-3.0-or-later
#include "leds/LabelFont.h"

#include "base/GlintoraError.h"
#include "core/AppPreferences.h"
#include "leds/PixelFont.h"
#include "leds/SystemFont.h"

#include <QFontDatabase>

#include <algorithm>
#include <limits>

namespace {
// n / d rounded to the nearest whole number, an exact half to the even neighbour (d > 0).
qint16 roundHalfEven(int n, int d)
{
    // Integer division truncates toward zero, so a negative numerator gets a negative remainder;
    // the correction moves q down to the floor and r into 0..d-1. Example: n = -5, d = 4 gives q =
    // -1, r = -1, corrected to q = -2, r = 3.
    int q = n / d;
    int r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    // Example: 6 / 4 gives q = 1, r = 2, an exact half with odd q, so 2; 10 / 4 gives q = 2, r =
    // 2, even q, so 2 stays.
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    if (q < std::numeric_limits<qint16>::min() || q > std::numeric_limits<qint16>::max())
        throw GlintoraError(GlintoraError::Overflow,
                            GlintoraError::standardDescription(GlintoraError::Overflow));
    return qint16(q);
}
} // namespace

qint16 PixelsToPoints(qint16 size)
{
    // 96 pixels per inch against 72 points per inch is 3 / 4; 11 pixels gives 33 / 4 = 8.25, so 8
    // points.
    return roundHalfEven(3 * size, 4);
}

qint16 PointsToPixels(qint16 size)
{
    // The product fits an int for any 16-bit input, but 8192 points or more gives a result above
    // 32767 and throws; 8 points gives 32 / 3 ≈ 10.67, so 11 pixels.
    return roundHalfEven(4 * size, 3);
}

int boundedPixelSize(int size)
{
    return std::clamp(size, 1, LargestPixelSize);
}

std::unique_ptr<LabelFont> makeLabelFont(const DriveLetterFont& font, int pixelSize)
{
    pixelSize = boundedPixelSize(pixelSize);
    // A name the font database does not know falls back to the built-in glyphs instead of a
    // substituted system face.
    const bool builtIn = font.Name.isEmpty() ||
                         font.Name.compare(BuiltInFaceName, Qt::CaseInsensitive) == 0 ||
                         !QFontDatabase::hasFamily(font.Name);
    if (builtIn)
        return std::make_unique<PixelFont>(pixelSize, font.Bold, font.Italic, font.Underline);
    QFont f(font.Name);
    f.setPixelSize(pixelSize);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return std::make_unique<SystemFont>(f);
}
