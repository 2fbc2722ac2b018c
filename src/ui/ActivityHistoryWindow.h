// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class ActivityHistory;
class Clock;
class ColourScheme;
class HistoryChartView;
class QLabel;
class QVBoxLayout;

// "Activity History": one chart per watched drive, in the tray's order, renewed once a second
// while the window is shown. Hidden, it has no timer running and paints nothing.
class ActivityHistoryWindow final : public QWidget {
    Q_OBJECT
public:
    ActivityHistoryWindow(ActivityHistory& history, const Clock& clock, const ColourScheme& scheme,
                          QWidget* parent = nullptr);

    // The charts from top to bottom.
    QList<HistoryChartView*> charts() const;
    const QTimer& refreshTimer() const { return m_tmrRefresh; }
    // Shows the window, or brings it to the front.
    void showAndRaise();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void rebuildCharts();

    ActivityHistory& m_history;
    const Clock& m_clock;
    const ColourScheme& m_scheme;
    QTimer m_tmrRefresh;
    QVBoxLayout* m_charts = nullptr;
    QLabel* m_noDrives = nullptr;
    int m_generation = -1;
};
