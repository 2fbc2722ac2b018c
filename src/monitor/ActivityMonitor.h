// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/CounterBinding.h"
#include "monitor/DriveAvailability.h"
#include "monitor/MonitorEvents.h"
#include "monitor/MonitorState.h"
#include "monitor/MonitorTimer.h"
#include "monitor/SamplingCycle.h"

// Counter binding and the sampling cycle over one shared state, as the main form uses them.
class ActivityMonitor {
public:
    ActivityMonitor(AppContext& ctx, MonitorTimer& tmrMonitor, CycleOutputs outputs)
        : availability(ctx)
        , binding(ctx, state, availability, tmrMonitor, events, outputs)
        , cycle(ctx, state, availability, events, outputs)
        , m_tmrMonitor(tmrMonitor)
    {
        m_tmrMonitor.setSources(&state.counterSources);
    }
    ~ActivityMonitor() { m_tmrMonitor.setSources(nullptr); }
    ActivityMonitor(const ActivityMonitor&) = delete;
    ActivityMonitor& operator=(const ActivityMonitor&) = delete;

    // No cycle runs while the system sleeps; the tick itself goes on.
    void setStandby(bool on) { state.inStandby = on; }
    bool inStandby() const { return state.inStandby; }

    MonitorEvents events;
    MonitorState state;
    DriveAvailability availability;
    CounterBinding binding;
    SamplingCycle cycle;

private:
    MonitorTimer& m_tmrMonitor;
};
