#include "monitor/CounterBinding.h"

#include "base/GlintoraError.h"
#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "indicators/TrayControls.h"
#include "monitor/DriveAvailability.h"
#include "monitor/MonitorSeams.h"
#include "monitor/MonitorState.h"
#include "platform/PerfNames.h"
#include "platform/Platform.h"

#include <QTimer>

#include <optional>

namespace {
const QString Crlf = QStringLiteral("\r\n");

QString errorText(int code, const QString& text)
{
    return QStringLiteral("Error %1: %2").arg(code).arg(text);
}
} // namespace

CounterBinding::CounterBinding(AppContext& ctx, MonitorState& state,
                               DriveAvailability& availability, TrayControls& tray,
                               QTimer& tmrMonitor, MonitorSeams& seams)
    : m_ctx(ctx)
    , m_state(state)
    , m_availability(availability)
    , m_tray(tray)
    , m_tmrMonitor(tmrMonitor)
    , m_seams(seams)
{
}

void CounterBinding::BindCounters()
{
    m_tmrMonitor.stop();
    const int count = qMin(int(m_ctx.drives.DriveCount), m_ctx.drives.size());
    if (count <= 0)
        return;
    m_state.reset(count);
    m_availability.rescan();

    m_state.Refresher.reset();
    try {
        m_state.Refresher = m_ctx.platform.perfData->CreateRefresher();
        m_ctx.log.LogError(
            QStringLiteral("Glintora Instantiated 'WbemScripting.SWbemRefresher' successfully"),
            ErrorLog::Message);
    } catch (const GlintoraError& e) {
        m_ctx.log.LogError(
            QStringLiteral("Glintora was unable to Instantiate 'WbemScripting.SWbemRefresher'") +
                Crlf + errorText(e.code(), e.description()),
            ErrorLog::Error);
    }

    bool bindingEnded = false;
    for (int i = 1; i <= count && !bindingEnded; ++i) {
        try {
            bindingEnded = bindDrive(i, m_ctx.drives[i]) == DriveOutcome::StopBinding;
        } catch (const GlintoraError&) {
            // A failure that binding does not test leaves this drive as far as it got.
        }
    }

    if (!bindingEnded)
        m_seams.SetCtrlIcon();
    m_seams.DrawLeds();
    if (m_ctx.prefs.ShowTrayIcons)
        createTrayControl(m_tray.count());
    if (m_ctx.prefs.OSD)
        m_seams.ArrangeOSD();
    // A tick of 0 ms would spin; the options never give less than 5 or more than 200.
    m_tmrMonitor.setInterval(qBound(5, int(m_ctx.prefs.RefreshSpeed), 200));
    m_tmrMonitor.start();
}

CounterBinding::DriveOutcome CounterBinding::bindDrive(int index, DriveRecord& drive)
{
    const QString where = drive.Computer + QLatin1Char('\\') + drive.DriveText;
    m_state.TrayTips[size_t(index)] = QStringLiteral("Logical Disk ") + where;

    drive.ListRow = m_seams.findWatchedRow(drive.Computer + drive.DriveText);
    m_seams.setWatchedStatus(drive.ListRow, drive.Logging ? QStringLiteral("Logging")
                                                          : QStringLiteral("Monitoring"));
    if (!m_availability.DriveAvailable(drive.Computer, drive)) {
        if (m_ctx.prefs.ShowTrayIcons)
            createTrayControl(index);
        m_seams.setWatchedStatus(drive.ListRow, QStringLiteral("Unavailable"));
        return DriveOutcome::Next;
    }

    std::unique_ptr<PerfService> service;
    try {
        service = m_ctx.platform.perfData->GetObject(Perf::moniker(drive.Computer));
    } catch (const GlintoraError& e) {
        reportCritical(QStringLiteral("Glintora was unable to connect to the WMI service"),
                       e.code(), e.description());
        return DriveOutcome::StopBinding;
    }
    m_ctx.log.LogError(QStringLiteral("Glintora connected to the WMI service at ") +
                           drive.Computer + QStringLiteral(" successfully"),
                       ErrorLog::Message);

    PerfObjectSet set;
    std::optional<GlintoraError> queryFailure;
    try {
        set = service->ExecQuery(
            QStringLiteral("SELECT * FROM ") +
                (drive.XPBased ? Perf::FormattedLogicalDisk : Perf::RawPhysicalDisk),
            PerfData::ReturnImmediately);
    } catch (const GlintoraError& e) {
        queryFailure = e;
    }
    m_ctx.log.LogError(drive.XPBased ? QStringLiteral("System is XP based")
                                     : QStringLiteral("System is NT/2000 based"),
                       ErrorLog::Message);
    if (queryFailure) {
        reportCritical(QStringLiteral("Glintora was unable to obtain the Performace object"),
                       queryFailure->code(), queryFailure->description());
        return DriveOutcome::StopBinding;
    }
    m_ctx.log.LogError(QStringLiteral("Glintora obtained the Performace object successfully"),
                       ErrorLog::Message);
    m_ctx.log.LogError(
        QStringLiteral("The Performace object returned %1 SWbemObjectEx's").arg(set.size()),
        set.empty() ? ErrorLog::Error : ErrorLog::Message);

    const QString wanted = drive.Letter + QLatin1Char(':');
    for (const auto& object : set) {
        if (!object) {
            m_ctx.log.LogError(QStringLiteral("Glintora detected a null SWbemObjectEx object"),
                               ErrorLog::Error);
            continue;
        }
        if (!object->property(Perf::Name).toString().contains(wanted, Qt::CaseInsensitive))
            continue;
        try {
            if (!m_state.Refresher)
                throw GlintoraError(GlintoraError::ObjectNotSet, GlintoraError::standardDescription(
                                                                     GlintoraError::ObjectNotSet));
            drive.Counter = &m_state.Refresher->AddObjectByPath(
                *service, object->property(Perf::Path).toString());
            m_ctx.log.LogError(QStringLiteral("Glintora created a counter for: ") + where,
                               ErrorLog::Message);
        } catch (const GlintoraError& e) {
            reportCritical(QStringLiteral("Glintora was unable to create a counter for: ") + where,
                           e.code(), e.description());
        }
        m_state.PrevRead[size_t(index)] = -2;
        m_state.PrevWrite[size_t(index)] = -2;
        if (m_ctx.prefs.ShowTrayIcons)
            createTrayControl(index);
        break;
    }
    return DriveOutcome::Next;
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
    m_ctx.log.LogError(what + Crlf + errorText(code, text), ErrorLog::Error);
    m_ctx.platform.messageBox->show(what + Crlf + Crlf + errorText(code, text),
                                    QStringLiteral("Glintora"), MessageBox::Icon::Critical);
}

void CounterBinding::releaseCounters()
{
    for (int i = 1; i <= m_ctx.drives.size(); ++i)
        m_ctx.drives[i].Counter = nullptr;
    m_state.Refresher.reset();
}
