// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SessionScreenSaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

// A null fallback becomes NoScreenSaver, so running() can hand over to m_fallback without a null
// check.
SessionScreenSaver::SessionScreenSaver(std::unique_ptr<ScreenSaver> fallback)
    : m_fallback(fallback ? std::move(fallback) : std::make_unique<NoScreenSaver>())
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is connected, and running() answers from the fallback for the
    // object's whole life.
    if (!bus.isConnected())
        return;
    bus.connect(Service, Path, Interface, QStringLiteral("ActiveChanged"), this,
                SLOT(onActiveChanged(bool)));
    auto* watcher =
        new QDBusServiceWatcher(Service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Each new owner of the service name is asked for its state again.
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &SessionScreenSaver::askActive);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Once the service is gone, the fallback answers again until a new owner replies or
        // signals.
        m_serviceAnswers = false;
        m_active = false;
    });
    // The service may be running already, so its state is asked once here; an error answer leaves
    // the fallback in charge.
    askActive();
}

SessionScreenSaver::~SessionScreenSaver() = default;

bool SessionScreenSaver::running() const
{
    return m_serviceAnswers ? m_active : m_fallback->running();
}

void SessionScreenSaver::askActive()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetActive"));
    // Asynchronous: a slow or hung screen saver must not hold up the program.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionScreenSaver::onAnswer);
}

void SessionScreenSaver::onAnswer(QDBusPendingCallWatcher* call)
{
    // The watcher is still emitting finished, so it is deleted later rather than at once.
    call->deleteLater();
    const QDBusPendingReply<bool> reply = *call;
    if (reply.isError())
        return;
    m_serviceAnswers = true;
    m_active = reply.value();
}

void SessionScreenSaver::onActiveChanged(bool active)
{
    // The signal shows that the service answers, even if the reply to GetActive has not come back
    // yet.
    m_serviceAnswers = true;
    m_active = active;
}
