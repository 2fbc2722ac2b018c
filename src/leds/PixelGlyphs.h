// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <array>

// One glyph of the built-in face: up to 8 rows of up to 8 columns, bit 0 the leftmost column.
// Row 0 is the top of a capital, row 6 its foot, row 7 the descender.
struct PixelGlyph {
    quint8 width = 0;
    std::array<quint8, 8> rows{};
};

// The glyph of a printable ASCII character, or of the base letter of an accented one;
// a hollow box for anything else.
const PixelGlyph& pixelGlyph(char32_t codePoint);

// Whether the built-in face draws the character itself, not as the hollow box.
bool hasPixelGlyph(char32_t codePoint);
