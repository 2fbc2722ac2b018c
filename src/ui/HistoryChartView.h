// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class ActivityHistory;
class Clock;
class ColourScheme;
class HistoryChart;

// One drive's chart of the last ten minutes: its name (marked as the tray marks another
// computer's drive), the rates of its newest second, and its reads and writes per second in
// the scheme's active colours. Hovering a second tells its time and rates.
class HistoryChartView final : public QWidget {
    Q_OBJECT
public:
    HistoryChartView(const ActivityHistory& history, int position, const Clock& clock,
                     const ColourScheme& scheme, QWidget* parent = nullptr);

    // Empty once the history has fewer drives than this chart's position.
    QString title() const;
    // The tip for a point of the chart; empty beside the plot.
    QString tipAt(const QPoint& point) const;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The shown seconds, slot by slot, and the highest rate among them.
    struct Series {
        std::vector<std::optional<double>> reads;
        std::vector<std::optional<double>> writes;
        double peak;
    };
    Series series() const;
    QStringList rateLabels(double top) const;
    // The plot below the header, scaled for `peak`.
    HistoryChart chartFor(double peak) const;
    QDateTime wallTimeOf(qint64 second) const;
    int headerHeight() const;
    bool stale() const;
    // The monotonic second shown in `slot`.
    qint64 secondOf(int slot) const;
    QString ratesText(double read, double write) const;

    const ActivityHistory& m_history;
    const int m_position;
    const Clock& m_clock;
    const ColourScheme& m_scheme;
};
