// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(StatusNotifierWatcherName))
        return false;
    QDBusInterface properties(StatusNotifierWatcherName, QStringLiteral("/StatusNotifierWatcher"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    const QDBusReply<QVariant> registered =
        properties.call(QStringLiteral("Get"), StatusNotifierWatcherName,
                        QStringLiteral("IsStatusNotifierHostRegistered"));
    return registered.isValid() && registered.value().toBool();
}
