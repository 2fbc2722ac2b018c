// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlatformFactory.h"

#include "platform/DesktopSession.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeRemoteVolumes.h"
#include "platform/linux/BlkidProbe.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/LinuxLocalVolumes.h"
#include "platform/linux/LogindKeyboardLight.h"
#include "platform/linux/LogindPowerEvents.h"
#include "platform/linux/MountInfoWatcher.h"
#include "platform/linux/RuntimeInstanceLock.h"
#include "platform/linux/SessionScreenSaver.h"
#include "platform/linux/StatvfsDriveProbe.h"
#include "platform/linux/SyncedAppendFiles.h"
#include "platform/linux/SysfsKeyboardLight.h"
#include "platform/linux/UnixSignalTermination.h"
#include "platform/linux/WorkingSetTrim.h"
#include "platform/null/NullDesktop.h"
#include "platform/qt/DesktopFileBrowser.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTrayIcon.h"
#include "platform/remote/ExporterCounters.h"
#include "platform/remote/ExporterHub.h"
#include "platform/remote/ExporterVolumes.h"
#include "platform/wayland/WaylandDesktop.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11TrayIconFactory.h"
#include "platform/x11/XScreenSaverState.h"
#include "platform/x11/XkbKeyboardLight.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace {
// The value must be exactly "fake", case included. Each public maker below calls this itself, so
// every one of them decides on its own.
bool fakeRequested()
{
    return qEnvironmentVariable("GLINTORA_PLATFORM") == QStringLiteral("fake");
}

// Other computers' exporters and the letters of their drives, kept beside this computer's.
std::shared_ptr<ExporterHub> makeExporterHub(const Clock& clock, SettingsStore& settings)
{
    // Shared ownership lets one hub serve both the remote volumes and the remote counters in
    // makePlatform.
    return std::make_shared<ExporterHub>(clock, settings);
}

// The kernel's LED folder. GLINTORA_TEST_LEDS_FOLDER stands in for it in the tests, where
// the machine may have no keyboard at all; see README.md.
QString ledsFolder(const QProcessEnvironment& env)
{
    // An unset or empty variable both fall back to the kernel folder.
    const QString test = env.value(QStringLiteral("GLINTORA_TEST_LEDS_FOLDER"));
    return test.isEmpty() ? QStringLiteral("/sys/class/leds") : test;
}

// Chosen once, in the session's order (DesktopSession::lightRoute); a keyboard LED the kernel
// lets us write comes last; else none, and the reason.
std::unique_ptr<KeyboardLight> makeKeyboardLight(const QProcessEnvironment& env)
{
    const QString leds = ledsFolder(env);
    QString whyNot;
    // The XKB route tries only XKB; any other route tries logind, given the system bus, the
    // session id and the LED folder. Either failure writes its reason into whyNot before the sysfs
    // attempt.
    if (DesktopSession::lightRoute(env) == DesktopSession::LightRoute::XkbIndicator) {
        if (auto xkb = XkbKeyboardLight::open(&whyNot))
            return xkb;
    } else if (auto logind = LogindKeyboardLight::open(QDBusConnection::systemBus(),
                                                       env.value(QStringLiteral("XDG_SESSION_ID")),
                                                       leds, &whyNot)) {
        return logind;
    }
    if (auto sysfs = SysfsKeyboardLight::open(leds))
        return sysfs;
    return std::make_unique<NoKeyboardLight>(
        whyNot + QStringLiteral(", and no writable %1/*::scrolllock/brightness").arg(leds));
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
// Qt docks its icons into an X11 tray only on the xcb platform; the program's own X11 icons go
// exactly there.
std::unique_ptr<TrayIconFactory> makeTrayIcons(const Clock& clock)
{
    // qGuiApp is null when no QGuiApplication exists, so the native interface is asked for only
    // when one does.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // All four conditions must hold: an X11 interface, its display, its connection, and the
    // platform named exactly "xcb". Anything else gets Qt's own tray icons.
    if (x11 && x11->display() && x11->connection() &&
        QGuiApplication::platformName() == QStringLiteral("xcb"))
        return std::make_unique<X11TrayIconFactory>(x11->display(), x11->connection(), clock);
    return std::make_unique<QtTrayIconFactory>(clock);
}

// The one place the desktop back-end is chosen: from the display the toolkit connected to
// (DesktopSession chose the platform to ask for before that).
std::unique_ptr<DesktopBackend> makeDesktop()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The light is made before the display is examined, so whichever back-end is chosen, the null
    // one included, receives it.
    auto light = makeKeyboardLight(env);
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Unlike the tray icons, the platform name is not checked here. A live X11 display and
    // connection alone choose X11.
    if (x11 && x11->display() && x11->connection())
        return std::make_unique<X11Desktop>(x11->display(), x11->connection(), std::move(light));
    // A prefix match, so any platform name that starts with "wayland" counts.
    if (qGuiApp && QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return std::make_unique<WaylandDesktop>(std::move(light));
    return std::make_unique<NullDesktop>(
        QStringLiteral("the program runs on neither an X11 display nor Wayland"), std::move(light));
}
} // namespace

Platform makePlatform(const QString& applicationName, SettingsStore& settings)
{
    // The fake platform replaces every member, and the settings store is not passed to it.
    if (fakeRequested())
        return makeFakePlatform();
    Platform p;
    // The clock comes first because the tray icons, the hub and the local counters take *p.clock.
    // In the same way, localVolumes and deviceChanges must be set before the counters and the
    // drive probe that dereference them.
    p.clock = std::make_unique<SystemClock>();
    p.messageBox = std::make_unique<QtMessageBox>();
    p.trayIcons = makeTrayIcons(*p.clock);
    p.power = std::make_unique<LogindPowerEvents>();
    p.deviceChanges = std::make_unique<MountInfoWatcher>();
    p.instanceLock = std::make_unique<RuntimeInstanceLock>(applicationName);
    p.fileBrowser = std::make_unique<DesktopFileBrowser>();
    p.termination = std::make_unique<UnixSignalTermination>();
    p.localVolumes = makeLocalVolumes(settings);
    // One hub is shared by remote volumes and remote counters, so both see the same exporters.
    // makeRemoteVolumes, called alone, builds a hub of its own.
    const auto exporters = makeExporterHub(*p.clock, settings);
    p.remoteVolumes = std::make_unique<ExporterVolumes>(exporters);
    p.localCounters = std::make_unique<LinuxDiskCounters>(*p.localVolumes, *p.clock);
    p.remoteCounters = std::make_unique<ExporterCounters>(exporters);
    p.driveProbe = std::make_unique<StatvfsDriveProbe>(*p.localVolumes, *p.deviceChanges);
    p.screenSaver = std::make_unique<SessionScreenSaver>(XScreenSaverState::open());
    p.appendFiles = std::make_unique<SyncedAppendFiles>();
    p.memoryTrim = std::make_unique<WorkingSetTrim>();
    p.desktop = makeDesktop();
    return p;
}
