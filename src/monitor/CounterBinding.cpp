// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/CounterBinding.h"

#include "base/GlintoraError.h"
#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "monitor/CycleDisplay.h"
#include "monitor/CycleDriveInfo.h"
#include "monitor/CyclePainter.h"
#include "monitor/CycleTray.h"
#include "monitor/DriveAvailability.h"
#include "monitor/MonitorEvents.h"
#include "monitor/MonitorState.h"
#include "monitor/MonitorTimer.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <optional>

namespace {
// The texts of the error log, the message boxes and the watched-drives list. Users and their
// support compare logs by these words, so they stay as they are whatever the counters are.
const QString SourcesReady =
    QStringLiteral("Glintora Instantiated 'WbemScripting.SWbemRefresher' successfully");
const QString ConnectFailed = QStringLiteral("Glintora was unable to connect to the WMI service");
const QString ConnectedHead = QStringLiteral("Glintora connected to the WMI service at ");
const QString ConnectedTail = QStringLiteral(" successfully");
const QString VolumeRateSystem = QStringLiteral("System is XP based");
const QString DiskTotalSystem = QStringLiteral("System is NT/2000 based");
const QString ListFailed = QStringLiteral("Glintora was unable to obtain the Performace object");
const QString Listed = QStringLiteral("Glintora obtained the Performace object successfully");
const QString ListSize = QStringLiteral("The Performace object returned %1 SWbemObjectEx's");
const QString NamelessEntry = QStringLiteral("Glintora detected a null SWbemObjectEx object");
const QString Watched = QStringLiteral("Glintora created a counter for: ");
const QString WatchFailed = QStringLiteral("Glintora was unable to create a counter for: ");
const QString TipHead = QStringLiteral("Logical Disk ");
const QString StatusLogging = QStringLiteral("Logging");
const QString StatusMonitoring = QStringLiteral("Monitoring");
const QString StatusUnavailable = QStringLiteral("Unavailable");
const QString Caption = QStringLiteral("Glintora");
const QString Crlf = QStringLiteral("\r\n");

// This gives the form "Error 5: text", shared by the log and the message box.
QString errorText(int code, const QString& text)
{
    return QStringLiteral("Error %1: %2").arg(code).arg(text);
}

// Drives of a computer that counts per volume get rates; the others running disk totals.
CounterKind counterKindOf(const DriveRecord& drive)
{
    return drive.XPBased ? CounterKind::VolumeRate : CounterKind::DiskTotal;
}
} // namespace

CounterBinding::CounterBinding(AppContext& ctx, MonitorState& state,
                               DriveAvailability& availability, MonitorTimer& tmrMonitor,
                               MonitorEvents& events, CycleOutputs outputs)
    : m_ctx(ctx)
    , m_state(state)
    , m_availability(availability)
    , m_tmrMonitor(tmrMonitor)
    , m_events(events)
    , m_outputs(outputs)
    , m_tray(outputs.tray)
{
}

void CounterBinding::BindCounters()
{
    // The timer stays stopped while state is rebuilt; an empty table returns below with it still
    // stopped.
    m_tmrMonitor.stop();
    // The count is capped at the table's size, so a stale DriveCount cannot index past the table.
    const int count = qMin(int(m_ctx.drives.DriveCount), m_ctx.drives.size());
    // The history is rebuilt even with no drives, so an empty table drops every track and bumps
    // the generation.
    m_state.history.rebuild(m_ctx.drives, qMax(count, 0), m_ctx.LocalComputer,
                            m_ctx.platform.clock->monotonicMs());
    if (count <= 0)
        return;
    m_state.reset(count);
    m_availability.rescan();

    // Sources are opened as the drives of their computers come up; none is left from before.
    m_state.counterSources.clear();
    m_ctx.log.LogError(SourcesReady, ErrorLog::Message);

    bool bindingEnded = false;
    // Binding ends at the first StopBinding, so later drives are left without counters.
    for (int i = 1; i <= count && !bindingEnded; ++i) {
        try {
            // A GlintoraError from a step that is not tested leaves this drive as far as it got,
            // and the loop goes on to the next.
            bindingEnded = bindDrive(i, m_ctx.drives[i]) == DriveOutcome::StopBinding;
        } catch (const GlintoraError&) {
            // A failure that binding does not test leaves this drive as far as it got.
        }
    }

    // The application icon is only signalled when no drive stopped binding. LEDs, tray, OSD and
    // timer below follow either way.
    if (!bindingEnded)
        Q_EMIT m_events.applicationIconDue();
    m_outputs.painter.DrawLeds();
    if (m_ctx.prefs.ShowTrayIcons)
        createTrayControl(m_tray.count());
    if (m_ctx.prefs.OSD)
        m_outputs.display.ArrangeOSD();
    m_tmrMonitor.setInterval(monitorIntervalMs(m_ctx.prefs.RefreshSpeed));
    m_tmrMonitor.start();
}

CounterBinding::DriveOutcome CounterBinding::bindDrive(int index, DriveRecord& drive)
{
    const QString where = drive.Computer + QLatin1Char('\\') + drive.DriveText;
    // The tip is set before the availability test, so an unavailable drive's tray icon is still
    // named.
    m_state.TrayTips[size_t(index)] = TipHead + where;

    // The watched list row is looked up by computer and drive text joined with no separator.
    drive.ListRow = m_outputs.driveInfo.findWatchedRow(drive.Computer + drive.DriveText);
    m_outputs.driveInfo.setWatchedStatus(drive.ListRow,
                                         drive.Logging ? StatusLogging : StatusMonitoring);
    // An unavailable drive gets its tray control and status, but no counter, and binding goes on.
    if (!m_availability.DriveAvailable(drive.Computer, drive)) {
        if (m_ctx.prefs.ShowTrayIcons)
            createTrayControl(index);
        m_outputs.driveInfo.setWatchedStatus(drive.ListRow, StatusUnavailable);
        return DriveOutcome::Next;
    }

    CounterSource* source = nullptr;
    try {
        // A computer whose source cannot be opened stops binding for every drive after it.
        source = &sourceOf(drive.Computer);
    } catch (const GlintoraError& e) {
        reportCritical(ConnectFailed, e.code(), e.description());
        return DriveOutcome::StopBinding;
    }
    m_ctx.log.LogError(ConnectedHead + drive.Computer + ConnectedTail, ErrorLog::Message);

    const CounterKind kind = counterKindOf(drive);
    QStringList names;
    std::optional<GlintoraError> listFailure;
    // A failure is held until the computer kind is logged, so the log shows the kind before the
    // failure.
    try {
        names = source->names(kind);
    } catch (const GlintoraError& e) {
        listFailure = e;
    }
    m_ctx.log.LogError(kind == CounterKind::VolumeRate ? VolumeRateSystem : DiskTotalSystem,
                       ErrorLog::Message);
    if (listFailure) {
        reportCritical(ListFailed, listFailure->code(), listFailure->description());
        return DriveOutcome::StopBinding;
    }
    m_ctx.log.LogError(Listed, ErrorLog::Message);
    // An empty list is logged as an error but does not stop binding; the drive just gets no
    // counter.
    m_ctx.log.LogError(ListSize.arg(names.size()),
                       names.isEmpty() ? ErrorLog::Error : ErrorLog::Message);

    // The first name containing the letter and a colon, in any case, is taken, and the loop breaks
    // after it.
    const QString wanted = drive.Letter + QLatin1Char(':');
    for (const QString& name : std::as_const(names)) {
        if (name.isEmpty()) {
            m_ctx.log.LogError(NamelessEntry, ErrorLog::Error);
            continue;
        }
        if (!name.contains(wanted, Qt::CaseInsensitive))
            continue;
        try {
            // If watch() throws, the failure is reported and Counter is left as it was; the lines
            // after the try still run.
            drive.Counter = {source, source->watch(name, kind)};
            m_ctx.log.LogError(Watched + where, ErrorLog::Message);
        } catch (const GlintoraError& e) {
            reportCritical(WatchFailed + where, e.code(), e.description());
        }
        // Both are set after any matching name, even when watch() failed.
        m_state.PrevRead[size_t(index)] = -2;
        m_state.PrevWrite[size_t(index)] = -2;
        if (m_ctx.prefs.ShowTrayIcons)
            createTrayControl(index);
        break;
    }
    return DriveOutcome::Next;
}

CounterSource& CounterBinding::sourceOf(const QString& computer)
{
    // Drives of one computer share its source, found by an exact name match.
    for (ComputerCounters& counters : m_state.counterSources) {
        if (counters.computer == computer)
            return *counters.source;
    }
    // Only a name equal to LocalComputer uses the local counters; every other name opens a remote
    // source.
    DiskCounters& counters = computer == m_ctx.LocalComputer ? *m_ctx.platform.localCounters
                                                             : *m_ctx.platform.remoteCounters;
    m_state.counterSources.push_back({computer, counters.open(computer)});
    return *m_state.counterSources.back().source;
}

void CounterBinding::createTrayControl(int index)
{
    try {
        m_tray.create(index);
    } catch (const GlintoraError&) {
        // Binding goes on without this element, as with every step it does not test.
    }
}

void CounterBinding::reportCritical(const QString& what, int code, const QString& text)
{
    // The log gets one line break before the error, and the box two, for a blank line.
    m_ctx.log.LogError(what + Crlf + errorText(code, text), ErrorLog::Error);
    m_ctx.platform.messageBox->show(what + Crlf + Crlf + errorText(code, text), Caption,
                                    MessageBox::Icon::Critical);
}

void CounterBinding::releaseCounters()
{
    // Every drive's counter is dropped before the sources they point into are cleared.
    for (int i = 1; i <= m_ctx.drives.size(); ++i)
        m_ctx.drives[i].Counter = {};
    m_state.counterSources.clear();
}
