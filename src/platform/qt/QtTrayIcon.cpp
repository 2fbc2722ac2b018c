// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtTrayIcon.h"

#include "platform/Clock.h"
#include "platform/CrispIcon.h"
#include "platform/TrayText.h"
#include "platform/qt/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QStyleHints>

QtTrayIcon::QtTrayIcon(const Clock& clock)
    : m_clicks([&clock] { return clock.monotonicMs(); },
               [] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); })
    , m_pacing(clock, [this](const QImage& picture) { m_icon.setIcon(crispIcon(picture)); })
{
    // A tray host refuses an icon without pixels, so every element starts fully transparent.
    QImage blank(16, 16, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    m_icon.setIcon(QIcon(QPixmap::fromImage(blank)));
    connect(&m_icon, &QSystemTrayIcon::activated, this, &QtTrayIcon::onActivated);
}

void QtTrayIcon::setInTray(bool on)
{
    if (on != m_icon.isVisible())
        m_icon.setVisible(on);
}

void QtTrayIcon::setToolTip(const QString& tip)
{
    m_toolTip = tip;
    m_icon.setToolTip(trayToolTipText(tip));
}

void QtTrayIcon::setIcon(const QImage& picture)
{
    m_pacing.offer(picture);
}

void QtTrayIcon::showBalloon(const QString& title, const QString& text, int iconKind)
{
    const auto symbol = iconKind == 1 ? QSystemTrayIcon::Information : QSystemTrayIcon::NoIcon;
    // Qt's own balloon and a notification's summary (the title) show their text as it is;
    // the body, which a notification may read as markup, holds only the program's own words.
    m_icon.showMessage(title, trayBalloonLines(text), symbol);
}

bool QtTrayIcon::offerHostMenu(QMenu* menu)
{
    // Qt's XEmbed tray icon pops a menu it holds up by itself on a right press, over the
    // program's own: only an icon that Qt shows as a StatusNotifierItem may hold one. Qt
    // decides that kind once and tells nobody, but it gives a held menu a platform menu exactly
    // when it exports it over D-Bus. A menu that came with a platform menu of its own could not
    // tell, and is not taken.
    if (menu->platformMenu())
        return false;
    m_icon.setContextMenu(menu);
    if (menu->platformMenu())
        return true;
    m_icon.setContextMenu(nullptr);
    return false;
}

void QtTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Taking an icon out of the tray deletes the tray's widget at once, and a command from the
    // icon's menu may do just that (Exit, Tray Icons). The event is handed on only once the
    // widget's own handler has returned.
    QMetaObject::invokeMethod(
        this, [this, reason] { deliver(reason); }, Qt::QueuedConnection);
}

void QtTrayIcon::deliver(QSystemTrayIcon::ActivationReason reason)
{
    TrayClicks::Activation activation = TrayClicks::Activation::Primary;
    switch (reason) {
    case QSystemTrayIcon::Context:
        activation = TrayClicks::Activation::Context;
        break;
    case QSystemTrayIcon::Trigger:
        activation = TrayClicks::Activation::Primary;
        break;
    case QSystemTrayIcon::MiddleClick:
        activation = TrayClicks::Activation::Middle;
        break;
    case QSystemTrayIcon::DoubleClick:
        activation = TrayClicks::Activation::DoubleClick;
        break;
    case QSystemTrayIcon::Unknown:
        return;
    }
    const TrayClicks::Events events = m_clicks.take(activation);
    // The tray reports clicks, not presses: each is a press followed by its release.
    if (events.buttonDown)
        Q_EMIT buttonDown();
    if (events.mouseUp)
        Q_EMIT mouseUp(events.mouseUp);
    if (events.doubleClick)
        Q_EMIT doubleClick();
}

QtTrayIconFactory::QtTrayIconFactory(const Clock& clock)
    : m_clock(clock)
    , m_available(QSystemTrayIcon::isSystemTrayAvailable())
{
    if (m_available && statusNotifierHostRegistered()) {
        // Qt shows its icons as StatusNotifierItems from now on, and asking it whether the
        // tray is still there opens and closes bus connections each time, which the host
        // answers too. The watcher's name tells the same, and only when it changes hands.
        auto* hostWatch = new QDBusServiceWatcher(
            StatusNotifierWatcherName, QDBusConnection::sessionBus(),
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        connect(hostWatch, &QDBusServiceWatcher::serviceRegistered, this,
                [this] { setAvailable(true); });
        connect(hostWatch, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { setAvailable(false); });
        // A host that left before the watch began.
        setAvailable(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            StatusNotifierWatcherName));
        return;
    }
    // Anywhere else Qt tells nobody when a tray host comes or goes, so it is asked now and
    // then: a cheap question there, answered from a cache while a host is there.
    m_watch.setInterval(2000);
    connect(&m_watch, &QTimer::timeout, this, &QtTrayIconFactory::checkAvailability);
    m_watch.start();
}

bool QtTrayIconFactory::trayAvailable() const
{
    return m_available;
}

void QtTrayIconFactory::checkAvailability()
{
    setAvailable(QSystemTrayIcon::isSystemTrayAvailable());
}

void QtTrayIconFactory::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT trayAvailabilityChanged(available);
}
