// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LeadingNumber.h"

#include <QRegularExpression>

double leadingNumber(const QString& text)
{
    // Compiled once, on the first call. "5." gives 5 and ".5" gives 0.5, while a lone "." or "+"
    // matches nothing and gives 0.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}
