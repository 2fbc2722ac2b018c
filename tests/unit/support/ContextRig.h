// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppContext.h"
#include "core/DriveTable.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDiskCounters.h"
#include "platform/fake/FakeDriveProbe.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeRemoteVolumes.h"
#include "platform/fake/FakeSystem.h"

#include <QFile>
#include <QStringList>

#include <memory>

// The program's shared state over fakes, in a temporary home. The rigs of the areas build on
// it, adding the parts they drive. By default the settings file sits where the program keeps
// it below XDG_CONFIG_HOME when that is the home's config folder (see TempHome).
struct ContextRig {
    explicit ContextRig(
        const QString& home, Platform fakes = makeFakePlatform(),
        const QString& settingsFile = QStringLiteral("config/glintora/glintora.ini"))
        : platform(std::move(fakes))
        , settings(SettingsStore::atPath(home + '/' + settingsFile))
        , report(*platform.messageBox)
        , log(home + "/errorLog.txt", clock, report)
        , ctx(platform, *settings, report, log)
    {
        ctx.appFolder = home;
    }

    FakeMessageBox& box() { return static_cast<FakeMessageBox&>(*platform.messageBox); }
    FakeInstanceLock& lock() { return static_cast<FakeInstanceLock&>(*platform.instanceLock); }
    FakeFileBrowser& browser() { return static_cast<FakeFileBrowser&>(*platform.fileBrowser); }
    FakeLocalVolumes& volumes() { return static_cast<FakeLocalVolumes&>(*platform.localVolumes); }
    FakeRemoteVolumes& remote() { return static_cast<FakeRemoteVolumes&>(*platform.remoteVolumes); }
    FakeDiskCounters& counters() { return static_cast<FakeDiskCounters&>(*platform.localCounters); }
    FakeDiskCounters& remoteCounters()
    {
        return static_cast<FakeDiskCounters&>(*platform.remoteCounters);
    }
    FakeDriveProbe& probe() { return static_cast<FakeDriveProbe&>(*platform.driveProbe); }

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
    // A volume counter of this computer for each letter, all values 0.
    void offerVolumes(const QStringList& letters)
    {
        for (const QString& letter : letters)
            counters().set(CounterKind::VolumeRate, letter + ":", 0.0, 0.0);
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
};
