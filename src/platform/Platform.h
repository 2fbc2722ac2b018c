// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AppendFiles.h"
#include "platform/Clock.h"
#include "platform/DesktopBackend.h"
#include "platform/DeviceChanges.h"
#include "platform/DiskCounters.h"
#include "platform/DriveProbe.h"
#include "platform/FileBrowser.h"
#include "platform/InstanceLock.h"
#include "platform/LocalVolumes.h"
#include "platform/MemoryTrim.h"
#include "platform/MessageBox.h"
#include "platform/PowerEvents.h"
#include "platform/RemoteVolumes.h"
#include "platform/ScreenSaver.h"
#include "platform/Termination.h"
#include "platform/TrayIcon.h"

#include <memory>

// Everything through which the program reaches the outside world.
struct Platform {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<MessageBox> messageBox;
    std::unique_ptr<TrayIconFactory> trayIcons;
    std::unique_ptr<PowerEvents> power;
    std::unique_ptr<DeviceChanges> deviceChanges;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<FileBrowser> fileBrowser;
    std::unique_ptr<Termination> termination;
    std::unique_ptr<LocalVolumes> localVolumes;
    std::unique_ptr<RemoteVolumes> remoteVolumes;
    std::unique_ptr<DiskCounters> localCounters;  // this computer
    std::unique_ptr<DiskCounters> remoteCounters; // every other computer
    std::unique_ptr<DriveProbe> driveProbe;
    std::unique_ptr<ScreenSaver> screenSaver;
    std::unique_ptr<AppendFiles> appendFiles;
    std::unique_ptr<MemoryTrim> memoryTrim;
    // The session's window system, the display's window and the keyboard light: never null.
    std::unique_ptr<DesktopBackend> desktop;
};
