// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/HistoryChart.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double Kilo = 1024;
constexpr double Mega = 1048576;
constexpr qint64 DaySeconds = 86400;
} // namespace

// A 700 by 200 chart with labels 50 wide and text 12 high gets a plot at 54, 6 that is 646 by 178.
HistoryChart::HistoryChart(QSize size, int rateLabelWidth, int textHeight, double top)
    : m_plot(rateLabelWidth + LabelGap, textHeight / 2, size.width() - rateLabelWidth - LabelGap,
             size.height() - textHeight / 2 - textHeight - LabelGap)
    , m_top(top)
{
}

double HistoryChart::scaleTop(double peak)
{
    if (peak <= Kilo)
        return Kilo;
    // In the unit FormatBytes writes it in, so the top label is a round number there.
    const double unit = peak <= 500 * Kilo ? Kilo : Mega;
    // The steps run 1, 2, 5, 10, 20, 50 units and on: a 300 KB peak gets 500 KB, a 600 KB peak 1
    // MB, and a 3 MB peak 5 MB.
    for (double power = unit;; power *= 10) {
        for (const double step : {1.0, 2.0, 5.0}) {
            if (step * power >= peak)
                return step * power;
        }
    }
}

double HistoryChart::xOf(int slot) const
{
    return m_plot.left() + double(slot) * m_plot.width() / Slots;
}

int HistoryChart::slotAt(int x) const
{
    if (x < m_plot.left() || x >= m_plot.left() + m_plot.width())
        return -1;
    // std::min keeps a rounding at the right edge inside the last slot.
    return std::min(Slots - 1, int(double(x - m_plot.left()) * Slots / m_plot.width()));
}

double HistoryChart::yOf(double rate) const
{
    // Clamped so negative rates lie on the bottom line.
    const double share = std::clamp(rate / m_top, 0.0, 1.0);
    return m_plot.top() + m_plot.height() * (1 - share);
}

std::vector<HistoryChart::TimeMark> HistoryChart::timeMarks(const QDateTime& newest,
                                                            int spacing) const
{
    // Each slot is a second, so a minute spans 60 slots: on a plot 600 wide that is 60 pixels, and
    // a spacing of 80 picks 2 minutes.
    const double minuteWidth = double(m_plot.width()) * 60 / Slots;
    int minutes = 10;
    for (const int step : {1, 2, 5}) {
        if (minuteWidth * step >= spacing) {
            minutes = step;
            break;
        }
    }
    const qint64 period = 60 * qint64(minutes);
    // Local seconds of the newest slot: marks fall on the wall clock's own whole minutes.
    const qint64 newestLocal = newest.toSecsSinceEpoch() + newest.offsetFromUtc();
    const qint64 oldestLocal = newestLocal - (Slots - 1);
    // Rounds the oldest second up to a whole period: 50 past with a 120 second period adds 70, and
    // an exact multiple adds 0.
    const qint64 first = oldestLocal + (period - oldestLocal % period) % period;
    std::vector<TimeMark> marks;
    for (qint64 at = first; at <= newestLocal; at += period) {
        // Kept in 0 to 86399 even for a negative remainder.
        const qint64 ofDay = ((at % DaySeconds) + DaySeconds) % DaySeconds;
        marks.push_back({int(at - oldestLocal), QTime(0, 0).addSecs(int(ofDay))});
    }
    return marks;
}
