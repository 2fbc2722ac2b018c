// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// The display's saved positions, one per screen size, in section "OSDWin" of the settings.
namespace OsdPosition {
inline const QString Section = QStringLiteral("OSDWin");
// "1024|768": the screen's width and height in pixels.
QString ScreenSizeKey(QSize screen);
// "300|200": the window's left and top edges in pixels.
QString OSDPositionText(QPoint topLeft);
// Reads a saved position: two whole or decimal numbers joined by "|", rounded to pixels.
// Anything else throws GlintoraError 13 (type mismatch); a number beyond what a window
// position can hold throws 6 (overflow).
QPoint parse(const QString& text);
} // namespace OsdPosition
