#pragma once

#include "drives/DriveTable.h"
#include "indicators/TrayControls.h"
#include "monitor/ActivityMonitor.h"
#include "monitor/CyclePainter.h"
#include "monitor/MonitorSeams.h"
#include "platform/PerfNames.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDriveProbe.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakePerfData.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeTrayIcon.h"
#include "shell/AppContext.h"
#include "shell/ErrorLog.h"
#include "shell/ErrorReport.h"
#include "shell/GlintoraError.h"

#include <QFile>
#include <QStringList>
#include <QTimer>

// Records what the cycle paints, one text per call; a test can make it fail.
class RecordingPainter final : public CyclePainter {
public:
    RecordingPainter()
        : m_picture(16, 16, QImage::Format_ARGB32)
    {
        m_picture.fill(Qt::black);
    }
    void PaintDriveLabel(DriveRecord& drive, bool scroll) override
    {
        failIfAsked();
        calls.append(QStringLiteral("label %1%2").arg(drive.Letter, scroll ? "+" : ""));
    }
    void ReadLed(double value) override
    {
        calls.append(QStringLiteral("read %1").arg(value));
        // The picture follows the LEDs, so the tray hand-over sees what changed.
        m_picture.setPixel(0, 0, value > 0 ? 0xffff0000 : 0xff000000);
    }
    void WriteLed(double value) override
    {
        calls.append(QStringLiteral("write %1").arg(value));
        m_picture.setPixel(1, 0, value > 0 ? 0xffff0000 : 0xff000000);
    }
    void DrawShinning(bool remote) override
    {
        calls.append(QStringLiteral("shine %1").arg(remote));
    }
    const QImage& picture() const override { return m_picture; }

    // Labels painted, in order ("C", "D").
    QStringList labels() const
    {
        QStringList letters;
        for (const QString& call : calls) {
            if (call.startsWith("label "))
                letters.append(call.mid(6, 1));
        }
        return letters;
    }

    QStringList calls;
    int failWith = 0;

private:
    void failIfAsked() const
    {
        if (failWith)
            throw GlintoraError(failWith, QStringLiteral("painter failed"));
    }
    QImage m_picture;
};

class RecordingSeams final : public MonitorSeams {
public:
    explicit RecordingSeams(const bool& cycleRunning)
        : m_cycleRunning(cycleRunning)
    {
    }
    void SetCtrlIcon() override { calls.append("SetCtrlIcon"); }
    void ShowMainDialog() override { calls.append("ShowMainDialog"); }
    void DoFullRefresh() override
    {
        calls.append(m_cycleRunning ? "DoFullRefresh inside a cycle" : "DoFullRefresh");
    }
    void KeepDriveInfoCurrent() override {}
    int FindWatchedRow(const QString& tag) override { return rows.indexOf(tag); }
    void SetWatchedStatus(int row, const QString& status) override
    {
        calls.append(QStringLiteral("status %1 %2").arg(row).arg(status));
    }
    void DrawLeds() override { calls.append("DrawLeds"); }
    void ArrangeOSD() override { calls.append("ArrangeOSD"); }
    void DrawDriveOnOSD(int index, int size) override
    {
        calls.append(QStringLiteral("DrawDriveOnOSD %1 %2").arg(index).arg(size));
    }
    void DrawMergedOnOSD(int size) override
    {
        calls.append(QStringLiteral("DrawMergedOnOSD %1").arg(size));
    }
    void AttachToForegroundWindow() override { calls.append("AttachToForegroundWindow"); }
    void SetScrollLockLed(bool on) override
    {
        calls.append(QStringLiteral("SetScrollLockLed %1").arg(on));
    }
    void LogData(int index, double read, double write) override
    {
        calls.append(QStringLiteral("LogData %1 %2 %3").arg(index).arg(read).arg(write));
    }

    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    QStringList rows; // tags of the watched-drives list, row by row

private:
    const bool& m_cycleRunning;
};

// The monitor over fakes, in a temporary home, with this computer named \\PC.
struct MonitorRig {
    explicit MonitorRig(const QString& home)
        : platform(makeFakePlatform())
        , settings(SettingsStore::atPath(home + "/glintora.ini"))
        , report(*platform.messageBox)
        , log(home + "/errorLog.txt", clock, report)
        , ctx(platform, *settings, report, log)
        , tray(*platform.trayIcons)
        , seams(ctx.CycleRunning)
        , monitor(ctx, tray, tmrMonitor, painter, seams)
    {
        platform.clock = std::make_unique<FakeClock>();
        ctx.LocalComputer = "\\\\PC";
        ctx.prefs.RefreshSpeed = 25;
        ctx.prefs.ShowTrayIcons = true;
        ctx.prefs.OSDSize = 2;
        log.setMode(ErrorLog::Both);
    }

    FakePerfData& perf() { return static_cast<FakePerfData&>(*platform.perfData); }
    FakeDriveProbe& probe() { return static_cast<FakeDriveProbe&>(*platform.driveProbe); }
    FakeMessageBox& box() { return static_cast<FakeMessageBox&>(*platform.messageBox); }
    FakeClock& fakeClock() { return static_cast<FakeClock&>(*platform.clock); }
    FakeTrayIcon& trayIcon(int index) { return static_cast<FakeTrayIcon&>(tray.stCtrl(index)); }
    SamplingCycle& cycle() { return monitor.cycle; }

    // Appends a watched drive ("C", "System") and sets DriveCount.
    DriveRecord& addDrive(const QString& letter, const QString& label, bool xpBased = true,
                          const QString& computer = "\\\\PC", bool logging = false)
    {
        DriveRecord& d = ctx.drives[ctx.drives.append()];
        d.Letter = letter;
        d.DriveText = letter + ": " + label;
        d.Computer = computer;
        d.XPBased = xpBased;
        d.Logging = logging;
        ctx.drives.DriveCount = qint16(ctx.drives.size());
        return d;
    }
    // A formatted-class object for each letter, all values 0.
    void offerVolumes(const QStringList& letters)
    {
        for (const QString& letter : letters)
            perf().set(Perf::FormattedLogicalDisk, letter + ":", 0.0, 0.0);
    }
    QString logText() const
    {
        QFile f(log.filePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    FakeClock clock; // the error log's
    Platform platform;
    std::unique_ptr<SettingsStore> settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
    TrayControls tray;
    QTimer tmrMonitor;
    RecordingPainter painter;
    RecordingSeams seams;
    ActivityMonitor monitor;
};
