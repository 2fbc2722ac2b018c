// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DisplayWindow.h"
#include "platform/ForegroundWindows.h"
#include "platform/InputShape.h"
#include "platform/KeyboardLight.h"
#include "platform/ModifierKeys.h"
#include "platform/WindowStacking.h"

#include <QImage>
#include <QString>

#include <memory>

// What a desktop session gives the program beyond an ordinary window.
enum class DesktopFeature {
    // The floating display of the LEDs.
    OnScreenDisplay,
    // The display riding on the foreground window's title bar.
    StickyDisplay,
    // Dragging the display with ALT held, whichever program has the keyboard.
    AltDrag,
    // The keyboard's Scroll Lock light.
    ScrollLockLight,
};

// Everything the program needs of the session's window system, as one bundle: X11, Wayland,
// or none (no display). One is chosen at start-up from what the session offers. A part the
// session cannot give is a null object, and whyUnavailable() says why in the user's words,
// so the option can be shown disabled with the reason rather than ticked and dead.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    // For the error log: which back-end runs, and on what.
    virtual QString description() const = 0;
    virtual ForegroundWindows& foregroundWindows() = 0;
    virtual InputShape& inputShape() = 0;
    virtual ModifierKeys& modifierKeys() = 0;
    virtual WindowStacking& windowStacking() = 0;
    virtual KeyboardLight& keyboardLight() = 0;
    // The display's window showing `canvas` and handing its pointer to `pointer`; both
    // outlive the window.
    virtual std::unique_ptr<DisplayWindow> makeDisplayWindow(const QImage& canvas,
                                                             DisplayPointer& pointer) = 0;
    // Empty when the session gives `feature`.
    virtual QString whyUnavailable(DesktopFeature feature) const = 0;
    bool offers(DesktopFeature feature) const { return whyUnavailable(feature).isEmpty(); }
};
