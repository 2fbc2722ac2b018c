/*
 * Decides from the environment whether a Wayland session should switch the program to XWayland,
 * and, for a given Qt platform name, builds the user-facing note on the features that native
 * Wayland loses, empty otherwise.
 */
#include "shell/WaylandSession.h"

bool WaylandSession::shouldUseXWayland(const QProcessEnvironment& env)
{
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         env.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
    // XWayland counts only when DISPLAY is non-empty, and any QT_QPA_PLATFORM the user set keeps
    // the answer false.
    return wayland && !env.value(QStringLiteral("DISPLAY")).isEmpty() &&
           env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty();
}

QString WaylandSession::unavailableFeatures(const QString& platformName)
{
    if (!platformName.startsWith(QStringLiteral("wayland")))
        return {};
    return QStringLiteral(
        "Running on Wayland without X11: the on-screen display cannot place itself, let clicks "
        "through or ride on the active window's title bar, and the Scroll Lock light is set "
        "only where /sys/class/leds lets this user (Wayland gives programs none of these). Tray "
        "icons show only where the desktop "
        "offers a StatusNotifierItem watcher. Start Glintora with DISPLAY set (XWayland) and "
        "without QT_QPA_PLATFORM for every feature.");
}
