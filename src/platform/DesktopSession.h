#pragma once

#include <QProcessEnvironment>

// What kind of session the program starts in, read from its environment once, before the
// toolkit connects to a display: which Qt platform to ask for, and which way to the keyboard's
// Scroll Lock light. The back-end itself is made from what the toolkit then connected to.
namespace DesktopSession {
// A Wayland session: the compositor's socket is given, or the login manager says so. The
// program may still run on its XWayland.
bool isWayland(const QProcessEnvironment& env);

// True in a Wayland session with XWayland at hand (DISPLAY set) where the user chose no Qt
// platform (QT_QPA_PLATFORM unset): the display needs X11 until it has a surface of its own on
// Wayland, so the program asks for X11 then.
bool shouldUseXWayland(const QProcessEnvironment& env);

// The platform to ask for then: X11 first, the Wayland plugin should XWayland not answer.
inline constexpr const char* XWaylandPlatform = "xcb;wayland";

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
