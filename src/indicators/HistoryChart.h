// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QRect>
#include <QSize>

#include <vector>

// Where one drive's chart of the last seconds puts things: the plot inside the chart, the
// rate scale, the x of each second and back, and which whole minutes the time axis names.
// Slot 0 is the oldest second shown, slot Slots - 1 the newest.
class HistoryChart {
public:
    static constexpr int Slots = 600;
    // Room between the plot and its labels.
    static constexpr int LabelGap = 4;

    // The plot leaves room on the left for the rate labels and below for the time labels.
    HistoryChart(QSize size, int rateLabelWidth, int textHeight, double top);

    // The top of the rate axis for a highest rate of `peak` bytes per second: 1 KB at least,
    // else 1, 2 or 5 times a power of ten KB up to 500 KB, and of MB above.
    static double scaleTop(double peak);

    const QRect& plot() const { return m_plot; }
    double top() const { return m_top; }
    // The left edge of a slot's column; xOf(Slots) is the plot's right edge.
    double xOf(int slot) const;
    // The slot under x, -1 beside the plot.
    int slotAt(int x) const;
    // The height of `rate` on the plot; rates above the top stay at its top.
    double yOf(double rate) const;

    struct TimeMark {
        int slot;
        QTime time;
    };
    // The whole minutes to name, 1, 2, 5 or 10 minutes apart so that two marks are at least
    // `spacing` pixels apart; `newest` is the wall-clock time of the newest slot's start.
    std::vector<TimeMark> timeMarks(const QDateTime& newest, int spacing) const;

private:
    QRect m_plot;
    double m_top;
};
