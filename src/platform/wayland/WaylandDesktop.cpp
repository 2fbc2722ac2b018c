#include "platform/wayland/WaylandDesktop.h"

WaylandDesktop::WaylandDesktop(std::unique_ptr<KeyboardLight> light)
    : m_light(std::move(light))
{
}

QString WaylandDesktop::description() const
{
    return QStringLiteral("Wayland desktop; Scroll Lock light: ") + m_light->description();
}

std::unique_ptr<DisplayWindow> WaylandDesktop::makeDisplayWindow(const QImage&, DisplayPointer&)
{
    return std::make_unique<NullDisplayWindow>();
}

QString WaylandDesktop::whyUnavailable(DesktopFeature feature) const
{
    switch (feature) {
    case DesktopFeature::OnScreenDisplay:
        return QStringLiteral("On Wayland the on-screen display is not available yet: start "
                              "Glintora on XWayland (with DISPLAY set and without "
                              "QT_QPA_PLATFORM) to use it");
    case DesktopFeature::StickyDisplay:
        return QStringLiteral("Wayland tells no program where other windows' title bars are");
    case DesktopFeature::AltDrag:
        return QStringLiteral("Wayland lets no program see ALT while another window has the "
                              "keyboard");
    case DesktopFeature::ScrollLockLight:
        return keyboardLightMissing(*m_light);
    }
    return {};
}
