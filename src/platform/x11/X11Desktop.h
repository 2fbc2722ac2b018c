// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopBackend.h"
#include "platform/x11/X11ForegroundWindows.h"
#include "platform/x11/X11InputShape.h"
#include "platform/x11/X11ModifierKeys.h"
#include "platform/x11/X11WindowStacking.h"

struct _XDisplay;
struct xcb_connection_t;

// An X11 display, X.Org or XWayland, on the toolkit's own connection: every feature of the
// on-screen display works. The keyboard light is chosen with the session (on XWayland the X
// indicator is XWayland's own and never reaches the keyboard).
class X11Desktop final : public DesktopBackend {
public:
    X11Desktop(_XDisplay* display, xcb_connection_t* connection,
               std::unique_ptr<KeyboardLight> light);

    QString description() const override;
    ForegroundWindows& foregroundWindows() override { return m_foreground; }
    InputShape& inputShape() override { return m_shape; }
    ModifierKeys& modifierKeys() override { return m_keys; }
    WindowStacking& windowStacking() override { return m_stacking; }
    KeyboardLight& keyboardLight() override { return *m_light; }
    std::unique_ptr<DisplayWindow> makeDisplayWindow(const QImage& canvas,
                                                     DisplayPointer& pointer) override;
    QString whyUnavailable(DesktopFeature feature) const override;

private:
    X11ForegroundWindows m_foreground;
    X11InputShape m_shape;
    X11ModifierKeys m_keys;
    X11WindowStacking m_stacking;
    std::unique_ptr<KeyboardLight> m_light;
};
