// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Desktop.h"

#include "platform/null/NullDesktop.h"
#include "platform/x11/X11DisplayWindow.h"

// The foreground-window and input-shape helpers need both the Xlib display and its xcb connection;
// modifier keys and stacking need only the display.
X11Desktop::X11Desktop(_XDisplay* display, xcb_connection_t* connection,
                       std::unique_ptr<KeyboardLight> light)
    : m_foreground(display, connection)
    , m_shape(display, connection)
    , m_keys(display)
    , m_stacking(display)
    , m_light(std::move(light))
{
}

QString X11Desktop::description() const
{
    return QStringLiteral("X11 desktop; Scroll Lock light: ") + m_light->description();
}

std::unique_ptr<DisplayWindow> X11Desktop::makeDisplayWindow(const QImage& canvas,
                                                             DisplayPointer& pointer)
{
    return std::make_unique<X11DisplayWindow>(canvas, pointer);
}

// On X11 only the keyboard light can be missing; every other feature returns an empty reason,
// meaning it works.
QString X11Desktop::whyUnavailable(DesktopFeature feature) const
{
    if (feature == DesktopFeature::ScrollLockLight)
        return keyboardLightMissing(*m_light);
    return {};
}
