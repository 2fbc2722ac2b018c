#pragma once

#include "platform/ForegroundWindows.h"
#include "platform/InputShape.h"
#include "platform/ModifierKeys.h"
#include "platform/WindowStacking.h"

#include <QList>
#include <QPair>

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
