#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class ActivityMonitor;
class AppContext;
class CyclePainter;
class DriveLists;
class MainView;
class TrayControls;
struct CommandLine;

// The main form's logic: load, the full refresh, stopping the monitoring, showing and
// hiding the dialog, standby, device changes and the orderly shutdown.
class MainController : public QObject {
    Q_OBJECT
public:
    enum class LoadResult { Running, SecondInstance };

    MainController(AppContext& ctx, MainView& view, TrayControls& tray);
    ~MainController() override;

    LoadResult Form_Load(const CommandLine& commandLine);
    // Exit: the orderly shutdown, then finished() once.
    void exit();

    void Form_QueryUnload();
    void StopMonitoring();
    void WaitForCycleEnd();
    void DoFullRefresh();
    void ShowMainDialog();
    void DoHide();
    void CreateLogFolder();
    void SetCtrlIcon();

    // Steps of the start-up, refresh and shutdown sequences that other parts provide.
    void LoadPreferences();
    void ApplyPreferences();
    void SavePreferences();
    void ListDrives(bool restoreSaved);
    void RefreshDrivesList();
    void BindCounters();

    // The two drive lists of the Drives tab.
    DriveLists& driveLists() { return *m_driveLists; }

    void onPrepareForSleep(bool sleeping);
    void onDeviceChange();
    void onDisplayChange();

    // Tray element events.
    void stCtrlApp_MouseUp(int button);
    void stCtrlApp_DoubleClick();

    // Tray menu commands.
    void mnuContextOpenGlintora_Click();
    void mnuContextExit_Click();

    QTimer tmrMonitor;
    QTimer tmrUpdateUIInfo;
    QTimer tmrBallonDelay;
    QTimer tmrDelayLoadDrives;

    ActivityMonitor& monitor() { return *m_monitor; }

Q_SIGNALS:
    // The shutdown has run; the process may end.
    void finished();

private:
    void tmrDelayLoadDrives_Timer();

    AppContext& m_ctx;
    MainView& m_view;
    TrayControls& m_tray;
    std::unique_ptr<DriveLists> m_driveLists;
    bool m_closed = false;

    class Seams;
    std::unique_ptr<CyclePainter> m_painter;
    std::unique_ptr<Seams> m_seams;
    std::unique_ptr<ActivityMonitor> m_monitor;
};
