// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"

#include <QColor>
#include <QRgb>

// Settings keep colours as 0x00BBGGRR; QImage pixels are 0xAARRGGBB. Only the low 24 bits
// of a stored colour name a colour.
inline QRgb toRgb(Colour c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline Colour fromRgb(QRgb rgb)
{
    return Colour(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

inline Colour fromQColor(const QColor& c)
{
    return fromRgb(c.rgb());
}
