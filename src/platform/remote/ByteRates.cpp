// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ByteRates.h"

#include <cmath>

namespace {
double rateOf(double before, double now, double seconds)
{
    // NaN, infinite or falling totals give 0 rather than a negative or undefined rate.
    if (!std::isfinite(before) || !std::isfinite(now) || now < before)
        return 0;
    return (now - before) / seconds;
}
} // namespace

void ByteRates::update(const QHash<QString, DiskTotals>& totals, double seconds)
{
    // The negated comparison also refuses a NaN time. Only the first page is taken whatever its
    // time.
    if (m_started && !(seconds > m_seconds))
        return;
    const double elapsed = seconds - m_seconds;
    m_rates.clear();
    if (m_started) {
        for (auto it = totals.constBegin(); it != totals.constEnd(); ++it) {
            const auto before = m_totals.constFind(it.key());
            // A key new on this page gets no entry, so rate() answers 0 for it until the next
            // page.
            if (before == m_totals.constEnd())
                continue;
            // E.g. read 1000 then 5000 bytes over an elapsed 2 s gives 2000 bytes per second.
            m_rates.insert(it.key(), {rateOf(before->read, it->read, elapsed),
                                      rateOf(before->written, it->written, elapsed)});
        }
    }
    m_totals = totals;
    m_seconds = seconds;
    m_started = true;
}

void ByteRates::clear()
{
    m_totals.clear();
    m_rates.clear();
    m_started = false;
}
