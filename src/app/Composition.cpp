// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Composition.h"

#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "core/MainView.h"
#include "indicators/TrayControls.h"
#include "platform/Platform.h"
#include "platform/RemoteVolumes.h"

// Each part receives references to parts built before it in this list, and members are built in
// the order the header declares them, so that order must match this one. The Scroll Lock light's
// callback reads the monitor, which comes later, so the light may call it only after construction
// has ended.
Composition::Composition(AppContext& ctx, MainView& view, TrayControls& tray)
    : tmrMonitor(*ctx.platform.clock)
    , painter(ctx.prefs, ctx.report)
    , toggles(ctx)
    , scheme(ctx.prefs, painter, ctx.report)
    , options(ctx, toggles, painter, scheme)
    , fontChoice(ctx.prefs, painter)
    , preferences(ctx)
    , driveLists(ctx)
    , hint(ctx.settings, view)
    , trayElements(ctx, tray)
    , trayMenus(ctx, view, trayElements, toggles, hint)
    , driveTips(ctx, tray, trayMenus)
    , dialogRefresher(ctx, view, driveLists)
    , activityLog(ctx, *ctx.platform.appendFiles)
    , scrollLockLight(ctx, ctx.platform.desktop->keyboardLight(), *ctx.platform.screenSaver,
                      [this] { return monitor.state.inStandby; })
    , osd(ctx, painter)
    , monitor(ctx, tmrMonitor,
              CycleOutputs{tray, painter, osd, scrollLockLight, activityLog, dialogRefresher})
    , controller(ctx, view, tray,
                 MainController::Parts{preferences, options, painter, driveLists, hint,
                                       trayElements, dialogRefresher, activityLog, osd, monitor,
                                       tmrMonitor})
    , m_ctx(ctx)
{
    // The wiring runs in the body rather than in the list, because each connect needs both of its
    // objects already built.
    driveLists.setApplicationIcon(view.applicationIcon());
    wireOptions();
    wireTray(tray);
    wireMonitor();
    // The display takes its place above the dialog when its position is reset.
    connect(&options, &OptionsRules::displayPositionReset, this,
            [this, &view] { osd.placeAbove(view.dialogFrame()); });
}

Composition::~Composition() = default;

FormLogic Composition::formLogic()
{
    // The windows get the controller, the lists, the option rules, the colour scheme, the font
    // choice, the tray menus, the monitor's history and the platform clock, all taken from this
    // object.
    return FormLogic{controller,
                     driveLists,
                     options,
                     scheme,
                     fontChoice,
                     trayMenus,
                     monitor.state.history,
                     *m_ctx.platform.clock};
}

void Composition::wireOptions()
{
    // Painter, scheme and option changes share one redraw: each runs a cycle at once instead of
    // waiting for the next tick of the timer.
    const auto redraw = [this] { monitor.cycle.DoGlintora(true); };
    connect(&painter, &LedPainter::redrawDue, this, redraw);
    connect(&scheme, &ColourScheme::redrawDue, this, redraw);
    connect(&options, &OptionsRules::redrawDue, this, redraw);
    // A changed LED shape drops the display's current shape, so that the next arrangement builds a
    // new one.
    connect(&painter, &LedPainter::shapeChanged, &osd, &OnScreenDisplay::UnShape);
    connect(&options, &OptionsRules::trayElementsChanged, &controller,
            &MainController::RefreshDrivesList);
    connect(&options, &OptionsRules::viewStyleDue, &driveLists, &DriveLists::SetViewStyle);
    // The option page's interval reaches the timer directly and replaces the starting 100 ms.
    connect(&options, &OptionsRules::monitorIntervalChanged, &tmrMonitor,
            &MonitorTimer::setInterval);
    // The display itself follows the option page's rules, which also run a cycle at once.
    connect(&toggles, &OptionToggles::osdChanged, &controller, &MainController::SetCtrlIcon);
    connect(&toggles, &OptionToggles::osdStickyChanged, &osd, &OnScreenDisplay::stickySwitched);
    connect(&toggles, &OptionToggles::trayIconsChanged, &controller,
            &MainController::RefreshDrivesList);
    // The Options page's sliders reach a shown display at once, not at the next rebuild.
    connect(&options, &OptionsRules::displayZoomChanged, this, [this] {
        // The display is arranged first so that the cycle which follows paints onto its new size.
        osd.ArrangeOSD();
        monitor.cycle.DoGlintora(true);
    });
    connect(&options, &OptionsRules::displayTransparencyChanged, this,
            [this] { osd.SetWindowAlpha(255 - m_ctx.prefs.OSDTransparency); });
    connect(&options, &OptionsRules::displayLayoutChanged, &osd, &OnScreenDisplay::UnShape);
    // Switching the display on or off, from the page or the tray menu, and every application
    // of the preferences come this way.
    connect(&options, &OptionsRules::displayShown, &osd, &OnScreenDisplay::ArrangeOSD);
    connect(&options, &OptionsRules::displayUnloaded, &osd, &OnScreenDisplay::unload);
}

void Composition::wireTray(TrayControls& tray)
{
    // Mouse events on drive icons and on the application's own icon reach the tray menus over
    // separate signals.
    connect(&tray, &TrayControls::buttonDown, &trayMenus, &TrayMenus::stCtrl_ButtonDown);
    connect(&tray, &TrayControls::mouseUp, &trayMenus, &TrayMenus::stCtrl_MouseUp);
    connect(&tray, &TrayControls::doubleClick, &trayMenus, &TrayMenus::stCtrl_DoubleClick);
    connect(&tray, &TrayControls::appMouseUp, &trayMenus, &TrayMenus::stCtrlApp_MouseUp);
    connect(&tray, &TrayControls::appDoubleClick, &trayMenus, &TrayMenus::stCtrlApp_DoubleClick);
    connect(&trayMenus, &TrayMenus::showMainDialog, &controller, &MainController::ShowMainDialog);
    connect(&trayMenus, &TrayMenus::moveDisplay, &osd, &OnScreenDisplay::startMove);
    // Drive tips are scheduled and cancelled only on the tray menus' request.
    connect(&trayMenus, &TrayMenus::driveTipDue, this, [this] { driveTips.scheduleTip(); });
    connect(&trayMenus, &TrayMenus::driveTipCancelled, this, [this] { driveTips.cancelTip(); });
}

void Composition::wireMonitor()
{
    connect(&osd, &OnScreenDisplay::mainDialogRequested, &controller,
            &MainController::ShowMainDialog);
    connect(&driveLists, &DriveLists::stopMonitoringDue, &controller,
            &MainController::StopMonitoring);
    // Binding the counters again after the drive lists change lets the cycle read the drives now
    // watched.
    connect(&driveLists, &DriveLists::bindCountersDue, this,
            [this] { monitor.binding.BindCounters(); });
    connect(&driveLists, &DriveLists::driveInfoDue, this,
            [this] { dialogRefresher.scheduleRefresh(); });
    MonitorEvents& events = monitor.events;
    connect(&events, &MonitorEvents::applicationIconDue, &controller, &MainController::SetCtrlIcon);
    connect(&events, &MonitorEvents::mainDialogRequested, &controller,
            &MainController::ShowMainDialog);
    connect(&events, &MonitorEvents::fullRefreshDue, &controller, &MainController::DoFullRefresh);
    // The cycle runs before mayRest is asked, so the timer learns whether it may rest from the
    // tick that just ended.
    connect(&tmrMonitor, &MonitorTimer::timeout, this, [this] {
        monitor.cycle.tmrMonitor_Timer();
        tmrMonitor.mayRest(monitor.cycle.mayRest());
    });
    // This is the starting interval, in effect until the options send one of their own.
    tmrMonitor.setInterval(100);
    // Why another computer stopped answering: the cycle only sees its drives go away.
    connect(m_ctx.platform.remoteVolumes.get(), &RemoteVolumes::failed, this,
            [this](const QString&, const QString& reason) {
                // The other computer's reason for failing goes into the log, whose entry begins
                // with the program's name.
                m_ctx.log.LogError(QStringLiteral("Glintora cannot reach ") + reason,
                                   ErrorLog::Error);
            });
}
