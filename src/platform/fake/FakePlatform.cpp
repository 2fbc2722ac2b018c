// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakePlatform.h"

#include "platform/fake/FakeAppendFiles.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDiskCounters.h"
#include "platform/fake/FakeDriveProbe.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeMemoryTrim.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakeRemoteVolumes.h"
#include "platform/fake/FakeScreenSaver.h"
#include "platform/fake/FakeSystem.h"
#include "platform/fake/FakeTrayIcon.h"

// The clock, power events, device changes and termination use their plain types; every other part
// is a fake left at its defaults, so the tray is available, the instance lock is taken and the
// screen saver is off until a test says otherwise. Local and remote counters are two separate
// FakeDiskCounters, so a test can set each side apart.
Platform makeFakePlatform()
{
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    p.messageBox = std::make_unique<FakeMessageBox>();
    p.trayIcons = std::make_unique<FakeTrayIconFactory>();
    p.power = std::make_unique<PowerEvents>();
    p.deviceChanges = std::make_unique<DeviceChanges>();
    p.instanceLock = std::make_unique<FakeInstanceLock>();
    p.fileBrowser = std::make_unique<FakeFileBrowser>();
    p.termination = std::make_unique<Termination>();
    p.localVolumes = std::make_unique<FakeLocalVolumes>();
    p.remoteVolumes = std::make_unique<FakeRemoteVolumes>();
    p.localCounters = std::make_unique<FakeDiskCounters>();
    p.remoteCounters = std::make_unique<FakeDiskCounters>();
    p.driveProbe = std::make_unique<FakeDriveProbe>();
    p.screenSaver = std::make_unique<FakeScreenSaver>();
    p.appendFiles = std::make_unique<FakeAppendFiles>();
    p.memoryTrim = std::make_unique<FakeMemoryTrim>();
    p.desktop = std::make_unique<FakeDesktop>();
    return p;
}
