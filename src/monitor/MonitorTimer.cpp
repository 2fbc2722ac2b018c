// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/MonitorTimer.h"

#include "monitor/MonitorState.h"

MonitorTimer::MonitorTimer(QObject* parent)
    : QObject(parent)
{
    connect(&m_tick, &QTimer::timeout, this, &MonitorTimer::timeout);
    m_beat.setInterval(RestingBeatMs);
    connect(&m_beat, &QTimer::timeout, this, &MonitorTimer::timeout);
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
    if (!m_active || allowed == m_resting || (allowed && m_restRefused))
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
    m_beat.start();
    return true;
}

void MonitorTimer::wake()
{
    // A wake-up already on its way when the rest ended finds the timer ticking.
    if (m_resting)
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
