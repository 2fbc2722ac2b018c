// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeTrayIcon.h"

std::unique_ptr<TrayIcon> FakeTrayIconFactory::create()
{
    auto icon = std::make_unique<FakeTrayIcon>();
    // Only a QPointer is kept: the caller owns the icon, and alive() skips icons destroyed since.
    m_created.append(icon.get());
    return icon;
}

QList<FakeTrayIcon*> FakeTrayIconFactory::alive() const
{
    QList<FakeTrayIcon*> icons;
    for (const auto& icon : m_created) {
        if (icon)
            icons.append(icon);
    }
    return icons;
}

void FakeTrayIconFactory::setTrayAvailable(bool available)
{
    m_available = available;
    // The signal is emitted on every call, even when availability does not change.
    Q_EMIT trayAvailabilityChanged(available);
}
