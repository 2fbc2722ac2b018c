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
#include "platform/linux/SessionScreenSaver.h"
#include "platform/linux/StatvfsDriveProbe.h"
#include "platform/linux/SyncedAppendFiles.h"
#include "platform/linux/SysfsKeyboardLight.h"
#include "platform/linux/UnixSignalTermination.h"
#include "platform/qt/DesktopFileBrowser.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTrayIcon.h"
#include "platform/remote/ExporterCounters.h"
#include "platform/remote/ExporterHub.h"
#include "platform/remote/ExporterVolumes.h"
#include "platform/x11/X11ForegroundWindows.h"
#include "platform/x11/X11InputShape.h"
#include "platform/x11/X11ModifierKeys.h"
#include "platform/x11/X11WindowStacking.h"
#include "platform/x11/XScreenSaverState.h"
#include "platform/x11/XkbKeyboardLight.h"

#include <QGuiApplication>

namespace {
bool fakeRequested()
{
    return qEnvironmentVariable("GLINTORA_PLATFORM") == QStringLiteral("fake");
}

// Other computers' exporters and the letters of their drives, kept beside this computer's.
std::shared_ptr<ExporterHub> makeExporterHub(const Clock& clock, SettingsStore& settings)
{
    return std::make_shared<ExporterHub>(clock, settings);
}

// The X keyboard's indicator where there is an X display; else a keyboard LED the kernel lets
// us write (a console, or Wayland with the udev rule); else none, and the reason.
std::unique_ptr<KeyboardLight> makeKeyboardLight()
{
    QString whyNot;
    if (auto xkb = XkbKeyboardLight::open(&whyNot))
        return xkb;
    if (auto sysfs = SysfsKeyboardLight::open(QStringLiteral("/sys/class/leds")))
        return sysfs;
    return std::make_unique<NoKeyboardLight>(
        whyNot + QStringLiteral(", and no writable /sys/class/leds/*::scrolllock/brightness"));
}
} // namespace

std::unique_ptr<LocalVolumes> makeLocalVolumes(SettingsStore& settings)
{
    if (fakeRequested())
        return std::make_unique<FakeLocalVolumes>();
    return std::make_unique<LinuxLocalVolumes>(LinuxLocalVolumes::Roots{}, settings,
                                               std::make_unique<BlkidProbe>());
}

std::unique_ptr<RemoteVolumes> makeRemoteVolumes(const Clock& clock, SettingsStore& settings)
{
    if (fakeRequested())
        return std::make_unique<FakeRemoteVolumes>();
    return std::make_unique<ExporterVolumes>(makeExporterHub(clock, settings));
}

namespace {
void addDesktop(Platform& p)
{
    // X.Org or XWayland only: a Wayland compositor lets no window float where it wants.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection())
        return;
    p.foregroundWindows = std::make_unique<X11ForegroundWindows>(x11->display(), x11->connection());
    p.inputShape = std::make_unique<X11InputShape>(x11->display(), x11->connection());
    p.modifierKeys = std::make_unique<X11ModifierKeys>(x11->display());
    p.windowStacking = std::make_unique<X11WindowStacking>(x11->display());
}
} // namespace

Platform makePlatform(const QString& applicationName, SettingsStore& settings)
{
    if (fakeRequested())
        return makeFakePlatform();
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    p.messageBox = std::make_unique<QtMessageBox>();
    p.trayIcons = std::make_unique<QtTrayIconFactory>(*p.clock);
    p.power = std::make_unique<LogindPowerEvents>();
    p.deviceChanges = std::make_unique<MountInfoWatcher>();
    p.instanceLock = std::make_unique<RuntimeInstanceLock>(applicationName);
    p.fileBrowser = std::make_unique<DesktopFileBrowser>();
    p.termination = std::make_unique<UnixSignalTermination>();
    p.localVolumes = makeLocalVolumes(settings);
    const auto exporters = makeExporterHub(*p.clock, settings);
    p.remoteVolumes = std::make_unique<ExporterVolumes>(exporters);
    p.localCounters = std::make_unique<LinuxDiskCounters>(*p.localVolumes, *p.clock);
    p.remoteCounters = std::make_unique<ExporterCounters>(exporters);
    p.driveProbe = std::make_unique<StatvfsDriveProbe>(*p.localVolumes, *p.deviceChanges);
    p.keyboardLight = makeKeyboardLight();
    p.screenSaver = std::make_unique<SessionScreenSaver>(XScreenSaverState::open());
    p.appendFiles = std::make_unique<SyncedAppendFiles>();
    addDesktop(p);
    return p;
}
