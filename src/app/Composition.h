// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PreferencesStore.h"
#include "drives/DriveLists.h"
#include "indicators/DialogRefresher.h"
#include "indicators/DriveTips.h"
#include "indicators/HintTips.h"
#include "indicators/OnScreenDisplay.h"
#include "indicators/ScrollLockLight.h"
#include "indicators/TrayElements.h"
#include "indicators/TrayMenus.h"
#include "leds/ColourScheme.h"
#include "leds/LedPainter.h"
#include "monitor/ActivityLogFiles.h"
#include "monitor/ActivityMonitor.h"
#include "monitor/MonitorTimer.h"
#include "prefs/FontChoice.h"
#include "prefs/OptionToggles.h"
#include "prefs/OptionsRules.h"
#include "shell/MainController.h"
#include "ui/FormLogic.h"

#include <QObject>
#include <QTimer>

class MainView;
class TrayControls;
struct AppContext;

// The program's parts, each built after what it needs and wired to the others here. The
// controller comes last: it runs the start-up, refresh and shutdown over all of them.
class Composition : public QObject {
    Q_OBJECT
public:
    Composition(AppContext& ctx, MainView& view, TrayControls& tray);
    ~Composition() override;

    // What the main form's pages and buttons act on.
    FormLogic formLogic();

    MonitorTimer tmrMonitor;
    LedPainter painter;
    OptionToggles toggles;
    ColourScheme scheme;
    OptionsRules options;
    FontChoice fontChoice;
    PreferencesStore preferences;
    DriveLists driveLists;
    HintTips hint;
    TrayElements trayElements;
    TrayMenus trayMenus;
    DriveTips driveTips;
    DialogRefresher dialogRefresher;
    ActivityLogFiles activityLog;
    ScrollLockLight scrollLockLight;
    OnScreenDisplay osd;
    ActivityMonitor monitor;
    MainController controller;

private:
    void wireOptions();
    void wireTray(TrayControls& tray);
    void wireMonitor();

    AppContext& m_ctx;
};
