#pragma once

#include "core/PreferencesStore.h"
#include "indicators/DialogRefresher.h"
#include "indicators/DriveTips.h"
#include "indicators/HintTips.h"
#include "indicators/ScrollLockLight.h"
#include "indicators/TrayElements.h"
#include "indicators/TrayMenus.h"
#include "leds/ColourScheme.h"
#include "leds/LedPainter.h"
#include "monitor/ActivityLogFiles.h"
#include "prefs/FontChoice.h"
#include "prefs/OptionToggles.h"
#include "prefs/OptionsRules.h"

#include <QObject>
#include <QTimer>

#include <memory>

class ActivityHistory;
class ActivityMonitor;
class Clock;
struct AppContext;
class CyclePainter;
class DriveLists;
class MainView;
class OnScreenDisplay;
class TrayControls;
struct CommandLine;

// The main form's logic: load, the full refresh, stopping the monitoring, showing and
// hiding the dialog, standby, device changes and the orderly shutdown.
class MainController : public QObject {
    Q_OBJECT
public:
    // Ended: an exit came during the start-up and has run. LockFailed: the instance lock
    // could not be taken (reported), so the program must not run.
    enum class LoadResult { Running, SecondInstance, Ended, LockFailed };

    MainController(AppContext& ctx, MainView& view, TrayControls& tray);
    ~MainController() override;

    LoadResult Form_Load(const CommandLine& commandLine);
    // Exit: the orderly shutdown, then finished() once. Asked for while the start-up, a full
    // refresh, a rebuild or a cycle is under way, it runs when that has ended; message boxes
    // that are up go away at once.
    void exit();
    // The session manager asks for the user's data, also while it saves a session that goes
    // on: the preferences are saved (once the table is whole) and the program runs on.
    void commitData();

    void Form_QueryUnload();
    void StopMonitoring();
    void WaitForCycleEnd();
    void DoFullRefresh();
    void ShowMainDialog();
    void CreateLogFolder();
    void SetCtrlIcon();
    void RefreshDrivesList();

    // The two drive lists of the Drives tab.
    DriveLists& driveLists() { return *m_driveLists; }

    void onPrepareForSleep(bool sleeping);
    void onDeviceChange();

    // Tray menu commands.
    void mnuContextOpenGlintora_Click();
    void mnuContextExit_Click();
    // "Help…": the help's index page in the user's browser.
    void showHelp();

    // The monitor tick runs (a drive is watched and the program is not in standby).
    bool monitoring() const { return tmrMonitor.isActive(); }
    int monitorInterval() const { return tmrMonitor.interval(); }
    // The dialog's drive information is due to be renewed.
    bool dialogRefreshPending() const { return m_dialogRefresher.refreshPending(); }
    // The quiet time after the last device change before the drive lists are read again.
    const QTimer& deviceChangeDelay() const { return tmrDelayLoadDrives; }
    void setDeviceChangeDelay(int milliseconds) { tmrDelayLoadDrives.setInterval(milliseconds); }
    // The beat at which changes of the preferences reach the file, from the end of the
    // start-up to the shutdown.
    const QTimer& saveChangesBeat() const { return m_saveChangesBeat; }

    // The icon canvas and its painter.
    LedPainter& painter() { return m_painter; }
    // The option boxes' click handling, shared by the tray menu and the Options page.
    OptionToggles& toggles() { return m_toggles; }
    // The colours of the Options page and their samples.
    ColourScheme& scheme() { return m_scheme; }
    // The rules of the Options page.
    OptionsRules& options() { return m_options; }
    // The drive-letters font dialog's logic.
    FontChoice& fontChoice() { return m_fontChoice; }
    TrayElements& trayElements() { return m_trayElements; }
    TrayMenus& trayMenus() { return m_trayMenus; }
    ActivityMonitor& monitor() { return *m_monitor; }
    // The last ten minutes of every watched drive.
    ActivityHistory& history();
    const Clock& clock() const;
    OnScreenDisplay& osd() { return *m_osd; }

Q_SIGNALS:
    // The shutdown has run; the process may end.
    void finished();

private:
    void tmrDelayLoadDrives_Timer();
    void saveChangesOnBeat();
    void close();
    // What was asked for while work was under way, now that none is.
    void runDeferred();
    bool cycleRunning() const;

    QTimer tmrMonitor;
    QTimer tmrDelayLoadDrives;
    QTimer m_saveChangesBeat;
    LedPainter m_painter;
    OptionToggles m_toggles;
    ColourScheme m_scheme;
    OptionsRules m_options;
    FontChoice m_fontChoice;

    AppContext& m_ctx;
    MainView& m_view;
    TrayControls& m_tray;
    PreferencesStore m_preferences;
    std::unique_ptr<DriveLists> m_driveLists;
    HintTips m_hint;
    TrayElements m_trayElements;
    TrayMenus m_trayMenus;
    DriveTips m_driveTips;
    DialogRefresher m_dialogRefresher;
    ActivityLogFiles m_activityLog;
    ScrollLockLight m_scrollLockLight;
    bool m_closed = false;
    // The start-up ran to its end: what memory holds may be saved over the file.
    bool m_setUp = false;
    bool m_refreshing = false;
    bool m_exitDue = false;
    bool m_refreshDue = false;
    bool m_rebuildDue = false;
    bool m_saveDue = false;

    std::unique_ptr<OnScreenDisplay> m_osd;
    std::unique_ptr<ActivityMonitor> m_monitor;
};
