#pragma once

#include <QString>

class CounterSource;
class DriveAvailability;
class MonitorSeams;
class CycleDisplay;
class QTimer;
class CycleTray;
struct AppContext;
struct DriveRecord;
struct MonitorState;

// Connects every watched drive to its disk counter in the source of its computer (one source
// per computer), creates the drives' tray elements and starts the monitor timer.
class CounterBinding {
public:
    CounterBinding(AppContext& ctx, MonitorState& state, DriveAvailability& availability,
                   CycleTray& tray, QTimer& tmrMonitor, MonitorSeams& seams, CycleDisplay& osd);

    void BindCounters();
    // StopMonitoring's share: counters and their sources go.
    void releaseCounters();

private:
    enum class DriveOutcome { Next, StopBinding };
    DriveOutcome bindDrive(int index, DriveRecord& drive);
    CounterSource& sourceOf(const QString& computer);
    void createTrayControl(int index);
    void reportCritical(const QString& what, int code, const QString& text);

    AppContext& m_ctx;
    MonitorState& m_state;
    DriveAvailability& m_availability;
    CycleTray& m_tray;
    QTimer& m_tmrMonitor;
    MonitorSeams& m_seams;
    CycleDisplay& m_osd;
};
