// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/SizeText.h"

#include <cfenv>
#include <cmath>

QString SizeText(double bytes)
{
    // The first step whose limit exceeds the size is used. Example: 1536 bytes is at least 1024
    // and below 1048576, so KB: 1536 × 100 / 1024 = 150 hundredths, "1.50 KB".
    static const struct {
        double limit;
        double divisor;
        const char* unit;
    } ladder[] = {{1024.0, 1.0, " bytes"},
                  {1048576.0, 1024.0, " KB"},
                  {1073741824.0, 1048576.0, " MB"},
                  {INFINITY, 1073741824.0, " GB"}};
    if (std::isnan(bytes))
        return {};
    for (const auto& step : ladder) {
        if (bytes >= step.limit)
            continue;
        // The divisors are powers of two, so hundredths are exact and a half is a true half.
        const int saved = std::fegetround();
        std::fesetround(FE_TONEAREST);
        const double hundredths = std::nearbyint(bytes * 100.0 / step.divisor);
        std::fesetround(saved);
        // Sign and magnitude are split so the remainder is never negative: -5 hundredths gives
        // "-0.05", not "0.-5".
        const qint64 h = qint64(hundredths);
        const QString sign = h < 0 ? QStringLiteral("-") : QString();
        const qint64 a = h < 0 ? -h : h;
        return sign + QString::number(a / 100) + QLatin1Char('.') +
               QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')) +
               QLatin1String(step.unit);
    }
    // Reached for positive infinity, which is not below even the last limit.
    return {};
}
