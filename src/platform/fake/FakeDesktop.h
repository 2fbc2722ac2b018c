// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopBackend.h"
#include "platform/fake/FakeKeyboardLight.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>

#include <functional>

// The active window is whatever the test sets; `asked` counts the questions.
class FakeForegroundWindows final : public ForegroundWindows {
public:
    ForegroundWindow foreground(quintptr self) override
    {
        ++asked;
        lastSelf = self;
        return window;
    }
    ForegroundWindow window{QRect(0, 0, 1024, 768), 0, 0};
    int asked = 0;
    quintptr lastSelf = 0;
};

// Every change of a window's input shape, in order.
class FakeInputShape final : public InputShape {
public:
    void setPassThrough(quintptr window, bool passThrough) override
    {
        changes.append({window, passThrough});
    }
    void sendPending() override { ++sent; }
    bool passesThrough() const { return !changes.isEmpty() && changes.last().second; }
    QList<QPair<quintptr, bool>> changes;
    int sent = 0;
};

// ALT goes down and up when the test says so.
class FakeModifierKeys final : public ModifierKeys {
public:
    bool altHeld() const override { return m_alt; }
    void setAlt(bool held)
    {
        m_alt = held;
        Q_EMIT altChanged(held);
    }

private:
    bool m_alt = false;
};

// Other windows come over the watched one when the test says so.
class FakeWindowStacking final : public WindowStacking {
public:
    void watch(quintptr window) override { watched = window; }
    void raise(quintptr window) override { raised.append(window); }
    void cover() { Q_EMIT covered(); }
    quintptr watched = 0;
    QList<quintptr> raised;
};

// The display's window as a recorder.
class FakeDisplayWindow final : public DisplayWindow {
public:
    quintptr windowId() override { return 77; }
    void showOnTop(const QRect& area) override
    {
        geometry = area;
        shown = true;
    }
    void hideWindow() override { shown = false; }
    QRect frameGeometry() const override { return geometry; }
    void moveTo(const QPoint& topLeft) override
    {
        geometry.moveTopLeft(topLeft);
        ++moves;
    }
    void setOpacity(int a) override { alpha = a; }
    void cutAway(const QRegion& visible) override
    {
        shape = visible;
        shaped = true;
        cutAways.append(sinceStart.elapsed());
    }
    void removeShape() override
    {
        shaped = false;
        ++shapeRemovals;
    }
    void setMovePointer(bool moving) override { movePointer = moving; }
    void showChanged(const QRect& area) override { changed.append(area); }
    QSize screenSize() const override { return screen; }
    QList<QRect> screenAreas() const override
    {
        return QList<QRect>{QRect(QPoint(0, 0), screen)} + otherScreens;
    }

    QRect geometry;
    bool shown = false;
    int moves = 0;
    int alpha = -1;
    bool shaped = false;
    QRegion shape;
    QList<qint64> cutAways; // milliseconds after the window was made
    int shapeRemovals = 0;
    bool movePointer = false;
    QList<QRect> changed;
    QSize screen{1024, 768};
    QList<QRect> otherScreens;
    QElapsedTimer sinceStart;
};

// A desktop of recorders, with whichever features the test takes away.
class FakeDesktop final : public DesktopBackend {
public:
    QString description() const override { return QStringLiteral("the fake desktop"); }
    ForegroundWindows& foregroundWindows() override { return foreground; }
    InputShape& inputShape() override { return shape; }
    ModifierKeys& modifierKeys() override { return keys; }
    WindowStacking& windowStacking() override { return stacking; }
    KeyboardLight& keyboardLight() override { return light; }
    std::unique_ptr<DisplayWindow> makeDisplayWindow(const QImage&,
                                                     DisplayPointer& pointer) override
    {
        auto made = std::make_unique<FakeDisplayWindow>();
        made->sinceStart.start();
        window = made.get();
        lastPointer = &pointer;
        if (onWindowMade)
            onWindowMade(*made);
        return made;
    }
    QString whyUnavailable(DesktopFeature feature) const override
    {
        return unavailable.value(feature);
    }

    FakeForegroundWindows foreground;
    FakeInputShape shape;
    FakeModifierKeys keys;
    FakeWindowStacking stacking;
    FakeKeyboardLight light;
    QMap<DesktopFeature, QString> unavailable;
    // The last window made; it belongs to whoever asked for it.
    FakeDisplayWindow* window = nullptr;
    DisplayPointer* lastPointer = nullptr;
    // Runs on each window as it is made: the screens a test needs from the first moment on.
    std::function<void(FakeDisplayWindow&)> onWindowMade;
};
