// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"

#include <optional>

class LedCanvas;

// The drive letter stays readable on any panel: where the letter's colour and the panel's are
// both dark (a black letter on a dark bar) or both light, the letter gets a one-pixel edge of
// the contrasting colour. The user's colour for the letter itself is kept.
namespace LetterOutline {
// Dark by its perceived brightness (ITU-R BT.601 weights), below the middle.
bool isDark(Colour c);
// The edge's colour, or none where the letter stands out from the panel by itself.
std::optional<Colour> edgeFor(Colour letter, Colour panel);
// Every `paper` pixel of the inclusive rectangle that touches an `ink` pixel of it, also
// diagonally, becomes `edge`.
void draw(LedCanvas& canvas, int x1, int y1, int x2, int y2, Colour ink, Colour paper, Colour edge);
} // namespace LetterOutline
