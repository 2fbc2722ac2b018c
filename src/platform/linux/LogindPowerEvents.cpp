// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LogindPowerEvents.h"

#include <QDBusConnection>

LogindPowerEvents::LogindPowerEvents()
{
    auto bus = QDBusConnection::systemBus();
    // Without a system bus nothing is connected and prepareForSleep is never emitted.
    if (!bus.isConnected())
        return;
    // The manager's PrepareForSleep signal carries true before a suspend and false after the
    // resume; the slot passes it on unchanged.
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(onPrepareForSleep(bool)));
}

void LogindPowerEvents::onPrepareForSleep(bool start)
{
    Q_EMIT prepareForSleep(start);
}
