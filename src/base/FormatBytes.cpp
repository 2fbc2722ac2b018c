// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FormatBytes.h"

QString FormatBytes(double value, const QLocale& locale)
{
    constexpr double Kilo = 1024;
    constexpr double Mega = 1048576;
    // For example, 1536 is not below 1024 but is below 1048576, so it gives 1536/1024 = 1.50 KB.
    // Negative values stay in bytes.
    if (value < Kilo)
        return locale.toString(value, 'f', 2) + QStringLiteral(" bytes");
    if (value < Mega)
        return locale.toString(value / Kilo, 'f', 2) + QStringLiteral(" KB");
    return locale.toString(value / Mega, 'f', 2) + QStringLiteral(" MB");
}
