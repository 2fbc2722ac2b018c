// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwaySession.h"

#include "LogindCallLog.h"
#include "RunTool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each part of the session (bus, mock, compositor, bar) gets this many milliseconds to start or
// answer.
constexpr int PartTimeoutMs = 15000;

// The condition is checked before the deadline, so it runs at least once even with a timeout of 0.
// After that it is polled every 50 ms until it holds or time runs out.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // This returns true only when the whole text was written. Any earlier content is truncated.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// The tray only, on a bar darker than any theme's panel colour: the drive letter must stay
// readable on it.
constexpr const char* WaybarConfig = R"({"layer": "top", "position": "top", "height": 32,
 "modules-left": [], "modules-center": [], "modules-right": ["tray"],
 "tray": {"icon-size": 24, "spacing": 6}})";
constexpr const char* WaybarStyle = R"(* { border: none; border-radius: 0; min-height: 0; }
window#waybar { background: #1d1f21; }
)";
} // namespace

SwaySession::SwaySession() = default;

// The launched program stops first, then the parts in reverse start order: sway, the logind mock,
// the system bus, the session bus. Each part thus ends before what it talks to.
SwaySession::~SwaySession()
{
    if (m_program)
        stopProcess(*m_program);
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        stopProcess(**it);
}

// Returns false, so that each step can end with `return fail(...)` and leave the reason in
// m_error.
bool SwaySession::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool SwaySession::makeUser()
{
    // The account is created only when it is missing, so a repeated run reuses it.
    if (!getpwnam(User)) {
        QString error;
        if (!runTool(QStringLiteral("useradd"),
                     {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                      QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"),
                      QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                      QString::fromLatin1(User)},
                     nullptr, &error))
            return fail(error);
    }
    // The account is looked up again after useradd to read its ids.
    const passwd* pw = getpwnam(User);
    if (!pw)
        return fail(QStringLiteral("no user ") + QString::fromLatin1(User));
    // Every setpriv start and every chown uses these ids.
    m_uid = pw->pw_uid;
    m_gid = pw->pw_gid;
    return true;
}

bool SwaySession::writeFixtures()
{
    const QByteArray root = QFile::encodeName(m_dir.path());
    // The user passes through; only its own folders are its own.
    if (chmod(root.constData(), 0755) != 0)
        return fail(QStringLiteral("chmod ") + m_dir.path());
    // The runtime folder and home belong to the user with mode 0700. The tools started as the user
    // write their sockets, logs and screenshots into them.
    for (const QString& dir : {runtimeDir(), home()}) {
        const QByteArray path = QFile::encodeName(dir);
        if (!QDir().mkpath(dir) || chown(path.constData(), m_uid, m_gid) != 0 ||
            chmod(path.constData(), 0700) != 0)
            return fail(QStringLiteral("cannot make ") + dir);
    }
    const QString config = m_dir.path() + QStringLiteral("/config");
    if (!QDir().mkpath(config) ||
        !writeFile(config + QStringLiteral("/waybar.json"), WaybarConfig) ||
        !writeFile(config + QStringLiteral("/waybar.css"), WaybarStyle) ||
        !writeFile(config + QStringLiteral("/sway.conf"),
                   QStringLiteral("output HEADLESS-1 resolution 1024x768 bg #303030 solid_color\n"
                                  "exec waybar -c %1/waybar.json -s %1/waybar.css\n")
                       .arg(config)
                       .toUtf8()))
        return fail(QStringLiteral("cannot write the configuration in ") + config);
    // This builds a fake LED tree holding one scroll lock light that is switched off.
    // programEnvironment passes the folder's path on to the launched program.
    return QDir().mkpath(ledsFolder()) && addKeyboardLed(QStringLiteral("input3::scrolllock"), 0);
}

// The files copy the kernel's LED class layout: brightness, max_brightness 1, and a trigger list
// with the active one in brackets. Example: ("input3::scrolllock", 0) writes "0\n" to that light's
// brightness file.
bool SwaySession::addKeyboardLed(const QString& name, int brightness)
{
    const QString led = ledsFolder() + QLatin1Char('/') + name;
    return QDir().mkpath(led) &&
           writeFile(led + QStringLiteral("/brightness"), QByteArray::number(brightness) + '\n') &&
           writeFile(led + QStringLiteral("/max_brightness"), "1\n") &&
           writeFile(led + QStringLiteral("/trigger"), "none [kbd-scrolllock] kbd-numlock\n");
}

// The environment starts empty, so nothing from root's environment reaches the user's processes.
// WAYLAND_DISPLAY and SWAYSOCK appear only after startSway has found them.
QProcessEnvironment SwaySession::userEnvironment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("USER"), QString::fromLatin1(User));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus());
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus());
    if (!m_waylandDisplay.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
    if (!m_swaySocket.isEmpty())
        env.insert(QStringLiteral("SWAYSOCK"), m_swaySocket);
    return env;
}

// The mock's -l option writes its call log here, and brightnessCalls reads it back.
QString SwaySession::callLog() const
{
    // The mock writes it as the user: the session's own folder is root's.
    return runtimeDir() + QStringLiteral("/logind-calls.log");
}

QString SwaySession::sessionBus() const
{
    // Example: a runtime folder /r gives "unix:path=/r/bus". startBuses waits for the file after
    // the '='.
    return QStringLiteral("unix:path=") + runtimeDir() + QStringLiteral("/bus");
}

QString SwaySession::systemBus() const
{
    return QStringLiteral("unix:path=") + runtimeDir() + QStringLiteral("/system_bus");
}

// stdout truncates the log file and stderr appends to it, so both streams end up in <logName>.log.
// Only the exec is awaited, not readiness. On failure the process is dropped and null is returned.
std::unique_ptr<QProcess> SwaySession::startAsUser(const QString& program,
                                                   const QStringList& arguments,
                                                   const QProcessEnvironment& env,
                                                   const QString& logName)
{
    // setpriv replaces itself with the program: its PID is the program's, to end it by.
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(home());
    p->setStandardOutputFile(m_dir.path() + QLatin1Char('/') + logName + QStringLiteral(".log"));
    p->setStandardErrorFile(m_dir.path() + QLatin1Char('/') + logName + QStringLiteral(".log"),
                            QIODevice::Append);
    p->start(QStringLiteral("setpriv"),
             QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                         QStringLiteral("--regid=%1").arg(m_gid), QStringLiteral("--clear-groups"),
                         QStringLiteral("--"), program} +
                 arguments);
    if (!p->waitForStarted(PartTimeoutMs))
        return nullptr;
    return p;
}

bool SwaySession::runAsUser(const QString& program, const QStringList& arguments,
                            QString* output) const
{
    return runAsUser(program, arguments, userEnvironment(), output);
}

// This blocks for up to 15 s. On timeout or failure stopProcess ends the child before the QProcess
// goes away. Output is decoded as UTF-8 and not trimmed.
bool SwaySession::runAsUser(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& env, QString* output) const
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                        QStringLiteral("--regid=%1").arg(m_gid), QStringLiteral("--clear-groups"),
                        QStringLiteral("--"), program} +
                arguments);
    if (!p.waitForFinished(PartTimeoutMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        stopProcess(p);
        return false;
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// Both daemons use the session configuration and run as the user. The second one serves the system
// bus address, which clients find through DBUS_SYSTEM_BUS_ADDRESS.
bool SwaySession::startBuses()
{
    for (const QString& bus : {sessionBus(), systemBus()}) {
        auto daemon = startAsUser(QStringLiteral("dbus-daemon"),
                                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                   QStringLiteral("--address=") + bus},
                                  userEnvironment(), QStringLiteral("dbus"));
        if (!daemon)
            return fail(QStringLiteral("dbus-daemon did not start"));
        // Each daemon is kept before its socket is awaited, so the destructor stops it even when
        // the wait fails.
        m_parts.push_back(std::move(daemon));
        // Example: "unix:path=/r/bus" gives "/r/bus", the socket file to wait for.
        const QString socket = bus.section(QLatin1Char('='), 1);
        if (!waitFor([&] { return QFileInfo::exists(socket); }, PartTimeoutMs))
            return fail(QStringLiteral("no bus at ") + socket);
    }
    return true;
}

bool SwaySession::startLogind()
{
    // dbusmock serves the logind template on the system bus named in the user environment, and
    // logs the calls it gets to callLog().
    auto mock = startAsUser(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                             QStringLiteral("--system"), QStringLiteral("--template"),
                             QStringLiteral("logind"), QStringLiteral("-l"), callLog()},
                            userEnvironment(), QStringLiteral("logind"));
    if (!mock)
        return fail(QStringLiteral("python3 -m dbusmock did not start"));
    m_parts.push_back(std::move(mock));
    const QString session = QStringLiteral("/org/freedesktop/login1/session/") + SessionId;
    // Sends one call to the mocked login manager on the system bus. A zero exit from dbus-send
    // counts as success.
    auto send = [&](const QString& path, const QStringList& call) {
        return runAsUser(QStringLiteral("dbus-send"),
                         QStringList{QStringLiteral("--bus=") + systemBus(),
                                     QStringLiteral("--print-reply"),
                                     QStringLiteral("--dest=org.freedesktop.login1"), path} +
                             call,
                         nullptr);
    };
    const QStringList addSession{QStringLiteral("org.freedesktop.DBus.Mock.AddSession"),
                                 QStringLiteral("string:") + SessionId,
                                 QStringLiteral("string:seat0"),
                                 QStringLiteral("uint32:%1").arg(m_uid),
                                 QStringLiteral("string:") + User,
                                 QStringLiteral("boolean:true")};
    // The call is retried until the mock has taken its bus name. The session gets the seat, the
    // user's uid, the user's name and a final boolean true.
    if (!waitFor([&] { return send(QStringLiteral("/org/freedesktop/login1"), addSession); },
                 PartTimeoutMs))
        return fail(QStringLiteral("the mocked login manager took no session"));
    // The template's sessions know no keyboard lights: the call is only recorded.
    if (!send(session, {QStringLiteral("org.freedesktop.DBus.Mock.AddMethod"),
                        QStringLiteral("string:org.freedesktop.login1.Session"),
                        QStringLiteral("string:SetBrightness"), QStringLiteral("string:ssu"),
                        QStringLiteral("string:"), QStringLiteral("string:")}))
        return fail(QStringLiteral("the mocked session took no SetBrightness"));
    return true;
}

bool SwaySession::startSway()
{
    QProcessEnvironment env = userEnvironment();
    // wlroots runs without display hardware, draws with its software renderer, and does not
    // require any input devices.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    auto sway =
        startAsUser(QStringLiteral("sway"),
                    {QStringLiteral("-c"), m_dir.path() + QStringLiteral("/config/sway.conf")}, env,
                    QStringLiteral("sway"));
    if (!sway)
        return fail(QStringLiteral("sway did not start"));
    // This raw pointer is for killCompositor. m_parts owns the process.
    m_sway = sway.get();
    m_parts.push_back(std::move(sway));
    // sway creates its sockets in the runtime folder. From then on userEnvironment carries the
    // first Wayland display and the IPC socket path, so swaymsg and grim reach this compositor.
    // QDir::System without QDir::Files lists special files such as sockets, not regular files.
    const QDir run(runtimeDir());
    const bool up = waitFor(
        [&] {
            const QStringList wayland =
                run.entryList({QStringLiteral("wayland-*")}, QDir::System, QDir::Name);
            const QStringList ipc =
                run.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System, QDir::Name);
            if (wayland.isEmpty() || ipc.isEmpty())
                return false;
            m_waylandDisplay = wayland.first();
            m_swaySocket = run.filePath(ipc.first());
            return true;
        },
        PartTimeoutMs);
    if (!up)
        return fail(QStringLiteral("sway made no Wayland socket: see sway.log in ") + m_dir.path());
    // waybar's tray takes the watcher's name once its bar is up.
    if (!waitFor([&] { return trayHostUp(); }, PartTimeoutMs))
        return fail(QStringLiteral("waybar's tray took no StatusNotifierWatcher"));
    return true;
}

// Asks the session bus for all its names and looks for the watcher's name in quotes, as dbus-send
// prints it.
bool SwaySession::trayHostUp() const
{
    QString names;
    return runAsUser(QStringLiteral("dbus-send"),
                     {QStringLiteral("--bus=") + sessionBus(), QStringLiteral("--print-reply"),
                      QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                      QStringLiteral("org.freedesktop.DBus.ListNames")},
                     &names) &&
           names.contains(QStringLiteral("\"org.kde.StatusNotifierWatcher\""));
}

// The steps run in order and each one needs the one before: the ids before chown, the buses before
// the mock, the session before sway. The first failure stops the chain and leaves its reason in
// m_error.
bool SwaySession::start()
{
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    m_dir.setAutoRemove(true);
    return makeUser() && writeFixtures() && startBuses() && startLogind() && startSway();
}

// Adds the launched program's session, platform and folders to the user environment. The dark
// theme variables are set only after useDarkPalette.
QProcessEnvironment SwaySession::programEnvironment() const
{
    QProcessEnvironment env = userEnvironment();
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_SESSION_ID"), QString::fromLatin1(SessionId));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/share"));
    env.insert(QStringLiteral("GLINTORA_HOME"), appFolder());
    env.insert(QStringLiteral("GLINTORA_TEST_LEDS_FOLDER"), ledsFolder());
    if (m_darkPalette) {
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("kde"));
        env.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
    }
    return env;
}

// This lies inside the XDG_CONFIG_HOME that programEnvironment sets.
QString SwaySession::settingsPath() const
{
    return home() + QStringLiteral("/config/glintora/glintora.ini");
}

QString SwaySession::appFolder() const
{
    return home() + QStringLiteral("/data");
}

// Hands everything root wrote under home to the user. The error text is dropped and only the
// result remains.
bool SwaySession::handHomeToUser() const
{
    QString error;
    return runTool(QStringLiteral("chown"),
                   {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_uid).arg(m_gid), home()},
                   nullptr, &error);
}

// Writes one colour group each for Button, Window and View, such as "[Colors:Button]" with
// background 35,38,41. Only later launches see it, because programEnvironment reads m_darkPalette.
bool SwaySession::useDarkPalette()
{
    QString colours;
    for (const char* group : {"Button", "Window", "View"})
        colours += QStringLiteral("[Colors:%1]\nBackgroundNormal=35,38,41\n"
                                  "ForegroundNormal=230,230,230\n\n")
                       .arg(QLatin1String(group));
    if (!QDir().mkpath(home() + QStringLiteral("/config")) ||
        !writeFile(home() + QStringLiteral("/config/kdeglobals"), colours.toUtf8()))
        return false;
    m_darkPalette = true;
    return handHomeToUser();
}

// Only one launched program exists at a time, and an earlier one is stopped first. Its stderr goes
// to the test's own stderr. The process is kept even when it fails to start.
bool SwaySession::launch(const QString& program, const QStringList& arguments)
{
    if (m_program)
        stopProcess(*m_program);
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(programEnvironment());
    p->setWorkingDirectory(home());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral("setpriv"),
             QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                         QStringLiteral("--regid=%1").arg(m_gid), QStringLiteral("--clear-groups"),
                         QStringLiteral("--"), program} +
                 arguments);
    const bool started = p->waitForStarted(PartTimeoutMs);
    m_program = std::move(p);
    return started;
}

// A failure and an empty output both come back as an empty string.
QString SwaySession::runToEnd(const QString& program, const QStringList& arguments) const
{
    QString output;
    return runAsUser(program, arguments, programEnvironment(), &output) ? output : QString();
}

// Gives -1 when nothing was launched, the wait timed out or the program crashed. Otherwise it
// gives the exit code.
int SwaySession::waitForExit(int timeoutMs)
{
    if (!m_program || !m_program->waitForFinished(timeoutMs))
        return -1;
    return m_program->exitStatus() == QProcess::NormalExit ? m_program->exitCode() : -1;
}

// --raw makes swaymsg print JSON. A failed call or unparsable output gives an empty document.
QJsonDocument SwaySession::swaymsg(const QStringList& arguments) const
{
    QString out;
    if (!runAsUser(QStringLiteral("swaymsg"), QStringList{QStringLiteral("--raw")} + arguments,
                   &out))
        return {};
    return QJsonDocument::fromJson(out.toUtf8());
}

// Kills sway alone, as a crash would. Its entry stays in m_parts, and stopProcess later finds it
// not running.
void SwaySession::killCompositor()
{
    if (!m_sway)
        return;
    m_sway->kill();
    m_sway->waitForFinished(PartTimeoutMs);
}

// grim writes as the user into the runtime folder, and root then copies the picture to `path`. The
// target is removed first because QFile::copy does not overwrite. The image is loaded before the
// temporary file goes. A failed grim gives a null image.
QImage SwaySession::screenshot(const QString& path, const QString& output) const
{
    // grim writes as the user, into the user's own folder.
    const QString own = runtimeDir() + QStringLiteral("/screenshot.png");
    QStringList arguments;
    if (!output.isEmpty())
        arguments << QStringLiteral("-o") << output;
    if (!runAsUser(QStringLiteral("grim"), arguments << own, nullptr))
        return {};
    QImage image(own);
    QFile::remove(path);
    QFile::copy(own, path);
    QFile::remove(own);
    return image;
}

// Each registered item appears in dbus-send's reply as `string "..."`, for example `string
// ":1.42/StatusNotifierItem"` gives ":1.42/StatusNotifierItem". A failed call gives an empty list.
QStringList SwaySession::trayItems() const
{
    const QString reply = busCall({QStringLiteral("--dest=org.kde.StatusNotifierWatcher"),
                                   QStringLiteral("/StatusNotifierWatcher"),
                                   QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                   QStringLiteral("string:org.kde.StatusNotifierWatcher"),
                                   QStringLiteral("string:RegisteredStatusNotifierItems")});
    QStringList items;
    // Being static, the pattern is compiled once for all calls.
    static const QRegularExpression item(QStringLiteral(R"re(string "([^"]*)")re"));
    for (auto it = item.globalMatch(reply); it.hasNext();)
        items.append(it.next().captured(1));
    return items;
}

// Sends the call on the session bus as the user. A failed call gives an empty string.
QString SwaySession::busCall(const QStringList& arguments) const
{
    QString reply;
    if (!runAsUser(
            QStringLiteral("dbus-send"),
            QStringList{QStringLiteral("--bus=") + sessionBus(), QStringLiteral("--print-reply")} +
                arguments,
            &reply))
        return {};
    return reply;
}

// Reads the calls the mocked session recorded in the log at callLog().
QList<QPair<QString, uint>> SwaySession::brightnessCalls() const
{
    return brightnessCallsIn(callLog());
}
