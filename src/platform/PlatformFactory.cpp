/*
 * Chooses the real desktop implementations, or the fake platform when GLINTORA_PLATFORM is exactly
 * "fake". The clock, message boxes, tray, power, mount-change, instance-lock, file-browser and
 * termination parts are always made. Perf data and drive probe depend on a volume source.
 */
#include "platform/PlatformFactory.h"

#include "platform/fake/FakePlatform.h"
#include "platform/linux/LinuxPerfData.h"
#include "platform/linux/LogindPowerEvents.h"
#include "platform/linux/MountInfoWatcher.h"
#include "platform/linux/RuntimeInstanceLock.h"
#include "platform/linux/StatvfsDriveProbe.h"
#include "platform/linux/UnixSignalTermination.h"
#include "platform/qt/DesktopFileBrowser.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTrayIcon.h"

Platform makePlatform(const QString& applicationName)
{
    // Any other value, or none, selects the real desktop.
    if (qEnvironmentVariable("GLINTORA_PLATFORM") == QStringLiteral("fake"))
        return makeFakePlatform();
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    p.messageBox = std::make_unique<QtMessageBox>();
    p.trayIcons = std::make_unique<QtTrayIconFactory>();
    p.power = std::make_unique<LogindPowerEvents>();
    p.deviceChanges = std::make_unique<MountInfoWatcher>();
    // The lock is taken per application name, so differently named builds do not block each other.
    p.instanceLock = std::make_unique<RuntimeInstanceLock>(applicationName);
    p.fileBrowser = std::make_unique<DesktopFileBrowser>();
    p.termination = std::make_unique<UnixSignalTermination>();
    // Both read the volumes that drive discovery provides; without them the monitor binds
    // nothing and reports the missing service.
    if (p.localVolumes) {
        // Both take their volumes from the same source, and the drive probe also follows mount
        // changes.
        p.perfData = std::make_unique<LinuxPerfData>(*p.localVolumes, *p.clock);
        p.driveProbe = std::make_unique<StatvfsDriveProbe>(*p.localVolumes, *p.deviceChanges);
    }
    return p;
}
