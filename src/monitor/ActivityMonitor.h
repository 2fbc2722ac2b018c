#pragma once

#include "monitor/CounterBinding.h"
#include "monitor/DriveAvailability.h"
#include "monitor/MonitorState.h"
#include "monitor/SamplingCycle.h"

// Counter binding and the sampling cycle over one shared state, as the main form uses them.
class ActivityMonitor {
public:
    ActivityMonitor(AppContext& ctx, CycleTray& tray, QTimer& tmrMonitor, CyclePainter& painter,
                    MonitorSeams& seams, SamplingCycle::Outputs outputs)
        : availability(ctx)
        , binding(ctx, state, availability, tray, tmrMonitor, seams, outputs.osd)
        , cycle(ctx, state, availability, tray, painter, seams, outputs)
    {
    }

    // No cycle runs while the system sleeps; the tick itself goes on.
    void setStandby(bool on) { state.inStandby = on; }
    bool inStandby() const { return state.inStandby; }

    MonitorState state;
    DriveAvailability availability;
    CounterBinding binding;
    SamplingCycle cycle;
};
