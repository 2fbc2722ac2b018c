// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11TrayIconFactory.h"

#include "platform/x11/XEmbedTrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace {
// The question Qt asks before it chooses a StatusNotifierItem over an XEmbed icon.
bool statusNotifierHostRegistered()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusInterface properties(watcher, QStringLiteral("/StatusNotifierWatcher"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    const QDBusReply<QVariant> registered = properties.call(
        QStringLiteral("Get"), watcher, QStringLiteral("IsStatusNotifierHostRegistered"));
    return registered.isValid() && registered.value().toBool();
}
} // namespace

X11TrayIconFactory::X11TrayIconFactory(_XDisplay* display, xcb_connection_t* connection,
                                       const Clock& clock)
    : m_connection(connection)
    , m_screen(XDefaultScreen(display))
    , m_clock(clock)
    , m_qt(clock)
{
    connect(&m_qt, &TrayIconFactory::trayAvailabilityChanged, this,
            &TrayIconFactory::trayAvailabilityChanged);
}

std::unique_ptr<TrayIcon> X11TrayIconFactory::create()
{
    if (statusNotifierHostRegistered())
        return m_qt.create();
    return std::make_unique<XEmbedTrayIcon>(m_connection, m_screen, m_clock);
}
