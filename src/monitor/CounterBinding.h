// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "monitor/CycleOutputs.h"

class CounterSource;
class DriveAvailability;
class MonitorEvents;
class MonitorTimer;
struct AppContext;
struct DriveRecord;
struct MonitorState;

// Connects every watched drive to its disk counter in the source of its computer (one source
// per computer), creates the drives' tray elements and starts the monitor timer.
class CounterBinding {
public:
    CounterBinding(AppContext& ctx, MonitorState& state, DriveAvailability& availability,
                   MonitorTimer& tmrMonitor, MonitorEvents& events, CycleOutputs outputs);

    void BindCounters();
    // StopMonitoring's share: counters and their sources go.
    void releaseCounters();

private:
    enum class DriveOutcome { Next, StopBinding };
    DriveOutcome bindDrive(int index, DriveRecord& drive);
    CounterSource& sourceOf(const QString& computer);
    void createTrayControl(int index);
    void reportCritical(const QString& what, int code, const QString& text);

    AppContext& m_ctx;
    MonitorState& m_state;
    DriveAvailability& m_availability;
    MonitorTimer& m_tmrMonitor;
    MonitorEvents& m_events;
    CycleOutputs m_outputs;
    CycleTray& m_tray;
};
