// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/remote/ExporterPage.h"

#include <QHash>
#include <QString>

// Bytes per second of every counter key, from the running totals of successive pages over
// the time between them. A total that went down (the exporter or the computer restarted)
// gives 0 for that page and counts on from the new total; so does a total the page did not
// give or gave as NaN.
class ByteRates {
public:
    // `seconds` is the time of the page: the exporter's own clock when the page gives it,
    // else when it arrived. A page no later than the one before changes nothing.
    void update(const QHash<QString, DiskTotals>& totals, double seconds);
    // Bytes per second between the last two pages; 0 before the second page.
    DiskTotals rate(const QString& key) const { return m_rates.value(key); }
    // Forgets the totals: the next page is a first page again.
    void clear();

private:
    QHash<QString, DiskTotals> m_totals;
    QHash<QString, DiskTotals> m_rates;
    double m_seconds = 0;
    bool m_started = false;
};
