#include "platform/linux/LogindKeyboardLight.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {
const QString Service = QStringLiteral("org.freedesktop.login1");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");
// The light changes with the disks' activity, on the program's own thread: a login manager
// that does not answer must not stop the program for the bus's default half minute.
constexpr int CallTimeoutMs = 1000;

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
    m_leds = scan();
    // The first LED tells the state the light starts from.
    m_lit = !m_leds.isEmpty() && m_leds.first().found > 0;
    // A keyboard plugged in adds its LED to the folder.
    m_watcher.addPath(m_ledsFolder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LogindKeyboardLight::rescan);
}

LogindKeyboardLight::~LogindKeyboardLight()
{
    for (const Led& led : std::as_const(m_leds))
        setBrightness(led.name, led.found);
}

QList<LogindKeyboardLight::Led> LogindKeyboardLight::scan() const
{
    QList<Led> leds;
    const QDir folder(m_ledsFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*::scrolllock")},
                                                QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString led = folder.filePath(name) + QLatin1Char('/');
        leds.append({name, readNumber(led + QStringLiteral("brightness"), 0),
                     qMax(1u, readNumber(led + QStringLiteral("max_brightness"), 1))});
    }
    return leds;
}

QList<LogindKeyboardLight::Led> LogindKeyboardLight::refresh()
{
    QList<Led> now = scan();
    QList<Led> added;
    for (Led& led : now) {
        const auto known = std::find_if(m_leds.cbegin(), m_leds.cend(),
                                        [&](const Led& l) { return l.name == led.name; });
        // What an LED was found as stays what it goes back to.
        if (known != m_leds.cend())
            led.found = known->found;
        else
            added.append(led);
    }
    m_leds = now;
    return added;
}

void LogindKeyboardLight::rescan()
{
    for (const Led& led : refresh()) {
        if ((led.found > 0) != m_lit)
            setBrightness(led.name, m_lit ? led.maximum : 0);
    }
}

bool LogindKeyboardLight::setBrightness(const QString& name, uint value)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, m_sessionPath, SessionInterface,
                                                       QStringLiteral("SetBrightness"));
    call << QStringLiteral("leds") << name << value;
    return m_bus.call(call, QDBus::Block, CallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool LogindKeyboardLight::setLit(bool on)
{
    // Where the kernel tells no watcher of new LEDs, a keyboard plugged in joins at the next
    // change of the light.
    refresh();
    bool taken = true;
    for (const Led& led : std::as_const(m_leds))
        taken = setBrightness(led.name, on ? led.maximum : 0) && taken;
    // A refused request leaves the state as it was known, so the caller sees it did not follow.
    if (taken)
        m_lit = on;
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
