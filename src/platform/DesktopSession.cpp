#include "platform/DesktopSession.h"

bool DesktopSession::isWayland(const QProcessEnvironment& env)
{
    return !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           env.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
}

bool DesktopSession::shouldUseXWayland(const QProcessEnvironment& env)
{
    return isWayland(env) && !env.value(QStringLiteral("DISPLAY")).isEmpty() &&
           env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty();
}

DesktopSession::LightRoute DesktopSession::lightRoute(const QProcessEnvironment& env)
{
    if (!isWayland(env) && !env.value(QStringLiteral("DISPLAY")).isEmpty())
        return LightRoute::XkbIndicator;
    return LightRoute::Logind;
}
