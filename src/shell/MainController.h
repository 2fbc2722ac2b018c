// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/MonitorTimer.h"

#include <QObject>
#include <QTimer>

class ActivityLogFiles;
class ActivityMonitor;
class DialogRefresher;
class DriveLists;
class HintTips;
class LedPainter;
class MainView;
class OnScreenDisplay;
class OptionsRules;
class PreferencesStore;
class TrayControls;
class TrayElements;
struct AppContext;
struct CommandLine;

// The main form's logic: load, the full refresh, stopping the monitoring, showing and
// hiding the dialog, standby, device changes and the orderly shutdown.
class MainController : public QObject {
    Q_OBJECT
public:
    // Ended: an exit came during the start-up and has run. LockFailed: the instance lock
    // could not be taken (reported), so the program must not run.
    enum class LoadResult { Running, SecondInstance, Ended, LockFailed };

    // What the start-up, refresh and shutdown sequences call on; the parts outlive the
    // controller.
    struct Parts {
        PreferencesStore& preferences;
        OptionsRules& options;
        LedPainter& painter;
        DriveLists& driveLists;
        HintTips& hint;
        TrayElements& trayElements;
        DialogRefresher& dialogRefresher;
        ActivityLogFiles& activityLog;
        OnScreenDisplay& osd;
        ActivityMonitor& monitor;
        // The monitor tick, which the shutdown stops and the cycle's end is awaited on.
        MonitorTimer& tmrMonitor;
    };

    MainController(AppContext& ctx, MainView& view, TrayControls& tray, const Parts& parts);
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

    void onPrepareForSleep(bool sleeping);
    void onDeviceChange();

    // Tray menu commands.
    void mnuContextOpenGlintora_Click();
    void mnuContextExit_Click();
    // "Help…": the help's index page in the user's browser.
    void showHelp();

    // The monitor tick runs (a drive is watched and the program is not in standby).
    bool monitoring() const { return m_parts.tmrMonitor.isActive(); }
    // The quiet time after the last device change before the drive lists are read again.
    const QTimer& deviceChangeDelay() const { return tmrDelayLoadDrives; }
    void setDeviceChangeDelay(int milliseconds) { tmrDelayLoadDrives.setInterval(milliseconds); }
    // The beat at which changes of the preferences reach the file, from the end of the
    // start-up to the shutdown.
    const QTimer& saveChangesBeat() const { return m_saveChangesBeat; }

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

    QTimer tmrDelayLoadDrives;
    QTimer m_saveChangesBeat;

    AppContext& m_ctx;
    MainView& m_view;
    TrayControls& m_tray;
    Parts m_parts;
    bool m_closed = false;
    // The start-up ran to its end: what memory holds may be saved over the file.
    bool m_setUp = false;
    bool m_refreshing = false;
    bool m_exitDue = false;
    bool m_refreshDue = false;
    bool m_rebuildDue = false;
    bool m_saveDue = false;
};
