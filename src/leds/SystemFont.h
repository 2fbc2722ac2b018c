// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "leds/LabelFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>

// A face of the system's font collection, rendered without antialiasing. Each character is
// rendered once into a list of pixels and then copied, so printing a known label on every
// tick allocates nothing. A character too big to keep is rendered on each printing, and only
// where it meets the image, so no size costs more than the image it is printed into.
class SystemFont final : public LabelFont {
public:
    explicit SystemFont(const QFont& font);

    int lineHeight() const override { return m_metrics.height(); }
    int width(QStringView line) override;
    void draw(QImage& image, int x, int y, QStringView line, QRgb colour) override;

    // The most pixels a character's cell may hold to be kept as a list of pixels.
    static constexpr qsizetype LargestKeptCell = 256 * 256;

private:
    struct Glyph {
        int advance = 0;
        bool kept = false;    // `pixels` holds the whole character
        QList<QPoint> pixels; // relative to the top-left corner of the character's cell
    };
    const Glyph& glyph(char32_t c);
    // The part `area` of the character's cell, in cell coordinates, rendered; `each` is told
    // every pixel of the character in it.
    template <typename Each> void render(char32_t c, const QRect& area, Each&& each) const;

    QFont m_font;
    QFontMetrics m_metrics;
    // Room on both sides of a cell for italic overhang and negative bearings.
    int m_pad;
    QHash<char32_t, Glyph> m_glyphs;
};
