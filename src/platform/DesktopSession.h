// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

// What kind of session the program starts in, read from its environment once, before the
// toolkit connects to a display: which Qt platform to ask for, and which way to the keyboard's
// Scroll Lock light. The back-end itself is made from what the toolkit then connected to.
namespace DesktopSession {
// A Wayland session: the compositor's socket is given, or the login manager says so. The
// program may still run on its XWayland.
bool isWayland(const QProcessEnvironment& env);

// The Qt platform to ask for, empty to leave Qt's own choice (an X11 session, the console, or a
// platform the user chose with QT_QPA_PLATFORM). In a Wayland session: native Wayland where the
// compositor offers the layer shell (`layerShell`, probed before the toolkit starts), which
// gives the display a surface of its own; else X11 on XWayland where it is there (DISPLAY set),
// where the display has its X11 window. Each names the other as its fallback.
QByteArray qtPlatform(const QProcessEnvironment& env, bool layerShell);

// How the Scroll Lock light is reached, best first.
enum class LightRoute {
    // The X server's keyboard indicator: it keeps the server's own state in step.
    XkbIndicator,
    // The login manager's session: any session with a seat (Wayland, the console), no root.
    Logind,
};
// On an X11 session, the X indicator; on a Wayland session (XWayland's indicator is its own and
// never reaches the keyboard) or the console, the login manager. The writable LED files come
// after either.
LightRoute lightRoute(const QProcessEnvironment& env);
} // namespace DesktopSession
