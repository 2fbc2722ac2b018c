// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopBackend.h"

#include <QMap>

// The parts of a desktop that a session cannot give: each does nothing and answers as a
// desktop with nothing on it would, so the logic above runs unchanged.
class NullForegroundWindows final : public ForegroundWindows {
public:
    ForegroundWindow foreground(quintptr) override { return {}; }
};

class NullInputShape final : public InputShape {
public:
    void setPassThrough(quintptr, bool) override {}
    void sendPending() override {}
};

// ALT is never seen held.
class NullModifierKeys final : public ModifierKeys {
public:
    bool altHeld() const override { return false; }
};

// No other window is ever seen coming over the watched one.
class NullWindowStacking final : public WindowStacking {
public:
    void watch(quintptr) override {}
    void raise(quintptr) override {}
};

// A display window that shows nothing: what a back-end hands out where the session has no
// surface for the display (which then says so through whyUnavailable()).
class NullDisplayWindow final : public DisplayWindow {
public:
    quintptr windowId() override { return 0; }
    void showOnTop(const QRect& geometry) override { m_geometry = geometry; }
    void hideWindow() override {}
    QRect frameGeometry() const override { return m_geometry; }
    void moveTo(const QPoint& topLeft) override { m_geometry.moveTopLeft(topLeft); }
    void setOpacity(int) override {}
    void cutAway(const QRegion&) override {}
    void removeShape() override {}
    void setMovePointer(bool) override {}
    void showChanged(const QRect&) override {}
    QSize screenSize() const override { return {}; }
    QList<QRect> screenAreas() const override { return {}; }

private:
    QRect m_geometry;
};

// A session without a desktop the program can use: every feature of the desktop is missing
// for `reason`, and the keyboard light is whatever the session left (the console's LEDs).
class NullDesktop final : public DesktopBackend {
public:
    NullDesktop(QString reason, std::unique_ptr<KeyboardLight> light);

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
    QString m_reason;
    std::unique_ptr<KeyboardLight> m_light;
    NullForegroundWindows m_foreground;
    NullInputShape m_shape;
    NullModifierKeys m_keys;
    NullWindowStacking m_stacking;
};

// The reason the keyboard light gives for being missing, empty when it is there.
QString keyboardLightMissing(const KeyboardLight& light);
