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
#include "indicators/OnScreenDisplay.h"
#include "indicators/TrayControls.h"
#include "leds/ColourValue.h"
#include "monitor/ActivityMonitor.h"
#include "platform/InstanceLock.h"
#include "platform/Platform.h"
#include "platform/RemoteVolumes.h"
#include "platform/SettingsStore.h"
#include "shell/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

MainController::MainController(AppContext& ctx, MainView& view, TrayControls& tray)
    : m_painter(ctx.prefs, ctx.report)
    , m_toggles(ctx)
    , m_scheme(ctx.prefs, m_painter, ctx.report)
    , m_options(ctx, m_toggles, m_painter, m_scheme)
    , m_fontChoice(ctx.prefs, m_painter)
    , m_ctx(ctx)
    , m_view(view)
    , m_tray(tray)
    , m_preferences(ctx)
    , m_driveLists(std::make_unique<DriveLists>(ctx))
    , m_hint(ctx.settings, view)
    , m_trayElements(ctx, tray)
    , m_trayMenus(ctx, view, m_trayElements, m_toggles, m_hint)
    , m_driveTips(ctx, tray, m_trayMenus)
    , m_dialogRefresher(ctx, view, *m_driveLists)
    , m_activityLog(ctx, *ctx.platform.appendFiles)
    , m_scrollLockLight(ctx, ctx.platform.desktop->keyboardLight(), *ctx.platform.screenSaver,
                        [this] { return m_monitor->state.inStandby; })
    , m_osd(std::make_unique<OnScreenDisplay>(ctx, m_painter))
    , m_monitor(
          std::make_unique<ActivityMonitor>(ctx, tmrMonitor,
                                            CycleOutputs{tray, m_painter, *m_osd, m_scrollLockLight,
                                                         m_activityLog, m_dialogRefresher}))
{
    const auto redraw = [this] { m_monitor->cycle.DoGlintora(true); };
    connect(&m_painter, &LedPainter::redrawDue, this, redraw);
    connect(&m_scheme, &ColourScheme::redrawDue, this, redraw);
    connect(&m_options, &OptionsRules::redrawDue, this, redraw);
    connect(&m_painter, &LedPainter::shapeChanged, m_osd.get(), &OnScreenDisplay::UnShape);
    connect(m_osd.get(), &OnScreenDisplay::mainDialogRequested, this,
            &MainController::ShowMainDialog);
    connect(&m_options, &OptionsRules::trayElementsChanged, this,
            &MainController::RefreshDrivesList);
    connect(&m_options, &OptionsRules::viewStyleDue, m_driveLists.get(), &DriveLists::SetViewStyle);
    connect(&m_options, &OptionsRules::monitorIntervalChanged, &tmrMonitor,
            qOverload<int>(&QTimer::setInterval));
    m_driveLists->setApplicationIcon(view.applicationIcon());
    connect(m_driveLists.get(), &DriveLists::stopMonitoringDue, this,
            &MainController::StopMonitoring);
    connect(m_driveLists.get(), &DriveLists::bindCountersDue, this,
            [this] { m_monitor->binding.BindCounters(); });
    connect(m_driveLists.get(), &DriveLists::driveInfoDue, this,
            [this] { m_dialogRefresher.scheduleRefresh(); });
    MonitorEvents& events = m_monitor->events;
    connect(&events, &MonitorEvents::applicationIconDue, this, &MainController::SetCtrlIcon);
    connect(&events, &MonitorEvents::mainDialogRequested, this, &MainController::ShowMainDialog);
    connect(&events, &MonitorEvents::fullRefreshDue, this, &MainController::DoFullRefresh);
    // The display itself follows the option page's rules, which also run a cycle at once.
    connect(&m_toggles, &OptionToggles::osdChanged, this, &MainController::SetCtrlIcon);
    connect(&m_toggles, &OptionToggles::osdStickyChanged, m_osd.get(),
            &OnScreenDisplay::stickySwitched);
    // The Options page's sliders reach a shown display at once, not at the next rebuild.
    connect(&m_options, &OptionsRules::displayZoomChanged, this, [this] {
        m_osd->ArrangeOSD();
        m_monitor->cycle.DoGlintora(true);
    });
    connect(&m_options, &OptionsRules::displayTransparencyChanged, this,
            [this] { m_osd->SetWindowAlpha(255 - m_ctx.prefs.OSDTransparency); });
    connect(&m_options, &OptionsRules::displayLayoutChanged, m_osd.get(),
            &OnScreenDisplay::UnShape);
    // Switching the display on or off, from the page or the tray menu, and every application
    // of the preferences come this way.
    connect(&m_options, &OptionsRules::displayShown, m_osd.get(), &OnScreenDisplay::ArrangeOSD);
    connect(&m_options, &OptionsRules::displayUnloaded, m_osd.get(), &OnScreenDisplay::unload);
    connect(&m_options, &OptionsRules::displayPositionReset, this,
            [this] { m_osd->placeAbove(m_view.dialogFrame()); });
    connect(&tmrMonitor, &QTimer::timeout, this, [this] { m_monitor->cycle.tmrMonitor_Timer(); });
    tmrMonitor.setInterval(100);
    tmrDelayLoadDrives.setInterval(5000);
    connect(&tmrDelayLoadDrives, &QTimer::timeout, this, &MainController::tmrDelayLoadDrives_Timer);
    // Any ending may come next, not only Exit: a lost terminal, the display gone, a crash, the
    // power. A change is in the file within a second; the beat writes nothing when nothing
    // changed.
    m_saveChangesBeat.setInterval(500);
    connect(&m_saveChangesBeat, &QTimer::timeout, this, &MainController::saveChangesOnBeat);
    // Why another computer stopped answering: the cycle only sees its drives go away.
    connect(ctx.platform.remoteVolumes.get(), &RemoteVolumes::failed, this,
            [this](const QString&, const QString& reason) {
                m_ctx.log.LogError(QStringLiteral("Glintora cannot reach ") + reason,
                                   ErrorLog::Error);
            });

    connect(&m_tray, &TrayControls::buttonDown, &m_trayMenus, &TrayMenus::stCtrl_ButtonDown);
    connect(&m_tray, &TrayControls::mouseUp, &m_trayMenus, &TrayMenus::stCtrl_MouseUp);
    connect(&m_tray, &TrayControls::doubleClick, &m_trayMenus, &TrayMenus::stCtrl_DoubleClick);
    connect(&m_tray, &TrayControls::appMouseUp, &m_trayMenus, &TrayMenus::stCtrlApp_MouseUp);
    connect(&m_tray, &TrayControls::appDoubleClick, &m_trayMenus,
            &TrayMenus::stCtrlApp_DoubleClick);
    connect(&m_trayMenus, &TrayMenus::showMainDialog, this, &MainController::ShowMainDialog);
    connect(&m_trayMenus, &TrayMenus::moveDisplay, m_osd.get(), &OnScreenDisplay::startMove);
    connect(&m_trayMenus, &TrayMenus::driveTipDue, this, [this] { m_driveTips.scheduleTip(); });
    connect(&m_trayMenus, &TrayMenus::driveTipCancelled, this, [this] { m_driveTips.cancelTip(); });
    connect(&m_toggles, &OptionToggles::trayIconsChanged, this, &MainController::RefreshDrivesList);
    m_ctx.busy.whenIdle = [this] { runDeferred(); };
}

MainController::~MainController()
{
    m_ctx.busy.whenIdle = nullptr;
    m_ctx.settings.setChangeHandler(nullptr);
}

ActivityHistory& MainController::history()
{
    return m_monitor->state.history;
}

const Clock& MainController::clock() const
{
    return *m_ctx.platform.clock;
}

bool MainController::cycleRunning() const
{
    return m_monitor->cycle.running();
}

MainController::LoadResult MainController::Form_Load(const CommandLine& commandLine)
{
    LoadResult result = LoadResult::Running;
    const BusyWork::Scope busy(m_ctx.busy);
    m_ctx.report.guard(FormNames::Main, QStringLiteral("Form_Load"), [&](int& step) {
        step = 10;
        m_monitor->setStandby(false);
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
            if (!tmrMonitor.isActive())
                m_monitor->cycle.answerShowDialogRequest();
        });
        step = 30;
        m_ctx.drives.makeEmpty();
        step = 50;
        m_ctx.log.setMode(commandLine.logMode);
        step = 70;
        m_tray.stCtrlApp().setIcon(m_view.applicationIcon());
        step = 80;
        m_hint.setTitle(tr("Glintora Tips"));
        m_hint.setAppName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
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
        m_preferences.LoadPreferences();
        // An exit inside a report of the load ends the start-up here.
        if (m_exitDue)
            return;
        m_options.ApplyPreferences();
        step = 160;
        {
            // Background pixels of the icons are cut out of the tray pictures.
            const Colour background = fromQColor(m_view.backgroundColour());
            m_painter.setBackground(background);
            m_tray.setMaskColour(toRgb(background));
        }
        step = 180;
        m_driveLists->ListDrives(true);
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
    m_driveLists->RefreshDrivesList();
}

void MainController::onPrepareForSleep(bool sleeping)
{
    if (sleeping) {
        m_ctx.log.LogError(QStringLiteral("System is entering standby mode"), ErrorLog::Message);
        m_monitor->setStandby(true);
    } else {
        m_ctx.log.LogError(QStringLiteral("System is resuming from standby mode"),
                           ErrorLog::Message);
        m_monitor->setStandby(false);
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
    m_preferences.saveChanges();
}

void MainController::DoFullRefresh()
{
    if (m_closed || m_exitDue)
        return;
    // Never inside a sampling cycle: it runs once that cycle has ended.
    if (cycleRunning()) {
        m_monitor->cycle.deferFullRefresh();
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
        m_preferences.SavePreferences();
        StopMonitoring();
        m_driveLists->ListDrives(false);
        QCoreApplication::processEvents();
        RefreshDrivesList();
    });
    m_refreshing = false;
}

void MainController::WaitForCycleEnd()
{
    tmrMonitor.stop();
    while (m_monitor->cycle.running())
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
    attempt([&] { m_monitor->binding.releaseCounters(); });
    attempt([&] { m_activityLog.closeFiles(); });
    attempt([&] { m_ctx.drives.makeEmpty(); });
    attempt([&] { m_osd->unload(); });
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
    if (m_setUp && m_preferences.followSessionAutostart())
        m_options.showSessionAutostart();
    // While the drive-letter font dialog is open, the focus goes to it.
    m_view.showAndFocus();
    m_tray.stCtrlApp().setInTray(false);
    m_dialogRefresher.scheduleRefresh();
}

void MainController::SetCtrlIcon()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("SetCtrlIcon"), [&](int& step) {
        step = 10;
        m_trayElements.SetCtrlIcon();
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
    tmrMonitor.stop();
    m_saveChangesBeat.stop();
    // The saves below announce themselves too; nothing may bring the dialog back now.
    m_ctx.settings.setChangeHandler(nullptr);
    // After a start-up cut short, memory holds less than the file: the file stays as it is.
    if (m_setUp)
        m_preferences.SavePreferences();
    StopMonitoring();
    // The activity log's lines still on their way reach the disk before the program ends.
    m_activityLog.flush();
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
        m_preferences.SavePreferences();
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
