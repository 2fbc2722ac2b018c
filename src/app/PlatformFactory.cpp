#include "app/PlatformFactory.h"

#include "platform/NoRemoteCounters.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeRemoteVolumes.h"
#include "platform/linux/BlkidProbe.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/LinuxLocalVolumes.h"
#include "platform/linux/LogindPowerEvents.h"
#include "platform/linux/MountInfoWatcher.h"
#include "platform/linux/RuntimeInstanceLock.h"
#include "platform/linux/StatvfsDriveProbe.h"
#include "platform/linux/UnixSignalTermination.h"
#include "platform/qt/DesktopFileBrowser.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTrayIcon.h"

namespace {
bool fakeRequested()
{
    return qEnvironmentVariable("GLINTORA_PLATFORM") == QStringLiteral("fake");
}
} // namespace

std::unique_ptr<LocalVolumes> makeLocalVolumes(const QString& applicationName)
{
    if (fakeRequested())
        return std::make_unique<FakeLocalVolumes>();
    return std::make_unique<LinuxLocalVolumes>(
        LinuxLocalVolumes::Roots{},
        SettingsStore::atPath(SettingsStore::defaultPath(applicationName)),
        std::make_unique<BlkidProbe>());
}

std::unique_ptr<RemoteVolumes> makeRemoteVolumes()
{
    if (fakeRequested())
        return std::make_unique<FakeRemoteVolumes>();
    return std::make_unique<NoRemoteVolumes>();
}

Platform makePlatform(const QString& applicationName)
{
    if (fakeRequested())
        return makeFakePlatform();
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    p.messageBox = std::make_unique<QtMessageBox>();
    p.trayIcons = std::make_unique<QtTrayIconFactory>();
    p.power = std::make_unique<LogindPowerEvents>();
    p.deviceChanges = std::make_unique<MountInfoWatcher>();
    p.instanceLock = std::make_unique<RuntimeInstanceLock>(applicationName);
    p.fileBrowser = std::make_unique<DesktopFileBrowser>();
    p.termination = std::make_unique<UnixSignalTermination>();
    p.localVolumes = makeLocalVolumes(applicationName);
    p.remoteVolumes = makeRemoteVolumes();
    p.localCounters = std::make_unique<LinuxDiskCounters>(*p.localVolumes, *p.clock);
    p.remoteCounters = std::make_unique<NoRemoteCounters>();
    p.driveProbe = std::make_unique<StatvfsDriveProbe>(*p.localVolumes, *p.deviceChanges);
    return p;
}
