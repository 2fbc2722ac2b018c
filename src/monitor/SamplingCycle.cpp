// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/SamplingCycle.h"

#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "monitor/ActivityLog.h"
#include "monitor/CycleDisplay.h"
#include "monitor/CycleDriveInfo.h"
#include "monitor/CycleLight.h"
#include "monitor/CyclePainter.h"
#include "monitor/CycleTray.h"
#include "monitor/DriveAvailability.h"
#include "monitor/MonitorEvents.h"
#include "monitor/MonitorState.h"
#include "platform/Platform.h"
#include "platform/RemoteTiming.h"
#include "platform/SettingsStore.h"
#include "platform/TrayIcon.h"

#include <cmath>
#include <utility>

namespace {
// Another start of the program leaves a non-zero number under this key to ask for the dialog.
const QString Preferences = QStringLiteral("Preferences");
const QString SafeSL = QStringLiteral("SafeSL");
// The tooltip of the single element that merged mode shows.
const QString MergedTip = QStringLiteral("Glintora Global Disk Access Monitor");

} // namespace

SamplingCycle::SamplingCycle(AppContext& ctx, MonitorState& state, DriveAvailability& availability,
                             MonitorEvents& events, CycleOutputs outputs)
    : m_ctx(ctx)
    , m_state(state)
    , m_availability(availability)
    , m_events(events)
    , m_outputs(outputs)
    , m_tray(outputs.tray)
    , m_painter(outputs.painter)
    , m_losses(ctx.log)
{
}

// Each tick answers a pending dialog request first, then runs the cycle without a forced redraw.
void SamplingCycle::tmrMonitor_Timer()
{
    answerShowDialogRequest();
    DoGlintora(false);
}

void SamplingCycle::answerShowDialogRequest()
{
    // Reads only when the store changed since its last load and the key exists.
    if (!m_ctx.settings.reloadIfChanged() || !m_ctx.settings.contains(Preferences, SafeSL))
        return;
    bool isNumber = false;
    const double request = m_ctx.settings.value(Preferences, SafeSL).trimmed().toDouble(&isNumber);
    // A 0 asks for nothing and stays in place.
    if (isNumber && request == 0)
        return;
    // A value that is no number would stay forever; it goes unanswered.
    m_ctx.settings.remove(Preferences, SafeSL);
    // Synced at once so that one request is answered once.
    m_ctx.settings.sync();
    if (isNumber)
        Q_EMIT m_events.mainDialogRequested();
}

void SamplingCycle::DoGlintora(bool ForceRedraw)
{
    // The scroll step is timed even for a cycle that is skipped below: last step at 3.10 s and now
    // 3.25 s gives 0.15 > 0.1, so a step is due.
    const float now = float(m_ctx.platform.clock->secondsSinceMidnight());
    const float sinceStep = now - ScrollStepTime;
    // After midnight the clock starts again from 0: a step is due then too.
    ScrollStepDue = sinceStep > 0.1f || sinceStep < 0;
    if (ScrollStepDue)
        ScrollStepTime = now;

    // m_running keeps a tick that arrives while a report runs events from starting a second cycle
    // inside this one.
    if (m_running || m_state.inStandby)
        return;
    m_running = true;
    // A report of the cycle lets events run; what they ask for waits for the cycle's end.
    const BusyWork::Scope busy(m_ctx.busy);
    try {
        sampleDrives(ForceRedraw);
    } catch (const GlintoraError& e) {
        reportOnce(e.code(), e.description());
    } catch (const std::exception& e) {
        reportOnce(GlintoraError::InvalidCall, QString::fromLocal8Bit(e.what()));
    }
    // Runs after an early end or an exception too, so m_running is always cleared.
    endCycle();
    // Emitted only after endCycle, so the rebinding it starts never runs inside the cycle.
    if (std::exchange(m_fullRefreshDue, false))
        Q_EMIT m_events.fullRefreshDue();
}

void SamplingCycle::sampleDrives(bool ForceRedraw)
{
    const AppPreferences& prefs = m_ctx.prefs;
    // Sticky mode draws 16 pixel icons; otherwise 16 times the chosen size.
    m_osdIconSize = 16 * (prefs.OSDSticky ? 1 : prefs.OSDSize);
    const bool redraw = ForceRedraw || prefs.Scroll;
    const bool margins = prefs.AddMargin2TrayIcons && prefs.ShowTrayIcons;
    if (margins)
        showTrayControl(m_tray.count() - 1, true);
    m_nothingChanged = true;
    m_anyRead = m_anyWrite = m_anyActivity = m_anyLoggedActivity = false;

    // Every source is refreshed once before any drive reads its counter.
    for (ComputerCounters& counters : m_state.counterSources)
        counters.source->refresh();
    const qint64 nowMs = m_ctx.platform.clock->monotonicMs();
    // Interval 100 ms, last sample at 1000 ms, now 1500 ms: 500 / 100 - 1 = 4 ticks slept, so 5
    // fade steps.
    m_fadeSteps = 1 + ticksSlept(nowMs);
    m_lastSampledMs = nowMs;
    m_state.history.tick(nowMs);
    // Bounded by the table's real size: it may have been emptied since DriveCount was set.
    const int count = qMin(int(m_ctx.drives.DriveCount), m_ctx.drives.size());
    for (int i = 1; i <= count; ++i) {
        // An ended cycle skips element 0 and the merged painting below.
        if (sampleDrive(i, m_ctx.drives[i], redraw) == DriveOutcome::EndCycle)
            return;
    }

    if (margins)
        showTrayControl(0, true);
    // One icon for all drives: each LED lit when any drive read or wrote this cycle, handed to
    // element 1 when it exists.
    if (prefs.MergeIcons) {
        m_painter.ReadLed(m_anyRead ? 1 : 0);
        m_painter.WriteLed(m_anyWrite ? 1 : 0);
        m_painter.DrawShinning(false);
        if (m_tray.count() > 1)
            handOver(1, MergedTip);
        if (prefs.OSD)
            m_outputs.display.DrawMergedOnOSD(m_osdIconSize);
    }
}

SamplingCycle::DriveOutcome SamplingCycle::sampleDrive(int index, DriveRecord& drive, bool redraw)
{
    const AppPreferences& prefs = m_ctx.prefs;
    // Unreachable and without a counter: logged, next drive. Unreachable with one: a full refresh
    // is due and the cycle ends.
    if (!m_availability.DriveAvailable(drive.Computer, drive)) {
        if (!drive.Counter) {
            logLoss(QStringLiteral("Counter object not available: "), drive);
            return DriveOutcome::Next;
        }
        logLoss(QStringLiteral("Drive and counter object not available: "), drive);
        m_fullRefreshDue = true;
        return DriveOutcome::EndCycle;
    }
    if (!drive.Counter) {
        logLoss(QStringLiteral("Glintora lost connection to: "), drive);
        // Another computer's lost connection asks for a full refresh at most once per
        // UnboundRefreshMs.
        if (drive.Computer != m_ctx.LocalComputer && !remoteRefreshAllowed(drive.Computer))
            return DriveOutcome::Next;
        m_fullRefreshDue = true;
        return DriveOutcome::EndCycle;
    }

    // A drive that reads again ends its logged loss.
    m_losses.available(drive);
    const ByteCounts counts = readValues(index, drive);
    drive.AvgRead = faded(drive.AvgRead, drive.ReadValue, counts.readOverMs);
    drive.AvgWrite = faded(drive.AvgWrite, drive.WriteValue, counts.writtenOverMs);
    const size_t i = size_t(index);
    // The activity log and the history get a record only when a value changed.
    if (m_state.PrevRead[i] != drive.ReadValue || m_state.PrevWrite[i] != drive.WriteValue) {
        m_nothingChanged = false;
        m_state.PrevRead[i] = drive.ReadValue;
        m_state.PrevWrite[i] = drive.WriteValue;
        if (drive.Logging)
            m_outputs.log.LogData(index, drive.ReadValue, drive.WriteValue);
        m_state.history.record(index, drive.ReadValue, drive.WriteValue, counts.readOverMs,
                               counts.writtenOverMs);
    }
    m_outputs.driveInfo.keepDriveInfoCurrent();
    // A value that repeats is still activity: another computer's rate is held between its
    // answers, which come far less often than cycles run. Only the repainting is spared.
    const bool reading = drive.ReadValue > 0 && !counts.readStopped;
    const bool writing = drive.WriteValue > 0 && !counts.writtenStopped;
    m_anyActivity = m_anyActivity || reading || writing;
    m_anyLoggedActivity = m_anyLoggedActivity || (drive.Logging && (reading || writing));
    if (prefs.MergeIcons) {
        m_anyRead = m_anyRead || reading;
        m_anyWrite = m_anyWrite || writing;
    }
    // Once one drive changed, every later drive of this cycle is processed in full.
    if (!redraw && m_nothingChanged)
        return DriveOutcome::Next;

    if (!prefs.MergeIcons) {
        m_painter.PaintDriveLabel(drive, ScrollStepDue);
        m_painter.ReadLed(reading ? drive.ReadValue : 0);
        m_painter.WriteLed(writing ? drive.WriteValue : 0);
        m_painter.DrawShinning(carriesRemoteMarker(drive.Computer, m_ctx.LocalComputer));
    }
    if (prefs.ShowTrayIcons) {
        // Merged icons show only element 1; every other drive's element is taken out of the tray.
        if (prefs.MergeIcons)
            showTrayControl(index, index == 1);
        else
            handOver(index, m_state.TrayTips[i]);
    }
    if (prefs.OSD && !prefs.MergeIcons)
        m_outputs.display.DrawDriveOnOSD(index, m_osdIconSize);
    return DriveOutcome::Next;
}

ByteCounts SamplingCycle::readValues(int index, DriveRecord& drive)
{
    const ByteCounts counts = drive.Counter.sample();
    const double read = counts.read;
    const double write = counts.written;
    // These counts are already per-interval values and are taken as they come.
    if (drive.XPBased) {
        drive.ReadValue = read;
        drive.WriteValue = write;
        return counts;
    }
    // Running totals: the bytes moved since the last total that was not 0.
    const size_t i = size_t(index);
    // Last total 1000, now 1500: 500 bytes moved, and 1500 becomes the total compared next time.
    drive.ReadValue = read - m_state.PrevRawRead[i];
    drive.WriteValue = write - m_state.PrevRawWrite[i];
    // A total of 0 leaves the stored total unchanged.
    if (read != 0)
        m_state.PrevRawRead[i] = read;
    if (write != 0)
        m_state.PrevRawWrite[i] = write;
    return counts;
}

double SamplingCycle::faded(double average, double value, qint64 overMs) const
{
    // Every tick halves the average's past and counts the tick's value in by half. Ticks slept
    // through while the counters stood still each brought a 0; those the value was measured
    // over each brought the value.
    const double interval = monitorIntervalMs(m_ctx.prefs.RefreshSpeed);
    // Fade steps 3, overMs 200 and a 100 ms interval give 2 ticks: value 40 and average 80 yield
    // 40 × 3/4 + 80/8 = 40.
    const int ticks = qBound(1, int(std::lround(double(overMs) / interval)), m_fadeSteps);
    return value * (1 - std::ldexp(1.0, -ticks)) + std::ldexp(average, -m_fadeSteps);
}

int SamplingCycle::ticksSlept(qint64 nowMs) const
{
    const qint64 interval = monitorIntervalMs(m_ctx.prefs.RefreshSpeed);
    // A negative last time counts as no sample yet; a clock that has not moved counts no slept
    // ticks.
    if (m_lastSampledMs < 0 || nowMs <= m_lastSampledMs)
        return 0;
    // Past about a thousand halvings every average is 0 anyway.
    return int(qBound(qint64(0), (nowMs - m_lastSampledMs) / interval - 1, qint64(1100)));
}

bool SamplingCycle::mayRest() const
{
    const AppPreferences& prefs = m_ctx.prefs;
    // Every condition here needs a cycle on every tick, so any one of them refuses the rest.
    return !m_anyLoggedActivity && !prefs.Scroll && !(prefs.OSD && prefs.OSDSticky) &&
           !m_fullRefreshDue && !m_outputs.driveInfo.showsRates() && !m_state.history.followed();
}

bool SamplingCycle::carriesRemoteMarker(const QString& computer, const QString& localComputer)
{
    // The loopback address and this computer carry no remote marker.
    return computer != QLatin1String("\\\\127.0.0.1") && computer != localComputer;
}

void SamplingCycle::endCycle()
{
    const AppPreferences& prefs = m_ctx.prefs;
    try {
        if (prefs.OSD && prefs.OSDSticky)
            m_outputs.display.AttachToForegroundWindow();
        // Reflects only the drives this cycle sampled; a cycle ended early shows their activity up
        // to that point.
        if (prefs.FlashScrollLock)
            m_outputs.light.SetScrollLockLed(m_anyActivity);
        Q_EMIT m_events.applicationIconDue();
    } catch (const GlintoraError& e) {
        reportOnce(e.code(), e.description());
    }
    m_running = false;
}

void SamplingCycle::reportOnce(int code, const QString& description)
{
    // The report names no step: the cycle does not number its steps.
    const Failure failure{code, 0};
    // The step is always 0, so only a change of code shows a new report.
    if (failure.code == LastReportedFailure.code && failure.step == LastReportedFailure.step)
        return;
    LastReportedFailure = failure;
    m_ctx.report.show(failure.code, failure.step, description, FormNames::Main,
                      QStringLiteral("DoGlintora"));
}

void SamplingCycle::logLoss(const QString& what, const DriveRecord& drive)
{
    m_losses.lost(what, drive, m_ctx.platform.clock->monotonicMs());
}

void SamplingCycle::showTrayControl(int index, bool on)
{
    TrayIcon& icon = m_tray.stCtrl(index);
    // Changes the element only when its state differs.
    if (icon.inTray() != on)
        icon.setInTray(on);
}

void SamplingCycle::handOver(int index, const QString& tip)
{
    m_tray.setPicture(index, m_painter.picture());
    TrayIcon& icon = m_tray.stCtrl(index);
    // The tooltip is set only when it differs.
    if (icon.toolTip() != tip)
        icon.setToolTip(tip);
    if (!icon.inTray())
        icon.setInTray(true);
}

bool SamplingCycle::remoteRefreshAllowed(const QString& computer)
{
    const qint64 now = m_ctx.platform.clock->monotonicMs();
    const auto last = m_remoteRefreshMs.constFind(computer);
    // The first request for a computer is always allowed; later ones only once UnboundRefreshMs
    // has passed since the last allowed one.
    if (last != m_remoteRefreshMs.constEnd() && now - *last < RemoteTiming::UnboundRefreshMs)
        return false;
    m_remoteRefreshMs.insert(computer, now);
    return true;
}
