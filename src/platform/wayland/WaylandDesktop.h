// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopBackend.h"
#include "platform/null/NullDesktop.h"
#include "platform/wayland/WaylandConnection.h"

#include <memory>

// A native Wayland session. Wayland tells no program which window is active or where other
// windows are, nor lets it read keys meant for another window: the display cannot ride on a
// title bar and ALT is seen only over our own windows. The keyboard light goes through the
// login manager. The display is a layer surface where the compositor offers the layer shell,
// moved from the tray menu.
class WaylandDesktop final : public DesktopBackend {
public:
    explicit WaylandDesktop(std::unique_ptr<KeyboardLight> light);
    ~WaylandDesktop() override;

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
    std::unique_ptr<KeyboardLight> m_light;
    NullForegroundWindows m_foreground;
    NullInputShape m_shape;
    NullModifierKeys m_keys;
    NullWindowStacking m_stacking;
    // The display's own connection; null, and the reason, without a layer shell.
    std::unique_ptr<WaylandConnection> m_connection;
    QString m_noLayerShell;
};
