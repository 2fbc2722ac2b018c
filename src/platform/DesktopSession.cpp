// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopSession.h"

bool DesktopSession::isWayland(const QProcessEnvironment& env)
{
    return !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           env.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
}

QByteArray DesktopSession::qtPlatform(const QProcessEnvironment& env, bool layerShell)
{
    // Nothing is asked outside Wayland, or when the user named a platform.
    if (!isWayland(env) || !env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    // The layer shell wins even with DISPLAY set; X11 stays only as the fallback.
    if (layerShell)
        return QByteArrayLiteral("wayland;xcb");
    if (!env.value(QStringLiteral("DISPLAY")).isEmpty())
        return QByteArrayLiteral("xcb;wayland");
    // Wayland without layer shell or XWayland: Qt chooses.
    return {};
}

DesktopSession::LightRoute DesktopSession::lightRoute(const QProcessEnvironment& env)
{
    // XWayland's DISPLAY does not count, since a Wayland session is checked first.
    if (!isWayland(env) && !env.value(QStringLiteral("DISPLAY")).isEmpty())
        return LightRoute::XkbIndicator;
    return LightRoute::Logind;
}
