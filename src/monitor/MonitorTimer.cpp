// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/MonitorTimer.h"

#include "monitor/MonitorState.h"
#include "platform/Clock.h"

#include <algorithm>

MonitorTimer::MonitorTimer(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    connect(&m_tick, &QTimer::timeout, this, &MonitorTimer::tick);
    m_beat.setSingleShot(true);
    m_beat.setTimerType(Qt::PreciseTimer);
    connect(&m_beat, &QTimer::timeout, this, &MonitorTimer::beat);
}

void MonitorTimer::setInterval(int ms)
{
    m_interval = ms;
    m_tick.setInterval(ms);
    // The sources wake at the old pace: ticking again until the next cycle rests anew.
    if (m_resting)
        mayRest(false);
}

void MonitorTimer::start()
{
    stopWaking();
    m_restRefused = false;
    m_ticksBeforeRest = 0;
    m_active = true;
    m_tick.start(m_interval);
}

void MonitorTimer::stop()
{
    stopWaking();
    m_active = false;
    m_tick.stop();
}

void MonitorTimer::mayRest(bool allowed)
{
    if (!m_active || allowed == m_resting || (allowed && (m_restRefused || m_ticksBeforeRest > 0)))
        return;
    if (!allowed) {
        stopWaking();
        m_tick.start(m_interval);
        return;
    }
    if (rest())
        m_tick.stop();
}

bool MonitorTimer::rest()
{
    if (!m_sources || m_sources->empty())
        return false;
    for (ComputerCounters& counters : *m_sources) {
        // Called on the source's thread; the tick itself runs here, in this object's thread.
        const bool waking = counters.source->wakeOnChange(m_interval, [this] {
            QMetaObject::invokeMethod(this, &MonitorTimer::wake, Qt::QueuedConnection);
        });
        if (!waking) {
            // The same sources refuse again after every quiet cycle; asked again once they
            // are bound anew, which starts the timer.
            m_restRefused = true;
            stopWaking();
            return false;
        }
    }
    m_resting = true;
    m_wakes = 0;
    armBeat();
    return true;
}

void MonitorTimer::wake()
{
    // A wake-up already on its way when the rest ended finds the timer ticking.
    if (!m_resting)
        return;
    ++m_wakes;
    Q_EMIT timeout();
}

void MonitorTimer::beat()
{
    // Woken at more than every other tick, the rest costs more than ticking: the sources'
    // own reads come on top of the cycles.
    if (m_wakes * m_interval * 2 > RestingBeatMs) {
        m_ticksBeforeRest = RestingBeatMs / std::max(m_interval, 1);
        mayRest(false);
    } else {
        armBeat();
    }
    m_wakes = 0;
    Q_EMIT timeout();
}

void MonitorTimer::armBeat()
{
    m_beat.start(beatDelayMs(m_clock.monotonicMs()));
}

void MonitorTimer::tick()
{
    if (m_ticksBeforeRest > 0)
        --m_ticksBeforeRest;
    Q_EMIT timeout();
}

void MonitorTimer::stopWaking()
{
    m_beat.stop();
    if (m_sources) {
        for (ComputerCounters& counters : *m_sources)
            counters.source->stopWaking();
    }
    m_resting = false;
}
