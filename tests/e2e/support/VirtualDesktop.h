// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A virtual X display with a tray host, and the real program in it. Everything it starts
// ends with it, also when a test fails half-way.
class VirtualDesktop {
public:
    VirtualDesktop();
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // False when Xvfb or the tray host did not come up; errorText() says why. Without
    // `withTrayHost` nothing shows tray icons until startTrayHost().
    bool start(bool withTrayHost = true);
    bool startTrayHost();
    // openbox: minimizing then means something, and windows have a frame.
    bool startWindowManager();
    QString errorText() const { return m_error; }
    QString display() const { return m_display; }

    // A fresh per-test home: settings, data folder and runtime folder of the program.
    QString home() const { return m_home.path(); }
    QString settingsPath() const;
    QString appFolder() const;
    QProcessEnvironment programEnvironment() const;

    // Starts the program; waitForExit() gives its exit status (-1 on a crash or time-out).
    bool launch(const QStringList& arguments);
    QProcess& program() { return *m_program; }
    int waitForExit(int timeoutMs);
    // The drive letters that the program's own listing (glintora --list) gives, by mount point.
    QHash<QString, QString> lettersByMountPoint() const;
    // Runs another instance to its end and returns its exit status.
    int runToEnd(const QStringList& arguments, int timeoutMs);

    // The program's icons docked in the tray, in screen coordinates, left to right.
    QList<QRect> trayIcons() const;
    // Waits until exactly `count` icons are docked.
    bool waitForTrayIcons(int count, int timeoutMs) const;
    // Top-level windows of the program that are mapped, by title.
    QStringList visibleWindowTitles() const;
    // With a window manager: the program's managed windows by title, true when minimized.
    QMap<QString, bool> managedWindows() const;

    bool screenshot(const QString& path) const;
    QImage grab() const;
    // A part of the screen straight from the X server: quick enough to poll a few icons.
    QImage grab(const QRect& area) const;
    // Waits until the program shows a pop-up window (a menu, a tool-tip), or shows none.
    bool waitForPopup(bool shown, int timeoutMs) const;
    // xdotool on this display, e.g. {"mousemove", "10", "10", "click", "3"}.
    bool xdotool(const QStringList& arguments) const;

private:
    QProcessEnvironment displayEnvironment() const;

    QTemporaryDir m_home;
    QString m_display;
    QString m_error;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_trayHost;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_program;
    struct X;
    std::unique_ptr<X> m_x;
};
