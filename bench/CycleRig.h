// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's monitor as the benchmarks drive it: watched drives of this computer on the
// real devices of /proc/diskstats, tray icons on, painted by the LED painter with the default
// colours onto fake tray elements; the monitor timer stays off, the benchmark ticks.

#include "core/AppContext.h"
#include "core/DriveTable.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/PreferencesStore.h"
#include "indicators/OnScreenDisplay.h"
#include "indicators/ScrollLockLight.h"
#include "indicators/TrayControls.h"
#include "leds/ColourValue.h"
#include "leds/LedPainter.h"
#include "monitor/ActivityLogFiles.h"
#include "monitor/ActivityMonitor.h"
#include "monitor/CycleDriveInfo.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/DiskStats.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/StatvfsDriveProbe.h"

#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

// The devices this machine lists, so that every watched drive reads a real line.
inline QList<DeviceNumber> realDevices()
{
    DiskStats stats(QStringLiteral("/proc/diskstats"));
    QList<DeviceNumber> devices;
    DiskStats::parse(stats.read(), [&](DeviceNumber d, quint64, quint64) { devices.append(d); });
    return devices;
}

// The dialog stays hidden during a benchmark: nothing to keep current, no list to mark.
struct HiddenDialog final : CycleDriveInfo {
    void keepDriveInfoCurrent() override {}
    bool showsRates() const override { return false; }
    int findWatchedRow(const QString&) const override { return -1; }
    void setWatchedStatus(int, const QString&) override {}
};

struct CycleRig {
    // `localDrives` drives of this computer; `more` adds further drives (and their sources)
    // to the table before the counters are bound.
    explicit CycleRig(int localDrives, const std::function<void(CycleRig&)>& more = {})
        : platform(makeFakePlatform())
        , settings(SettingsStore::atPath(home.path() + "/glintora.ini"))
        , report(*platform.messageBox)
        , log(home.path() + "/errorLog.txt", *platform.clock, report)
        , ctx(platform, *settings, report, log)
        , tray(*platform.trayIcons)
        , tmrMonitor(*platform.clock)
        , painter(ctx.prefs, report)
        , activityLog(ctx, *platform.appendFiles)
        , light(ctx, platform.desktop->keyboardLight(), *platform.screenSaver, [] { return false; })
        , osd(ctx, painter)
        , monitor(ctx, tmrMonitor, {tray, painter, osd, light, activityLog, dialog})
    {
        auto& volumes = static_cast<FakeLocalVolumes&>(*platform.localVolumes);
        const QList<DeviceNumber> devices = realDevices();
        // 24 letters from C; more drives than that share letters, each with its own item.
        const int letters = qMin(localDrives, 24);
        for (int i = 0; i < letters; ++i) {
            LocalVolume v;
            v.letter = QChar('C' + i);
            v.mountPoint = QStringLiteral("/");
            v.fileSystem = QStringLiteral("ext4");
            v.major = devices[i % devices.size()].major;
            v.minor = devices[i % devices.size()].minor;
            volumes.list.append(v);
        }
        platform.localCounters = std::make_unique<LinuxDiskCounters>(volumes, *platform.clock);
        platform.driveProbe = std::make_unique<StatvfsDriveProbe>(volumes, *platform.deviceChanges);
        ctx.LocalComputer = QStringLiteral("\\\\") + QSysInfo::machineHostName();
        ctx.prefs = PreferencesStore::absentValues();
        ctx.prefs.FlashScrollLock = false;
        ctx.prefs.ShowTrayIcons = true;
        ctx.prefs.RefreshSpeed = 25;
        ctx.prefs.OSDSize = 2;
        for (int i = 0; i < localDrives; ++i)
            addDrive(QChar('C' + i % 24), ctx.LocalComputer, i);
        if (more)
            more(*this);
        constexpr Colour DialogGrey = 0xF0F0F0;
        painter.setBackground(DialogGrey);
        tray.setMaskColour(toRgb(DialogGrey));
        monitor.binding.BindCounters();
        painter.DrawLeds(painter.picTrayIcon);
        tmrMonitor.stop();
        monitor.cycle.DoGlintora(false); // the first cycle paints everything once
    }

    // A watched drive with per-volume rates at the end of the table.
    DriveRecord& addDrive(QChar letter, const QString& computer, int number)
    {
        DriveRecord& d = ctx.drives[ctx.drives.append()];
        d.Letter = letter;
        d.DriveText = d.Letter + QStringLiteral(": Bench %1").arg(number);
        d.Computer = computer;
        d.XPBased = true;
        ctx.drives.DriveCount = qint16(ctx.drives.size());
        return d;
    }

    QTemporaryDir home;
    Platform platform;
    std::unique_ptr<SettingsStore> settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
    TrayControls tray;
    MonitorTimer tmrMonitor;
    LedPainter painter;
    ActivityLogFiles activityLog;
    ScrollLockLight light;
    HiddenDialog dialog;
    // Off, as by default: the cycle with the tray alone.
    OnScreenDisplay osd;
    ActivityMonitor monitor;
};
