// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/null/NullDesktop.h"

// The light is owned from here on and is dereferenced without a check, so it must not be null.
NullDesktop::NullDesktop(QString reason, std::unique_ptr<KeyboardLight> light)
    : m_reason(std::move(reason))
    , m_light(std::move(light))
{
}

QString NullDesktop::description() const
{
    return QStringLiteral("no desktop: ") + m_reason;
}

std::unique_ptr<DisplayWindow> NullDesktop::makeDisplayWindow(const QImage&, DisplayPointer&)
{
    // The canvas and pointer are ignored.
    return std::make_unique<NullDisplayWindow>();
}

QString NullDesktop::whyUnavailable(DesktopFeature feature) const
{
    // The light is the only feature with an answer of its own; every other feature reports
    // m_reason.
    if (feature == DesktopFeature::ScrollLockLight)
        return keyboardLightMissing(*m_light);
    return m_reason;
}

QString keyboardLightMissing(const KeyboardLight& light)
{
    // An empty string means the light is there.
    return light.available() ? QString() : light.description();
}
