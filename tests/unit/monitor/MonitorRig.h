// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContextRig.h"
#include "base/GlintoraError.h"
#include "indicators/TrayControls.h"
#include "monitor/ActivityLog.h"
#include "monitor/ActivityMonitor.h"
#include "monitor/CycleDisplay.h"
#include "monitor/CycleDriveInfo.h"
#include "monitor/CycleLight.h"
#include "monitor/CyclePainter.h"
#include "platform/fake/FakeTrayIcon.h"

#include <QStringList>
#include <QTimer>

#include <functional>

// Records what the cycle paints, one text per call; a test can make it fail. The base image
// goes into the list of the other outputs, where its order against them shows.
class RecordingPainter final : public CyclePainter {
public:
    explicit RecordingPainter(QStringList& outputs)
        : m_outputs(outputs)
        , m_picture(16, 16, QImage::Format_ARGB32)
    {
        m_picture.fill(Qt::black);
    }
    void DrawLeds() override { m_outputs.append("DrawLeds"); }
    void PaintDriveLabel(DriveRecord& drive, bool scroll) override
    {
        failIfAsked();
        if (duringPaint)
            duringPaint();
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
    std::function<void()> duringPaint; // runs inside the cycle, as a nested event would

private:
    void failIfAsked() const
    {
        if (failWith)
            throw GlintoraError(failWith, QStringLiteral("painter failed"));
    }
    QStringList& m_outputs;
    QImage m_picture;
};

// Everything the cycle and the binding call or report besides the painter, in one list of
// calls, so their order against each other shows.
class RecordingSeams final : public ActivityLog,
                             public CycleLight,
                             public CycleDriveInfo,
                             public CycleDisplay {
public:
    // Connected to the monitor's reports.
    void SetCtrlIcon() { calls.append("SetCtrlIcon"); }
    void ShowMainDialog() { calls.append("ShowMainDialog"); }
    void DoFullRefresh()
    {
        calls.append(cycle && cycle->running() ? "DoFullRefresh inside a cycle" : "DoFullRefresh");
    }
    void keepDriveInfoCurrent() override {}
    bool showsRates() const override { return dialogShown; }
    int findWatchedRow(const QString& tag) const override { return rows.indexOf(tag); }
    void setWatchedStatus(int row, const QString& status) override
    {
        calls.append(QStringLiteral("status %1 %2").arg(row).arg(status));
    }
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
    void UnShape() override { calls.append("UnShape"); }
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
    bool dialogShown = false;
    const SamplingCycle* cycle = nullptr; // tells a refresh asked for inside a cycle
};

// The monitor over fakes, in a temporary home, with this computer named \\PC.
struct MonitorRig : ContextRig {
    explicit MonitorRig(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , tmrMonitor(*platform.clock)
        , painter(seams.calls)
        , monitor(ctx, tmrMonitor, {tray, painter, seams, seams, seams, seams})
    {
        MonitorEvents& events = monitor.events;
        QObject::connect(&events, &MonitorEvents::applicationIconDue, &events,
                         [this] { seams.SetCtrlIcon(); });
        QObject::connect(&events, &MonitorEvents::mainDialogRequested, &events,
                         [this] { seams.ShowMainDialog(); });
        QObject::connect(&events, &MonitorEvents::fullRefreshDue, &events,
                         [this] { seams.DoFullRefresh(); });
        platform.clock = std::make_unique<FakeClock>();
        ctx.LocalComputer = "\\\\PC";
        ctx.prefs.RefreshSpeed = 25;
        ctx.prefs.ShowTrayIcons = true;
        ctx.prefs.OSDSize = 2;
        log.setMode(ErrorLog::Both);
        seams.cycle = &monitor.cycle;
    }

    FakeClock& fakeClock() { return static_cast<FakeClock&>(*platform.clock); }
    FakeTrayIcon& trayIcon(int index) { return static_cast<FakeTrayIcon&>(tray.stCtrl(index)); }
    SamplingCycle& cycle() { return monitor.cycle; }

    TrayControls tray;
    MonitorTimer tmrMonitor;
    RecordingSeams seams;
    RecordingPainter painter;
    ActivityMonitor monitor;
};
