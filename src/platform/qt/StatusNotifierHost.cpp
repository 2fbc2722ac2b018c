// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus, no bus interface or no registered watcher, the answer is false and no
    // call is made.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(StatusNotifierWatcherName))
        return false;
    // A plain call: an interface object would first have the watcher introspected.
    QDBusMessage get = QDBusMessage::createMethodCall(
        StatusNotifierWatcherName, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << StatusNotifierWatcherName << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> registered = bus.call(get);
    // False as well when the call fails or gets an error reply, since the reply is then invalid.
    return registered.isValid() && registered.value().variant().toBool();
}
