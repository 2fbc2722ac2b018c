// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A Wayland session of real parts, started by the test as root for an unprivileged user (sway
// refuses to run as root): sway on its headless back-end, waybar with its tray as the
// StatusNotifierItem host, a private session bus, and the login manager mocked (dbusmock's
// logind template) on a private system bus, its calls recorded. Every process it starts is
// ended by its PID with the session, also when a test fails half-way.
class SwaySession {
public:
    // The user the session runs as; made when missing.
    static constexpr const char* User = "glintora-rig";
    // The login manager's session of the user, as XDG_SESSION_ID names it.
    static constexpr const char* SessionId = "c7";

    SwaySession();
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // False when a part did not come up; errorText() says which and why.
    bool start();
    QString errorText() const { return m_error; }

    // The user's home for this session (the program's settings and data live under it).
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString settingsPath() const;
    QString appFolder() const;
    // What the test wrote into the home (settings) becomes the user's, as a real home's is.
    bool handHomeToUser() const;
    // The program sees a dark desktop palette (KDE's colour settings, which Qt reads itself).
    // Before launch(); hands the home to the user again.
    bool useDarkPalette();
    QString runtimeDir() const { return m_dir.path() + QStringLiteral("/run"); }
    // The kernel's LED folder as the program is shown it: one keyboard with a Scroll Lock LED
    // ("input3::scrolllock", off), more added with addKeyboardLed().
    QString ledsFolder() const { return m_dir.path() + QStringLiteral("/leds"); }
    bool addKeyboardLed(const QString& name, int brightness);

    // The environment of a program running natively in the session.
    QProcessEnvironment programEnvironment() const;
    // Starts the program as the user; waitForExit() gives its exit status (-1 on a crash or
    // time-out).
    bool launch(const QString& program, const QStringList& arguments);
    QProcess& program() { return *m_program; }
    // Ends the compositor as a crash would, without a word to its clients.
    void killCompositor();
    int waitForExit(int timeoutMs);
    // Runs another program in the session as the user; its output, empty when it failed.
    QString runToEnd(const QString& program, const QStringList& arguments) const;

    // swaymsg as the user; the parsed JSON answer, null on failure.
    QJsonDocument swaymsg(const QStringList& arguments) const;
    // The whole desktop through grim, or only the output named, also kept at `path`; null on
    // failure.
    QImage screenshot(const QString& path, const QString& output = QString()) const;
    // The items registered with the tray host's watcher on the session bus, as
    // "service/path".
    QStringList trayItems() const;
    // A method call on the session bus as the user (dbus-send's arguments after the bus);
    // the printed reply, empty on failure.
    QString busCall(const QStringList& arguments) const;

    // SetBrightness calls the mocked login manager received, in order: (LED name, value).
    QList<QPair<QString, uint>> brightnessCalls() const;

private:
    bool fail(const QString& why);
    bool makeUser();
    bool writeFixtures();
    std::unique_ptr<QProcess> startAsUser(const QString& program, const QStringList& arguments,
                                          const QProcessEnvironment& env, const QString& logName);
    bool startBuses();
    bool startLogind();
    bool startSway();
    bool trayHostUp() const;
    QProcessEnvironment userEnvironment() const;
    QString callLog() const;
    QString sessionBus() const;
    QString systemBus() const;
    bool runAsUser(const QString& program, const QStringList& arguments, QString* output) const;
    bool runAsUser(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& env, QString* output) const;

    QTemporaryDir m_dir;
    QString m_error;
    uint m_uid = 0;
    uint m_gid = 0;
    QString m_waylandDisplay;
    QString m_swaySocket;
    bool m_darkPalette = false;
    // In start order; ended in the reverse order.
    std::vector<std::unique_ptr<QProcess>> m_parts;
    QProcess* m_sway = nullptr;
    std::unique_ptr<QProcess> m_program;
};
