#include "app/PlatformFactory.h"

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
#include "platform/remote/ExporterCounters.h"
#include "platform/remote/ExporterHub.h"
#include "platform/remote/ExporterVolumes.h"

namespace {
bool fakeRequested()
{
    return qEnvironmentVariable("GLINTORA_PLATFORM") == QStringLiteral("fake");
}

// Other computers' exporters and the letters of their drives, kept beside this computer's.
std::shared_ptr<ExporterHub> makeExporterHub(const QString& applicationName)
{
    static const SystemClock clock;
    return std::make_shared<ExporterHub>(
        clock, SettingsStore::atPath(SettingsStore::defaultPath(applicationName)));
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

std::unique_ptr<RemoteVolumes> makeRemoteVolumes(const QString& applicationName)
{
    if (fakeRequested())
        return std::make_unique<FakeRemoteVolumes>();
    return std::make_unique<ExporterVolumes>(makeExporterHub(applicationName));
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
    const auto exporters = makeExporterHub(applicationName);
    p.remoteVolumes = std::make_unique<ExporterVolumes>(exporters);
    p.localCounters = std::make_unique<LinuxDiskCounters>(*p.localVolumes, *p.clock);
    p.remoteCounters = std::make_unique<ExporterCounters>(exporters);
    p.driveProbe = std::make_unique<StatvfsDriveProbe>(*p.localVolumes, *p.deviceChanges);
    return p;
}
