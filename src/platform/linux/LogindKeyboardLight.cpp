// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LogindKeyboardLight.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {
const QString Service = QStringLiteral("org.freedesktop.login1");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");
// The questions asked once at the start, and the LEDs put back at the exit, wait for their
// answers: not for the bus's default half minute when the login manager does not answer.
constexpr int CallTimeoutMs = 1000;
// The light's own requests do not wait, but one unanswered holds the next for that LED back.
constexpr int AnswerTimeoutMs = 5000;
// Where the kernel tells no watcher of new LEDs, a keyboard plugged in joins at a change of the
// light, the folder looked at again no more often than this.
constexpr qint64 RescanEveryMs = 3000;

uint readNumber(const QString& path, uint fallback)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fallback;
    bool ok = false;
    const uint value = f.readAll().trimmed().toUInt(&ok);
    return ok ? value : fallback;
}

// The session's object: asked of the manager, which knows how it escapes names; "auto" is the
// caller's own session.
QString sessionPath(const QDBusConnection& bus, const QString& sessionId, QString* whyNot)
{
    const QString id = sessionId.isEmpty() ? QStringLiteral("auto") : sessionId;
    auto unknown = [&](const QDBusMessage& answer) {
        *whyNot = QStringLiteral("the login manager knows no session \"%1\" (%2)")
                      .arg(id, answer.errorMessage());
        return QString();
    };
    QDBusMessage ask = QDBusMessage::createMethodCall(
        Service, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    ask << id;
    const QDBusMessage answer = bus.call(ask, QDBus::Block, CallTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return unknown(answer);
    const QString path = answer.arguments().constFirst().value<QDBusObjectPath>().path();
    // A manager that names any session's object (a stand-in one) must have it too.
    QDBusMessage idOf = QDBusMessage::createMethodCall(
        Service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    idOf << SessionInterface << QStringLiteral("Id");
    const QDBusMessage there = bus.call(idOf, QDBus::Block, CallTimeoutMs);
    return there.type() == QDBusMessage::ReplyMessage ? path : unknown(there);
}
} // namespace

std::unique_ptr<LogindKeyboardLight> LogindKeyboardLight::open(const QDBusConnection& bus,
                                                               const QString& sessionId,
                                                               const QString& ledsFolder,
                                                               QString* whyNot)
{
    if (!bus.isConnected()) {
        *whyNot = QStringLiteral("no system bus to reach the login manager");
        return nullptr;
    }
    const QString path = sessionPath(bus, sessionId, whyNot);
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<LogindKeyboardLight> light(new LogindKeyboardLight(bus, path, ledsFolder));
    if (light->m_leds.isEmpty()) {
        *whyNot = QStringLiteral("no keyboard with a Scroll Lock LED in ") + ledsFolder;
        return nullptr;
    }
    return light;
}

LogindKeyboardLight::LogindKeyboardLight(QDBusConnection bus, QString sessionPath,
                                         QString ledsFolder)
    : m_bus(std::move(bus))
    , m_sessionPath(std::move(sessionPath))
    , m_ledsFolder(std::move(ledsFolder))
{
    refresh();
    // The first LED tells the state the light starts from.
    m_wanted = !m_leds.isEmpty() && m_leds.first().found > 0;
    m_lit = m_wanted;
    // A keyboard plugged in adds its LED to the folder.
    m_watcher.addPath(m_ledsFolder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LogindKeyboardLight::rescan);
}

LogindKeyboardLight::~LogindKeyboardLight()
{
    // The program is ending: the found states go out together and are waited for, briefly, so
    // that the exit does not drop them with the connection. Answers to requests still out
    // would send more after them.
    qDeleteAll(findChildren<QDBusPendingCallWatcher*>(Qt::FindDirectChildrenOnly));
    QList<QDBusPendingCall> calls;
    for (const Led& led : std::as_const(m_leds))
        calls.append(m_bus.asyncCall(brightnessCall(led.name, led.found), CallTimeoutMs));
    for (QDBusPendingCall& call : calls)
        call.waitForFinished();
}

QList<LogindKeyboardLight::Led> LogindKeyboardLight::scan() const
{
    QList<Led> leds;
    const QDir folder(m_ledsFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*::scrolllock")},
                                                QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString led = folder.filePath(name) + QLatin1Char('/');
        const uint found = readNumber(led + QStringLiteral("brightness"), 0);
        leds.append(
            {name, found, qMax(1u, readNumber(led + QStringLiteral("max_brightness"), 1)), found});
    }
    return leds;
}

void LogindKeyboardLight::refresh()
{
    m_sinceScan.start();
    QList<Led> now = scan();
    for (Led& led : now) {
        const auto known = std::find_if(m_leds.cbegin(), m_leds.cend(),
                                        [&](const Led& l) { return l.name == led.name; });
        // What an LED was found as stays what it goes back to, and its request out stays out.
        if (known != m_leds.cend())
            led = *known;
    }
    m_leds = now;
}

void LogindKeyboardLight::rescan()
{
    refresh();
    // A new LED is given the state the others show.
    for (Led& led : m_leds)
        send(led);
}

QDBusMessage LogindKeyboardLight::brightnessCall(const QString& name, uint value) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, m_sessionPath, SessionInterface,
                                                       QStringLiteral("SetBrightness"));
    call << QStringLiteral("leds") << name << value;
    return call;
}

void LogindKeyboardLight::send(Led& led)
{
    const uint value = m_wanted ? led.maximum : 0;
    if (led.waiting || (!led.refused && led.shown == value))
        return;
    led.waiting = true;
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(brightnessCall(led.name, value), AnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name = led.name, value](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                answered(name, value, !answer->isError());
            });
}

void LogindKeyboardLight::answered(const QString& name, uint value, bool taken)
{
    const auto led =
        std::find_if(m_leds.begin(), m_leds.end(), [&](const Led& l) { return l.name == name; });
    // Unplugged meanwhile.
    if (led == m_leds.end())
        return;
    led->waiting = false;
    led->refused = !taken;
    if (taken)
        led->shown = value;
    // The state wanted may have changed while this one was out; a refused one is asked again
    // only at the next change, so a login manager that refuses is not flooded.
    if (taken)
        send(*led);
    settle();
}

void LogindKeyboardLight::settle()
{
    const auto refused =
        std::find_if(m_leds.cbegin(), m_leds.cend(), [](const Led& l) { return l.refused; });
    // A refused request shows the caller that the light did not follow.
    m_lit = refused == m_leds.cend() ? m_wanted : refused->shown > 0;
}

bool LogindKeyboardLight::setLit(bool on)
{
    m_wanted = on;
    if (m_sinceScan.hasExpired(RescanEveryMs))
        refresh();
    for (Led& led : m_leds)
        send(led);
    settle();
    return m_lit;
}

QString LogindKeyboardLight::description() const
{
    QStringList names;
    for (const Led& led : m_leds)
        names.append(led.name);
    return QStringLiteral("the login manager's session %1, LEDs %2")
        .arg(m_sessionPath, names.join(QStringLiteral(", ")));
}
