// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/OsdPosition.h"

#include "base/GlintoraError.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
// X window positions are 16-bit.
constexpr double Lowest = std::numeric_limits<qint16>::min();
constexpr double Highest = std::numeric_limits<qint16>::max();

int edge(QStringView piece)
{
    bool ok = false;
    // The C locale makes '.' the decimal mark whatever the user's locale; spaces around a number
    // are trimmed, and an empty piece fails to convert.
    const double value = QLocale::c().toDouble(piece.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw GlintoraError(GlintoraError::TypeMismatch,
                            GlintoraError::standardDescription(GlintoraError::TypeMismatch));
    // Checked before rounding: 32767.4 passes and becomes 32767, while 32767.6 throws overflow.
    if (value < Lowest || value > Highest)
        throw GlintoraError(GlintoraError::Overflow,
                            GlintoraError::standardDescription(GlintoraError::Overflow));
    // nearbyint in the default rounding mode sends halves to the even neighbour: 300.5 becomes
    // 300, 301.5 becomes 302.
    return int(std::nearbyint(value));
}
} // namespace

namespace OsdPosition {

QString ScreenSizeKey(QSize screen)
{
    return QString::number(screen.width()) + QLatin1Char('|') + QString::number(screen.height());
}

QString OSDPositionText(QPoint topLeft)
{
    return QString::number(topLeft.x()) + QLatin1Char('|') + QString::number(topLeft.y());
}

QPoint parse(const QString& text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // Exactly one bar is accepted: "300" and "1|2|3" both throw type mismatch.
    if (bar < 0 || text.indexOf(QLatin1Char('|'), bar + 1) >= 0)
        throw GlintoraError(GlintoraError::TypeMismatch,
                            GlintoraError::standardDescription(GlintoraError::TypeMismatch));
    const QStringView all(text);
    return {edge(all.left(bar)), edge(all.mid(bar + 1))};
}

} // namespace OsdPosition
