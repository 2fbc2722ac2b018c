#pragma once

#include <QProcessEnvironment>
#include <QString>

// A Wayland session gives a program neither the position of its own windows, nor input
// shapes, nor the keyboard's lights: the on-screen display and the Scroll Lock light need X11.
// Where XWayland is there, the program runs on it.
namespace WaylandSession {
// True in a Wayland session with XWayland at hand (DISPLAY set) where the user chose no Qt
// platform (QT_QPA_PLATFORM unset): the program should then ask for X11.
bool shouldUseXWayland(const QProcessEnvironment& env);

// The platform to ask for then: X11 first, the Wayland plugin should XWayland not answer.
inline constexpr const char* XWaylandPlatform = "xcb;wayland";

// Which features the Qt platform `platformName` leaves out, and why; empty when none.
QString unavailableFeatures(const QString& platformName);
} // namespace WaylandSession
