// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainController.h"

#include "base/GlintoraError.h"
#include "core/AppContext.h"
#include "core/AppPaths.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "core/MainView.h"
#include "core/PreferencesStore.h"
#include "core/SystemHelpers.h"
#include "drives/DriveLists.h"
#include "indicators/DialogRefresher.h"
#include "indicators/HintTips.h"
#include "indicators/OnScreenDisplay.h"
#include "indicators/TrayControls.h"
#include "indicators/TrayElements.h"
#include "leds/ColourValue.h"
#include "leds/LedPainter.h"
#include "monitor/ActivityLogFiles.h"
#include "monitor/ActivityMonitor.h"
#include "platform/InstanceLock.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "prefs/OptionsRules.h"
#include "shell/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

MainController::MainController(AppContext& ctx, MainView& view, TrayControls& tray,
                               const Parts& parts)
    : m_ctx(ctx)
    , m_view(view)
    , m_tray(tray)
    , m_parts(parts)
{
    tmrDelayLoadDrives.setInterval(5000);
    connect(&tmrDelayLoadDrives, &QTimer::timeout, this, &MainController::tmrDelayLoadDrives_Timer);
    // Any ending may come next, not only Exit: a lost terminal, the display gone, a crash, the
    // power. A change is in the file within a second; the beat writes nothing when nothing
    // changed.
    m_saveChangesBeat.setInterval(500);
    connect(&m_saveChangesBeat, &QTimer::timeout, this, &MainController::saveChangesOnBeat);
    connect(&m_ctx.busy, &BusyWork::idle, this, &MainController::runDeferred);
}

MainController::~MainController()
{
    m_ctx.settings.setChangeHandler(nullptr);
}

bool MainController::cycleRunning() const
{
    return m_parts.monitor.cycle.running();
}

MainController::LoadResult MainController::Form_Load(const CommandLine& commandLine)
{
    LoadResult result = LoadResult::Running;
    const BusyWork::Scope busy(m_ctx.busy);
    m_ctx.report.guard(FormNames::Main, QStringLiteral("Form_Load"), [&](int& step) {
        step = 10;
        m_parts.monitor.setStandby(false);
        step = 20;
        InstanceLock& lock = *m_ctx.platform.instanceLock;
        switch (lock.acquire()) {
        case InstanceLock::Outcome::Taken:
            break;
        case InstanceLock::Outcome::HeldElsewhere:
            // The running instance shows its dialog when it sees the request on its next tick.
            m_ctx.settings.setValue(QStringLiteral("Preferences"), QStringLiteral("SafeSL"),
                                    QStringLiteral("1"));
            m_ctx.settings.sync();
            result = LoadResult::SecondInstance;
            return;
        case InstanceLock::Outcome::Failed:
            // Not taken for another instance: without the lock two could run over one file.
            result = LoadResult::LockFailed;
            throw GlintoraError(GlintoraError::PathFileAccessError, lock.failure());
        }
        // Without a watched drive no tick runs to see another start's request: the file's
        // change notice answers it then.
        m_ctx.settings.setChangeHandler([this] {
            if (!m_parts.tmrMonitor.isActive())
                m_parts.monitor.cycle.answerShowDialogRequest();
        });
        step = 30;
        m_ctx.drives.makeEmpty();
        step = 50;
        m_ctx.log.setMode(commandLine.logMode);
        step = 70;
        m_tray.stCtrlApp().setIcon(m_view.applicationIcon());
        step = 80;
        m_parts.hint.setTitle(tr("Glintora Tips"));
        m_parts.hint.setAppName(
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        step = 90;
        m_ctx.ExePath = QCoreApplication::applicationFilePath();
        step = 100;
        CreateLogFolder();
        step = 110;
        m_view.setCaption(QStringLiteral("Glintora ") +
                          SystemHelpers::GetFileVersion(m_ctx.ExePath, false));
        step = 120;
        m_view.placeOnScreen();
        step = 140;
        m_parts.preferences.LoadPreferences();
        // An exit inside a report of the load ends the start-up here.
        if (m_exitDue)
            return;
        m_parts.options.ApplyPreferences();
        step = 160;
        {
            // Background pixels of the icons are cut out of the tray pictures.
            const Colour background = fromQColor(m_view.backgroundColour());
            m_parts.painter.setBackground(background);
            m_parts.painter.setPanel(fromQColor(m_view.panelColour()));
            m_tray.setMaskColour(toRgb(background));
        }
        step = 180;
        m_parts.driveLists.ListDrives(true);
        if (m_exitDue)
            return;
        SetCtrlIcon();
        step = 190;
        connect(m_ctx.platform.power.get(), &PowerEvents::prepareForSleep, this,
                &MainController::onPrepareForSleep);
        connect(m_ctx.platform.deviceChanges.get(), &DeviceChanges::changed, this,
                &MainController::onDeviceChange);
    });
    // A start-up that an exit cut short has not loaded everything: nothing of it is saved.
    m_setUp = result == LoadResult::Running && !m_exitDue;
    if (m_setUp)
        m_saveChangesBeat.start();
    if (m_exitDue)
        result = LoadResult::Ended;
    return result;
}

void MainController::CreateLogFolder()
{
    QDir().mkpath(m_ctx.appFolder + QStringLiteral("/log"));
}

void MainController::RefreshDrivesList()
{
    if (m_closed)
        return;
    // Inside a cycle (an option changed behind its report) the rebuild would wait for that
    // very cycle: it runs once the cycle has ended.
    if (cycleRunning()) {
        m_rebuildDue = true;
        return;
    }
    m_parts.driveLists.RefreshDrivesList();
}

void MainController::onPrepareForSleep(bool sleeping)
{
    if (sleeping) {
        m_ctx.log.LogError(QStringLiteral("System is entering standby mode"), ErrorLog::Message);
        m_parts.monitor.setStandby(true);
    } else {
        m_ctx.log.LogError(QStringLiteral("System is resuming from standby mode"),
                           ErrorLog::Message);
        m_parts.monitor.setStandby(false);
    }
}

void MainController::onDeviceChange()
{
    // A burst of mount changes gives one refresh, five seconds after the last of them.
    tmrDelayLoadDrives.stop();
    tmrDelayLoadDrives.start();
}

void MainController::tmrDelayLoadDrives_Timer()
{
    tmrDelayLoadDrives.stop();
    DoFullRefresh();
}

void MainController::saveChangesOnBeat()
{
    // A refresh or a cycle under way may hold an emptied drive table: the next beat saves.
    if (m_closed || m_ctx.busy.busy())
        return;
    m_parts.preferences.saveChanges();
}

void MainController::DoFullRefresh()
{
    if (m_closed || m_exitDue)
        return;
    // Never inside a sampling cycle: it runs once that cycle has ended.
    if (cycleRunning()) {
        m_parts.monitor.cycle.deferFullRefresh();
        return;
    }
    // Nor inside another refresh, whose save would then see the emptied table.
    if (m_refreshing) {
        m_refreshDue = true;
        return;
    }
    const BusyWork::Scope busy(m_ctx.busy);
    m_refreshing = true;
    m_ctx.report.guard(FormNames::Main, QStringLiteral("DoFullRefresh"), [&](int&) {
        m_parts.preferences.SavePreferences();
        StopMonitoring();
        m_parts.driveLists.ListDrives(false);
        QCoreApplication::processEvents();
        RefreshDrivesList();
    });
    m_refreshing = false;
}

void MainController::WaitForCycleEnd()
{
    m_parts.tmrMonitor.stop();
    while (m_parts.monitor.cycle.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void MainController::StopMonitoring()
{
    // Each step runs even when an earlier one failed.
    auto attempt = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    attempt([&] { WaitForCycleEnd(); });
    attempt([&] { m_parts.monitor.binding.releaseCounters(); });
    attempt([&] { m_parts.activityLog.closeFiles(); });
    attempt([&] { m_ctx.drives.makeEmpty(); });
    attempt([&] { m_parts.osd.unload(); });
    for (int i = m_tray.count() - 1; i >= 0; --i) {
        attempt([&] {
            m_tray.stCtrl(i).setInTray(false);
            if (i > 0)
                m_tray.destroy(i);
        });
    }
}

void MainController::ShowMainDialog()
{
    // The desktop's autostart switch may have been used since the dialog was last up.
    if (m_setUp && m_parts.preferences.followSessionAutostart())
        m_parts.options.showSessionAutostart();
    // While the drive-letter font dialog is open, the focus goes to it.
    m_view.showAndFocus();
    m_tray.stCtrlApp().setInTray(false);
    m_parts.dialogRefresher.scheduleRefresh();
}

void MainController::SetCtrlIcon()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("SetCtrlIcon"), [&](int& step) {
        step = 10;
        m_parts.trayElements.SetCtrlIcon();
    });
}

void MainController::mnuContextOpenGlintora_Click()
{
    ShowMainDialog();
}

void MainController::mnuContextExit_Click()
{
    exit();
}

void MainController::showHelp()
{
    const QString index = AppPaths::helpIndex(
        AppPaths::helpFolder(QCoreApplication::applicationDirPath()), QLocale());
    // A missing page would leave the browser with an error of its own, or nothing at all.
    if (!QFileInfo::exists(index)) {
        m_ctx.platform.messageBox->show(
            tr("The help pages are not installed: %1 is missing.").arg(index),
            QStringLiteral("Glintora"), MessageBox::Icon::Warning);
        return;
    }
    m_ctx.platform.fileBrowser->open(index);
}

void MainController::Form_QueryUnload()
{
    m_parts.tmrMonitor.stop();
    m_saveChangesBeat.stop();
    // The saves below announce themselves too; nothing may bring the dialog back now.
    m_ctx.settings.setChangeHandler(nullptr);
    // After a start-up cut short, memory holds less than the file: the file stays as it is.
    if (m_setUp)
        m_parts.preferences.SavePreferences();
    StopMonitoring();
    // The activity log's lines still on their way reach the disk before the program ends.
    m_parts.activityLog.flush();
    m_ctx.log.close();
    disconnect(m_ctx.platform.power.get(), nullptr, this, nullptr);
}

void MainController::exit()
{
    if (m_closed)
        return;
    // A report or question that is up goes away with the program.
    m_ctx.platform.messageBox->dismissAll();
    if (m_ctx.busy.busy()) {
        m_exitDue = true;
        return;
    }
    close();
}

void MainController::close()
{
    m_closed = true;
    Form_QueryUnload();
    Q_EMIT finished();
}

void MainController::commitData()
{
    if (m_closed)
        return;
    if (m_ctx.busy.busy()) {
        m_saveDue = true;
        return;
    }
    if (m_setUp)
        m_parts.preferences.SavePreferences();
}

void MainController::runDeferred()
{
    // It runs as the last piece of work ends, where nothing may be thrown.
    try {
        if (m_closed)
            return;
        if (std::exchange(m_exitDue, false)) {
            close();
            return;
        }
        if (std::exchange(m_refreshDue, false)) {
            // The refresh rebuilds the table and saves first.
            m_rebuildDue = m_saveDue = false;
            DoFullRefresh();
            return;
        }
        if (std::exchange(m_rebuildDue, false))
            RefreshDrivesList();
        if (std::exchange(m_saveDue, false))
            commitData();
    } catch (const std::exception&) {
    }
}
