// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandDesktop.h"

#include "platform/wayland/LayerShellWindow.h"

#include <QCoreApplication>

#include <csignal>

#include <unistd.h>

// Opens the display's own compositor connection at construction; when open fails it returns null
// and leaves its reason in m_noLayerShell, which whyUnavailable shows later.
WaylandDesktop::WaylandDesktop(std::unique_ptr<KeyboardLight> light)
    : m_light(std::move(light))
    , m_connection(WaylandConnection::open(&m_noLayerShell))
{
    // Without a connection no lost signal can come, so nothing is connected.
    if (!m_connection)
        return;
    // The compositor is gone, and the session with it: the program ends as at the session's
    // end, saving what it keeps.
    QObject::connect(m_connection.get(), &WaylandConnection::lost,
                     [] { ::kill(::getpid(), SIGTERM); });
}

WaylandDesktop::~WaylandDesktop() = default;

QString WaylandDesktop::description() const
{
    return QStringLiteral("Wayland desktop; Scroll Lock light: ") + m_light->description();
}

std::unique_ptr<DisplayWindow> WaylandDesktop::makeDisplayWindow(const QImage& canvas,
                                                                 DisplayPointer& pointer)
{
    // With no connection the caller still gets a window object, a NullDisplayWindow, and
    // whyUnavailable(OnScreenDisplay) tells why nothing shows.
    if (!m_connection)
        return std::make_unique<NullDisplayWindow>();
    return std::make_unique<LayerShellWindow>(*m_connection, canvas, pointer);
}

// An empty string means the feature works; otherwise the translated reason it does not.
QString WaylandDesktop::whyUnavailable(DesktopFeature feature) const
{
    switch (feature) {
    case DesktopFeature::OnScreenDisplay:
        if (m_connection)
            return {};
        // The reason from open is appended untranslated after the colon.
        return QCoreApplication::translate("WaylandDesktop",
                                           "The on-screen display needs a compositor with the "
                                           "layer shell (KDE Plasma, sway and other wlroots "
                                           "desktops), or XWayland: ") +
               m_noLayerShell;
    // Always unavailable here, like the null foreground-window and modifier-key members this
    // backend holds.
    case DesktopFeature::StickyDisplay:
        return QCoreApplication::translate(
            "WaylandDesktop", "Wayland tells no program where other windows' title bars are");
    case DesktopFeature::AltDrag:
        return QCoreApplication::translate(
            "WaylandDesktop", "Wayland lets no program see ALT while another window has the "
                              "keyboard");
    case DesktopFeature::ScrollLockLight:
        return keyboardLightMissing(*m_light);
    }
    // Reached only for a value outside the enum's named cases.
    return {};
}
