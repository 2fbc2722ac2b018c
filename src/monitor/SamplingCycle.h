// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/CycleOutputs.h"
#include "monitor/LossLog.h"
#include "platform/DiskCounters.h"

#include <QHash>
#include <QString>

class DriveAvailability;
class MonitorEvents;
struct AppContext;
struct DriveRecord;
struct MonitorState;

// The monitor tick and one sampling cycle: renew every counter with one call, read each
// drive's values, paint and hand over what changed, then drive the lights at the end.
class SamplingCycle {
public:
    SamplingCycle(AppContext& ctx, MonitorState& state, DriveAvailability& availability,
                  MonitorEvents& events, CycleOutputs outputs);

    void tmrMonitor_Timer();
    // Another process asks for the dialog by writing a non-zero "SafeSL" into the settings
    // file. Asked every tick, and on the file's change notice while no tick runs.
    void answerShowDialogRequest();
    void DoGlintora(bool ForceRedraw);
    // Drives of other computers carry the remote marker; the loop-back name is this computer.
    static bool carriesRemoteMarker(const QString& computer, const QString& localComputer);
    // A full refresh asked for while a cycle runs; it runs once that cycle has ended.
    void deferFullRefresh() { m_fullRefreshDue = true; }
    // A cycle is under way: whatever waits for its end (a full refresh, shutting down) asks this.
    bool running() const { return m_running; }
    // The tick may rest until a light changes: nothing shown needs every cycle. No logged
    // drive moved in this cycle (its log takes a line every second it moves), no label
    // scrolls, no display follows a window, neither the dialog nor the history shows, no
    // refresh waits.
    bool mayRest() const;

    struct Failure {
        int code = 0;
        int step = 0;
    };
    float ScrollStepTime = 0; // seconds since midnight of the last scroll step
    Failure LastReportedFailure;
    bool ScrollStepDue = false;

private:
    enum class DriveOutcome { Next, EndCycle };
    void sampleDrives(bool ForceRedraw);
    DriveOutcome sampleDrive(int index, DriveRecord& drive, bool redraw);
    ByteCounts readValues(int index, DriveRecord& drive);
    // A drive's average after this cycle, given its value and the time that was measured over.
    double faded(double average, double value, qint64 overMs) const;
    int ticksSlept(qint64 nowMs) const;
    void endCycle();
    void reportOnce(int code, const QString& description);
    void logLoss(const QString& what, const DriveRecord& drive);
    void showTrayControl(int index, bool on);
    void handOver(int index, const QString& tip);
    bool remoteRefreshAllowed(const QString& computer);

    AppContext& m_ctx;
    MonitorState& m_state;
    DriveAvailability& m_availability;
    MonitorEvents& m_events;
    CycleOutputs m_outputs;
    CycleTray& m_tray;
    CyclePainter& m_painter;

    // Per cycle.
    bool m_nothingChanged = true;
    bool m_anyRead = false;
    bool m_anyWrite = false;
    bool m_anyActivity = false;
    bool m_anyLoggedActivity = false;
    int m_osdIconSize = 16;
    bool m_fullRefreshDue = false;
    int m_fadeSteps = 1; // halvings of the averages in this cycle: 1 + the ticks slept through
    qint64 m_lastSampledMs = -1;              // when the drives were last sampled
    bool m_running = false;                   // also keeps out a cycle started from within this one
    QHash<QString, qint64> m_remoteRefreshMs; // when each other computer last asked for one
    LossLog m_losses;
};
