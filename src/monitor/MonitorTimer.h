// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

struct ComputerCounters;

// The tick of the sampling cycle. It ticks every interval until the cycle says it may rest:
// then, where every counter source can tell by itself when its counters move, the GUI thread
// sleeps while they stand still. The sources wake it for each tick in which something moved
// and the one after; a slow beat still runs the cycle now and then for what no counter shows
// (a drive that went away, the averages that fade, a request for the dialog).
class MonitorTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int RestingBeatMs = 1000;

    explicit MonitorTimer(QObject* parent = nullptr);

    // The sources the cycle refreshes; they may change between ticks, never during one. Their
    // owner ends them before this timer, and takes them back (nullptr) before it goes.
    void setSources(std::vector<ComputerCounters>* sources) { m_sources = sources; }

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void start();
    void stop();
    // Ticking, whether every interval or resting.
    bool isActive() const { return m_active; }
    bool resting() const { return m_resting; }

    // After each cycle: whether the cycle may rest until its counters move.
    void mayRest(bool allowed);

Q_SIGNALS:
    void timeout();

private:
    bool rest();
    void wake();
    void stopWaking();

    std::vector<ComputerCounters>* m_sources = nullptr;
    QTimer m_tick;
    QTimer m_beat;
    int m_interval = 0;
    bool m_active = false;
    bool m_resting = false;
    bool m_restRefused = false; // a source of this binding cannot wake
};
