// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Tips carry labels and mount points, also other computers' pages'. A tip that looks like
// markup would show as rich text (pictures fetched, links, fonts): it goes as the rich text
// that shows exactly its characters instead.
QString trayToolTipText(const QString& tip);

// A balloon breaks lines at "\n"; a carriage return would show as a stray glyph.
QString trayBalloonLines(const QString& text);
