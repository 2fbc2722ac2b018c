// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "leds/LabelFont.h"
#include "leds/SystemFont.h"

#include <memory>

// The built-in face: crisp glyphs that look the same on every system. Sizes grow in whole
// multiples of the design size so that every glyph pixel stays a square block. Characters it
// has no glyph for (Cyrillic, Greek, CJK, ...) are printed in the system's font at the same
// height, so that a label in any script stays readable instead of a row of boxes.
class PixelFont final : public LabelFont {
public:
    // The pixel size the glyphs were drawn for: one line is this many pixels high.
    static constexpr int DesignSize = 11;

    PixelFont(int pixelSize, bool bold, bool italic, bool underline);

    int lineHeight() const override { return DesignSize * m_scale; }
    int width(QStringView line) override;
    void draw(QImage& image, int x, int y, QStringView line, QRgb colour) override;

private:
    int advance(char32_t c) const;
    void drawGlyph(QImage& image, int x, int y, char32_t c, QRgb colour) const;
    void block(QImage& image, int x, int y, QRgb colour) const;
    // Made at the first character that needs it: most labels never do.
    SystemFont& fallback() const;

    int m_scale;
    bool m_bold;
    bool m_italic;
    bool m_underline;
    mutable std::unique_ptr<SystemFont> m_fallback;
};
