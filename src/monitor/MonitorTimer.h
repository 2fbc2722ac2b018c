// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class Clock;
struct ComputerCounters;

// The tick of the sampling cycle. It ticks every interval until the cycle says it may rest:
// then, where every counter source can tell by itself when its counters start or stop moving,
// the GUI thread sleeps while no light changes. The sources wake it for each tick in which a
// light changes; a slow beat still runs the cycle now and then for what no light shows (the
// rates and averages, a drive that went away, a request for the dialog). Where the lights
// change at most ticks, waking costs more than ticking, and it ticks by itself for a beat.
class MonitorTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int RestingBeatMs = 1000;

    explicit MonitorTimer(const Clock& clock, QObject* parent = nullptr);

    // From monotonic time `nowMs` to the next beat: just past the clock's next whole second,
    // so that what the counters moved between two beats falls into one second of the history.
    static int beatDelayMs(qint64 nowMs) { return int(RestingBeatMs - nowMs % RestingBeatMs) + 1; }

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
    void beat();
    void armBeat();
    void tick();
    void stopWaking();

    const Clock& m_clock;
    std::vector<ComputerCounters>* m_sources = nullptr;
    QTimer m_tick;
    QTimer m_beat;
    int m_interval = 0;
    bool m_active = false;
    bool m_resting = false;
    bool m_restRefused = false; // a source of this binding cannot wake
    int m_wakes = 0;            // since the last beat
    int m_ticksBeforeRest = 0;  // ticking by itself after a beat that was woken too often
};
